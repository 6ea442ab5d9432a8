#include "plugin/Number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <system_error>

namespace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

constexpr int64_t kMaxDigits = 18;
constexpr int64_t kQuotientDigits = 15;
// An exponent past this puts the value of any text out of a double's range,
// however many digits the text has before it.
constexpr int64_t kExponentLimit = 1'000'000'000'000'000;
constexpr auto kPow10 = [] {
    std::array<Int128, 39> powers{};
    powers[0] = 1;
    for (size_t i = 1; i < powers.size(); ++i) {
        powers[i] = powers[i - 1] * 10;
    }
    return powers;
}();
// Up to 1e22: the powers of ten that a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int64_t kMaxExactDoubleInteger = int64_t{1} << 53;
constexpr std::string_view kMinusSign = "\xE2\x88\x92"; // U+2212
const Number kOne{1, 0, {}};
const Number kMinusOne{-1, 0, {}};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an optional sign at pos; true for a minus. Inline, and the ASCII
// signs take no branch: it runs for every value, and a column of loadings
// mixes the signs at random.
inline bool ReadSign(std::string_view text, size_t& pos) {
    if (pos == text.size()) {
        return false;
    }
    const char c = text[pos];
    if (c == kMinusSign[0] && text.substr(pos).starts_with(kMinusSign)) {
        pos += kMinusSign.size();
        return true;
    }
    pos += c == '+' || c == '-';
    return c == '-';
}

// The double nearest to a decimal text in the form std::from_chars reads,
// whose first digit stands for 10^magnitude.
double NearestDouble(std::string_view text, int64_t magnitude) {
    double value = 0.0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
        throw magnitude > 0 ? OutOfRange::TooLarge : OutOfRange::TooSmall;
    }
    return value;
}

std::string ExponentText(int64_t exponent) {
    char text[24] = {'e'};
    return std::string(text, std::to_chars(text + 1, text + sizeof text, exponent).ptr);
}

double NearestDouble(int64_t coefficient, int64_t exponent) {
    // Both operands are exact doubles here, so the one operation rounds correctly.
    if (exponent >= -22 && exponent <= 22 && coefficient >= -kMaxExactDoubleInteger &&
        coefficient <= kMaxExactDoubleInteger) {
        return exponent >= 0 ? static_cast<double>(coefficient) * kExactPow10[exponent]
                             : static_cast<double>(coefficient) / kExactPow10[-exponent];
    }
    const std::string digits = std::to_string(coefficient);
    const auto significant = static_cast<int64_t>(digits.size()) - (coefficient < 0);
    return NearestDouble(digits + ExponentText(exponent), significant - 1 + exponent);
}

double NearestDouble(const mpz_class& coefficient, int64_t exponent) {
    const std::string digits = coefficient.get_str();
    const auto significant = static_cast<int64_t>(digits.size()) - (coefficient < 0);
    return NearestDouble(digits + ExponentText(exponent), significant - 1 + exponent);
}

// Throws OutOfRange when a double cannot hold coefficient * 10^exponent, a
// coefficient of at most maxDigits digits. Most values lie far inside the
// range, and that needs no conversion to tell.
template <typename Coefficient>
void CheckRange(const Coefficient& coefficient, int64_t exponent, int64_t maxDigits) {
    constexpr int64_t kSafeMagnitude = 300;
    if (exponent < -kSafeMagnitude || exponent + maxDigits > kSafeMagnitude) {
        NearestDouble(coefficient, exponent);
    }
}

mpz_class Power10(int64_t n) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(n));
    return power;
}

mpz_class ToBig(Int128 x) {
    const UInt128 magnitude = x < 0 ? -static_cast<UInt128>(x) : static_cast<UInt128>(x);
    mpz_class big = static_cast<unsigned long>(magnitude >> 64);
    big <<= 64;
    big += static_cast<unsigned long>(magnitude);
    return x < 0 ? mpz_class(-big) : big;
}

mpz_class BigOf(const Number& number) {
    return number.big ? *number.big : mpz_class(static_cast<long>(number.coefficient));
}

int64_t DecimalDigits(const mpz_class& magnitude) {
    auto digits = static_cast<int64_t>(mpz_sizeinbase(magnitude.get_mpz_t(), 10));
    // The size in base 10 may be one too large.
    return magnitude < Power10(digits - 1) ? digits - 1 : digits;
}

Number ExactNumber(mpz_class coefficient, int64_t exponent);

// coefficient * 10^exponent without its trailing zeros.
Number ExactNumber(Int128 coefficient, int64_t exponent) {
    if (coefficient < std::numeric_limits<int64_t>::min() ||
        coefficient > std::numeric_limits<int64_t>::max()) {
        return ExactNumber(ToBig(coefficient), exponent);
    }
    auto small = static_cast<int64_t>(coefficient);
    if (small == 0) {
        return Number{};
    }
    for (; small % 10 == 0; ++exponent) {
        small /= 10;
    }
    CheckRange(small, exponent, kMaxDigits + 1);
    return Number{small, static_cast<int32_t>(exponent), {}};
}

Number ExactNumber(mpz_class coefficient, int64_t exponent) {
    if (coefficient == 0) {
        return Number{};
    }
    const mpz_class ten = 10;
    exponent += static_cast<int64_t>(
        mpz_remove(coefficient.get_mpz_t(), coefficient.get_mpz_t(), ten.get_mpz_t()));
    if (coefficient.fits_slong_p()) {
        return ExactNumber(Int128{coefficient.get_si()}, exponent);
    }
    // The size in base 10 is the number of digits or one more.
    CheckRange(coefficient, exponent,
               static_cast<int64_t>(mpz_sizeinbase(coefficient.get_mpz_t(), 10)));
    return Number{0, static_cast<int32_t>(exponent),
                  std::make_shared<const mpz_class>(std::move(coefficient))};
}

// x *= 10^by, false when 128 bits do not hold the result.
bool ScaleUp(Int128& x, int64_t by) {
    // A 64-bit integer times at most 10^18 stays below 2^124: no test needed.
    if (by <= kMaxDigits && x >= std::numeric_limits<int64_t>::min() &&
        x <= std::numeric_limits<int64_t>::max()) {
        x = Int128{static_cast<int64_t>(x)} * static_cast<int64_t>(kPow10[by]);
        return true;
    }
    return by < static_cast<int64_t>(kPow10.size()) && !__builtin_mul_overflow(x, kPow10[by], &x);
}

// The sum of the terms x * y of values held in 64 bits, in units of
// 10^exponent, the smallest exponent of such a term, so that no digit is
// lost; false when 128 bits do not hold it. A term of a long value counts 0
// here: its coefficient is 0.
template <typename Terms>
bool SmallSum(const Terms& terms, int64_t count, int64_t exponent, Int128& sum) {
    sum = 0;
    for (int64_t k = 0; k < count; ++k) {
        const auto [x, y] = terms(k);
        Int128 term = Int128{x.coefficient} * y.coefficient;
        if (term != 0 && (!ScaleUp(term, int64_t{x.exponent} + y.exponent - exponent) ||
                          __builtin_add_overflow(sum, term, &sum))) {
            return false;
        }
    }
    return true;
}

// The sum of the terms x * y in GMP's integers, which hold any number of
// digits, in units of 10^exponent; only the terms of long values (held in
// big) when longOnly.
template <typename Terms>
mpz_class BigSum(const Terms& terms, int64_t count, int64_t exponent, bool longOnly) {
    mpz_class sum;
    for (int64_t k = 0; k < count; ++k) {
        const auto [x, y] = terms(k);
        if (!IsZero(x) && !IsZero(y) && (!longOnly || x.big || y.big)) {
            sum += BigOf(x) * BigOf(y) * Power10(int64_t{x.exponent} + y.exponent - exponent);
        }
    }
    return sum;
}

// A sum of products, exact. The terms of values held in 64 bits add up in
// 128 bits; only a long value's own term goes through GMP.
template <typename Terms> Number SumOf(const Terms& terms, int64_t count) {
    // The smallest exponent of a term that is not 0, of the terms without a
    // long value and of those with one.
    int64_t smallExponent = std::numeric_limits<int64_t>::max();
    int64_t longExponent = smallExponent;
    bool anyLong = false;
    for (int64_t k = 0; k < count; ++k) {
        const auto [x, y] = terms(k);
        const int64_t termExponent = int64_t{x.exponent} + y.exponent;
        // A coefficient that is not 0 is never held in big.
        if (x.coefficient != 0 && y.coefficient != 0) {
            smallExponent = std::min(smallExponent, termExponent);
        } else if (!IsZero(x) && !IsZero(y)) {
            anyLong = true;
            longExponent = std::min(longExponent, termExponent);
        }
    }
    const int64_t exponent = std::min(smallExponent, longExponent);
    Int128 sum = 0;
    if (!SmallSum(terms, count, smallExponent, sum)) {
        return ExactNumber(BigSum(terms, count, exponent, false), exponent);
    }
    if (!anyLong) {
        return ExactNumber(sum, smallExponent);
    }
    mpz_class total = BigSum(terms, count, exponent, true);
    if (sum != 0) {
        total += ToBig(sum) * Power10(smallExponent - exponent);
    }
    return ExactNumber(std::move(total), exponent);
}

struct Pair {
    const Number& x;
    const Number& y;
};

} // namespace

const char* Describe(OutOfRange range) {
    return range == OutOfRange::TooLarge ? "is too large (overflow)"
                                         : "is too close to 0 to hold (underflow)";
}

bool ParseNumber(std::string_view token, Number& number) {
    size_t pos = 0;
    const bool negative = ReadSign(token, pos);

    // The digits read as one integer, mantissa, with its zeros after the last
    // nonzero digit held back (they only shift the point). Past 18 digits the
    // mantissa stops, and the digits from firstDigit on are read again below.
    uint64_t mantissa = 0;
    size_t firstDigit = 0;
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
        if (!IsDigit(c)) {
            break;
        }
        anyDigit = true;
        fractionDigits += inFraction;
        if (c == '0') {
            pendingZeros += significantDigits > 0;
            continue;
        }
        if (significantDigits == 0) {
            firstDigit = pos;
        }
        significantDigits += pendingZeros + 1;
        if (significantDigits <= kMaxDigits) {
            mantissa = mantissa * static_cast<uint64_t>(kPow10[pendingZeros + 1]) +
                       static_cast<uint64_t>(c - '0');
        }
        pendingZeros = 0;
    }
    if (!anyDigit) {
        return false;
    }
    const size_t digitsEnd = pos;

    int64_t exponent = 0;
    if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
        ++pos;
        const bool negativeExponent = ReadSign(token, pos);
        const size_t start = pos;
        for (; pos < token.size() && IsDigit(token[pos]); ++pos) {
            exponent = std::min(exponent * 10 + (token[pos] - '0'), kExponentLimit);
        }
        if (pos == start) {
            return false;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (pos != token.size()) {
        return false;
    }
    if (significantDigits == 0) {
        number = Number{};
        return true;
    }

    // The value is mantissa * 10^power, give or take the sign.
    const int64_t power = pendingZeros + exponent - fractionDigits;
    if (significantDigits <= kMaxDigits) {
        // No trailing zero in the mantissa.
        const auto coefficient = static_cast<int64_t>(negative ? 0 - mantissa : mantissa);
        CheckRange(coefficient, power, significantDigits);
        number = Number{coefficient, static_cast<int32_t>(power), {}};
        return true;
    }
    std::string digits = negative ? "-" : "";
    digits.reserve(static_cast<size_t>(significantDigits + pendingZeros) + 2);
    for (size_t i = firstDigit; i < digitsEnd; ++i) {
        if (IsDigit(token[i])) {
            digits += token[i];
        }
    }
    digits.resize(digits.size() - static_cast<size_t>(pendingZeros));
    number = ExactNumber(mpz_class(digits), power);
    return true;
}

Number FromDouble(double x) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific);
    Number number;
    ParseNumber(std::string_view(text, result.ptr), number);
    return number;
}

bool IsZero(const Number& number) {
    return number.coefficient == 0 && !number.big;
}

double ToDouble(const Number& number) {
    return number.big ? NearestDouble(*number.big, number.exponent)
                      : NearestDouble(number.coefficient, number.exponent);
}

Number Negate(const Number& a) {
    return Multiply(a, kMinusOne);
}

Number Add(const Number& a, const Number& b) {
    return SumOf([&](int64_t k) { return Pair{k == 0 ? a : b, kOne}; }, 2);
}

Number Subtract(const Number& a, const Number& b) {
    return Add(a, Negate(b));
}

Number Multiply(const Number& a, const Number& b) {
    return SumOf([&](int64_t) { return Pair{a, b}; }, 1);
}

Number Divide(const Number& a, const Number& b) {
    if (IsZero(a)) {
        return Number{};
    }
    const mpz_class dividend = BigOf(a);
    const mpz_class divisor = BigOf(b);
    const bool negative = (sgn(dividend) < 0) != (sgn(divisor) < 0);
    mpz_class numerator = abs(dividend);
    mpz_class denominator = abs(divisor);
    // Scaled so that the integer quotient has 16 or 17 digits: one or two
    // more than are kept, to round by.
    const int64_t shift =
        kQuotientDigits + 1 + DecimalDigits(denominator) - DecimalDigits(numerator);
    if (shift > 0) {
        numerator *= Power10(shift);
    } else {
        denominator *= Power10(-shift);
    }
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
    if (2 * rest > unit || (2 * rest == unit && (remainder != 0 || digits % 2 == 1))) {
        ++digits;
    }
    return ExactNumber(Int128{negative ? -digits : digits},
                       int64_t{a.exponent} - b.exponent - shift + dropped);
}

Number SumOfProducts(const Number* a, const Number* b, int64_t count, int64_t bStride) {
    return SumOf([&](int64_t k) { return Pair{a[k], b[k * bStride]}; }, count);
}

void AppendNumber(std::string& out, const Number& number) {
    // The value is digits[0].digits[1...] * 10^exponent.
    char buffer[40];
    std::string bigDigits;
    bool negative = false;
    std::string_view digits;
    if (number.big) {
        negative = *number.big < 0;
        bigDigits = mpz_class(abs(*number.big)).get_str();
        digits = bigDigits;
    } else {
        negative = number.coefficient < 0;
        const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number.coefficient)
                                            : static_cast<uint64_t>(number.coefficient);
        digits =
            std::string_view(buffer, std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr);
    }
    const int64_t exponent = static_cast<int64_t>(digits.size()) - 1 + number.exponent;

    if (digits == "0") {
        out += '0';
        return;
    }
    if (negative) {
        out += '-';
    }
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
