// The matrix operations through the library's C entry points: exact decimal
// products checked against integer arithmetic, the element-wise operators,
// the failure kinds, the operations the library does not provide, and the
// lookup of entry points.
#include "PluginFixture.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

__extension__ using Int128 = __int128;

const char* const kMultiply = "Matrix.Operator_Multiply(x As Matrix) As Matrix";
const char* const kElement =
    "Matrix.Element(rowIndex As Integer, columnIndex As Integer) As Double";

// Every signature the program's entry table holds for this library.
const char* const kSignatures[] = {
    "NumRows(theMatrix As Matrix) As Integer",
    "NumColumns(theMatrix As Matrix) As Integer",
    "Matrix.__init",
    "Matrix.__exit",
    "Matrix.Constructor()",
    "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)",
    ("Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer, matrixString As "
     "String)"),
    "Matrix.Str() As String",
    "Matrix.Str2() As String",
    "Matrix.Element(rowIndex As Integer, columnIndex As Integer) As Double",
    "Matrix.Operator_Negate() As Matrix",
    "Matrix.Operator_Add(x As Matrix) As Matrix",
    "Matrix.Operator_Add(x As Double) As Matrix",
    "Matrix.Operator_AddRight(x As Double) As Matrix",
    "Matrix.Operator_Add(x As Complex) As ComplexMatrix",
    "Matrix.Operator_AddRight(x As Complex) As ComplexMatrix",
    "Matrix.Operator_Subtract(x As Matrix) As Matrix",
    "Matrix.Operator_Subtract(x As Double) As Matrix",
    "Matrix.Operator_SubtractRight(x As Double) As Matrix",
    "Matrix.Operator_Subtract(x As Complex) As ComplexMatrix",
    "Matrix.Operator_SubtractRight(x As Complex) As ComplexMatrix",
    "Matrix.Operator_Multiply(x As Matrix) As Matrix",
    "Matrix.Operator_Multiply(x As Double) As Matrix",
    "Matrix.Operator_MultiplyRight(x As Double) As Matrix",
    "Matrix.Operator_Multiply(x As Complex) As ComplexMatrix",
    "Matrix.Operator_MultiplyRight(x As Complex) As ComplexMatrix",
    "Matrix.Operator_Divide(x As Double) As Matrix",
    "Matrix.Operator_DivideRight(x As Double) As Matrix",
    "Matrix.Operator_Divide(x As Complex) As ComplexMatrix",
    "Matrix.Operator_DivideRight(x As Complex) As ComplexMatrix",
    "Matrix.Operator_Divide(x As Matrix) As Matrix",
    "Matrix.Operator_Compare(x As Matrix) As Integer",
    "Matrix.Operator_Compare(x As ComplexMatrix) As Integer",
    "Matrix.NumRows() As Integer",
    "Matrix.NumColumns() As Integer",
};

// value / 10^scale, written as a researcher would: no trailing zeros.
QByteArray exactDecimal(Int128 value, int scale) {
    if (value == 0)
        return "0";
    const bool negative = value < 0;
    if (negative)
        value = -value;
    QByteArray digits;
    for (; value != 0; value /= 10)
        digits.prepend(char('0' + int(value % 10)));
    if (digits.size() <= scale)
        digits.prepend(QByteArray(scale - digits.size() + 1, '0'));
    QByteArray text = digits.left(digits.size() - scale) + '.' + digits.right(scale);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return negative ? '-' + text : text;
}

constexpr int kLoadingScale = 5;

// A loading with 2 to 5 decimals, up to 2 in size (Heywood cases pass 1),
// written in one of the forms statistics programs print. Its value is
// scaled / 10^5.
struct Loading {
    QByteArray text;
    int64_t scaled;
};

Loading randomLoading(std::mt19937_64& random) {
    const auto pick = [&](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    const int decimals = int(pick(2, kLoadingScale));
    const int64_t unit = int64_t(std::pow(10, decimals));
    const int64_t magnitude = pick(0, 2 * unit);
    const bool negative = pick(0, 2) == 0;
    QByteArray digits;
    switch (pick(0, 2)) {
    case 0: // 0.830
        digits = QByteArray::number(magnitude / unit) + '.' +
                 QByteArray::number(magnitude % unit).rightJustified(decimals, '0');
        break;
    case 1: // .830
        digits = (magnitude >= unit ? QByteArray::number(magnitude / unit) : QByteArray()) + '.' +
                 QByteArray::number(magnitude % unit).rightJustified(decimals, '0');
        break;
    default: // 830e-3
        digits = QByteArray::number(magnitude) + "e-" + QByteArray::number(decimals);
        break;
    }
    const char* const signs[] = {"-", "\xE2\x88\x92"};
    const QByteArray sign = negative ? QByteArray(signs[pick(0, 1)]) : QByteArray();
    int64_t scaled = magnitude * int64_t(std::pow(10, kLoadingScale - decimals));
    return Loading{sign + digits, negative ? -scaled : scaled};
}

} // namespace

class MatrixOperationsTest : public QObject, PluginFixture {
    Q_OBJECT

    PluginObject* multiply(PluginObject* a, PluginObject* b) {
        return host.entry<PluginTestHost::MatrixOperation>(kMultiply)(a, b);
    }

private slots:
    void cleanup() { checkHostIsClean(); }

    // Seeded random loadings, both signs, every size up to 99 x 10 times
    // 10 x 1: Str must be the exact decimal product, and Element the double
    // nearest to it.
    void productIsExactDecimal() {
        constexpr unsigned kSeed = 20240613;
        std::mt19937_64 random(kSeed);
        const auto pick = [&](int64_t low, int64_t high) {
            return std::uniform_int_distribution<int64_t>(low, high)(random);
        };
        const char* const separators[] = {"\t", " ", "  ", "\t "};
        const char* const lineEnds[] = {"\r", "\n", "\r\n"};
        for (int round = 0; round < 300; ++round) {
            const int64_t variables = pick(1, 99);
            const int64_t factors = pick(1, 10);
            const QByteArray separator = separators[pick(0, 3)];
            const QByteArray lineEnd = lineEnds[pick(0, 2)];
            std::vector<int64_t> first;
            std::vector<int64_t> second;
            QByteArray firstText;
            QByteArray firstWritten;
            QByteArray secondText;
            for (int64_t i = 0; i < variables; ++i) {
                for (int64_t j = 0; j < factors; ++j) {
                    const Loading loading = randomLoading(random);
                    first.push_back(loading.scaled);
                    firstText += (j > 0 ? separator : QByteArray()) + loading.text;
                    firstWritten +=
                        (j > 0 ? "\t" : "") + exactDecimal(loading.scaled, kLoadingScale);
                }
                firstText += lineEnd;
                firstWritten += i + 1 < variables ? "\r" : "";
            }
            for (int64_t j = 0; j < factors; ++j) {
                const Loading loading = randomLoading(random);
                second.push_back(loading.scaled);
                secondText += loading.text + lineEnd;
            }
            const QByteArray context =
                "seed " + QByteArray::number(kSeed) + ", round " + QByteArray::number(round) + ": ";

            const Handle a = fromText(variables, factors, firstText);
            QVERIFY2(a, context + failureText());
            QCOMPARE(str(a.get()), firstWritten);
            const Handle b = fromText(factors, 1, secondText);
            QVERIFY2(b, context + failureText());
            const Handle product = own(multiply(a.get(), b.get()));
            QVERIFY2(product, context + failureText());

            QByteArray expected;
            for (int64_t i = 0; i < variables; ++i) {
                Int128 sum = 0;
                for (int64_t j = 0; j < factors; ++j)
                    sum += Int128(first[size_t(i * factors + j)]) * second[size_t(j)];
                const QByteArray value = exactDecimal(sum, 2 * kLoadingScale);
                expected += (i > 0 ? "\r" : "") + value;
                const double element = host.entry<double(PluginObject*, int64_t, int64_t)>(
                    kElement)(product.get(), i, 0);
                QVERIFY2(element == value.toDouble(), context + value);
            }
            QCOMPARE(str(product.get()), expected);
        }
    }

    void matrixOperation_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QByteArray>("written");
        const QByteArray add = "Matrix.Operator_Add(x As Matrix) As Matrix";
        const QByteArray subtract = "Matrix.Operator_Subtract(x As Matrix) As Matrix";
        QTest::newRow("add") << add << QByteArray("1.5 -2\n.25 3") << QByteArray(".5 2\n-.25 .1")
                             << QByteArray("2\t0\r0\t3.1");
        QTest::newRow("subtract without residue")
            << subtract << QByteArray("0.3 0.1") << QByteArray("0.1 0.2")
            << QByteArray("0.2\t-0.1");
        QTest::newRow("multiply: negative loadings")
            << QByteArray(kMultiply) << QByteArray("-.42 .73 .21") << QByteArray(".91\n.77\n-.73")
            << QByteArray("0.0266");
        QTest::newRow("multiply: every decimal kept")
            << QByteArray(kMultiply) << QByteArray(".8345") << QByteArray(".7891")
            << QByteArray("0.65850395");
        QTest::newRow("multiply: 2 x 2 by 2 x 3")
            << QByteArray(kMultiply) << QByteArray("1 2\n3 4") << QByteArray("1 0 .1\n0 1 .2")
            << QByteArray("1\t2\t0.5\r3\t4\t1.1");
        QTest::newRow("multiply: quotients inexact")
            << QByteArray(kMultiply) << QByteArray("1e-20 1") << QByteArray("1\n1e20")
            << QByteArray("1e+20");
    }

    void matrixOperation() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QByteArray, written);
        const Handle a = fromRows(left);
        const Handle b = fromRows(right);
        QVERIFY2(a && b, failureText());
        const Handle result =
            own(host.entry<PluginTestHost::MatrixOperation>(signature)(a.get(), b.get()));
        QVERIFY2(result, failureText());
        QCOMPARE(str(result.get()), written);
    }

    void doubleOperation_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("matrix");
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("written");
        const auto row = [](const char* signature, const char* matrix, double x,
                            const char* written) {
            QTest::newRow(signature)
                << QByteArray(signature) << QByteArray(matrix) << x << QByteArray(written);
        };
        row("Matrix.Operator_Add(x As Double) As Matrix", "0.1 0.2", 0.7, "0.8\t0.9");
        row("Matrix.Operator_AddRight(x As Double) As Matrix", "0.1 -0.2", 0.1, "0.2\t-0.1");
        row("Matrix.Operator_Subtract(x As Double) As Matrix", "1 0.3", 0.1, "0.9\t0.2");
        row("Matrix.Operator_SubtractRight(x As Double) As Matrix", "0.3 0.1", 1, "0.7\t0.9");
        row("Matrix.Operator_Multiply(x As Double) As Matrix", "0.1 -0.3", 3, "0.3\t-0.9");
        row("Matrix.Operator_MultiplyRight(x As Double) As Matrix", "0.07 1e-3", 0.1,
            "0.007\t0.0001");
        row("Matrix.Operator_Divide(x As Double) As Matrix", "1 2 0", 3,
            "0.333333333333333\t0.666666666666667\t0");
        row("Matrix.Operator_DivideRight(x As Double) As Matrix", "4 -8", 1, "0.25\t-0.125");
    }

    void doubleOperation() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, matrix);
        QFETCH(double, x);
        QFETCH(QByteArray, written);
        const Handle a = fromRows(matrix);
        QVERIFY2(a, failureText());
        const Handle result =
            own(host.entry<PluginTestHost::DoubleOperation>(signature)(a.get(), x));
        QVERIFY2(result, failureText());
        QCOMPARE(str(result.get()), written);
    }

    void negate() {
        const Handle a = fromRows("0.5 -0 \xE2\x88\x92.25");
        const Handle result = own(host.entry<PluginTestHost::UnaryOperation>(
            "Matrix.Operator_Negate() As Matrix")(a.get()));
        QVERIFY2(result, failureText());
        QCOMPARE(str(result.get()), QByteArray("-0.5\t0\t0.25"));
    }

    void failure_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("matrix");
        QTest::addColumn<QByteArray>("other"); // a matrix; empty for a Double operation
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("failure");
        const double infinity = std::numeric_limits<double>::infinity();
        const auto row = [](const char* name, const char* signature, const char* matrix,
                            const char* other, double x, const char* failure) {
            QTest::newRow(name) << QByteArray(signature) << QByteArray(matrix) << QByteArray(other)
                                << x << QByteArray(failure);
        };
        row("add: sizes differ", "Matrix.Operator_Add(x As Matrix) As Matrix", "1 2", "1\n2", 0,
            "RowColumnMismatch: cannot add a 1 x 2 matrix and a 2 x 1 matrix: their sizes differ");
        row("subtract: sizes differ", "Matrix.Operator_Subtract(x As Matrix) As Matrix", "1 2",
            "1 2 3", 0,
            "RowColumnMismatch: cannot subtract a 1 x 2 matrix and a 1 x 3 matrix: their sizes "
            "differ");
        row("multiply: sizes do not chain", kMultiply, "1 2", "1 2", 0,
            "RowColumnMismatch: cannot multiply a 1 x 2 matrix by a 1 x 2 matrix: the first has 2 "
            "columns, the second 1 row");
        row("multiply: overflow", kMultiply, "1 1e200", "1\n1e200", 0,
            "OverflowOrUnderflowException: the result at row 1, column 1 is too large (overflow)");
        row("multiply by a Double: overflow", "Matrix.Operator_Multiply(x As Double) As Matrix",
            "1 -1e300", "", 1e300,
            "OverflowOrUnderflowException: the result at row 1, column 2 is too large (overflow)");
        row("add infinity", "Matrix.Operator_Add(x As Double) As Matrix", "1", "", infinity,
            "OverflowOrUnderflowException: the result at row 1, column 1 is too large (overflow)");
        row("subtract NaN", "Matrix.Operator_Subtract(x As Double) As Matrix", "1", "",
            std::nan(""),
            "OverflowOrUnderflowException: the result at row 1, column 1 is not a number");
        row("divide by 0", "Matrix.Operator_Divide(x As Double) As Matrix", "1 2", "", 0,
            "DivideByZeroException: cannot divide a matrix by 0");
        row("divide by a matrix holding 0", "Matrix.Operator_DivideRight(x As Double) As Matrix",
            "1 2\n3 -.00", "", 1,
            "DivideByZeroException: cannot divide by this matrix: it holds 0 at row 2, column 2");
        row("divide: overflow", "Matrix.Operator_Divide(x As Double) As Matrix", "1e300", "",
            1e-300,
            "OverflowOrUnderflowException: the result at row 1, column 1 is too large (overflow)");
    }

    void failure() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, matrix);
        QFETCH(QByteArray, other);
        QFETCH(double, x);
        QFETCH(QByteArray, failure);
        const Handle a = fromRows(matrix);
        QVERIFY2(a, failureText());
        PluginObject* result = nullptr;
        if (other.isEmpty()) {
            result = host.entry<PluginTestHost::DoubleOperation>(signature)(a.get(), x);
        } else {
            const Handle b = fromRows(other);
            QVERIFY2(b, failureText());
            result = host.entry<PluginTestHost::MatrixOperation>(signature)(a.get(), b.get());
        }
        QCOMPARE(result, nullptr);
        QCOMPARE(failureText(), failure);
    }

    void notProvided_data() {
        QTest::addColumn<QByteArray>("signature");
        for (const char* signature : kSignatures) {
            const QByteArray text(signature);
            if (text.contains("Complex") || text.contains("Compare") ||
                text == "Matrix.Operator_Divide(x As Matrix) As Matrix")
                QTest::newRow(signature) << text;
        }
    }

    void notProvided() {
        QFETCH(QByteArray, signature);
        const Handle a = fromRows("1 2");
        // The Complex argument never gets read; the matrix stands in for it.
        if (signature.contains("Compare"))
            QCOMPARE(host.entry<int64_t(PluginObject*, PluginObject*)>(signature)(a.get(), a.get()),
                     0);
        else
            QCOMPARE(host.entry<PluginTestHost::MatrixOperation>(signature)(a.get(), a.get()),
                     nullptr);
        QVERIFY(failureText().startsWith(
            "BadArgumentException: this matrix library does not provide "));
    }

    void element_data() {
        QTest::addColumn<int64_t>("row");
        QTest::addColumn<int64_t>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("failure");
        const int64_t lowest = std::numeric_limits<int64_t>::min();
        QTest::newRow("first") << int64_t(0) << int64_t(0) << 1.5 << QByteArray("no failure");
        QTest::newRow("last") << int64_t(1) << int64_t(2) << -6.0 << QByteArray("no failure");
        QTest::newRow("row past the end")
            << int64_t(2) << int64_t(0) << 0.0
            << QByteArray("BadEntryNumberException: entry (2, 0) is outside a 2 x 3 matrix "
                          "(counting from 0)");
        QTest::newRow("column past the end")
            << int64_t(0) << int64_t(3) << 0.0
            << QByteArray("BadEntryNumberException: entry (0, 3) is outside a 2 x 3 matrix "
                          "(counting from 0)");
        QTest::newRow("negative")
            << lowest << int64_t(-1) << 0.0
            << QByteArray("BadEntryNumberException: entry (-9223372036854775808, -1) is outside a "
                          "2 x 3 matrix (counting from 0)");
    }

    void element() {
        QFETCH(int64_t, row);
        QFETCH(int64_t, column);
        QFETCH(double, value);
        QFETCH(QByteArray, failure);
        const Handle a = fromRows("1.5 2 3\n4 5 -6");
        QCOMPARE(
            host.entry<double(PluginObject*, int64_t, int64_t)>(kElement)(a.get(), row, column),
            value);
        QCOMPARE(failureText(), failure);
    }

    void sizes() {
        const Handle a = fromRows("1 2\n3 4\n5 6");
        for (const char* signature :
             {"Matrix.NumRows() As Integer", "NumRows(theMatrix As Matrix) As Integer"})
            QCOMPARE(host.entry<PluginTestHost::CountOperation>(signature)(a.get()), 3);
        for (const char* signature :
             {"Matrix.NumColumns() As Integer", "NumColumns(theMatrix As Matrix) As Integer"})
            QCOMPARE(host.entry<PluginTestHost::CountOperation>(signature)(a.get()), 2);
    }

    void constructors() {
        const Handle zeros = own(host.newMatrix());
        host.entry<void(PluginObject*, int64_t, int64_t)>(
            "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)")(zeros.get(),
                                                                                       2, 1);
        QCOMPARE(str(zeros.get()), QByteArray("0\r0"));

        const Handle empty = fromRows("1 2");
        host.entry<void(PluginObject*)>("Matrix.Constructor()")(empty.get());
        QCOMPARE(
            host.entry<PluginTestHost::CountOperation>("Matrix.NumRows() As Integer")(empty.get()),
            0);
        QCOMPARE(str(empty.get()), QByteArray());
        const Handle product = own(multiply(empty.get(), empty.get()));
        QVERIFY2(product, failureText());
        QCOMPARE(str(product.get()), QByteArray());

        const Handle bad = own(host.newMatrix());
        host.entry<void(PluginObject*, int64_t, int64_t)>(
            "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)")(bad.get(), 3,
                                                                                       0);
        QCOMPARE(failureText(),
                 QByteArray("NegativeOrZeroException: a matrix needs at least 1 column; 0 given"));
    }

    // Str2 writes the matrix as a list of row lists.
    void str2() {
        const auto str2 = host.entry<PluginTestHost::TextOperation>("Matrix.Str2() As String");
        const Handle a = fromRows("1 .5\n-2 0");
        QCOMPARE(host.takeText(str2(a.get())), std::string("[[1, 0.5], [-2, 0]]"));
        const Handle empty = own(host.newMatrix());
        QCOMPARE(host.takeText(str2(empty.get())), std::string("[]"));
    }

    void nilMatrix() {
        const Handle a = fromRows("1");
        QCOMPARE(multiply(a.get(), nullptr), nullptr);
        QCOMPARE(failureText(), QByteArray("BadArgumentException: no matrix given (nil)"));
        QCOMPARE(host.str(nullptr), std::string());
        QCOMPARE(failureText(), QByteArray("BadArgumentException: no matrix given (nil)"));
    }

    void hostCannotMakeResult() {
        const Handle a = fromRows("1");
        host.failNextNewObject();
        QCOMPARE(multiply(a.get(), a.get()), nullptr);
        QCOMPARE(failureText(),
                 QByteArray("RuntimeException: the test host cannot make this object"));
    }

    void lookup() {
        const PluginLookupFunction lookup = host.lookupFunction();
        QVERIFY(lookup != nullptr);
        for (const char* signature : kSignatures)
            QVERIFY2(lookup(signature) != nullptr, signature);
        QCOMPARE(lookup("Matrix.Str() As String "), nullptr);
        QCOMPARE(lookup("Matrix.Transpose() As Matrix"), nullptr);
        QCOMPARE(lookup(nullptr), nullptr);
    }

    void pluginMainRefusesOtherServices() {
        PluginHostServices other{};
        other.abiVersion = PLUGIN_ABI_VERSION + 1;
        QVERIFY(PluginMain(&other) == nullptr);
        QVERIFY(PluginMain(nullptr) == nullptr);
        // The refused tables left the library with this host's table.
        const Handle a = fromRows("1");
        QVERIFY2(a, failureText());
    }
};

QTEST_APPLESS_MAIN(MatrixOperationsTest)
#include "test_plugin_operations.moc"
