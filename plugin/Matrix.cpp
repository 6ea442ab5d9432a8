#include "plugin/Matrix.h"

#include <cmath>

namespace matrixplugin {

namespace {

std::string sizeText(int64_t rows, int64_t columns) {
    return std::to_string(rows) + " x " + std::to_string(columns);
}

std::string sizeText(const MatrixData& m) {
    return sizeText(m.rows, m.columns);
}

// Messages count rows and columns from 1, as researchers do.
std::string placeText(const MatrixData& m, size_t index) {
    const auto i = static_cast<int64_t>(index);
    return "row " + std::to_string(i / m.columns + 1) + ", column " +
           std::to_string(i % m.columns + 1);
}

MatrixData checkFinite(MatrixData result) {
    for (size_t i = 0; i < result.values.size(); ++i) {
        const double value = result.values[i].value;
        if (std::isnan(value))
            throw Failure{kOverflowOrUnderflow,
                          "the result at " + placeText(result, i) + " is not a number"};
        if (std::isinf(value))
            throw Failure{kOverflowOrUnderflow,
                          "the result at " + placeText(result, i) + " is too large (overflow)"};
    }
    return result;
}

template <typename Operation> MatrixData elementwise(const MatrixData& a, Operation operation) {
    MatrixData result{a.rows, a.columns, {}};
    result.values.reserve(a.values.size());
    for (const Number& value : a.values)
        result.values.push_back(operation(value));
    return checkFinite(std::move(result));
}

template <typename Operation>
MatrixData elementwise(const MatrixData& a, const MatrixData& b, const char* what,
                       Operation operation) {
    if (a.rows != b.rows || a.columns != b.columns)
        throw Failure{kRowColumnMismatch, std::string("cannot ") + what + " a " + sizeText(a) +
                                              " matrix and a " + sizeText(b) +
                                              " matrix: their sizes differ"};
    MatrixData result{a.rows, a.columns, {}};
    result.values.reserve(a.values.size());
    for (size_t i = 0; i < a.values.size(); ++i)
        result.values.push_back(operation(a.values[i], b.values[i]));
    return checkFinite(std::move(result));
}

template <typename Operation>
MatrixData withScalar(const MatrixData& a, double x, Side side, Operation operation) {
    const Number scalar = fromDouble(x);
    return elementwise(a, [&](const Number& value) {
        return side == Side::Left ? operation(value, scalar) : operation(scalar, value);
    });
}

} // namespace

std::string counted(int64_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

void checkSize(int64_t rows, int64_t columns) {
    if (rows < 1)
        throw Failure{kNegativeOrZero,
                      "a matrix needs at least 1 row; " + std::to_string(rows) + " given"};
    if (columns < 1)
        throw Failure{kNegativeOrZero,
                      "a matrix needs at least 1 column; " + std::to_string(columns) + " given"};
    if (rows > kMaxValues / columns)
        throw Failure{kBadArgument, "a " + sizeText(rows, columns) +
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
    return elementwise(a, b, "add", [](const Number& x, const Number& y) { return add(x, y); });
}

MatrixData subtract(const MatrixData& a, const MatrixData& b) {
    return elementwise(a, b, "subtract",
                       [](const Number& x, const Number& y) { return subtract(x, y); });
}

MatrixData multiply(const MatrixData& a, const MatrixData& b) {
    if (a.columns != b.rows)
        throw Failure{kRowColumnMismatch, "cannot multiply a " + sizeText(a) + " matrix by a " +
                                              sizeText(b) + " matrix: the first has " +
                                              counted(a.columns, "column") + ", the second " +
                                              counted(b.rows, "row")};
    if (a.rows > 0 && b.columns > 0)
        checkSize(a.rows, b.columns);
    MatrixData result{a.rows, b.columns, {}};
    result.values.reserve(static_cast<size_t>(a.rows * b.columns));
    for (int64_t i = 0; i < a.rows; ++i) {
        for (int64_t j = 0; j < b.columns; ++j)
            result.values.push_back(sumOfProducts(&a.at(i, 0), &b.at(0, j), a.columns, b.columns));
    }
    return checkFinite(std::move(result));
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
        throw Failure{kDivideByZero, "cannot divide a matrix by 0"};
    if (side == Side::Right) {
        for (size_t i = 0; i < a.values.size(); ++i) {
            if (a.values[i].value == 0)
                throw Failure{kDivideByZero,
                              "cannot divide by this matrix: it holds 0 at " + placeText(a, i)};
        }
    }
    return withScalar(a, x, side, [](const Number& l, const Number& r) { return divide(l, r); });
}

} // namespace matrixplugin
