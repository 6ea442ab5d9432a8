// Feeds the text constructor any text with any sizes. Besides not crashing,
// leaking or hanging, the library must raise only its own failure kinds, leave
// no object or text behind, and write with Str a text that it reads back as
// the same matrix, also of a product or a sum.
#include "plugin/MatrixPlugin.h"
#include "tests/support/PluginTestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

constexpr int64_t kRoundTripLimit = 100000; // values; bigger texts only slow the fuzzer

// A size from one byte: small sizes that texts can match, and the edges.
int64_t sizeFrom(uint8_t byte) {
    constexpr int64_t edges[] = {0,
                                 -1,
                                 std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::max(),
                                 int64_t{1} << 31,
                                 int64_t{1} << 32,
                                 3037000500, // its square overflows
                                 10'000'000,
                                 10'000'001,
                                 100'000};
    constexpr int kEdges = sizeof edges / sizeof edges[0];
    return byte >= 256 - kEdges ? edges[byte - (256 - kEdges)] : byte;
}

void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool isLibraryFailure(const std::string& className) {
    for (const char* kind :
         {"DivideByZeroException", "NegativeNumberException", "NegativeOrZeroException",
          "BadEntryNumberException", "OverflowOrUnderflowException", "BadArgumentException",
          "RowColumnMismatch"}) {
        if (className == kind)
            return true;
    }
    return false;
}

void requireLibraryFailureOrNone(PluginTestHost& host) {
    const auto failure = host.takeFailure();
    require(!failure || isLibraryFailure(failure->className));
}

// The matrix read from what Str wrote; null when only a value within a
// rounding of the largest double failed to read back.
PluginObject* readBack(PluginTestHost& host, int64_t rows, int64_t columns,
                       const std::string& written) {
    PluginObject* reread = host.matrixFromText(rows, columns, written);
    if (reread == nullptr) {
        const auto failure = host.takeFailure();
        require(failure && failure->className == "OverflowOrUnderflowException");
    }
    return reread;
}

// The significant digits of a value as Str writes it.
int significantDigits(std::string_view value) {
    int digits = 0;
    for (const char c : value.substr(0, value.find('e'))) {
        if (c >= '1' && c <= '9')
            ++digits;
        else if (c == '0' && digits > 0)
            ++digits;
    }
    return digits;
}

// What Str writes of a result, the reader takes back. A value written with
// more than 15 significant digits is exact and reads back as the same double;
// a shorter one reads back as itself, which for a value computed on doubles
// lies within its last digit.
void requireReadsBack(PluginTestHost& host, PluginObject* result) {
    static const auto numRows =
        host.entry<PluginTestHost::CountOperation>("Matrix.NumRows() As Integer");
    static const auto numColumns =
        host.entry<PluginTestHost::CountOperation>("Matrix.NumColumns() As Integer");
    static const auto element = host.entry<double(PluginObject*, int64_t, int64_t)>(
        "Matrix.Element(rowIndex As Integer, columnIndex As Integer) As Double");
    const int64_t rows = numRows(result);
    const int64_t columns = numColumns(result);
    const std::string written = host.str(result);
    PluginObject* reread = readBack(host, rows, columns, written);
    if (reread == nullptr)
        return;
    size_t start = 0;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            const size_t end = std::min(written.find_first_of("\t\r", start), written.size());
            const std::string_view value = std::string_view(written).substr(start, end - start);
            start = end + 1;
            const double before = element(result, row, column);
            const double after = element(reread, row, column);
            require(before == after || (significantDigits(value) <= 15 &&
                                        std::abs(before - after) <= std::abs(before) * 1e-14));
        }
    }
    host.release(reread);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PluginTestHost host(PluginMain);
    static const auto multiply = host.entry<PluginTestHost::MatrixOperation>(
        "Matrix.Operator_Multiply(x As Matrix) As Matrix");
    static const auto add =
        host.entry<PluginTestHost::MatrixOperation>("Matrix.Operator_Add(x As Matrix) As Matrix");
    static const auto str2 = host.entry<PluginTestHost::TextOperation>("Matrix.Str2() As String");
    if (size < 2)
        return 0;
    const int64_t rows = sizeFrom(data[0]);
    const int64_t columns = sizeFrom(data[1]);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    PluginObject* matrix = host.matrixFromText(rows, columns, text);
    if (matrix == nullptr) {
        const auto failure = host.takeFailure();
        require(failure && isLibraryFailure(failure->className) && !failure->message.empty());
    } else if (rows * columns <= kRoundTripLimit) {
        const std::string written = host.str(matrix);
        requireLibraryFailureOrNone(host);
        PluginObject* reread = readBack(host, rows, columns, written);
        if (reread != nullptr)
            require(host.str(reread) == written);
        host.release(reread);
        host.takeText(str2(matrix));
        const auto check = [&](PluginObject* result) {
            requireLibraryFailureOrNone(host);
            if (result != nullptr)
                requireReadsBack(host, result);
            host.release(result);
        };
        check(multiply(matrix, matrix));
        check(add(matrix, matrix));
    }
    host.release(matrix);
    require(host.liveObjects() == 0 && host.liveTexts() == 0 && host.failuresOverwritten() == 0);
    return 0;
}
