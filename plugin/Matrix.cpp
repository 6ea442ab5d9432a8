/*
 * Implements the library's matrix arithmetic on MatrixData. CheckSize guards sizes before anything
 * is allocated. Each arithmetic result is made value by value in Build, reached directly from
 * Multiply or through the two Elementwise forms and WithScalar. Shape and size failures are thrown
 * as Failure before any value is computed. An OutOfRange raised while computing one value is
 * turned into a failure that names that value's place. Scalar division by zero, and division of a
 * scalar by a matrix holding a zero, are refused before WithScalar runs.
 */
#include "plugin/Matrix.h"

#include <cmath>

namespace {

std::string SizeOf(const MatrixData& m) {
    return SizeText(m.rows, m.columns);
}

// Messages count rows and columns from 1, as researchers do.
std::string PlaceText(int64_t row, int64_t column) {
    // Example: row index 0 and column index 2 read as "row 1, column 3".
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

// A rows x columns result, value by value from compute(row, column); a value
// that a double cannot hold fails with its place.
template <typename Compute> MatrixData Build(int64_t rows, int64_t columns, Compute compute) {
    // Values are appended in row order, matching the row * columns + column layout that At reads.
    // Callers have bounded rows * columns, either through CheckSize or through the sizes of an
    // existing matrix.
    MatrixData result{rows, columns, {}};
    result.values.reserve(static_cast<size_t>(rows * columns));
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            try {
                result.values.push_back(compute(row, column));
            } catch (OutOfRange range) {
                throw Failure{kOverflowOrUnderflowException,
                              "In the " + SizeText(rows, columns) + " result, the value at " +
                                  PlaceText(row, column) + " " + Describe(range)};
            }
        }
    }
    return result;
}

template <typename Operation> MatrixData Elementwise(const MatrixData& a, Operation operation) {
    return Build(a.rows, a.columns,
                 [&](int64_t row, int64_t column) { return operation(a.At(row, column)); });
}

// what says what is done with b: "add" b "to" a, "subtract" b "from" a.
template <typename Operation>
MatrixData Elementwise(const MatrixData& a, const MatrixData& b, const char* what,
                       const char* preposition, Operation operation) {
    // Example: adding a 3 x 2 b to a 2 x 3 a fails with "Cannot add a 3 x 2 matrix to a 2 x 3
    // matrix: their sizes differ", naming b first.
    if (a.rows != b.rows || a.columns != b.columns) {
        throw Failure{kRowColumnMismatch, std::string("Cannot ") + what + " a " + SizeOf(b) +
                                              " matrix " + preposition + " a " + SizeOf(a) +
                                              " matrix: their sizes differ"};
    }
    return Build(a.rows, a.columns, [&](int64_t row, int64_t column) {
        return operation(a.At(row, column), b.At(row, column));
    });
}

template <typename Operation>
MatrixData WithScalar(const MatrixData& a, double x, Side side, Operation operation) {
    // x is rejected before FromDouble converts it, so every value of the result is combined with a
    // finite scalar.
    if (std::isinf(x)) {
        throw Failure{kBadArgumentException, "The argument x is infinite"};
    }
    if (std::isnan(x)) {
        throw Failure{kBadArgumentException, "The argument x is not a number (NaN)"};
    }
    // Converted once and shared by every value of the result.
    const Number scalar = FromDouble(x);
    return Elementwise(a, [&](const Number& value) {
        // Example: Subtract with Side::Right and x = 10 turns a value of 3 into 10 - 3 = 7; with
        // Side::Left it gives 3 - 10 = -7.
        return side == Side::Left ? operation(value, scalar) : operation(scalar, value);
    });
}

} // namespace

std::string Counted(int64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string SizeText(int64_t rows, int64_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

void CheckSize(int64_t rows, int64_t columns) {
    // Both checks run before any allocation. When both sizes are below 1, the message names the
    // row: 0 x 0 reads "at least 1 row".
    if (rows < 1 || columns < 1) {
        throw Failure{kNegativeOrZeroException,
                      "A " + SizeText(rows, columns) +
                          " matrix cannot be made: a matrix needs at least 1 " +
                          (rows < 1 ? "row" : "column")};
    }
    // Dividing, rather than testing rows * columns, keeps the test from overflowing int64_t, and
    // columns is at least 1 here. Example: 10001 x 1000 gives 10'000'000 / 1000 = 10000 < 10001,
    // so it is refused, while 10000 x 1000 passes.
    if (rows > kMaxValues / columns) {
        throw Failure{kBadArgumentException,
                      "A " + SizeText(rows, columns) +
                          " matrix is too large; this library holds at most " +
                          std::to_string(kMaxValues) + " values"};
    }
}

MatrixData Zeros(int64_t rows, int64_t columns) {
    CheckSize(rows, columns);
    return MatrixData{rows, columns, std::vector<Number>(static_cast<size_t>(rows * columns))};
}

MatrixData Negate(const MatrixData& a) {
    return Elementwise(a, [](const Number& value) { return Negate(value); });
}

MatrixData Add(const MatrixData& a, const MatrixData& b) {
    return Elementwise(a, b, "add", "to",
                       [](const Number& x, const Number& y) { return Add(x, y); });
}

MatrixData Subtract(const MatrixData& a, const MatrixData& b) {
    return Elementwise(a, b, "subtract", "from",
                       [](const Number& x, const Number& y) { return Subtract(x, y); });
}

MatrixData Multiply(const MatrixData& a, const MatrixData& b) {
    // Example: 2 x 3 times 3 x 4 gives 2 x 4, while 2 x 3 times 2 x 3 fails, naming 3 columns and
    // 2 rows.
    if (a.columns != b.rows) {
        throw Failure{kRowColumnMismatch, "Cannot multiply a " + SizeOf(a) + " matrix by a " +
                                              SizeOf(b) + " matrix: the first has " +
                                              Counted(a.columns, "column") + ", the second " +
                                              Counted(b.rows, "row")};
    }
    // A result with no rows or no columns, such as the product of two 0 x 0 matrices, skips
    // CheckSize, which would refuse it, and Build returns it empty.
    if (a.rows > 0 && b.columns > 0) {
        CheckSize(a.rows, b.columns);
    }
    return Build(a.rows, b.columns, [&](int64_t row, int64_t column) {
        // Passes the start of a's row, the top of b's column, the count a.columns, and b.columns,
        // which is the distance between vertically adjacent values in b's row-by-row storage.
        return SumOfProducts(&a.At(row, 0), &b.At(0, column), a.columns, b.columns);
    });
}

MatrixData Add(const MatrixData& a, double x, Side side) {
    return WithScalar(a, x, side, [](const Number& l, const Number& r) { return Add(l, r); });
}

MatrixData Subtract(const MatrixData& a, double x, Side side) {
    return WithScalar(a, x, side, [](const Number& l, const Number& r) { return Subtract(l, r); });
}

MatrixData Multiply(const MatrixData& a, double x, Side side) {
    return WithScalar(a, x, side, [](const Number& l, const Number& r) { return Multiply(l, r); });
}

MatrixData Divide(const MatrixData& a, double x, Side side) {
    // Only the Left form divides by x (x == 0 also holds for -0.0); the Right form divides x by
    // each value, so there the matrix's zeros are refused instead.
    if (side == Side::Left && x == 0) {
        throw Failure{kDivideByZeroException, "Cannot divide the " + SizeOf(a) + " matrix by 0"};
    }
    if (side == Side::Right) {
        // The whole matrix is scanned before any division, so the first zero in row order is
        // reported: a zero at row index 1, column index 0 reads "row 2, column 1". This test comes
        // before WithScalar's test of x, so it wins even when x is NaN.
        for (int64_t row = 0; row < a.rows; ++row) {
            for (int64_t column = 0; column < a.columns; ++column) {
                if (IsZero(a.At(row, column))) {
                    throw Failure{kDivideByZeroException, "Cannot divide by the " + SizeOf(a) +
                                                              " matrix: it holds 0 at " +
                                                              PlaceText(row, column)};
                }
            }
        }
    }
    return WithScalar(a, x, side, [](const Number& l, const Number& r) { return Divide(l, r); });
}
