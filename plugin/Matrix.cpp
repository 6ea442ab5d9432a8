#include "plugin/Matrix.h"

#include <cmath>

namespace matrixplugin {

namespace {

std::string sizeOf(const MatrixData& m) {
    return sizeText(m.rows, m.columns);
}

// Messages count rows and columns from 1, as researchers do.
std::string placeText(int64_t row, int64_t column) {
    return "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
}

// A rows x columns result, value by value from compute(row, column); a value
// that a double cannot hold fails with its place.
template <typename Compute> MatrixData build(int64_t rows, int64_t columns, Compute compute) {
    MatrixData result{rows, columns, {}};
    result.values.reserve(static_cast<size_t>(rows * columns));
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            try {
                result.values.push_back(compute(row, column));
            } catch (OutOfRange range) {
                throw Failure{kOverflowOrUnderflow,
                              "In the " + sizeText(rows, columns) + " result, the value at " +
                                  placeText(row, column) + " " + describe(range)};
            }
        }
    }
    return result;
}

template <typename Operation> MatrixData elementwise(const MatrixData& a, Operation operation) {
    return build(a.rows, a.columns,
                 [&](int64_t row, int64_t column) { return operation(a.at(row, column)); });
}

// what says what is done with b: "add" b "to" a, "subtract" b "from" a.
template <typename Operation>
MatrixData elementwise(const MatrixData& a, const MatrixData& b, const char* what,
                       const char* preposition, Operation operation) {
    if (a.rows != b.rows || a.columns != b.columns)
        throw Failure{kRowColumnMismatch, std::string("Cannot ") + what + " a " + sizeOf(b) +
                                              " matrix " + preposition + " a " + sizeOf(a) +
                                              " matrix: their sizes differ"};
    return build(a.rows, a.columns, [&](int64_t row, int64_t column) {
        return operation(a.at(row, column), b.at(row, column));
    });
}

template <typename Operation>
MatrixData withScalar(const MatrixData& a, double x, Side side, Operation operation) {
    if (std::isinf(x))
        throw Failure{kBadArgument, "The argument x is infinite"};
    if (std::isnan(x))
        throw Failure{kBadArgument, "The argument x is not a number (NaN)"};
    const Number scalar = fromDouble(x);
    return elementwise(a, [&](const Number& value) {
        return side == Side::Left ? operation(value, scalar) : operation(scalar, value);
    });
}

} // namespace

std::string counted(int64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string sizeText(int64_t rows, int64_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

void checkSize(int64_t rows, int64_t columns) {
    if (rows < 1 || columns < 1)
        throw Failure{kNegativeOrZero, "A " + sizeText(rows, columns) +
                                           " matrix cannot be made: a matrix needs at least 1 " +
                                           (rows < 1 ? "row" : "column")};
    if (rows > kMaxValues / columns)
        throw Failure{kBadArgument, "A " + sizeText(rows, columns) +
                                        " matrix is too large; this library holds at most " +
                                        std::to_string(kMaxValues) + " values"};
}

MatrixData zeros(int64_t rows, int64_t columns) {
    checkSize(rows, columns);
    return MatrixData{rows, columns, std::vector<Number>(static_cast<size_t>(rows * columns))};
}

MatrixData negate(const MatrixData& a) {
    return elementwise(a, [](const Number& value) { return negate(value); });
}

MatrixData add(const MatrixData& a, const MatrixData& b) {
    return elementwise(a, b, "add", "to",
                       [](const Number& x, const Number& y) { return add(x, y); });
}

MatrixData subtract(const MatrixData& a, const MatrixData& b) {
    return elementwise(a, b, "subtract", "from",
                       [](const Number& x, const Number& y) { return subtract(x, y); });
}

MatrixData multiply(const MatrixData& a, const MatrixData& b) {
    if (a.columns != b.rows)
        throw Failure{kRowColumnMismatch, "Cannot multiply a " + sizeOf(a) + " matrix by a " +
                                              sizeOf(b) + " matrix: the first has " +
                                              counted(a.columns, "column") + ", the second " +
                                              counted(b.rows, "row")};
    if (a.rows > 0 && b.columns > 0)
        checkSize(a.rows, b.columns);
    return build(a.rows, b.columns, [&](int64_t row, int64_t column) {
        return sumOfProducts(&a.at(row, 0), &b.at(0, column), a.columns, b.columns);
    });
}

MatrixData add(const MatrixData& a, double x, Side side) {
    return withScalar(a, x, side, [](const Number& l, const Number& r) { return add(l, r); });
}

MatrixData subtract(const MatrixData& a, double x, Side side) {
    return withScalar(a, x, side, [](const Number& l, const Number& r) { return subtract(l, r); });
}

MatrixData multiply(const MatrixData& a, double x, Side side) {
    return withScalar(a, x, side, [](const Number& l, const Number& r) { return multiply(l, r); });
}

MatrixData divide(const MatrixData& a, double x, Side side) {
    if (side == Side::Left && x == 0)
        throw Failure{kDivideByZero, "Cannot divide the " + sizeOf(a) + " matrix by 0"};
    if (side == Side::Right) {
        for (int64_t row = 0; row < a.rows; ++row) {
            for (int64_t column = 0; column < a.columns; ++column) {
                if (isZero(a.at(row, column)))
                    throw Failure{kDivideByZero, "Cannot divide by the " + sizeOf(a) +
                                                     " matrix: it holds 0 at " +
                                                     placeText(row, column)};
            }
        }
    }
    return withScalar(a, x, side, [](const Number& l, const Number& r) { return divide(l, r); });
}

} // namespace matrixplugin
