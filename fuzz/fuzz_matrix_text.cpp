// Feeds the text constructor any text with any sizes. Besides not crashing,
// leaking or hanging, the library must raise only its own failure kinds, leave
// no object or text behind, and write with Str a text that it reads back as
// the same matrix, also of a product or a sum.
//
// The first two bytes choose the sizes, the third how the rest makes the
// text: as it stands, or as a list of pieces (digits, signs, points,
// exponents, blanks of every kind, every line end, invisible characters),
// each repeated up to some hundred times, so that short inputs reach long
// texts with long tokens and mixed line ends.
#include "plugin/MatrixPlugin.h"
#include "plugin/MatrixPluginNames.h"
#include "tests/support/PluginTestHost.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

// The work of one input stays small: a product of at most kMaxTerms terms,
// and a matrix of zeros from the empty text of at most kMaxZeros values.
// Larger sizes are still tried with texts that the reader refuses.
constexpr int64_t kMaxTerms = 100000;
constexpr int64_t kMaxZeros = 1024;

// A size from one byte: sizes up to 31, which texts can match, and the edges.
int64_t SizeFrom(uint8_t byte) {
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
    return byte >= 256 - kEdges ? edges[byte - (256 - kEdges)] : byte % 32;
}

// Whether a x b x c stays within kMaxTerms, for sizes of at least 1.
bool WithinTerms(int64_t a, int64_t b, int64_t c) {
    return a <= kMaxTerms / b && a * b <= kMaxTerms / c;
}

constexpr std::string_view kPieces[32] = {"0",
                                          "1",
                                          "2",
                                          "5",
                                          "9",
                                          ".",
                                          "-",
                                          "+",
                                          "e",
                                          "E",
                                          "\t",
                                          " ",
                                          "\r",
                                          "\n",
                                          "\r\n",
                                          "\v",
                                          "\f",
                                          "\xE2\x80\x8B", // zero-width space
                                          "\xE2\x81\xA0", // word joiner
                                          "\xEF\xBB\xBF", // byte order mark
                                          "\xE2\x88\x92", // minus sign
                                          "\xC2\xA0",     // no-break space
                                          "\xE2\x80\xA8", // line separator
                                          "\xC2\x85",     // next line
                                          "nan",
                                          "inf",
                                          "\xE2\xA0\x80", // Braille blank
                                          "\xFF",         // invalid UTF-8
                                          "1e308",
                                          "1e-320",
                                          "\xE2\x80\xAE", // right-to-left override
                                          "0.000"};
constexpr int kRepeats[8] = {1, 1, 1, 2, 3, 8, 40, 300};

// Each byte a piece (its low five bits) repeated (its high three bits).
std::string PiecesText(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<uint8_t>(byte);
        for (int i = 0; i < kRepeats[code >> 5]; ++i) {
            text += kPieces[code & 31];
        }
    }
    return text;
}

void Require(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

bool IsLibraryFailure(const std::string& className) {
    for (const char* kind :
         {kDivideByZeroException, kNegativeNumberException, kNegativeOrZeroException,
          kBadEntryNumberException, kOverflowOrUnderflowException, kBadArgumentException,
          kRowColumnMismatch}) {
        if (className == kind) {
            return true;
        }
    }
    return false;
}

void RequireLibraryFailureOrNone(PluginTestHost& host) {
    const auto failure = host.TakeFailure();
    Require(!failure || IsLibraryFailure(failure->className));
}

// What Str writes, the reader takes back as the same matrix: every value is
// written exactly.
void RequireReadsBack(PluginTestHost& host, PluginObject* matrix) {
    static const auto numRows = host.Entry<PluginTestHost::CountOperation>(kSignatureNumRows);
    static const auto numColumns = host.Entry<PluginTestHost::CountOperation>(kSignatureNumColumns);
    const std::string written = host.Str(matrix);
    Require(!host.TakeFailure());
    PluginObject* reread = host.MatrixFromText(numRows(matrix), numColumns(matrix), written);
    Require(reread != nullptr && host.Str(reread) == written);
    host.Release(reread);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PluginTestHost host(PluginMain);
    static const auto multiply =
        host.Entry<PluginTestHost::MatrixOperation>(kSignatureMultiplyMatrix);
    static const auto add = host.Entry<PluginTestHost::MatrixOperation>(kSignatureAddMatrix);
    static const auto str2 = host.Entry<PluginTestHost::TextOperation>(kSignatureStr2);
    if (size < 3) {
        return 0;
    }
    const int64_t rows = SizeFrom(data[0]);
    const int64_t columns = SizeFrom(data[1]);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 3), size - 3);
    const std::string text = data[2] % 2 == 0 ? std::string(bytes) : PiecesText(bytes);
    // The empty text gives zeros: many cost time and show nothing new.
    if (text.empty() && rows >= 1 && columns >= 1 && rows > kMaxZeros / columns) {
        return 0;
    }

    PluginObject* matrix = host.MatrixFromText(rows, columns, text);
    if (matrix == nullptr) {
        const auto failure = host.TakeFailure();
        Require(failure && IsLibraryFailure(failure->className) && !failure->message.empty());
    } else {
        RequireReadsBack(host, matrix);
        host.TakeText(str2(matrix));
        const auto check = [&](PluginObject* result) {
            RequireLibraryFailureOrNone(host);
            if (result != nullptr) {
                RequireReadsBack(host, result);
            }
            host.Release(result);
        };
        if (rows != columns || WithinTerms(rows, rows, columns)) {
            check(multiply(matrix, matrix));
        }
        check(add(matrix, matrix));
    }
    host.Release(matrix);
    Require(host.LiveObjects() == 0 && host.LiveTexts() == 0 && host.FailuresOverwritten() == 0);
    return 0;
}
