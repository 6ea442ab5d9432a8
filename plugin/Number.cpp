#include "plugin/Number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace matrixplugin {

namespace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

constexpr int64_t kMaxDigits = 18;
constexpr int64_t kQuotientDigits = 15;
constexpr int64_t kExponentCap = 100000;
constexpr auto kPow10 = [] {
    std::array<Int128, 39> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();
// The powers of ten that a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t kMaxExactDoubleInteger = int64_t{1} << 53;
constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212
const Number kOne{1.0, 1, 0, true, {}};
const Number kMinusOne{-1.0, -1, 0, true, {}};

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

// The double nearest to a decimal text that std::from_chars reads, whose first
// digit stands for 10^magnitude; NaN for a text it does not read.
double nearestDouble(std::string_view text, int64_t magnitude) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        throw magnitude > 0 ? OutOfRange::TooLarge : OutOfRange::TooSmall;
    if (error != std::errc() || end != text.data() + text.size())
        return std::nan("");
    return value;
}

std::string exponentText(int64_t exponent) {
    char text[24] = {'e'};
    return std::string(text, std::to_chars(text + 1, text + sizeof text, exponent).ptr);
}

double nearestDouble(int64_t coefficient, int64_t exponent) {
    // Both operands are exact doubles here, so the one operation rounds correctly.
    if (exponent >= -22 && exponent <= 22 && coefficient >= -kMaxExactDoubleInteger &&
        coefficient <= kMaxExactDoubleInteger)
        return exponent >= 0 ? static_cast<double>(coefficient) * kExactPow10[exponent]
                             : static_cast<double>(coefficient) / kExactPow10[-exponent];
    const std::string digits = std::to_string(coefficient);
    const auto significant = static_cast<int64_t>(digits.size()) - (coefficient < 0);
    return nearestDouble(digits + exponentText(exponent), significant - 1 + exponent);
}

mpz_class power10(int64_t n) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(n));
    return power;
}

mpz_class toBig(Int128 x) {
    const UInt128 magnitude = x < 0 ? -static_cast<UInt128>(x) : static_cast<UInt128>(x);
    mpz_class big = static_cast<unsigned long>(magnitude >> 64);
    big <<= 64;
    big += static_cast<unsigned long>(magnitude);
    return x < 0 ? mpz_class(-big) : big;
}

mpz_class bigOf(const Number& number) {
    return number.big ? *number.big : mpz_class(static_cast<long>(number.coefficient));
}

bool isZero(const Number& number) {
    return number.exact ? number.coefficient == 0 && !number.big : number.value == 0;
}

int64_t decimalDigits(const mpz_class& magnitude) {
    auto digits = static_cast<int64_t>(mpz_sizeinbase(magnitude.get_mpz_t(), 10));
    // The size in base 10 may be one too large.
    return magnitude < power10(digits - 1) ? digits - 1 : digits;
}

Number exactNumber(mpz_class coefficient, int64_t exponent);

// coefficient * 10^exponent without its trailing zeros, with its double.
Number exactNumber(Int128 coefficient, int64_t exponent) {
    if (coefficient < std::numeric_limits<int64_t>::min() ||
        coefficient > std::numeric_limits<int64_t>::max())
        return exactNumber(toBig(coefficient), exponent);
    auto small = static_cast<int64_t>(coefficient);
    if (small == 0)
        return Number{};
    for (; small % 10 == 0; ++exponent)
        small /= 10;
    return Number{nearestDouble(small, exponent), small, static_cast<int32_t>(exponent), true, {}};
}

Number exactNumber(mpz_class coefficient, int64_t exponent) {
    if (coefficient == 0)
        return Number{};
    const mpz_class ten = 10;
    exponent += static_cast<int64_t>(
        mpz_remove(coefficient.get_mpz_t(), coefficient.get_mpz_t(), ten.get_mpz_t()));
    if (coefficient.fits_slong_p())
        return exactNumber(Int128{coefficient.get_si()}, exponent);
    const std::string digits = coefficient.get_str();
    const auto significant = static_cast<int64_t>(digits.size()) - (coefficient < 0);
    const double value = nearestDouble(digits + exponentText(exponent), significant - 1 + exponent);
    return Number{value, 0, static_cast<int32_t>(exponent), true,
                  std::make_shared<const mpz_class>(std::move(coefficient))};
}

// A result computed on doubles; underflowed tells that a step of it lost a
// value that was not 0.
Number inexactNumber(double value, bool underflowed) {
    if (std::isnan(value))
        throw OutOfRange::NotFinite;
    if (std::isinf(value))
        throw OutOfRange::TooLarge;
    if (value == 0 && underflowed)
        throw OutOfRange::TooSmall;
    return Number{value, 0, 0, false, {}};
}

// x *= 10^by, false when 128 bits do not hold the result.
bool scaleUp(Int128& x, int64_t by) {
    // A 64-bit integer times at most 10^18 stays below 2^124: no test needed.
    if (by <= kMaxDigits && x >= std::numeric_limits<int64_t>::min() &&
        x <= std::numeric_limits<int64_t>::max()) {
        x = Int128{static_cast<int64_t>(x)} * static_cast<int64_t>(kPow10[by]);
        return true;
    }
    return by < static_cast<int64_t>(kPow10.size()) && !__builtin_mul_overflow(x, kPow10[by], &x);
}

// The sum of the terms x * y in units of 10^exponent, the smallest exponent
// of a term, so that no digit is lost; false when 128 bits do not hold it.
template <typename Terms>
bool smallSum(const Terms& terms, int64_t count, int64_t exponent, Int128& sum) {
    sum = 0;
    for (int64_t k = 0; k < count; ++k) {
        const auto [x, y] = terms(k);
        Int128 term = Int128{x.coefficient} * y.coefficient;
        if (term != 0 && (!scaleUp(term, int64_t{x.exponent} + y.exponent - exponent) ||
                          __builtin_add_overflow(sum, term, &sum)))
            return false;
    }
    return true;
}

// The same sum in GMP's integers, which hold any number of digits.
template <typename Terms> mpz_class bigSum(const Terms& terms, int64_t count, int64_t exponent) {
    mpz_class sum;
    for (int64_t k = 0; k < count; ++k) {
        const auto [x, y] = terms(k);
        if (!isZero(x) && !isZero(y))
            sum += bigOf(x) * bigOf(y) * power10(int64_t{x.exponent} + y.exponent - exponent);
    }
    return sum;
}

// A sum of products: exact while every value is, else computed on doubles.
template <typename Terms> Number sumOf(const Terms& terms, int64_t count) {
    // Whether all are exact, whether one is held in GMP's integers, and the
    // smallest exponent of a term that is not 0.
    bool exact = true;
    bool big = false;
    int64_t exponent = std::numeric_limits<int64_t>::max();
    for (int64_t k = 0; k < count; ++k) {
        const auto [x, y] = terms(k);
        exact = exact && x.exact && y.exact;
        big = big || x.big || y.big;
        if (!isZero(x) && !isZero(y))
            exponent = std::min(exponent, int64_t{x.exponent} + y.exponent);
    }
    if (!exact) {
        double value = 0.0;
        bool underflowed = false;
        for (int64_t k = 0; k < count; ++k) {
            const auto [x, y] = terms(k);
            const double term = x.value * y.value;
            underflowed = underflowed || (term == 0 && x.value != 0 && y.value != 0);
            value += term;
        }
        return inexactNumber(value, underflowed);
    }
    Int128 sum = 0;
    if (!big && smallSum(terms, count, exponent, sum))
        return exactNumber(sum, exponent);
    return exactNumber(bigSum(terms, count, exponent), exponent);
}

struct Pair {
    const Number& x;
    const Number& y;
};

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

const char* describe(OutOfRange range) {
    switch (range) {
    case OutOfRange::NotFinite:
        return "is not a finite number";
    case OutOfRange::TooLarge:
        return "is too large (overflow)";
    default:
        return "is too close to 0 to hold (underflow)";
    }
}

bool parseNumber(std::string_view token, Number& number) {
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
            mantissa = mantissa * static_cast<uint64_t>(kPow10[pendingZeros + 1]) +
                       static_cast<uint64_t>(c - '0');
        pendingZeros = 0;
    }
    if (!anyDigit) {
        if (equalsIgnoringCase(unsignedPart, "nan") || equalsIgnoringCase(unsignedPart, "inf") ||
            equalsIgnoringCase(unsignedPart, "infinity"))
            throw OutOfRange::NotFinite;
        return false;
    }

    int64_t exponent = 0;
    if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
        ++pos;
        const bool negativeExponent = readSign(token, pos);
        const size_t start = pos;
        for (; pos < token.size() && isDigit(token[pos]); ++pos)
            exponent = std::min(exponent * 10 + (token[pos] - '0'), kExponentCap);
        if (pos == start)
            return false;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (pos != token.size())
        return false;
    if (significantDigits == 0) {
        number = Number{};
        return true;
    }

    // The value is mantissa * 10^power, give or take the sign.
    const int64_t power = pendingZeros + exponent - fractionDigits;
    if (significantDigits <= kMaxDigits) {
        // No trailing zero in the mantissa, and nearestDouble throws for a
        // power far out of range.
        const auto coefficient = static_cast<int64_t>(negative ? 0 - mantissa : mantissa);
        number = Number{nearestDouble(coefficient, power), coefficient,
                        static_cast<int32_t>(power), true, {}};
        return true;
    }
    const double value =
        nearestDouble(asciiNumber(negative, unsignedPart), significantDigits - 1 + power);
    if (std::isnan(value))
        return false;
    number = Number{value, 0, 0, false, {}};
    return true;
}

Number fromDouble(double x) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, x);
    Number number{x, 0, 0, false, {}};
    if (std::isfinite(x) && result.ec == std::errc())
        parseNumber(std::string_view(text, result.ptr), number);
    return number;
}

Number negate(const Number& a) {
    return multiply(a, kMinusOne);
}

Number add(const Number& a, const Number& b) {
    return sumOf([&](int64_t k) { return Pair{k == 0 ? a : b, kOne}; }, 2);
}

Number subtract(const Number& a, const Number& b) {
    return add(a, negate(b));
}

Number multiply(const Number& a, const Number& b) {
    return sumOf([&](int64_t) { return Pair{a, b}; }, 1);
}

Number divide(const Number& a, const Number& b) {
    if (!a.exact || !b.exact || isZero(b)) {
        const double quotient = a.value / b.value;
        return inexactNumber(quotient, quotient == 0 && a.value != 0);
    }
    if (isZero(a))
        return Number{};
    const mpz_class dividend = bigOf(a);
    const mpz_class divisor = bigOf(b);
    const bool negative = (sgn(dividend) < 0) != (sgn(divisor) < 0);
    mpz_class numerator = abs(dividend);
    mpz_class denominator = abs(divisor);
    // Scaled so that the integer quotient has 16 or 17 digits: one or two
    // more than are kept, to round by.
    const int64_t shift =
        kQuotientDigits + 1 + decimalDigits(denominator) - decimalDigits(numerator);
    if (shift > 0)
        numerator *= power10(shift);
    else
        denominator *= power10(-shift);
    mpz_class quotient;
    mpz_class remainder;
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), numerator.get_mpz_t(),
                denominator.get_mpz_t());
    int64_t digits = quotient.get_si();
    const int64_t dropped = static_cast<int64_t>(std::to_string(digits).size()) - kQuotientDigits;
    const auto unit = static_cast<int64_t>(kPow10[dropped]);
    const int64_t rest = digits % unit;
    digits /= unit;
    // Correctly rounded, a tie to even.
    if (2 * rest > unit || (2 * rest == unit && (remainder != 0 || digits % 2 == 1)))
        ++digits;
    return exactNumber(Int128{negative ? -digits : digits},
                       int64_t{a.exponent} - b.exponent - shift + dropped);
}

Number sumOfProducts(const Number* a, const Number* b, int64_t count, int64_t bStride) {
    return sumOf([&](int64_t k) { return Pair{a[k], b[k * bStride]}; }, count);
}

void appendNumber(std::string& out, const Number& number) {
    // The value is digits[0].digits[1...] * 10^exponent.
    char buffer[40];
    std::string bigDigits;
    bool negative = false;
    int64_t exponent = 0;
    std::string_view digits;
    if (number.exact && number.big) {
        negative = *number.big < 0;
        bigDigits = mpz_class(abs(*number.big)).get_str();
        digits = bigDigits;
        exponent = static_cast<int64_t>(digits.size()) - 1 + number.exponent;
    } else if (number.exact) {
        negative = number.coefficient < 0;
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number.coefficient)
                                            : static_cast<uint64_t>(number.coefficient);
        digits =
            std::string_view(buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
        exponent = static_cast<int64_t>(digits.size()) - 1 + number.exponent;
    } else {
        // At most 15 significant digits: what a double holds for sure. A
        // value below the normal doubles holds fewer, and its shortest text
        // shows no more than those.
        char* end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(number.value),
                                  std::chars_format::scientific)
                        .ptr;
        if (std::find(buffer, end, 'e') - buffer > kQuotientDigits + 1)
            end = std::to_chars(buffer, buffer + sizeof buffer, std::abs(number.value),
                                std::chars_format::scientific, kQuotientDigits - 1)
                      .ptr;
        char* const e = std::find(buffer, end, 'e');
        if (e == end) { // only inf or nan, which no matrix holds
            out.append(buffer, end);
            return;
        }
        negative = number.value < 0;
        std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
        // "d.ddd" becomes "dddd" by moving the first digit onto the point.
        if (e - buffer > 1)
            buffer[1] = buffer[0];
        digits = std::string_view(e - buffer > 1 ? buffer + 1 : buffer, e);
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
