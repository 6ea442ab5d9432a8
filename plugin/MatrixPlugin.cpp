// The library's C boundary: one entry point per signature text. Each entry
// reaches the host only through the services table, turns every C++ failure
// into a pending host failure and returns 0, 0.0 or null with it.
#include "plugin/MatrixPlugin.h"

#include "plugin/Matrix.h"
#include "plugin/MatrixText.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace {

// A copy: the library never depends on how long the host keeps its table.
PluginHostServices host;

// Keeps every C++ exception inside the library; one escaping this noexcept function would end the
// program. A caught exception becomes a pending host failure, and the entry then returns a
// value-initialized result: nullptr for objects and texts, 0 for integers, 0.0 for Element, and
// nothing for void bodies.
template <typename Body> auto Guarded(Body body) noexcept -> decltype(body()) {
    try {
        return body();
    } catch (const Failure& failure) {
        // Failure carries its own class name, one of the failure kinds spelt in
        // MatrixPluginNames.h.
        host.RaiseException(failure.className, failure.message.c_str());
    } catch (const std::bad_alloc&) {
        host.RaiseException(kBadArgumentException, "Not enough memory for this matrix");
    } catch (...) {
        host.RaiseException(kBadArgumentException, "The matrix library failed unexpectedly");
    }
    // if constexpr keeps return {} out of void bodies, where it would not compile.
    if constexpr (!std::is_void_v<decltype(body())>) {
        return {};
    }
}

// Every entry reaches a matrix's data through here. A null object, or one whose data was never set
// or was cleared by Exit, throws here rather than being dereferenced.
MatrixData& DataOf(const PluginObject* object) {
    if (object == nullptr) {
        throw Failure{kBadArgumentException, "No matrix given (nil)"};
    }
    auto* data = static_cast<MatrixData*>(host.ObjectData(object));
    if (data == nullptr) {
        throw Failure{kBadArgumentException, "The object holds no matrix data"};
    }
    return *data;
}

// Moves a computed result into a new host object's data. In this file, Init is the only code that
// sets that data to a non-null value.
PluginObject* NewMatrix(MatrixData&& matrix) {
    PluginObject* object = host.NewObject(kMatrixClass);
    // Returning here rather than throwing keeps Guarded from raising a second failure on top of
    // the host's own.
    if (object == nullptr) {
        return nullptr; // the host has left its failure pending
    }
    auto* data = static_cast<MatrixData*>(host.ObjectData(object));
    if (data == nullptr) {
        // The object is released before the throw, so it does not outlive this failed call.
        host.ReleaseObject(object);
        throw Failure{kBadArgumentException, "The new matrix holds no matrix data"};
    }
    *data = std::move(matrix);
    return object;
}

PluginText* NewText(const std::string& text) {
    return host.NewText(text.data(), text.size());
}

std::string_view TextOf(const PluginText* text) {
    // A nil text is the empty text: some hosts keep "" as no text at all.
    if (text == nullptr) {
        return {};
    }
    // Null data from the host also reads as the empty text, which ReadMatrix turns into
    // Zeros(rows, columns).
    size_t length = 0;
    const char* data = host.TextData(text, &length);
    return data == nullptr ? std::string_view() : std::string_view(data, length);
}

// Creation hook: gives the object an empty 0 x 0 MatrixData, which the constructors later
// overwrite. A bad_alloc from new becomes a host failure through Guarded.
void Init(PluginObject* self) {
    Guarded([&] {
        if (self == nullptr) {
            throw Failure{kBadArgumentException, "No matrix given (nil)"};
        }
        host.SetObjectData(self, new MatrixData);
    });
}

// Destruction hook: frees the data and clears the pointer, so a later DataOf on this object
// throws. Deleting null data does nothing, so Exit on an object whose Init failed frees nothing.
void Exit(PluginObject* self) {
    if (self == nullptr) {
        return;
    }
    delete static_cast<MatrixData*>(host.ObjectData(self));
    host.SetObjectData(self, nullptr);
}

void Construct(PluginObject* self) {
    // Resets the object to a 0 x 0 matrix, whatever it held before.
    Guarded([&] { DataOf(self) = MatrixData{}; });
}

void ConstructZeros(PluginObject* self, int64_t rows, int64_t columns) {
    // Zeros runs before the assignment, so sizes that CheckSize refuses leave the object's data as
    // it was.
    Guarded([&] { DataOf(self) = Zeros(rows, columns); });
}

void ConstructFromText(PluginObject* self, int64_t rows, int64_t columns, PluginText* text) {
    Guarded([&] {
        // DataOf runs first, so a nil matrix is reported before the text is read. The old data is
        // replaced only after ReadMatrix returns.
        MatrixData& data = DataOf(self);
        data = ReadMatrix(rows, columns, TextOf(text));
    });
}

PluginText* Str(PluginObject* self) {
    // Tab-separated values with a carriage return between rows; Str2 gives the nested bracket list
    // instead.
    return Guarded([&] { return NewText(WriteRows(DataOf(self))); });
}

PluginText* Str2(PluginObject* self) {
    return Guarded([&] { return NewText(WriteList(DataOf(self))); });
}

// Rows and columns count from 0 here, as in the program's code.
double Element(PluginObject* self, int64_t row, int64_t column) {
    return Guarded([&] {
        const MatrixData& data = DataOf(self);
        // Example: in a 2 x 3 matrix, (1, 2) is the last value and (2, 0) fails; a failed call
        // returns 0.0.
        if (row < 0 || row >= data.rows || column < 0 || column >= data.columns) {
            throw Failure{kBadEntryNumberException,
                          "Entry (" + std::to_string(row) + ", " + std::to_string(column) +
                              ") is outside the " + SizeText(data.rows, data.columns) +
                              " matrix (counting from 0)"};
        }
        return ToDouble(data.At(row, column));
    });
}

// kEntries gives this one function for both the method and the free-function signature, so each is
// called with the matrix as its only argument.
int64_t NumRows(PluginObject* self) {
    return Guarded([&] { return DataOf(self).rows; });
}

int64_t NumColumns(PluginObject* self) {
    return Guarded([&] { return DataOf(self).columns; });
}

PluginObject* OperatorNegate(PluginObject* self) {
    return Guarded([&] { return NewMatrix(Negate(DataOf(self))); });
}

// There is one instantiation per operation, selected by the function pointer in kEntries. Both
// matrices must exist, or DataOf throws and the entry returns null.
template <MatrixData (*operation)(const MatrixData&, const MatrixData&)>
PluginObject* WithMatrix(PluginObject* self, PluginObject* x) {
    return Guarded([&] { return NewMatrix(operation(DataOf(self), DataOf(x))); });
}

// The template parameter's type selects the (a, x, side) overload of the operation, and side fixes
// the operand order of x.
template <MatrixData (*operation)(const MatrixData&, double, Side), Side side>
PluginObject* WithDouble(PluginObject* self, double x) {
    return Guarded([&] { return NewMatrix(operation(DataOf(self), x, side)); });
}

// Raises straight through the host, without Guarded, and returns nullptr or 0 along with the
// failure.
template <typename Result> Result NotProvided(const char* message) {
    host.RaiseException(kBadArgumentException, message);
    return Result{};
}

// Serves all eight complex signatures. The arguments are ignored, so any operands, nil included,
// get the same failure.
PluginObject* ComplexOperation(PluginObject*, PluginObject*) {
    return NotProvided<PluginObject*>(
        "This matrix library does not provide complex numbers or complex matrices");
}

PluginObject* DivideByMatrix(PluginObject*, PluginObject*) {
    return NotProvided<PluginObject*>("This matrix library does not provide division by a matrix");
}

// Serves both compare signatures.
int64_t Compare(PluginObject*, PluginObject*) {
    return NotProvided<int64_t>("This matrix library does not provide comparison of matrices");
}

// A signature text and its function, without a type. The caller must call each pointer with the C
// signature of the function behind it.
struct Entry {
    const char* signature;
    void* function;
};

template <typename Function> void* EntryPoint(Function* function) {
    return reinterpret_cast<void*>(function);
}

// Lookup compares whole texts, so while each text is listed once, the order of the entries does
// not change which function a signature gets.
const Entry kEntries[] = {
    {kSignatureNumRowsOf, EntryPoint(NumRows)},
    {kSignatureNumColumnsOf, EntryPoint(NumColumns)},
    {kSignatureInit, EntryPoint(Init)},
    {kSignatureExit, EntryPoint(Exit)},
    {kSignatureConstructor, EntryPoint(Construct)},
    {kSignatureConstructorSized, EntryPoint(ConstructZeros)},
    {kSignatureConstructorText, EntryPoint(ConstructFromText)},
    {kSignatureStr, EntryPoint(Str)},
    {kSignatureStr2, EntryPoint(Str2)},
    {kSignatureElement, EntryPoint(Element)},
    {kSignatureNegate, EntryPoint(OperatorNegate)},
    {kSignatureAddMatrix, EntryPoint(WithMatrix<Add>)},
    {kSignatureAddDouble, EntryPoint(WithDouble<Add, Side::Left>)},
    {kSignatureAddRightDouble, EntryPoint(WithDouble<Add, Side::Right>)},
    {kSignatureAddComplex, EntryPoint(ComplexOperation)},
    {kSignatureAddRightComplex, EntryPoint(ComplexOperation)},
    {kSignatureSubtractMatrix, EntryPoint(WithMatrix<Subtract>)},
    {kSignatureSubtractDouble, EntryPoint(WithDouble<Subtract, Side::Left>)},
    {kSignatureSubtractRightDouble, EntryPoint(WithDouble<Subtract, Side::Right>)},
    {kSignatureSubtractComplex, EntryPoint(ComplexOperation)},
    {kSignatureSubtractRightComplex, EntryPoint(ComplexOperation)},
    {kSignatureMultiplyMatrix, EntryPoint(WithMatrix<Multiply>)},
    {kSignatureMultiplyDouble, EntryPoint(WithDouble<Multiply, Side::Left>)},
    {kSignatureMultiplyRightDouble, EntryPoint(WithDouble<Multiply, Side::Right>)},
    {kSignatureMultiplyComplex, EntryPoint(ComplexOperation)},
    {kSignatureMultiplyRightComplex, EntryPoint(ComplexOperation)},
    {kSignatureDivideDouble, EntryPoint(WithDouble<Divide, Side::Left>)},
    {kSignatureDivideRightDouble, EntryPoint(WithDouble<Divide, Side::Right>)},
    {kSignatureDivideComplex, EntryPoint(ComplexOperation)},
    {kSignatureDivideRightComplex, EntryPoint(ComplexOperation)},
    {kSignatureDivideMatrix, EntryPoint(DivideByMatrix)},
    {kSignatureCompareMatrix, EntryPoint(Compare)},
    {kSignatureCompareComplexMatrix, EntryPoint(Compare)},
    {kSignatureNumRows, EntryPoint(NumRows)},
    {kSignatureNumColumns, EntryPoint(NumColumns)},
};

// A null signature, or one missing from kEntries, gives nullptr.
void* Lookup(const char* signature) {
    if (signature == nullptr) {
        return nullptr;
    }
    for (const Entry& e : kEntries) {
        if (std::strcmp(e.signature, signature) == 0) {
            return e.function;
        }
    }
    return nullptr;
}

} // namespace

PluginLookupFunction PluginMain(const PluginHostServices* services) {
    // Returns nullptr instead of Lookup unless the ABI version matches and each listed service is
    // present. The list covers every service this file calls, so no entry later calls through a
    // null one.
    if (services == nullptr || services->abiVersion != PLUGIN_ABI_VERSION ||
        !services->RaiseException || !services->NewText || !services->TextData ||
        !services->ReleaseText || !services->NewObject || !services->ReleaseObject ||
        !services->ObjectData || !services->SetObjectData) {
        return nullptr;
    }
    // host is set only after the checks pass. The entries read it and are reachable only through
    // the Lookup returned here, so PluginMain runs before any of them.
    host = *services;
    return Lookup;
}
