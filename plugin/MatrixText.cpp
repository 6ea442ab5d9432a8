#include "plugin/MatrixText.h"

#include <algorithm>

namespace matrixplugin {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

struct CodePoint {
    char32_t value;
    size_t length;
};

// The UTF-8 character at pos; a byte that starts no valid sequence reads as
// U+FFFD of length 1.
CodePoint decode(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1};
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
    if (text.size() - pos < length)
        return {kReplacementCharacter, 1};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0u) != 0x80u)
            return {kReplacementCharacter, 1};
        value = (value << 6) | (byte(pos + i) & 0x3Fu);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {kReplacementCharacter, 1};
    return {value, length};
}

// Pasted tables carry more than spaces and tabs: no-break spaces from word
// processors, thin spaces, a byte order mark at the start.
bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

size_t blankLength(std::string_view line, size_t pos) {
    const CodePoint c = decode(line, pos);
    return isBlank(c.value) ? c.length : 0;
}

// The line from pos on, without its line end; pos moves past the line end.
std::string_view nextLine(std::string_view text, size_t& pos) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    return line;
}

// The next value's text in the line, or an empty view at its end.
std::string_view nextToken(std::string_view line, size_t& pos) {
    while (pos < line.size()) {
        const size_t blank = blankLength(line, pos);
        if (blank == 0)
            break;
        pos += blank;
    }
    const size_t start = pos;
    while (pos < line.size() && blankLength(line, pos) == 0)
        ++pos;
    return line.substr(start, pos - start);
}

int64_t countTokens(std::string_view line, size_t pos) {
    int64_t count = 0;
    while (!nextToken(line, pos).empty())
        ++count;
    return count;
}

int64_t countRows(std::string_view text, size_t pos) {
    int64_t count = 0;
    while (pos <= text.size())
        count += countTokens(nextLine(text, pos), 0) > 0;
    return count;
}

// A token as the message shows it: at most 20 characters, and nothing that
// could break the message (control characters, invalid UTF-8).
std::string quoted(std::string_view token) {
    constexpr int kMaxShown = 20;
    std::string out = "'";
    size_t pos = 0;
    for (int shown = 0; pos < token.size() && shown < kMaxShown; ++shown) {
        const CodePoint c = decode(token, pos);
        if (c.value == kReplacementCharacter || c.value < 0x20 ||
            (c.value >= 0x7F && c.value < 0xA0))
            out += "\xEF\xBF\xBD";
        else
            out.append(token.substr(pos, c.length));
        pos += c.length;
    }
    if (pos < token.size())
        out += "...";
    return out + "'";
}

Number readValue(std::string_view token, int64_t row, int64_t column) {
    Number number;
    const ParseStatus status = parseNumber(token, number);
    if (status == ParseStatus::Ok)
        return number;
    const std::string where =
        "row " + std::to_string(row) + ", value " + std::to_string(column) + ": " + quoted(token);
    switch (status) {
    case ParseStatus::NotFinite:
        throw Failure{kOverflowOrUnderflow, where + " is not a finite number"};
    case ParseStatus::TooLarge:
        throw Failure{kOverflowOrUnderflow, where + " is too large (overflow)"};
    case ParseStatus::TooSmall:
        throw Failure{kOverflowOrUnderflow, where + " is too close to 0 to hold (underflow)"};
    default:
        throw Failure{kBadArgument, where + " is not a number"};
    }
}

Failure rowCountMismatch(int64_t expected, int64_t found) {
    return Failure{kRowColumnMismatch,
                   counted(expected, "row") + " expected, " + std::to_string(found) + " found"};
}

Failure valueCountMismatch(int64_t row, int64_t found, int64_t expected) {
    return Failure{kRowColumnMismatch, "row " + std::to_string(row) + " has " +
                                           counted(found, "value") + "; " +
                                           std::to_string(expected) + " expected"};
}

} // namespace

MatrixData readMatrix(int64_t rows, int64_t columns, std::string_view text) {
    checkSize(rows, columns);
    MatrixData matrix{rows, columns, {}};
    // A text holds at most one value for every two bytes: a short text with
    // absurd sizes must not allocate for the sizes.
    matrix.values.reserve(std::min(static_cast<size_t>(rows * columns), text.size() / 2 + 1));
    int64_t row = 0;
    for (size_t pos = 0; pos <= text.size();) {
        const std::string_view line = nextLine(text, pos);
        size_t linePos = 0;
        std::string_view token = nextToken(line, linePos);
        if (token.empty())
            continue;
        if (++row > rows)
            throw rowCountMismatch(rows, row + countRows(text, pos));
        int64_t column = 0;
        for (; !token.empty(); token = nextToken(line, linePos)) {
            if (++column > columns)
                throw valueCountMismatch(row, column + countTokens(line, linePos), columns);
            matrix.values.push_back(readValue(token, row, column));
        }
        if (column < columns)
            throw valueCountMismatch(row, column, columns);
    }
    // Only the empty text stands for "no data"; blanks alone would otherwise
    // give a matrix of zeros that looks like a result.
    if (row == 0 && text.empty())
        return zeros(rows, columns);
    if (row < rows)
        throw rowCountMismatch(rows, row);
    return matrix;
}

std::string writeRows(const MatrixData& matrix) {
    std::string out;
    out.reserve(matrix.values.size() * 8);
    for (int64_t row = 0; row < matrix.rows; ++row) {
        if (row > 0)
            out += '\r';
        for (int64_t column = 0; column < matrix.columns; ++column) {
            if (column > 0)
                out += '\t';
            appendNumber(out, matrix.at(row, column));
        }
    }
    return out;
}

std::string writeList(const MatrixData& matrix) {
    std::string out = "[";
    for (int64_t row = 0; row < matrix.rows; ++row) {
        out += row > 0 ? ", [" : "[";
        for (int64_t column = 0; column < matrix.columns; ++column) {
            if (column > 0)
                out += ", ";
            appendNumber(out, matrix.at(row, column));
        }
        out += ']';
    }
    return out + "]";
}

} // namespace matrixplugin
