// The library's C boundary: one entry point per signature text. Each entry
// reaches the host only through the services table, turns every C++ failure
// into a pending host failure and returns 0, 0.0 or null with it.
#include "plugin/MatrixPlugin.h"

#include "plugin/Matrix.h"
#include "plugin/MatrixText.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace matrixplugin {

namespace {

// A copy: the library never depends on how long the host keeps its table.
PluginHostServices host;

template <typename Body> auto guarded(Body body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const Failure& failure) {
        host.RaiseException(failure.className, failure.message.c_str());
    } catch (const std::bad_alloc&) {
        host.RaiseException(kBadArgument, "Not enough memory for this matrix");
    } catch (...) {
        host.RaiseException(kBadArgument, "The matrix library failed unexpectedly");
    }
    if constexpr (!std::is_void_v<decltype(body())>)
        return {};
}

MatrixData& dataOf(const PluginObject* object) {
    if (object == nullptr)
        throw Failure{kBadArgument, "No matrix given (nil)"};
    auto* data = static_cast<MatrixData*>(host.ObjectData(object));
    if (data == nullptr)
        throw Failure{kBadArgument, "The object holds no matrix data"};
    return *data;
}

PluginObject* newMatrix(MatrixData&& matrix) {
    PluginObject* object = host.NewObject("Matrix");
    if (object == nullptr)
        return nullptr; // the host has left its failure pending
    auto* data = static_cast<MatrixData*>(host.ObjectData(object));
    if (data == nullptr) {
        host.ReleaseObject(object);
        throw Failure{kBadArgument, "The new matrix holds no matrix data"};
    }
    *data = std::move(matrix);
    return object;
}

PluginText* newText(const std::string& text) {
    return host.NewText(text.data(), text.size());
}

std::string_view textOf(const PluginText* text) {
    // A nil text is the empty text: some hosts keep "" as no text at all.
    if (text == nullptr)
        return {};
    size_t length = 0;
    const char* data = host.TextData(text, &length);
    return data == nullptr ? std::string_view() : std::string_view(data, length);
}

void init(PluginObject* self) {
    guarded([&] {
        if (self == nullptr)
            throw Failure{kBadArgument, "No matrix given (nil)"};
        host.SetObjectData(self, new MatrixData);
    });
}

void exit(PluginObject* self) {
    if (self == nullptr)
        return;
    delete static_cast<MatrixData*>(host.ObjectData(self));
    host.SetObjectData(self, nullptr);
}

void construct(PluginObject* self) {
    guarded([&] { dataOf(self) = MatrixData{}; });
}

void constructZeros(PluginObject* self, int64_t rows, int64_t columns) {
    guarded([&] { dataOf(self) = zeros(rows, columns); });
}

void constructFromText(PluginObject* self, int64_t rows, int64_t columns, PluginText* text) {
    guarded([&] {
        MatrixData& data = dataOf(self);
        data = readMatrix(rows, columns, textOf(text));
    });
}

PluginText* str(PluginObject* self) {
    return guarded([&] { return newText(writeRows(dataOf(self))); });
}

PluginText* str2(PluginObject* self) {
    return guarded([&] { return newText(writeList(dataOf(self))); });
}

// Rows and columns count from 0 here, as in the program's code.
double element(PluginObject* self, int64_t row, int64_t column) {
    return guarded([&] {
        const MatrixData& data = dataOf(self);
        if (row < 0 || row >= data.rows || column < 0 || column >= data.columns)
            throw Failure{kBadEntryNumber, "Entry (" + std::to_string(row) + ", " +
                                               std::to_string(column) + ") is outside the " +
                                               sizeText(data.rows, data.columns) +
                                               " matrix (counting from 0)"};
        return toDouble(data.at(row, column));
    });
}

int64_t numRows(PluginObject* self) {
    return guarded([&] { return dataOf(self).rows; });
}

int64_t numColumns(PluginObject* self) {
    return guarded([&] { return dataOf(self).columns; });
}

PluginObject* operatorNegate(PluginObject* self) {
    return guarded([&] { return newMatrix(negate(dataOf(self))); });
}

template <MatrixData (*operation)(const MatrixData&, const MatrixData&)>
PluginObject* withMatrix(PluginObject* self, PluginObject* x) {
    return guarded([&] { return newMatrix(operation(dataOf(self), dataOf(x))); });
}

template <MatrixData (*operation)(const MatrixData&, double, Side), Side side>
PluginObject* withDouble(PluginObject* self, double x) {
    return guarded([&] { return newMatrix(operation(dataOf(self), x, side)); });
}

template <typename Result> Result notProvided(const char* message) {
    host.RaiseException(kBadArgument, message);
    return Result{};
}

PluginObject* complexOperation(PluginObject*, PluginObject*) {
    return notProvided<PluginObject*>(
        "This matrix library does not provide complex numbers or complex matrices");
}

PluginObject* divideByMatrix(PluginObject*, PluginObject*) {
    return notProvided<PluginObject*>("This matrix library does not provide division by a matrix");
}

int64_t compare(PluginObject*, PluginObject*) {
    return notProvided<int64_t>("This matrix library does not provide comparison of matrices");
}

struct Entry {
    const char* signature;
    void* function;
};

template <typename Function> void* entry(Function* function) {
    return reinterpret_cast<void*>(function);
}

const Entry entries[] = {
    {"NumRows(theMatrix As Matrix) As Integer", entry(numRows)},
    {"NumColumns(theMatrix As Matrix) As Integer", entry(numColumns)},
    {"Matrix.__init", entry(init)},
    {"Matrix.__exit", entry(exit)},
    {"Matrix.Constructor()", entry(construct)},
    {"Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)",
     entry(constructZeros)},
    {"Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer, matrixString As "
     "String)",
     entry(constructFromText)},
    {"Matrix.Str() As String", entry(str)},
    {"Matrix.Str2() As String", entry(str2)},
    {"Matrix.Element(rowIndex As Integer, columnIndex As Integer) As Double", entry(element)},
    {"Matrix.Operator_Negate() As Matrix", entry(operatorNegate)},
    {"Matrix.Operator_Add(x As Matrix) As Matrix", entry(withMatrix<add>)},
    {"Matrix.Operator_Add(x As Double) As Matrix", entry(withDouble<add, Side::Left>)},
    {"Matrix.Operator_AddRight(x As Double) As Matrix", entry(withDouble<add, Side::Right>)},
    {"Matrix.Operator_Add(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_AddRight(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_Subtract(x As Matrix) As Matrix", entry(withMatrix<subtract>)},
    {"Matrix.Operator_Subtract(x As Double) As Matrix", entry(withDouble<subtract, Side::Left>)},
    {"Matrix.Operator_SubtractRight(x As Double) As Matrix",
     entry(withDouble<subtract, Side::Right>)},
    {"Matrix.Operator_Subtract(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_SubtractRight(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_Multiply(x As Matrix) As Matrix", entry(withMatrix<multiply>)},
    {"Matrix.Operator_Multiply(x As Double) As Matrix", entry(withDouble<multiply, Side::Left>)},
    {"Matrix.Operator_MultiplyRight(x As Double) As Matrix",
     entry(withDouble<multiply, Side::Right>)},
    {"Matrix.Operator_Multiply(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_MultiplyRight(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_Divide(x As Double) As Matrix", entry(withDouble<divide, Side::Left>)},
    {"Matrix.Operator_DivideRight(x As Double) As Matrix", entry(withDouble<divide, Side::Right>)},
    {"Matrix.Operator_Divide(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_DivideRight(x As Complex) As ComplexMatrix", entry(complexOperation)},
    {"Matrix.Operator_Divide(x As Matrix) As Matrix", entry(divideByMatrix)},
    {"Matrix.Operator_Compare(x As Matrix) As Integer", entry(compare)},
    {"Matrix.Operator_Compare(x As ComplexMatrix) As Integer", entry(compare)},
    {"Matrix.NumRows() As Integer", entry(numRows)},
    {"Matrix.NumColumns() As Integer", entry(numColumns)},
};

void* lookup(const char* signature) {
    if (signature == nullptr)
        return nullptr;
    for (const Entry& e : entries) {
        if (std::strcmp(e.signature, signature) == 0)
            return e.function;
    }
    return nullptr;
}

} // namespace

} // namespace matrixplugin

PluginLookupFunction PluginMain(const PluginHostServices* host) {
    if (host == nullptr || host->abiVersion != PLUGIN_ABI_VERSION || !host->RaiseException ||
        !host->NewText || !host->TextData || !host->ReleaseText || !host->NewObject ||
        !host->ReleaseObject || !host->ObjectData || !host->SetObjectData)
        return nullptr;
    matrixplugin::host = *host;
    return matrixplugin::lookup;
}
