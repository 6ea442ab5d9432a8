/* The names that the program and the matrix library must spell alike: the
 * class of the library's objects; the signature text of each operation, by
 * which the program's loader asks the library for its entry point; and the
 * failure kinds, by whose class names the library raises its failures through
 * the host. Both sides take them from here, so that a misspelt name fails to
 * compile rather than at run time. */
#ifndef QUILLET_MATRIX_PLUGIN_NAMES_H
#define QUILLET_MATRIX_PLUGIN_NAMES_H

/* The library asks the host for new objects of this class. */
static const char kMatrixClass[] = "Matrix";

static const char kSignatureNumRowsOf[] = "NumRows(theMatrix As Matrix) As Integer";
static const char kSignatureNumColumnsOf[] = "NumColumns(theMatrix As Matrix) As Integer";
static const char kSignatureInit[] = "Matrix.__init";
static const char kSignatureExit[] = "Matrix.__exit";
static const char kSignatureConstructor[] = "Matrix.Constructor()";
static const char kSignatureConstructorSized[] =
    "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)";
static const char kSignatureConstructorText[] =
    "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer, matrixString As "
    "String)";
static const char kSignatureStr[] = "Matrix.Str() As String";
static const char kSignatureStr2[] = "Matrix.Str2() As String";
static const char kSignatureElement[] =
    "Matrix.Element(rowIndex As Integer, columnIndex As Integer) As Double";
static const char kSignatureNegate[] = "Matrix.Operator_Negate() As Matrix";
static const char kSignatureAddMatrix[] = "Matrix.Operator_Add(x As Matrix) As Matrix";
static const char kSignatureAddDouble[] = "Matrix.Operator_Add(x As Double) As Matrix";
static const char kSignatureAddRightDouble[] = "Matrix.Operator_AddRight(x As Double) As Matrix";
static const char kSignatureAddComplex[] = "Matrix.Operator_Add(x As Complex) As ComplexMatrix";
static const char kSignatureAddRightComplex[] =
    "Matrix.Operator_AddRight(x As Complex) As ComplexMatrix";
static const char kSignatureSubtractMatrix[] = "Matrix.Operator_Subtract(x As Matrix) As Matrix";
static const char kSignatureSubtractDouble[] = "Matrix.Operator_Subtract(x As Double) As Matrix";
static const char kSignatureSubtractRightDouble[] =
    "Matrix.Operator_SubtractRight(x As Double) As Matrix";
static const char kSignatureSubtractComplex[] =
    "Matrix.Operator_Subtract(x As Complex) As ComplexMatrix";
static const char kSignatureSubtractRightComplex[] =
    "Matrix.Operator_SubtractRight(x As Complex) As ComplexMatrix";
static const char kSignatureMultiplyMatrix[] = "Matrix.Operator_Multiply(x As Matrix) As Matrix";
static const char kSignatureMultiplyDouble[] = "Matrix.Operator_Multiply(x As Double) As Matrix";
static const char kSignatureMultiplyRightDouble[] =
    "Matrix.Operator_MultiplyRight(x As Double) As Matrix";
static const char kSignatureMultiplyComplex[] =
    "Matrix.Operator_Multiply(x As Complex) As ComplexMatrix";
static const char kSignatureMultiplyRightComplex[] =
    "Matrix.Operator_MultiplyRight(x As Complex) As ComplexMatrix";
static const char kSignatureDivideDouble[] = "Matrix.Operator_Divide(x As Double) As Matrix";
static const char kSignatureDivideRightDouble[] =
    "Matrix.Operator_DivideRight(x As Double) As Matrix";
static const char kSignatureDivideComplex[] =
    "Matrix.Operator_Divide(x As Complex) As ComplexMatrix";
static const char kSignatureDivideRightComplex[] =
    "Matrix.Operator_DivideRight(x As Complex) As ComplexMatrix";
static const char kSignatureDivideMatrix[] = "Matrix.Operator_Divide(x As Matrix) As Matrix";
static const char kSignatureCompareMatrix[] = "Matrix.Operator_Compare(x As Matrix) As Integer";
static const char kSignatureCompareComplexMatrix[] =
    "Matrix.Operator_Compare(x As ComplexMatrix) As Integer";
static const char kSignatureNumRows[] = "Matrix.NumRows() As Integer";
static const char kSignatureNumColumns[] = "Matrix.NumColumns() As Integer";

static const char kDivideByZeroException[] = "DivideByZeroException";
static const char kNegativeNumberException[] = "NegativeNumberException";
static const char kNegativeOrZeroException[] = "NegativeOrZeroException";
static const char kBadEntryNumberException[] = "BadEntryNumberException";
static const char kOverflowOrUnderflowException[] = "OverflowOrUnderflowException";
static const char kBadArgumentException[] = "BadArgumentException";
static const char kRowColumnMismatch[] = "RowColumnMismatch";

#endif
