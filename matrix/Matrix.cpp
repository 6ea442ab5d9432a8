/*
 * Binds the Matrix class to a plug-in library through a table with one entry per operation, which
 * the class's registration hands to the runtime. Each method turns its receiver and arguments into
 * handles and calls its record's entry point through Forward. It then turns a returned object or
 * text handle back into a shared pointer or String. The library does not throw: it leaves a
 * failure pending, and Forward takes it and rethrows it, first dropping any result handle.
 * Matrix::New ties the library's Init and Exit hooks to the life of the shared pointer, and
 * RunHook keeps those hooks from disturbing a failure already pending.
 */
#include "matrix/Matrix.h"

#include "framework/Runtime.h"
#include "matrix/MatrixClasses.h"
#include "matrix/MatrixExceptions.h"
#include "plugin/MatrixPluginNames.h"

#include <type_traits>

namespace {

// Every row of the table below names this same plug-in and library file.
const char kPluginId[] = "MatrixPlugin";
const char kLibrary[] = "libMatrixPlugin64.so";

// The records, in the order of the table below.
enum Record : size_t {
    // Each name is the index of its row in gMatrixPluginEntries, and kRecordCount is the row
    // count. A new operation needs a name here and a row there, at the same place in both lists.
    kNumRowsOf,
    kNumColumnsOf,
    kInit,
    kExit,
    kConstructor,
    kConstructorSized,
    kConstructorText,
    kStr,
    kStr2,
    kElement,
    kNegate,
    kAddMatrix,
    kAddDouble,
    kAddRightDouble,
    kAddComplex,
    kAddRightComplex,
    kSubtractMatrix,
    kSubtractDouble,
    kSubtractRightDouble,
    kSubtractComplex,
    kSubtractRightComplex,
    kMultiplyMatrix,
    kMultiplyDouble,
    kMultiplyRightDouble,
    kMultiplyComplex,
    kMultiplyRightComplex,
    kDivideDouble,
    kDivideRightDouble,
    kDivideComplex,
    kDivideRightComplex,
    kDivideMatrix,
    kCompareMatrix,
    kCompareComplexMatrix,
    kNumRows,
    kNumColumns,
    kRecordCount
};

// A null object becomes a null handle, so an absent argument, such as a null Matrix passed to
// Operator_Add, reaches the library as null instead of failing here.
PluginObject* Handle(std::shared_ptr<PluginInstance>& object) {
    return object ? PluginObjectHandle(object) : nullptr;
}

// Forward uses these to drop a result that came with a failure: an object or text is taken back
// from its handle, and what the take returns goes out of scope at once.
void Discard(PluginObject* object) {
    TakePluginObject(object);
}

void Discard(PluginText* text) {
    TakePluginText(text);
}

// A number holds nothing, so there is nothing to drop.
void Discard(double) {}

void Discard(int64_t) {}

// Calls the record's entry point with the arguments unchanged; a failure that
// the library left pending is raised again for the caller, unchanged.
template <typename Result, typename... Args> Result Forward(Record record, Args... args) {
    // The function type is built from Result and the deduced argument types. Each caller must
    // therefore pass exactly the types the library's function takes, for instance int64_t and not
    // an int literal.
    auto entry = reinterpret_cast<Result (*)(Args...)>(gMatrixPluginEntries[record].entryPoint);
    if constexpr (std::is_void_v<Result>) {
        entry(args...);
        // The library reports a failure by leaving it pending in the runtime; it reaches the
        // caller here as a thrown exception, unchanged.
        if (std::exception_ptr failure = RuntimeTakePendingException()) {
            std::rethrow_exception(failure);
        }
    } else {
        Result value = entry(args...);
        if (std::exception_ptr failure = RuntimeTakePendingException()) {
            // A result made alongside a failure is dropped before the rethrow, so no handle
            // outlives the failed call.
            Discard(value);
            std::rethrow_exception(failure);
        }
        return value;
    }
}

// A returned handle whose object is not a T gives null, not a pointer of the wrong class.
template <typename T> std::shared_ptr<T> Take(PluginObject* object) {
    return std::dynamic_pointer_cast<T>(TakePluginObject(object));
}

template <typename Result, typename Argument>
std::shared_ptr<Result> WithObject(Record record, PluginInstance& receiver,
                                   const std::shared_ptr<Argument>& x) {
    // Holding the receiver and the argument as owning pointers for the whole call keeps both alive
    // while the library works on their handles.
    std::shared_ptr<PluginInstance> self = receiver.shared_from_this();
    std::shared_ptr<PluginInstance> argument = x;
    return Take<Result>(Forward<PluginObject*>(record, Handle(self), Handle(argument)));
}

std::shared_ptr<Matrix> WithDouble(Record record, PluginInstance& receiver, double x) {
    std::shared_ptr<PluginInstance> self = receiver.shared_from_this();
    return Take<Matrix>(Forward<PluginObject*>(record, Handle(self), x));
}

// Takes a pointer instead of this, so the free NumRows and NumColumns can pass a possibly null
// matrix through; the copy exists because Handle needs a modifiable pointer.
int64_t Count(Record record, const std::shared_ptr<PluginInstance>& receiver) {
    std::shared_ptr<PluginInstance> self = receiver;
    return Forward<int64_t>(record, Handle(self));
}

String Text(Record record, PluginInstance& receiver) {
    std::shared_ptr<PluginInstance> self = receiver.shared_from_this();
    // The text handle that the library returns is taken back as a String.
    return TakePluginText(Forward<PluginText*>(record, Handle(self)));
}

// Runs a hook of the library on the object without disturbing a failure that
// was already pending (the library may release an object while it reports one).
std::exception_ptr RunHook(Record record, PluginObject* object) {
    // Without this save, a failure pending before the hook would be taken below as if it were the
    // hook's own. With it, the earlier failure is put back for whoever was due to take it, and
    // only the hook's failure is returned.
    std::exception_ptr earlier = RuntimeTakePendingException();
    reinterpret_cast<void (*)(PluginObject*)>(gMatrixPluginEntries[record].entryPoint)(object);
    std::exception_ptr failure = RuntimeTakePendingException();
    RuntimeSetPendingException(earlier);
    return failure;
}

} // namespace

// The entry points start null, and the Matrix class's registration below passes this table to
// RuntimeRegisterPluginEntries. The rows must follow the Record order.
PluginEntry gMatrixPluginEntries[] = {
    {kSignatureNumRowsOf, kPluginId, kLibrary, nullptr},
    {kSignatureNumColumnsOf, kPluginId, kLibrary, nullptr},
    {kSignatureInit, kPluginId, kLibrary, nullptr},
    {kSignatureExit, kPluginId, kLibrary, nullptr},
    {kSignatureConstructor, kPluginId, kLibrary, nullptr},
    {kSignatureConstructorSized, kPluginId, kLibrary, nullptr},
    {kSignatureConstructorText, kPluginId, kLibrary, nullptr},
    {kSignatureStr, kPluginId, kLibrary, nullptr},
    {kSignatureStr2, kPluginId, kLibrary, nullptr},
    {kSignatureElement, kPluginId, kLibrary, nullptr},
    {kSignatureNegate, kPluginId, kLibrary, nullptr},
    {kSignatureAddMatrix, kPluginId, kLibrary, nullptr},
    {kSignatureAddDouble, kPluginId, kLibrary, nullptr},
    {kSignatureAddRightDouble, kPluginId, kLibrary, nullptr},
    {kSignatureAddComplex, kPluginId, kLibrary, nullptr},
    {kSignatureAddRightComplex, kPluginId, kLibrary, nullptr},
    {kSignatureSubtractMatrix, kPluginId, kLibrary, nullptr},
    {kSignatureSubtractDouble, kPluginId, kLibrary, nullptr},
    {kSignatureSubtractRightDouble, kPluginId, kLibrary, nullptr},
    {kSignatureSubtractComplex, kPluginId, kLibrary, nullptr},
    {kSignatureSubtractRightComplex, kPluginId, kLibrary, nullptr},
    {kSignatureMultiplyMatrix, kPluginId, kLibrary, nullptr},
    {kSignatureMultiplyDouble, kPluginId, kLibrary, nullptr},
    {kSignatureMultiplyRightDouble, kPluginId, kLibrary, nullptr},
    {kSignatureMultiplyComplex, kPluginId, kLibrary, nullptr},
    {kSignatureMultiplyRightComplex, kPluginId, kLibrary, nullptr},
    {kSignatureDivideDouble, kPluginId, kLibrary, nullptr},
    {kSignatureDivideRightDouble, kPluginId, kLibrary, nullptr},
    {kSignatureDivideComplex, kPluginId, kLibrary, nullptr},
    {kSignatureDivideRightComplex, kPluginId, kLibrary, nullptr},
    {kSignatureDivideMatrix, kPluginId, kLibrary, nullptr},
    {kSignatureCompareMatrix, kPluginId, kLibrary, nullptr},
    {kSignatureCompareComplexMatrix, kPluginId, kLibrary, nullptr},
    {kSignatureNumRows, kPluginId, kLibrary, nullptr},
    {kSignatureNumColumns, kPluginId, kLibrary, nullptr},
};
// Catches a row added or dropped without its Record, but not two rows swapped.
static_assert(std::size(gMatrixPluginEntries) == kRecordCount);

std::shared_ptr<Matrix> Matrix::New() {
    // The deleter runs the library's Exit hook before freeing the object, so the library sees each
    // object leave exactly when its last reference goes.
    std::shared_ptr<Matrix> matrix(new Matrix, [](Matrix* released) {
        // The last reference is gone: the library sees the object through a
        // handle that owns nothing.
        std::shared_ptr<PluginInstance> last(std::shared_ptr<void>(), released);
        if (std::exception_ptr failure = RunHook(kExit, PluginObjectHandle(last))) {
            // A destructor cannot pass a failure on: report it here.
            RuntimeDispatch([&] { std::rethrow_exception(failure); });
        }
        delete released;
    });
    std::shared_ptr<PluginInstance> self = matrix;
    // If Init fails, the rethrow drops the only reference. The deleter then runs Exit on this
    // object before the caller sees Init's failure.
    if (std::exception_ptr failure = RunHook(kInit, Handle(self))) {
        std::rethrow_exception(failure);
    }
    return matrix;
}

// shared_from_this needs the object to be owned by a shared pointer, as Matrix::New makes it; each
// overload selects its own record by its arguments.
void Matrix::Constructor() {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    Forward<void>(kConstructor, Handle(self));
}

void Matrix::Constructor(int64_t numberOfRows, int64_t numberOfColumns) {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    Forward<void>(kConstructorSized, Handle(self), numberOfRows, numberOfColumns);
}

void Matrix::Constructor(int64_t numberOfRows, int64_t numberOfColumns,
                         const String& matrixString) {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    // The text handle is made from a local copy, which lives until the library's call has
    // returned.
    String text = matrixString;
    Forward<void>(kConstructorText, Handle(self), numberOfRows, numberOfColumns,
                  PluginTextHandle(text));
}

String Matrix::Str() {
    return Text(kStr, *this);
}

String Matrix::Str2() {
    return Text(kStr2, *this);
}

// A failure raised for this lookup is rethrown by Forward, and there is nothing to drop for a
// number.
double Matrix::Element(int64_t rowIndex, int64_t columnIndex) {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    return Forward<double>(kElement, Handle(self), rowIndex, columnIndex);
}

std::shared_ptr<Matrix> Matrix::Operator_Negate() {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    return Take<Matrix>(Forward<PluginObject*>(kNegate, Handle(self)));
}

std::shared_ptr<Matrix> Matrix::Operator_Add(const std::shared_ptr<Matrix>& x) {
    return WithObject<Matrix>(kAddMatrix, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_Add(double x) {
    return WithDouble(kAddDouble, *this, x);
}

// Each Right form passes the same arguments as its plain form but goes to its own record; only the
// record tells the library which form was called.
std::shared_ptr<Matrix> Matrix::Operator_AddRight(double x) {
    return WithDouble(kAddRightDouble, *this, x);
}

// The Complex operand travels as a handle like a matrix. The result is taken as a ComplexMatrix,
// and an object of any other class comes back null through Take.
std::shared_ptr<ComplexMatrix> Matrix::Operator_Add(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kAddComplex, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_AddRight(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kAddRightComplex, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_Subtract(const std::shared_ptr<Matrix>& x) {
    return WithObject<Matrix>(kSubtractMatrix, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_Subtract(double x) {
    return WithDouble(kSubtractDouble, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_SubtractRight(double x) {
    return WithDouble(kSubtractRightDouble, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_Subtract(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kSubtractComplex, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_SubtractRight(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kSubtractRightComplex, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_Multiply(const std::shared_ptr<Matrix>& x) {
    return WithObject<Matrix>(kMultiplyMatrix, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_Multiply(double x) {
    return WithDouble(kMultiplyDouble, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_MultiplyRight(double x) {
    return WithDouble(kMultiplyRightDouble, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_Multiply(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kMultiplyComplex, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_MultiplyRight(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kMultiplyRightComplex, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_Divide(double x) {
    return WithDouble(kDivideDouble, *this, x);
}

std::shared_ptr<Matrix> Matrix::Operator_DivideRight(double x) {
    return WithDouble(kDivideRightDouble, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_Divide(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kDivideComplex, *this, x);
}

std::shared_ptr<ComplexMatrix> Matrix::Operator_DivideRight(const std::shared_ptr<Complex>& x) {
    return WithObject<ComplexMatrix>(kDivideRightComplex, *this, x);
}

// Division by a matrix has only this form, with no Right record.
std::shared_ptr<Matrix> Matrix::Operator_Divide(const std::shared_ptr<Matrix>& x) {
    return WithObject<Matrix>(kDivideMatrix, *this, x);
}

// The library's number is returned as it stands; no meaning is given to it here.
int64_t Matrix::Operator_Compare(const std::shared_ptr<Matrix>& x) {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    std::shared_ptr<PluginInstance> argument = x;
    return Forward<int64_t>(kCompareMatrix, Handle(self), Handle(argument));
}

int64_t Matrix::Operator_Compare(const std::shared_ptr<ComplexMatrix>& x) {
    std::shared_ptr<PluginInstance> self = shared_from_this();
    std::shared_ptr<PluginInstance> argument = x;
    return Forward<int64_t>(kCompareComplexMatrix, Handle(self), Handle(argument));
}

// The member forms use the records kNumRows and kNumColumns, while the free functions below use
// the separate records ending in Of.
int64_t Matrix::NumRows() {
    return Count(kNumRows, shared_from_this());
}

int64_t Matrix::NumColumns() {
    return Count(kNumColumns, shared_from_this());
}

// A null theMatrix reaches the library as a null handle, through Count and Handle.
int64_t NumRows(const std::shared_ptr<Matrix>& theMatrix) {
    return Count(kNumRowsOf, theMatrix);
}

int64_t NumColumns(const std::shared_ptr<Matrix>& theMatrix) {
    return Count(kNumColumnsOf, theMatrix);
}

// Registering Matrix installs the entry table, and its factory is New, so each Matrix the runtime
// makes has run Init. Complex and ComplexMatrix are registered by name only, and each exception
// class under the class name that its failures carry.
std::vector<RuntimeClass> MatrixLibraryClasses() {
    return {
        {kMatrixClass,
         [] { RuntimeRegisterPluginEntries(gMatrixPluginEntries, kRecordCount); },
         {},
         [] { return std::shared_ptr<PluginInstance>(Matrix::New()); }},
        {"Complex", {}, {}, {}},
        {"ComplexMatrix", {}, {}, {}},
        ExceptionClass<DivideByZeroException>(kDivideByZeroException),
        ExceptionClass<NegativeNumberException>(kNegativeNumberException),
        ExceptionClass<NegativeOrZeroException>(kNegativeOrZeroException),
        ExceptionClass<BadEntryNumberException>(kBadEntryNumberException),
        ExceptionClass<OverflowOrUnderflowException>(kOverflowOrUnderflowException),
        ExceptionClass<BadArgumentException>(kBadArgumentException),
        ExceptionClass<RowColumnMismatch>(kRowColumnMismatch),
    };
}
