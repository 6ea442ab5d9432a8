// A matrix of doubles that lives in the matrix library. Every operation is a
// call through the library's entry table with its arguments passed unchanged;
// a failure that the library raises comes out of the operation as it is.
#pragma once

#include "framework/PluginLoader.h"
#include "framework/Text.h"

#include <cstdint>
#include <memory>

// The library's complex types; the program never uses them.
class Complex : public PluginInstance {};
class ComplexMatrix : public PluginInstance {};

class Matrix : public PluginInstance {
public:
    // A new matrix; creating it runs the library's creation hook, and the
    // release of its last reference runs the destruction hook.
    static std::shared_ptr<Matrix> New();

    void Constructor();
    void Constructor(int64_t numberOfRows, int64_t numberOfColumns);
    void Constructor(int64_t numberOfRows, int64_t numberOfColumns, const String& matrixString);
    String Str();
    String Str2();
    double Element(int64_t rowIndex, int64_t columnIndex);
    std::shared_ptr<Matrix> Operator_Negate();
    std::shared_ptr<Matrix> Operator_Add(const std::shared_ptr<Matrix>& x);
    std::shared_ptr<Matrix> Operator_Add(double x);
    std::shared_ptr<Matrix> Operator_AddRight(double x);
    std::shared_ptr<ComplexMatrix> Operator_Add(const std::shared_ptr<Complex>& x);
    std::shared_ptr<ComplexMatrix> Operator_AddRight(const std::shared_ptr<Complex>& x);
    std::shared_ptr<Matrix> Operator_Subtract(const std::shared_ptr<Matrix>& x);
    std::shared_ptr<Matrix> Operator_Subtract(double x);
    std::shared_ptr<Matrix> Operator_SubtractRight(double x);
    std::shared_ptr<ComplexMatrix> Operator_Subtract(const std::shared_ptr<Complex>& x);
    std::shared_ptr<ComplexMatrix> Operator_SubtractRight(const std::shared_ptr<Complex>& x);
    std::shared_ptr<Matrix> Operator_Multiply(const std::shared_ptr<Matrix>& x);
    std::shared_ptr<Matrix> Operator_Multiply(double x);
    std::shared_ptr<Matrix> Operator_MultiplyRight(double x);
    std::shared_ptr<ComplexMatrix> Operator_Multiply(const std::shared_ptr<Complex>& x);
    std::shared_ptr<ComplexMatrix> Operator_MultiplyRight(const std::shared_ptr<Complex>& x);
    std::shared_ptr<Matrix> Operator_Divide(double x);
    std::shared_ptr<Matrix> Operator_DivideRight(double x);
    std::shared_ptr<ComplexMatrix> Operator_Divide(const std::shared_ptr<Complex>& x);
    std::shared_ptr<ComplexMatrix> Operator_DivideRight(const std::shared_ptr<Complex>& x);
    std::shared_ptr<Matrix> Operator_Divide(const std::shared_ptr<Matrix>& x);
    int64_t Operator_Compare(const std::shared_ptr<Matrix>& x);
    int64_t Operator_Compare(const std::shared_ptr<ComplexMatrix>& x);
    int64_t NumRows();
    int64_t NumColumns();

private:
    Matrix() = default;
};

int64_t NumRows(const std::shared_ptr<Matrix>& theMatrix);
int64_t NumColumns(const std::shared_ptr<Matrix>& theMatrix);

// The library's records; the loader fills them at start-up.
extern PluginEntry gMatrixPluginEntries[];
