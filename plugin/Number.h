// One value of a matrix: the nearest double, and while it is known the exact
// decimal value that the texts it came from spell. Researchers check the
// results by hand, so a product of loadings must print as the decimal they
// would write (0.0266), never as the binary residue (0.0266000000000001).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace matrixplugin {

struct Number {
    double value = 0.0;
    // While exact, the value is digits / 10^scale, with scale >= 0 and no
    // trailing zero in digits unless scale is 0.
    int64_t digits = 0;
    int32_t scale = 0;
    bool exact = true;
};

enum class ParseStatus { Ok, NotANumber, NotFinite, TooLarge, TooSmall };

// Reads a decimal number as statistics programs print it: ".83", "1.00",
// "-.5", "+0.3", "1e-3", "1.5E+2"; the Unicode minus sign counts as "-".
// Independent of the locale.
ParseStatus parseNumber(std::string_view token, Number& number);

// A Double handed in by the caller counts as the shortest decimal that reads
// back as it: 0.1 is exactly one tenth.
Number fromDouble(double x);

Number negate(const Number& a);
Number add(const Number& a, const Number& b);
Number subtract(const Number& a, const Number& b);
Number multiply(const Number& a, const Number& b);
// A quotient is no longer exact: it prints with 15 significant digits.
Number divide(const Number& a, const Number& b);

// The sum of a[k] * b[k * bStride] for k < count: a row times a column. It is
// exact while every term is and the sum fits, and rounded to a double once.
Number sumOfProducts(const Number* a, const Number* b, int64_t count, int64_t bStride);

// Fixed notation with a 0 before the point and no trailing zeros; an exponent
// only from 1e15 up or below 1e-15.
void appendNumber(std::string& out, const Number& number);

} // namespace matrixplugin
