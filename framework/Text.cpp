/*
 * Parses the leading decimal number of a text the same way in every locale. Counts, codes and
 * compares UTF-8 texts by converting them to QString, so lengths and codes are in Unicode code
 * points rather than bytes.
 */
#include "framework/Text.h"

#include <QList>
#include <QString>

#include <cctype>
#include <charconv>
#include <cmath>

double Val(const String& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    // The longest prefix that reads as a decimal number.
    size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    size_t digits = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
        ++end;
        ++digits;
    }
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++end;
            ++digits;
        }
    }
    // A sign or a point with no digit, as in "-." or "abc", is not a number.
    if (digits == 0) {
        return 0.0;
    }
    bool negativeExponent = false;
    // The exponent is taken only when a digit follows the e and its sign: "2e+" reads as 2, and "
    // -1.5e3x" reads as -1500.
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            negativeExponent = text[exponent] == '-';
            ++exponent;
        }
        if (exponent < text.size() && std::isdigit(static_cast<unsigned char>(text[exponent]))) {
            end = exponent;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        }
    }
    // from_chars takes no leading plus sign.
    size_t start = text[i] == '+' ? i + 1 : i;
    double value = 0.0;
    // Only the range found above is handed over, so from_chars cannot read past the number.
    const auto result = std::from_chars(text.data() + start, text.data() + end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small or too large to hold: the nearest value a double has.
        if (negativeExponent) {
            // An underflow such as "1e-999" or "-1e-999" gives 0, while "-1e999" gives -HUGE_VAL
            // below.
            return 0.0;
        }
        return text[i] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

int64_t Len(const String& text) {
    return QString::fromStdString(text).toUcs4().size();
}

int64_t Asc(const String& text) {
    const auto codes = QString::fromStdString(text).toUcs4();
    // The empty text gives 0; otherwise the first code point is returned, so "é" gives 233.
    return codes.isEmpty() ? 0 : codes.front();
}

String Chr(int64_t code) {
    const char32_t character = static_cast<char32_t>(code);
    return QString::fromUcs4(&character, 1).toStdString();
}

int TextCompare(const String& a, const String& b) {
    return QString::compare(QString::fromStdString(a), QString::fromStdString(b),
                            Qt::CaseInsensitive);
}
