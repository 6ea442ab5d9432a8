// One value of a matrix: the exact decimal value that the texts it came from
// spell, always one that a double can hold. Researchers check the
// results by hand, so a product of loadings must print as the decimal they
// would write (0.0266), never as the binary residue (0.0266000000000001).
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct Number {
    // The value is coefficient * 10^exponent, with no trailing zero in the
    // coefficient (0 has exponent 0). A coefficient past 64 bits is held in
    // big, and coefficient is then 0.
    int64_t coefficient = 0;
    int32_t exponent = 0;
    std::shared_ptr<const mpz_class> big;
};

// Why a value cannot be held: the arithmetic and the reader throw these.
enum class OutOfRange { TooLarge, TooSmall };

// "is too large (overflow)": the end of a message about such a value.
const char* Describe(OutOfRange range);

// Reads a decimal number as statistics programs print it: ".83", "1.00",
// "-.5", "+0.3", "1e-3", "1.5E+2"; the Unicode minus sign counts as "-".
// Independent of the locale; every digit is kept, however many there are.
// False for a text that is not a number ("nan" and "inf" are not); throws
// OutOfRange for a number that a double cannot hold.
bool ParseNumber(std::string_view token, Number& number);

// A finite Double handed in by the caller counts as the shortest decimal that
// reads back as it: 0.1 is exactly one tenth, 3.0694045055509e17 is not the
// binary integer 306940450555089984.
Number FromDouble(double x);

bool IsZero(const Number& number);

double ToDouble(const Number& number);

// Exact. Each throws OutOfRange for a result that a double cannot hold, also
// for one that is not 0 but lies below the smallest double.
Number Negate(const Number& a);
Number Add(const Number& a, const Number& b);
Number Subtract(const Number& a, const Number& b);
Number Multiply(const Number& a, const Number& b);
// The quotient correctly rounded to 15 significant digits, and held as that
// decimal; b is not 0.
Number Divide(const Number& a, const Number& b);

// The sum of a[k] * b[k * bStride] for k < count: a row times a column.
Number SumOfProducts(const Number* a, const Number* b, int64_t count, int64_t bStride);

// Fixed notation with a 0 before the point and no trailing zeros; an exponent
// only from 1e15 up or below 1e-15. Every digit of the value is written.
void AppendNumber(std::string& out, const Number& number);
