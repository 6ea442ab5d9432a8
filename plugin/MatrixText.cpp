#include "plugin/MatrixText.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <locale.h>
#include <utility>
#include <wctype.h>

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct CodePoint {
    char32_t value;
    size_t length;
};

// The UTF-8 character at pos; a byte that starts no valid sequence reads as
// U+FFFD of length 1.
CodePoint Decode(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        return {lead, 1};
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return {kReplacementCharacter, 1};
    }
    if (text.size() - pos < length) {
        return {kReplacementCharacter, 1};
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0u) != 0x80u) {
            return {kReplacementCharacter, 1};
        }
        value = (value << 6) | (byte(pos + i) & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {kReplacementCharacter, 1};
    }
    return {value, length};
}

// Pasted tables carry more than spaces and tabs: no-break spaces from word
// processors, thin spaces.
bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// The zero-width space, the word joiner and the byte order mark: blanks next
// to a blank or at either end of a line, as where a copy leaves them, but
// part of the token between two of its characters, where they would hide
// that "1<U+200B>5" is not the 15 it looks like.
bool IsZeroWidthBlank(char32_t c) {
    return c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

// Characters that show nothing, look like a blank, or change how the rest of
// a line shows, beyond those that glibc counts as not showing: format
// characters (among them the direction marks, embeddings, overrides and
// isolates), variation selectors, private-use characters, the Braille blank
// and the Hangul fillers.
constexpr std::pair<char32_t, char32_t> kInvisible[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},
    {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},
    {0x2800, 0x2800},   {0x3164, 0x3164},   {0xE000, 0xF8FF},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
    {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF}};

// Shown by its code in a message. glibc's C.UTF-8 knows which code points
// are unassigned, non-characters or controls.
bool IsInvisible(char32_t c) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return std::any_of(std::begin(kInvisible), std::end(kInvisible),
                       [c](const auto& range) { return c >= range.first && c <= range.second; }) ||
           (unicode != locale_t{} && !iswgraph_l(static_cast<wint_t>(c), unicode));
}

size_t WideBlankLength(std::string_view text, size_t pos) {
    const CodePoint c = Decode(text, pos);
    return IsBlank(c.value) || IsZeroWidthBlank(c.value) ? c.length : 0;
}

// The length of the blank at pos, 0 for none; ASCII needs no decoding.
size_t BlankLength(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) < 0x80) {
        return c == ' ' || c == '\t';
    }
    return WideBlankLength(text, pos);
}

size_t ZeroWidthRunLength(std::string_view text, size_t pos) {
    size_t end = pos;
    for (CodePoint c; end < text.size() && IsZeroWidthBlank((c = Decode(text, end)).value);) {
        end += c.length;
    }
    return end - pos;
}

// The length of the line end at pos, 0 for none: those Python's splitlines
// knows. CR, LF, CRLF, VT, FF, the file, group and record separators (U+001C
// to U+001E), NEL (U+0085), and the line and paragraph separators (U+2028,
// U+2029).
size_t LineEndLength(std::string_view text, size_t pos) {
    const char c = text[pos];
    if (static_cast<unsigned char>(c) > 0x1E && c != '\xC2' && c != '\xE2') {
        return 0;
    }
    switch (c) {
    case '\n':
    case '\v':
    case '\f':
    case '\x1C':
    case '\x1D':
    case '\x1E':
        return 1;
    case '\r':
        return text.substr(pos, 2) == "\r\n" ? 2 : 1;
    case '\xC2':
        return text.substr(pos, 2) == "\xC2\x85" ? 2 : 0;
    case '\xE2': {
        const std::string_view end = text.substr(pos, 3);
        return end == "\xE2\x80\xA8" || end == "\xE2\x80\xA9" ? 3 : 0;
    }
    default:
        return 0;
    }
}

// Moves pos past the line end at pos, or past the end of the text; always
// forward.
void SkipLineEnd(std::string_view text, size_t& pos) {
    pos += std::max<size_t>(pos < text.size() ? LineEndLength(text, pos) : 0, 1);
}

// Printable ASCII: always a character of a token, and most of a table.
bool IsAsciiTokenCharacter(char c) {
    return c > ' ' && c < '\x7F';
}

// The bytes of a token at pos, where a character stands that is neither
// printable ASCII nor a space or a tab: that character, or a run of
// zero-width blanks inside the token; 0 where the token ends.
size_t OtherTokenPart(std::string_view text, size_t pos) {
    // An ASCII control character: a line end, or part of the token.
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
        return LineEndLength(text, pos) > 0 ? 0 : 1;
    }
    const size_t run = ZeroWidthRunLength(text, pos);
    const size_t next = pos + run;
    if (next == text.size() || BlankLength(text, next) > 0 || LineEndLength(text, next) > 0) {
        return 0;
    }
    return run > 0 ? run : 1;
}

// The next value's text from pos on in its line, or an empty view when pos
// has reached the line's end (or the text's); pos moves past the value.
// Inline: it runs for every value, and a call costs about as much as a short
// value's scan.
inline std::string_view NextToken(std::string_view text, size_t& pos) {
    // The loops work on copies of pos held in registers: they run for every
    // character.
    size_t start = pos;
    while (start < text.size()) {
        const size_t blank = BlankLength(text, start);
        if (blank == 0) {
            break;
        }
        start += blank;
    }
    size_t end = start;
    for (;;) {
        while (end < text.size() && IsAsciiTokenCharacter(text[end])) {
            ++end;
        }
        if (end == text.size() || text[end] == ' ' || text[end] == '\t') {
            break;
        }
        const size_t part = OtherTokenPart(text, end);
        if (part == 0) {
            break;
        }
        end += part;
    }
    pos = end;
    return text.substr(start, end - start);
}

// The values left in the line; pos moves to its end.
int64_t CountTokens(std::string_view text, size_t& pos) {
    int64_t count = 0;
    while (!NextToken(text, pos).empty()) {
        ++count;
    }
    return count;
}

int64_t CountRows(std::string_view text, size_t pos) {
    int64_t count = 0;
    for (; pos <= text.size(); SkipLineEnd(text, pos)) {
        count += CountTokens(text, pos) > 0;
    }
    return count;
}

// A token as the message shows it: at most 20 characters, each invisible one
// as its code (<U+202E>), so that the message shows every character of the
// token and nothing in it can reorder or break the message.
std::string Quoted(std::string_view token) {
    constexpr int kMaxShown = 20;
    std::string out = "'";
    size_t pos = 0;
    for (int shown = 0; pos < token.size() && shown < kMaxShown; ++shown) {
        const CodePoint c = Decode(token, pos);
        if (IsInvisible(c.value)) {
            char code[16];
            std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(c.value));
            out += code;
        } else if (c.value == kReplacementCharacter) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(token.substr(pos, c.length));
        }
        pos += c.length;
    }
    if (pos < token.size()) {
        out += "...";
    }
    return out + "'";
}

// Where a failure lies: the matrix by its size, the row, and the line of the
// text too when blank lines set the two apart.
struct Place {
    const MatrixData& matrix;
    int64_t row;
    int64_t line;

    std::string MatrixText() const {
        return "In the " + SizeText(matrix.rows, matrix.columns) + " matrix, ";
    }
    std::string RowText() const {
        return MatrixText() + "row " + std::to_string(row) +
               (line == row ? "" : " (line " + std::to_string(line) + ")");
    }
};

void ReadValue(std::string_view token, const Place& place, int64_t column, Number& number) {
    try {
        if (ParseNumber(token, number)) {
            return;
        }
    } catch (OutOfRange range) {
        throw Failure{kOverflowOrUnderflowException, place.RowText() + ", value " +
                                                         std::to_string(column) + ": " +
                                                         Quoted(token) + " " + Describe(range)};
    }
    throw Failure{kBadArgumentException, place.RowText() + ", value " + std::to_string(column) +
                                             ": " + Quoted(token) + " is not a number"};
}

Failure RowCountMismatch(const Place& place, int64_t found) {
    return Failure{kRowColumnMismatch, place.MatrixText() + "the text has " +
                                           Counted(found, "row") + "; " +
                                           std::to_string(place.matrix.rows) + " expected"};
}

Failure ValueCountMismatch(const Place& place, int64_t found) {
    return Failure{kRowColumnMismatch, place.RowText() + " has " + Counted(found, "value") + "; " +
                                           std::to_string(place.matrix.columns) + " expected"};
}

} // namespace

MatrixData ReadMatrix(int64_t rows, int64_t columns, std::string_view text) {
    CheckSize(rows, columns);
    MatrixData matrix{rows, columns, {}};
    // A text holds at most one value for every two bytes: a short text with
    // absurd sizes must not allocate for the sizes.
    matrix.values.reserve(std::min(static_cast<size_t>(rows * columns), text.size() / 2 + 1));
    Place place{matrix, 0, 0};
    for (size_t pos = 0; pos <= text.size(); SkipLineEnd(text, pos)) {
        ++place.line;
        std::string_view token = NextToken(text, pos);
        if (token.empty()) {
            continue;
        }
        if (++place.row > rows) {
            CountTokens(text, pos);
            SkipLineEnd(text, pos);
            throw RowCountMismatch(place, place.row + CountRows(text, pos));
        }
        int64_t column = 0;
        for (; !token.empty(); token = NextToken(text, pos)) {
            if (++column > columns) {
                throw ValueCountMismatch(place, column + CountTokens(text, pos));
            }
            ReadValue(token, place, column, matrix.values.emplace_back());
        }
        if (column < columns) {
            throw ValueCountMismatch(place, column);
        }
    }
    // Only the empty text stands for "no data"; blanks alone would otherwise
    // give a matrix of zeros that looks like a result.
    if (place.row == 0 && text.empty()) {
        return Zeros(rows, columns);
    }
    if (place.row < rows) {
        throw RowCountMismatch(place, place.row);
    }
    return matrix;
}

std::string WriteRows(const MatrixData& matrix) {
    std::string out;
    out.reserve(matrix.values.size() * 8);
    for (int64_t row = 0; row < matrix.rows; ++row) {
        if (row > 0) {
            out += '\r';
        }
        for (int64_t column = 0; column < matrix.columns; ++column) {
            if (column > 0) {
                out += '\t';
            }
            AppendNumber(out, matrix.At(row, column));
        }
    }
    return out;
}

std::string WriteList(const MatrixData& matrix) {
    std::string out = "[";
    for (int64_t row = 0; row < matrix.rows; ++row) {
        out += row > 0 ? ", [" : "[";
        for (int64_t column = 0; column < matrix.columns; ++column) {
            if (column > 0) {
                out += ", ";
            }
            AppendNumber(out, matrix.At(row, column));
        }
        out += ']';
    }
    return out + "]";
}
