// The program's binding to the matrix library, through the real library:
// arguments pass unchanged, failures come out as the library raised them,
// and every matrix is handed back to the library once.
#include "matrix/Matrix.h"
#include "matrix/MatrixClasses.h"
#include "matrix/MatrixExceptions.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkedExample.h"

#include <QTest>

// Lets String serve as a QTest data column type.
Q_DECLARE_METATYPE(String)

namespace {

// Indices into gMatrixPluginEntries whose entry points initTestCase swaps for the wrappers below.
enum { kInitRecord = 2, kExitRecord = 3, kTextConstructorRecord = 6 };

// What the library saw, noted by wrappers around its entry points.
struct Seen {
    int inits = 0;
    int exits = 0;
    // The values -1 and "(not called)" let a test tell that the text constructor was never
    // reached.
    int64_t rows = -1;
    int64_t columns = -1;
    String text = "(not called)";
};
// Reset by init before each test; the wrappers only add to it.
Seen seen;
// The library's own entry points, saved when the wrappers take their places, so each wrapper can
// forward to them.
void* libraryInit;
void* libraryExit;
void* libraryTextConstructor;
// The exception most recently made through a wrapped newException factory, for comparison with the
// one a test catches.
std::exception_ptr lastRaised;

void CountingInit(PluginObject* self) {
    ++seen.inits;
    reinterpret_cast<void (*)(PluginObject*)>(libraryInit)(self);
}

void CountingExit(PluginObject* self) {
    ++seen.exits;
    reinterpret_cast<void (*)(PluginObject*)>(libraryExit)(self);
}

void NotingTextConstructor(PluginObject* self, int64_t rows, int64_t columns, PluginText* text) {
    seen.rows = rows;
    seen.columns = columns;
    // Copies the text before forwarding, reading the plugin text pointer as the program's String.
    // The next FromText overwrites it, so a test reads it right after the call.
    seen.text = *reinterpret_cast<String*>(text);
    reinterpret_cast<void (*)(PluginObject*, int64_t, int64_t, PluginText*)>(
        libraryTextConstructor)(self, rows, columns, text);
}

std::shared_ptr<Matrix> FromText(int64_t rows, int64_t columns, const String& text) {
    std::shared_ptr<Matrix> matrix = Matrix::New();
    // If Constructor throws, matrix is destroyed as the exception leaves, so the half-made object
    // is still released. aLibraryFailureComesOutAsTheVeryObjectRaised and cleanup's count check
    // depend on this.
    matrix->Constructor(rows, columns, text);
    return matrix;
}

String Replace(String text, char from, const String& to) {
    String result;
    for (char c : text) {
        // Each occurrence of from becomes to, and every other character is kept: Replace("1\r2",
        // '\r', "\r\n") gives "1\r\n2".
        result += c == from ? to : String(1, c);
    }
    return result;
}

} // namespace

class MatrixTest : public QObject {
    Q_OBJECT

private slots:
    // The order matters. The exception factories are wrapped before RuntimePerformInitializers
    // receives the classes. The entry points are swapped only after InitPluginEntrypoints, so the
    // saved pointers are the ones it installed.
    void initTestCase() {
        StartRuntime();
        std::vector<RuntimeClass> classes = MatrixLibraryClasses();
        // Note each failure the library raises, to compare it with the one caught.
        for (RuntimeClass& runtimeClass : classes) {
            if (runtimeClass.newException) {
                // Captures the original factory by value, so the wrapper can still call it once
                // runtimeClass.newException has been replaced.
                runtimeClass.newException = [make = runtimeClass.newException](const String& m) {
                    lastRaised = make(m);
                    return lastRaised;
                };
            }
        }
        RuntimePerformInitializers(classes);
        RuntimeInitExternalClasses();
        InitPluginEntrypoints();
        // std::exchange installs the wrapper and returns the old pointer in one step.
        libraryInit = std::exchange(gMatrixPluginEntries[kInitRecord].entryPoint,
                                    reinterpret_cast<void*>(&CountingInit));
        libraryExit = std::exchange(gMatrixPluginEntries[kExitRecord].entryPoint,
                                    reinterpret_cast<void*>(&CountingExit));
        libraryTextConstructor =
            std::exchange(gMatrixPluginEntries[kTextConstructorRecord].entryPoint,
                          reinterpret_cast<void*>(&NotingTextConstructor));
    }

    // Fresh counters for each test, so cleanup compares only that test's matrices.
    void init() { seen = Seen{}; }

    void cleanup() {
        // Every matrix made in a test was handed back to the library once.
        QCOMPARE(seen.exits, seen.inits);
        QVERIFY(!RuntimeTakePendingException());
    }

    void theWorkedExampleComesOutExactly_data() {
        QTest::addColumn<String>("p1");
        QTest::addColumn<String>("p2");
        // The first row keeps the help text's own carriage returns. The others show that LF, CRLF
        // and two-space separators parse to the same product.
        QTest::newRow("as the help text has it") << String(kWorkedP1) << String(kWorkedP2);
        QTest::newRow("LF") << Replace(kWorkedP1, '\r', "\n") << Replace(kWorkedP2, '\r', "\n");
        QTest::newRow("CRLF") << Replace(kWorkedP1, '\r', "\r\n")
                              << Replace(kWorkedP2, '\r', "\r\n");
        QTest::newRow("spaces") << Replace(kWorkedP1, '\t', "  ") << String(kWorkedP2);
    }

    void theWorkedExampleComesOutExactly() {
        QFETCH(String, p1);
        QFETCH(String, p2);
        std::shared_ptr<Matrix> first = FromText(15, 5, p1);
        std::shared_ptr<Matrix> second = FromText(5, 1, p2);
        // A 15 × 5 matrix times a 5 × 1 matrix gives the 15 × 1 column of results.
        std::shared_ptr<Matrix> product = first->Operator_Multiply(second);
        QVERIFY(product);
        QCOMPARE(product->Str(), String(kWorkedResult));
        QCOMPARE(NumRows(product), int64_t(15));
        QCOMPARE(NumColumns(product), int64_t(1));
        QCOMPARE(product->NumRows(), int64_t(15));
        // Zero-based row 7 is the eighth row, matching the help text's row 8 result, .30 × .79 +
        // .45 × 1.00 = 0.687.
        QCOMPARE(product->Element(7, 0), 0.687);
    }

    void argumentsReachTheLibraryUnchanged() {
        // Empty text with a size still yields a matrix, filled with zeros. Str writes a tab
        // between columns and '\r' between rows.
        std::shared_ptr<Matrix> empty = FromText(4, 2, "");
        QCOMPARE(seen.rows, int64_t(4));
        QCOMPARE(seen.columns, int64_t(2));
        QCOMPARE(seen.text, String(""));
        QCOMPARE(empty->Str(), String("0\t0\r0\t0\r0\t0\r0\t0"));

        // The CRLF and the trailing space reach the library verbatim, with no trimming or line-end
        // rewriting on the way.
        FromText(2, 1, "1\r\n2 ");
        QCOMPARE(seen.text, String("1\r\n2 "));
    }

    void aLibraryFailureComesOutAsTheVeryObjectRaised() {
        try {
            // Row 2 holds three values where two columns were declared.
            FromText(3, 2, "1 2\r3 4 5\r6 7");
            QFAIL("no failure");
        } catch (const RowColumnMismatch& failure) {
            QVERIFY(lastRaised);
            try {
                std::rethrow_exception(lastRaised);
            } catch (const RuntimeException& raised) {
                // The same address shows the program threw the library's own object, not a copy or
                // a translated exception.
                QCOMPARE(&raised, static_cast<const RuntimeException*>(&failure));
            }
            QCOMPARE(failure.Message,
                     String("In the 3 x 2 matrix, row 2 has 3 values; 2 expected"));
            QCOMPARE(failure.ClassName(), String("RowColumnMismatch"));
        }
        // The matrix whose constructor failed was still handed back.
        QCOMPARE(seen.inits, 1);
    }

    void failureKindsOfTheOperations() {
        std::shared_ptr<Matrix> tall = FromText(3, 1, "1\r2\r3");
        // A 3 × 1 matrix times itself has mismatched inner sizes, 1 against 3.
        QVERIFY_THROWS_EXCEPTION(RowColumnMismatch, tall->Operator_Multiply(tall));
        QVERIFY_THROWS_EXCEPTION(BadArgumentException,
                                 tall->Operator_Multiply(std::shared_ptr<Matrix>()));
        // Zero rows, then text that is no number, then 1e400, which lies beyond the range of a
        // double.
        QVERIFY_THROWS_EXCEPTION(NegativeOrZeroException, FromText(0, 3, ""));
        QVERIFY_THROWS_EXCEPTION(BadArgumentException, FromText(1, 1, "abc"));
        QVERIFY_THROWS_EXCEPTION(OverflowOrUnderflowException, FromText(1, 1, "1e400"));
        QVERIFY_THROWS_EXCEPTION(DivideByZeroException, tall->Operator_Divide(0.0));
    }

    void theOtherOperationsForwardToo() {
        std::shared_ptr<Matrix> m = FromText(1, 2, ".5 -.25");
        // With m = [.5, -.25]: negation, m + m, m - 1 and m × 2 each print in shortest form, for
        // example 1 rather than 1.00.
        QCOMPARE(m->Operator_Negate()->Str(), String("-0.5\t0.25"));
        QCOMPARE(m->Operator_Add(m)->Str(), String("1\t-0.5"));
        QCOMPARE(m->Operator_Subtract(1.0)->Str(), String("-0.5\t-1.25"));
        QCOMPARE(m->Operator_MultiplyRight(2.0)->Str(), String("1\t-0.5"));
        QCOMPARE(m->Element(0, 1), -0.25);
        std::shared_ptr<Matrix> sized = Matrix::New();
        // The constructor that takes sizes and no text.
        sized->Constructor(2, 3);
        QCOMPARE(sized->NumColumns(), int64_t(3));
    }
};

QTEST_MAIN(MatrixTest)
#include "test_matrix.moc"
