// Feeds the text constructor any text with any sizes. Besides not crashing,
// leaking or hanging, the library must raise only its own failure kinds, leave
// no object or text behind, and write with Str a text that it reads back as
// the same matrix.
#include "plugin/MatrixPlugin.h"
#include "tests/support/PluginTestHost.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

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
        PluginObject* reread = host.matrixFromText(rows, columns, written);
        if (reread != nullptr) {
            require(host.str(reread) == written);
        } else {
            // Only a value within a rounding of the largest double may fail
            // to read back.
            const auto failure = host.takeFailure();
            require(failure && failure->className == "OverflowOrUnderflowException");
        }
        host.release(reread);
        host.takeText(str2(matrix));
        host.release(multiply(matrix, matrix));
        requireLibraryFailureOrNone(host);
        host.release(add(matrix, matrix));
        requireLibraryFailureOrNone(host);
    }
    host.release(matrix);
    require(host.liveObjects() == 0 && host.liveTexts() == 0 && host.failuresOverwritten() == 0);
    return 0;
}
