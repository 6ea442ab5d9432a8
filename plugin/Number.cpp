#include "plugin/Number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace matrixplugin {

namespace {

constexpr int64_t kMaxDigits = 18;
// A scale past this is far below the smallest double; such a value is kept
// as its double alone.
constexpr int64_t kMaxScale = 1000;
constexpr int64_t kExponentCap = 100000;
constexpr int64_t kPow10[kMaxDigits + 1] = {1,
                                            10,
                                            100,
                                            1000,
                                            10000,
                                            100000,
                                            1000000,
                                            10000000,
                                            100000000,
                                            1000000000,
                                            10000000000,
                                            100000000000,
                                            1000000000000,
                                            10000000000000,
                                            100000000000000,
                                            1000000000000000,
                                            10000000000000000,
                                            100000000000000000,
                                            1000000000000000000};
// The powers of ten that a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t kMaxExactDoubleInteger = int64_t{1} << 53;
constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an optional sign at pos; true for a minus.
bool readSign(std::string_view text, size_t& pos) {
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        return text[pos++] == '-';
    if (text.substr(pos).starts_with(kMinusSign)) {
        pos += kMinusSign.size();
        return true;
    }
    return false;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

// Both operands are exact doubles here, so the one division rounds correctly.
bool exactDouble(int64_t digits, int64_t scale, double& value) {
    if (scale > 22 || digits > kMaxExactDoubleInteger || digits < -kMaxExactDoubleInteger)
        return false;
    value = static_cast<double>(digits) / kExactPow10[scale];
    return true;
}

Number inexact(double value) {
    return Number{value, 0, 0, false};
}

Number exactNumber(int64_t digits, int64_t scale, double approximation) {
    if (digits == 0)
        return Number{};
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    if (scale > kMaxScale)
        return inexact(approximation);
    Number number{approximation, digits, static_cast<int32_t>(scale), true};
    exactDouble(digits, scale, number.value);
    return number;
}

// digits *= 10^by; nothing to do for by <= 0.
bool rescale(int64_t& digits, int64_t by) {
    if (digits == 0 || by <= 0)
        return true;
    return by <= kMaxDigits && !__builtin_mul_overflow(digits, kPow10[by], &digits);
}

// The text as std::from_chars reads it: an ASCII minus, no plus sign in front.
std::string asciiNumber(bool negative, std::string_view unsignedPart) {
    std::string ascii = negative ? "-" : "";
    for (size_t i = 0; i < unsignedPart.size(); ++i) {
        if (unsignedPart.substr(i).starts_with(kMinusSign)) {
            ascii += '-';
            i += kMinusSign.size() - 1;
        } else {
            ascii += unsignedPart[i];
        }
    }
    return ascii;
}

} // namespace

ParseStatus parseNumber(std::string_view token, Number& number) {
    size_t pos = 0;
    const bool negative = readSign(token, pos);
    const std::string_view unsignedPart = token.substr(pos);

    // The digits read as one integer, mantissa, with its zeros after the last
    // nonzero digit held back (they only shift the point).
    uint64_t mantissa = 0;
    int64_t significantDigits = 0;
    int64_t pendingZeros = 0;
    int64_t fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    for (; pos < token.size(); ++pos) {
        const char c = token[pos];
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (!isDigit(c))
            break;
        anyDigit = true;
        fractionDigits += inFraction;
        if (c == '0') {
            pendingZeros += significantDigits > 0;
            continue;
        }
        significantDigits += pendingZeros + 1;
        if (significantDigits <= kMaxDigits)
            mantissa = mantissa * kPow10[pendingZeros + 1] + static_cast<uint64_t>(c - '0');
        pendingZeros = 0;
    }
    if (!anyDigit) {
        const bool notFinite = equalsIgnoringCase(unsignedPart, "nan") ||
                               equalsIgnoringCase(unsignedPart, "inf") ||
                               equalsIgnoringCase(unsignedPart, "infinity");
        return notFinite ? ParseStatus::NotFinite : ParseStatus::NotANumber;
    }

    int64_t exponent = 0;
    if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
        ++pos;
        const bool negativeExponent = readSign(token, pos);
        const size_t start = pos;
        for (; pos < token.size() && isDigit(token[pos]); ++pos)
            exponent = std::min(exponent * 10 + (token[pos] - '0'), kExponentCap);
        if (pos == start)
            return ParseStatus::NotANumber;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != token.size())
        return ParseStatus::NotANumber;
    if (significantDigits == 0) {
        number = Number{};
        return ParseStatus::Ok;
    }

    // The value is mantissa * 10^power, give or take the sign.
    const int64_t power = pendingZeros + exponent - fractionDigits;
    bool exact = significantDigits <= kMaxDigits;
    int64_t digits = static_cast<int64_t>(mantissa);
    int64_t scale = 0;
    if (power >= 0)
        exact = exact && rescale(digits, power);
    else
        scale = -power;
    if (negative)
        digits = -digits;

    double value = 0.0;
    if (!exact || !exactDouble(digits, scale, value)) {
        const std::string ascii = asciiNumber(negative, unsignedPart);
        const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        if (error == std::errc::result_out_of_range)
            return power + significantDigits > 0 ? ParseStatus::TooLarge : ParseStatus::TooSmall;
        if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
            return ParseStatus::NotANumber;
    }
    number = exact ? exactNumber(digits, scale, value) : inexact(value);
    return ParseStatus::Ok;
}

Number fromDouble(double x) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, x);
    Number number = inexact(x);
    if (std::isfinite(x) && result.ec == std::errc())
        parseNumber(std::string_view(text, result.ptr), number);
    return number;
}

Number negate(const Number& a) {
    int64_t digits = 0;
    if (!a.exact || __builtin_sub_overflow(int64_t{0}, a.digits, &digits))
        return inexact(-a.value);
    return Number{-a.value, digits, a.scale, true};
}

Number add(const Number& a, const Number& b) {
    const double value = a.value + b.value;
    if (!a.exact || !b.exact)
        return inexact(value);
    const int64_t scale = std::max(a.scale, b.scale);
    int64_t x = a.digits;
    int64_t y = b.digits;
    int64_t sum = 0;
    if (!rescale(x, scale - a.scale) || !rescale(y, scale - b.scale) ||
        __builtin_add_overflow(x, y, &sum))
        return inexact(value);
    return exactNumber(sum, scale, value);
}

Number subtract(const Number& a, const Number& b) {
    return add(a, negate(b));
}

Number multiply(const Number& a, const Number& b) {
    const double value = a.value * b.value;
    int64_t product = 0;
    if (!a.exact || !b.exact || __builtin_mul_overflow(a.digits, b.digits, &product))
        return inexact(value);
    return exactNumber(product, int64_t{a.scale} + b.scale, value);
}

Number divide(const Number& a, const Number& b) {
    return inexact(a.value / b.value);
}

Number sumOfProducts(const Number* a, const Number* b, int64_t count, int64_t bStride) {
    double value = 0.0;
    int64_t digits = 0;
    int64_t scale = 0;
    bool exact = true;
    for (int64_t k = 0; k < count; ++k) {
        const Number& x = a[k];
        const Number& y = b[k * bStride];
        value += x.value * y.value;
        int64_t product = 0;
        const int64_t productScale = int64_t{x.scale} + y.scale;
        exact = exact && x.exact && y.exact &&
                !__builtin_mul_overflow(x.digits, y.digits, &product) &&
                rescale(product, scale - productScale) && rescale(digits, productScale - scale) &&
                !__builtin_add_overflow(digits, product, &digits);
        scale = std::max(scale, productScale);
    }
    return exact ? exactNumber(digits, scale, value) : inexact(value);
}

void appendNumber(std::string& out, const Number& number) {
    // The value is digits[0].digits[1...] * 10^exponent.
    char buffer[40];
    char* end = nullptr;
    bool negative = false;
    int64_t exponent = 0;
    std::string_view digits;
    if (number.exact) {
        negative = number.digits < 0;
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number.digits)
                                            : static_cast<uint64_t>(number.digits);
        end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
        digits = std::string_view(buffer, end);
        exponent = static_cast<int64_t>(digits.size()) - 1 - number.scale;
    } else {
        // 15 significant digits: what a double holds for sure, and no more.
        end = std::to_chars(buffer, buffer + sizeof buffer, number.value,
                            std::chars_format::scientific, 14)
                  .ptr;
        std::string_view text(buffer, end);
        const size_t e = text.find('e');
        if (e == std::string_view::npos) { // only inf or nan, which no matrix holds
            out.append(text);
            return;
        }
        negative = text[0] == '-';
        char* first = buffer + negative;
        // "d.ddd" becomes "dddd" by moving the first digit onto the point.
        first[1] = first[0];
        digits = std::string_view(first + 1, buffer + e);
        std::from_chars(buffer + e + 2, end, exponent);
        if (buffer[e + 1] == '-')
            exponent = -exponent;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.remove_suffix(1);

    if (digits == "0") {
        out += '0';
        return;
    }
    if (negative)
        out += '-';
    if (exponent >= 15 || exponent < -15) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits.substr(1));
        }
        out += exponent < 0 ? "e-" : "e+";
        char exponentText[24];
        out.append(exponentText, std::to_chars(exponentText, exponentText + sizeof exponentText,
                                               exponent < 0 ? -exponent : exponent)
                                     .ptr);
    } else if (exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(digits);
    } else {
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out.append(digits);
            out.append(integerDigits - digits.size(), '0');
        } else {
            out.append(digits.substr(0, integerDigits));
            out += '.';
            out.append(digits.substr(integerDigits));
        }
    }
}

} // namespace matrixplugin
