// The library's matrices and their arithmetic, in plain C++. Failures are
// thrown as Failure and turned into the host's failures at the C boundary.
#pragma once

#include "plugin/MatrixPluginNames.h"
#include "plugin/Number.h"

#include <cstdint>
#include <string>
#include <vector>

struct Failure {
    const char* className;
    std::string message;
};

struct MatrixData {
    int64_t rows = 0;
    int64_t columns = 0;
    std::vector<Number> values; // row by row

    const Number& At(int64_t row, int64_t column) const {
        return values[static_cast<size_t>(row * columns + column)];
    }
};

// "1 row", "2 rows": messages read as plain sentences.
std::string Counted(int64_t count, const char* noun);

// "15 x 5": how messages name a matrix, so that the user knows which one.
std::string SizeText(int64_t rows, int64_t columns);

// Far beyond any factor analysis, and small enough to allocate.
inline constexpr int64_t kMaxValues = 10'000'000;

// Throws unless both sizes are at least 1 and the matrix fits kMaxValues.
void CheckSize(int64_t rows, int64_t columns);
MatrixData Zeros(int64_t rows, int64_t columns);

MatrixData Negate(const MatrixData& a);
MatrixData Add(const MatrixData& a, const MatrixData& b);
MatrixData Subtract(const MatrixData& a, const MatrixData& b);
MatrixData Multiply(const MatrixData& a, const MatrixData& b);

// Each value combined with x: op(value, x), or op(x, value) for the Right
// forms, where x is the left operand.
enum class Side { Left, Right };
MatrixData Add(const MatrixData& a, double x, Side side);
MatrixData Subtract(const MatrixData& a, double x, Side side);
MatrixData Multiply(const MatrixData& a, double x, Side side);
MatrixData Divide(const MatrixData& a, double x, Side side);
