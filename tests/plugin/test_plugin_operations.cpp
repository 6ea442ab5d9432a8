// The matrix operations through the library's C entry points: exact decimal
// products checked against integer arithmetic, the element-wise operators,
// the failure kinds, the operations the library does not provide, and the
// lookup of entry points.
#include "tests/plugin/PluginFixture.h"

#include <gmpxx.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Signature through which the host looks up the Matrix-by-Matrix product; Multiply, the data rows
// and the failure rows all reach the product through it.
const char* const kMultiply = "Matrix.Operator_Multiply(x As Matrix) As Matrix";
// Element reads one entry as a double, with row and column counted from 0, as element_data shows.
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

// coefficient * 10^exponent as Str writes it: no trailing zeros, fixed
// notation unless the first digit stands for 10^15 or more, or below 10^-15.
QByteArray DecimalText(const mpz_class& coefficient, long exponent) {
    // Zero returns at once as a bare "0", with no sign and no exponent; without this, the loop
    // below would chop its only digit away.
    if (coefficient == 0) {
        return "0";
    }
    // Only the magnitude's digits are worked on here; the sign is put back on the last line.
    QByteArray digits = QByteArray::fromStdString(mpz_class(abs(coefficient)).get_str());
    // Trailing zeros move into the exponent: 1200 * 10^-5 becomes digits "12" with exponent -3.
    for (; digits.endsWith('0'); ++exponent) {
        digits.chop(1);
    }
    // Power of ten that the leading digit stands for. For digits "12" with exponent -3 it is 1 - 3
    // = -2, that is 0.012.
    const long first = digits.size() - 1 + exponent;
    QByteArray text;
    // Scientific form is used from 10^15 up and below 10^-15: digits "12" with exponent 19 give
    // first 20 and "1.2e+20", and a single digit has no point, as in "1e+20".
    if (first >= 15 || first < -15) {
        text = digits.left(1) + (digits.size() > 1 ? "." + digits.mid(1) : QByteArray()) +
               (first < 0 ? "e-" : "e+") + QByteArray::number(qAbs(first));
    } else if (first < 0) {
        // Value below 1: zeros fill in after the point. For first -2 and digits "12" this gives
        // "0." + "0" + "12" = "0.012".
        text = "0." + QByteArray(-first - 1, '0') + digits;
    } else if (exponent >= 0) {
        // Whole number: zeros are appended, so digits "3" with exponent 2 give "300".
        text = digits + QByteArray(exponent, '0');
    } else {
        // Point falls inside the digits: digits "31" with exponent -1 give first 0 and "3.1".
        text = digits.left(first + 1) + '.' + digits.mid(first + 1);
    }
    return coefficient < 0 ? '-' + text : text;
}

// std::from_chars in its default general format reads the decimal and rounds it to the nearest
// double; if parsing fails, value stays 0.
double NearestDouble(const QByteArray& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Loadings are held as integers in units of 10^-5, so every loading, whatever its number of
// decimals, shares one scale.
constexpr int kLoadingScale = 5;

// A loading with 2 to 5 decimals, up to 2 in size (Heywood cases pass 1),
// written in one of the forms statistics programs print. Its value is
// scaled / 10^5.
struct Loading {
    // Text the reader is given, sign included.
    QByteArray text;
    // Value in units of 10^-5, with the sign applied.
    int64_t scaled;
};

// Magnitude, sign and written form are drawn from the one stream, so a fixed seed gives the same
// loadings every run.
Loading RandomLoading(std::mt19937_64& random) {
    const auto pick = [&](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    // Between 2 and 5 decimals.
    const int decimals = int(pick(2, kLoadingScale));
    // One unit of the integer part in steps of the last decimal, for example 1000 for 3 decimals.
    const int64_t unit = int64_t(std::pow(10, decimals));
    // From 0 up to 2.000... inclusive, which covers Heywood cases just past 1.
    const int64_t magnitude = pick(0, 2 * unit);
    // Negative when 0 is drawn from 0 to 2, so about one loading in three.
    const bool negative = pick(0, 2) == 0;
    QByteArray digits;
    switch (pick(0, 2)) {
    case 0: // 0.830
        // Magnitude 830 with unit 1000 gives "0" + "." + "830"; the remainder is padded to the
        // full number of decimals, so 5 gives "0.005".
        digits = QByteArray::number(magnitude / unit) + '.' +
                 QByteArray::number(magnitude % unit).rightJustified(decimals, '0');
        break;
    case 1: // .830
        // Integer part left out below 1: 830 gives ".830", while 1500 still gives "1.500".
        digits = (magnitude >= unit ? QByteArray::number(magnitude / unit) : QByteArray()) + '.' +
                 QByteArray::number(magnitude % unit).rightJustified(decimals, '0');
        break;
    default: // 830e-3
        // Magnitude 830 with 3 decimals gives "830e-3".
        digits = QByteArray::number(magnitude) + "e-" + QByteArray::number(decimals);
        break;
    }
    // Two spellings of the negative sign, the second given as bytes; the reader is expected to
    // take either, since every draw must parse.
    const char* const signs[] = {"-", "\xE2\x88\x92"};
    const QByteArray sign = negative ? QByteArray(signs[pick(0, 1)]) : QByteArray();
    // Brought to the common scale: magnitude 830 with 3 decimals becomes 830 * 10^2 = 83000, that
    // is 0.83000.
    int64_t scaled = magnitude * int64_t(std::pow(10, kLoadingScale - decimals));
    return Loading{sign + digits, negative ? -scaled : scaled};
}

// A value coefficient * 10^exponent and its text in one of the forms the
// reader takes.
struct ExactValue {
    // Exact digits, with the sign, as an arbitrary-precision integer.
    mpz_class coefficient;
    // Power of ten that the coefficient is multiplied by.
    long exponent;
    // One of the two written forms of the same value.
    QByteArray text;
};

// Each value is written either as its coefficient with an e exponent (for -123 and -2, "-123e-2")
// or as DecimalText writes it ("-1.23"); which one is drawn from the stream.
ExactValue ExactValueWithText(std::mt19937_64& random, const mpz_class& coefficient,
                              long exponent) {
    const QByteArray plain = QByteArray::fromStdString(coefficient.get_str());
    const QByteArray text = random() % 2 == 0 ? plain + "e" + QByteArray::number(exponent)
                                              : DecimalText(coefficient, exponent);
    return ExactValue{coefficient, exponent, text};
}

// Both bounds are inclusive.
long Pick(std::mt19937_64& random, long low, long high) {
    return std::uniform_int_distribution<long>(low, high)(random);
}

// A value of 1 to 40 significant digits whose first digit stands for
// 10^magnitude; one in eight is 0.
ExactValue RandomValue(std::mt19937_64& random, long magnitude) {
    // One draw in eight is zero, with an exponent from -3 to 3, so its text is either "0e-2"-like
    // or plain "0".
    if (Pick(random, 0, 7) == 0) {
        return ExactValueWithText(random, 0, Pick(random, -3, 3));
    }
    // Number of significant digits, 1 to 40, well past what a double holds.
    const long digits = Pick(random, 1, 40);
    // Leading digit is never 0, so the coefficient has exactly that many digits and the magnitude
    // below holds.
    mpz_class coefficient = Pick(random, 1, 9);
    for (long d = 1; d < digits; ++d) {
        coefficient = coefficient * 10 + Pick(random, 0, 9);
    }
    if (Pick(random, 0, 1) == 0) {
        coefficient = -coefficient;
    }
    // Exponent chosen so that the leading digit stands for 10^magnitude: magnitude 0 with digits
    // 123 gives exponent -2, that is 1.23.
    return ExactValueWithText(random, coefficient, magnitude - digits + 1);
}

// Rows of terms x[k] * y[k] against a shared column y: loadings near 1;
// cancellation, where each second term undoes the one before it, exactly in
// every second row and else but for a few units in its last digits; or
// magnitudes from 1e-300 to 1e300, whose products stay within that range.
enum class RowKind { Loadings, Cancellation, MixedMagnitudes };

// Rows hold x for each variable, and column holds the shared y, one entry for each factor.
struct Terms {
    std::vector<std::vector<ExactValue>> rows;
    std::vector<ExactValue> column;
};

// Columns are made first, so that row values can be picked against each column value's magnitude.
Terms RandomTerms(std::mt19937_64& random, RowKind kind, int variables, int factors) {
    // Bound on the leading-digit magnitude of each value and of each product.
    constexpr long kLargest = 300;
    // For MixedMagnitudes, the draw is clamped so that other plus it stays within ±300: with other
    // 250 it picks from -300 to 50. Other kinds stay between 10^-2 and 10^0, like loadings.
    const auto magnitude = [&](long other) {
        return kind == RowKind::MixedMagnitudes
                   ? Pick(random, std::max(-kLargest, -kLargest - other),
                          std::min(kLargest, kLargest - other))
                   : Pick(random, -2, 0);
    };
    Terms terms;
    std::vector<long> columnMagnitudes;
    for (int k = 0; k < factors; ++k) {
        // In Cancellation each odd column repeats the one before it, so that a pair of row terms
        // can share one y.
        const bool repeat = kind == RowKind::Cancellation && k % 2 == 1;
        // Column magnitudes are kept apart so that each row value can be drawn against them.
        columnMagnitudes.push_back(repeat ? columnMagnitudes.back() : magnitude(0));
        terms.column.push_back(repeat ? terms.column.back()
                                      : RandomValue(random, columnMagnitudes.back()));
    }
    for (int i = 0; i < variables; ++i) {
        std::vector<ExactValue> row;
        for (int k = 0; k < factors; ++k) {
            // Odd term in Cancellation: the negation of the previous coefficient, plus rest, at
            // the same exponent. The pair then sums to rest * 10^exponent * y, exactly 0 in even
            // rows and a few units of the last digit in odd rows. With an odd factor count, the
            // last term has no partner.
            if (kind == RowKind::Cancellation && k % 2 == 1) {
                const ExactValue before = row.back();
                const long rest = i % 2 == 0 ? 0 : Pick(random, -999, 999);
                row.push_back(
                    ExactValueWithText(random, -before.coefficient + rest, before.exponent));
            } else {
                // Other terms get a magnitude fitted to their column's, so that in MixedMagnitudes
                // the product stays within ±300.
                row.push_back(RandomValue(random, magnitude(columnMagnitudes[size_t(k)])));
            }
        }
        terms.rows.push_back(row);
    }
    return terms;
}

} // namespace

// Lets QTest carry RowKind in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(RowKind)

class MatrixOperationsTest : public QObject, PluginFixture {
    Q_OBJECT

    PluginObject* Multiply(PluginObject* a, PluginObject* b) {
        // Looks the product up by signature on each call; the caller wraps the result with Own,
        // since a null result means the library has left a failure with the host.
        return host.Entry<PluginTestHost::MatrixOperation>(kMultiply)(a, b);
    }

    // Str of a variables x 1 product must be these exact decimals, one a
    // line, and Element of each the double nearest to it.
    void CheckExactProduct(PluginObject* product, const QList<QByteArray>& values,
                           const QByteArray& context) {
        // Each row of the single-column product is read at (i, 0), counting from 0.
        for (qsizetype i = 0; i < values.size(); ++i) {
            const double element =
                host.Entry<double(PluginObject*, int64_t, int64_t)>(kElement)(product, i, 0);
            // Exact equality, not a tolerance: Element must give exactly the double nearest to the
            // exact decimal.
            QVERIFY2(element == NearestDouble(values[i]), context + values[i]);
        }
        // A single column has no tabs, so Str is simply the rows joined by '\r', with none after
        // the last.
        QCOMPARE(Str(product), values.join('\r'));
    }

private slots:
    // Each test must end with no failure pending and every handle released; tests that expect a
    // failure take it with FailureText before they return.
    void cleanup() { CheckHostIsClean(); }

    // Seeded random loadings, both signs, every size up to 99 x 10 times
    // 10 x 1: Str must be the exact decimal product, and Element the double
    // nearest to it.
    void productIsExactDecimal() {
        // Fixed seed, so that the context line's seed and round reproduce any failing case.
        constexpr unsigned kSeed = 20240613;
        std::mt19937_64 random(kSeed);
        const auto pick = [&](int64_t low, int64_t high) {
            return std::uniform_int_distribution<int64_t>(low, high)(random);
        };
        // Separators and line ends are varied at random, so that the reader is exercised on each
        // mix.
        const char* const separators[] = {"\t", " ", "  ", "\t "};
        const char* const lineEnds[] = {"\r", "\n", "\r\n"};
        // Each round draws its own sizes: 1 to 99 variables and 1 to 10 factors.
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
                    const Loading loading = RandomLoading(random);
                    first.push_back(loading.scaled);
                    // Input uses the drawn separator, while firstWritten is what Str must give
                    // back: tabs between values, '\r' between rows, and nothing after the last.
                    firstText += (j > 0 ? separator : QByteArray()) + loading.text;
                    firstWritten +=
                        (j > 0 ? "\t" : "") + DecimalText(loading.scaled, -kLoadingScale);
                }
                // Every row ends with a line end, the last one too, so the reader must take a
                // trailing line end.
                firstText += lineEnd;
                firstWritten += i + 1 < variables ? "\r" : "";
            }
            for (int64_t j = 0; j < factors; ++j) {
                const Loading loading = RandomLoading(random);
                second.push_back(loading.scaled);
                secondText += loading.text + lineEnd;
            }
            const QByteArray context =
                "seed " + QByteArray::number(kSeed) + ", round " + QByteArray::number(round) + ": ";

            const Handle a = FromText(variables, factors, firstText);
            QVERIFY2(a, context + FailureText());
            // Round trip: Str of the first matrix must be its exact decimals, before any
            // arithmetic is done.
            QCOMPARE(Str(a.get()), firstWritten);
            const Handle b = FromText(factors, 1, secondText);
            QVERIFY2(b, context + FailureText());
            const Handle product = Own(Multiply(a.get(), b.get()));
            QVERIFY2(product, context + FailureText());

            QList<QByteArray> expected;
            for (int64_t i = 0; i < variables; ++i) {
                mpz_class sum = 0;
                for (int64_t j = 0; j < factors; ++j) {
                    // Each loading carries scale 10^-5, so the products carry 10^-10: 0.83 * 0.5
                    // is 83000 * 50000 = 4150000000, that is 0.415.
                    sum += mpz_class(first[size_t(i * factors + j)]) * second[size_t(j)];
                }
                expected += DecimalText(sum, -2 * kLoadingScale);
            }
            CheckExactProduct(product.get(), expected, context);
            // Stops at the first failing round, so that its context is not buried under later
            // ones.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    // Values of 1 to 40 significant digits, checked against GMP: every
    // product must print as its exact decimal, also after cancellation (to an
    // exact 0 too), for a long value times 0, and across magnitudes far apart,
    // and Element must give the double nearest to it.
    void productOfLongValuesIsExactDecimal_data() {
        QTest::addColumn<RowKind>("kind");
        QTest::newRow("loadings") << RowKind::Loadings;
        QTest::newRow("cancellation") << RowKind::Cancellation;
        QTest::newRow("mixed magnitudes") << RowKind::MixedMagnitudes;
    }

    void productOfLongValuesIsExactDecimal() {
        QFETCH(RowKind, kind);
        constexpr unsigned kSeed = 20261213;
        // Seed shifted by kind, so each data row draws its own stream.
        std::mt19937_64 random(kSeed + unsigned(kind));
        for (int round = 0; round < 200; ++round) {
            // 1 to 20 variables and 1 to 10 factors.
            const int variables = int(random() % 20) + 1;
            const int factors = int(random() % 10) + 1;
            const auto [rows, column] = RandomTerms(random, kind, variables, factors);
            QByteArray firstText;
            for (const auto& row : rows) {
                for (const ExactValue& value : row) {
                    // Values separated by one space, with a trailing space before each '\n', which
                    // the reader must take.
                    firstText += value.text + ' ';
                }
                firstText += '\n';
            }
            QByteArray secondText;
            for (const ExactValue& value : column) {
                secondText += value.text + '\n';
            }
            const QByteArray context = "round " + QByteArray::number(round) + ": ";

            const Handle a = FromText(variables, factors, firstText);
            const Handle b = FromText(factors, 1, secondText);
            QVERIFY2(a && b, context + FailureText());
            const Handle product = Own(Multiply(a.get(), b.get()));
            QVERIFY2(product, context + FailureText());

            QList<QByteArray> expected;
            for (int i = 0; i < variables; ++i) {
                // Common exponent: the smallest x.exponent + y.exponent in the row, so that every
                // term becomes an integer multiple of 10^exponent.
                long exponent = std::numeric_limits<long>::max();
                for (int k = 0; k < factors; ++k) {
                    exponent = std::min(exponent, rows[size_t(i)][size_t(k)].exponent +
                                                      column[size_t(k)].exponent);
                }
                mpz_class sum = 0;
                for (int k = 0; k < factors; ++k) {
                    const ExactValue& x = rows[size_t(i)][size_t(k)];
                    const ExactValue& y = column[size_t(k)];
                    mpz_class scale;
                    // Shift of 10 to a non-negative power, since exponent is the minimum: a term
                    // at -1 in a row whose least is -3 is multiplied by 100.
                    mpz_ui_pow_ui(scale.get_mpz_t(), 10,
                                  (unsigned long)(x.exponent + y.exponent - exponent));
                    // Integer sum, so that cancellation is exact however many digits the terms
                    // have.
                    sum += x.coefficient * y.coefficient * scale;
                }
                // Nonzero sums are written with their trailing zeros stripped, and a zero sum as
                // "0", so an exact cancellation must print "0".
                expected += DecimalText(sum, exponent);
            }
            CheckExactProduct(product.get(), expected, context);
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    // Operands are given as text rows for FromRows; written is the exact Str of the result.
    void matrixOperation_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<QByteArray>("written");
        const QByteArray add = "Matrix.Operator_Add(x As Matrix) As Matrix";
        const QByteArray subtract = "Matrix.Operator_Subtract(x As Matrix) As Matrix";
        // 1.5+.5=2, -2+2=0, .25-.25=0 and 3+.1=3.1: exact decimals, with no binary residue.
        QTest::newRow("add") << add << QByteArray("1.5 -2\n.25 3") << QByteArray(".5 2\n-.25 .1")
                             << QByteArray("2\t0\r0\t3.1");
        // 0.3-0.1 must give 0.2, as decimals do.
        QTest::newRow("subtract without residue")
            << subtract << QByteArray("0.3 0.1") << QByteArray("0.1 0.2")
            << QByteArray("0.2\t-0.1");
        // -.42*.91 + .73*.77 + .21*-.73 = -0.3822 + 0.5621 - 0.1533 = 0.0266.
        QTest::newRow("multiply: negative loadings")
            << QByteArray(kMultiply) << QByteArray("-.42 .73 .21") << QByteArray(".91\n.77\n-.73")
            << QByteArray("0.0266");
        // 8345 * 7891 = 65850395, so all eight decimals are kept.
        QTest::newRow("multiply: every decimal kept")
            << QByteArray(kMultiply) << QByteArray(".8345") << QByteArray(".7891")
            << QByteArray("0.65850395");
        // Row 1 gives 1, 2 and .1+2*.2 = .5; row 2 gives 3, 4 and .3+.8 = 1.1.
        QTest::newRow("multiply: 2 x 2 by 2 x 3")
            << QByteArray(kMultiply) << QByteArray("1 2\n3 4") << QByteArray("1 0 .1\n0 1 .2")
            << QByteArray("1\t2\t0.5\r3\t4\t1.1");
        // 1e20 + 1e-20 needs 41 significant digits; the leading digit's power 20 puts it in
        // scientific form.
        QTest::newRow("multiply: far apart magnitudes kept")
            << QByteArray(kMultiply) << QByteArray("1e-20 1") << QByteArray("1\n1e20")
            << QByteArray("1.0000000000000000000000000000000000000001e+20");
        // Terms near 0.4 cancel down to a value near 4e-4, whose digits lie past what a double
        // could hold.
        QTest::newRow("multiply: cancellation past 18 digits")
            << QByteArray(kMultiply) << QByteArray("-0.464189118025 -0.489661629455")
            << QByteArray("-0.821455240083\n0.779525599363")
            << QByteArray("-0.00039319179482969224109");
        // A value of more than 18 digits costs nothing in exactness.
        QTest::newRow("multiply: a 19-digit value times 0")
            << QByteArray(kMultiply) << QByteArray(".1 .2 -.3 1234567890123456789")
            << QByteArray("1\n1\n1\n0") << QByteArray("0");
        // Every decimal of the long first loading counts in the product.
        QTest::newRow("multiply: a 22-digit loading as R prints it")
            << QByteArray(kMultiply)
            << QByteArray("-0.02232731841254586186 0.44 0.74 0.88 -0.37 0.69")
            << QByteArray("0.12\n-0.77\n0.74\n0.56\n0.77\n-0.60")
            << QByteArray("0.0000207217904944965768");
        // 1e200*1e200 lies beyond any double, yet the two such terms cancel exactly; only the
        // final sum is checked for range, so no overflow is reported.
        QTest::newRow("multiply: terms past a double cancel exactly")
            << QByteArray(kMultiply) << QByteArray("1e200 1e200 1.0000000000000000001")
            << QByteArray("1e200\n-1e200\n1") << QByteArray("1.0000000000000000001");
        // First entry: the two values differ by 1e-20. Second: 1e-30 plus
        // 1.234567890123456789012345e-30.
        QTest::newRow("subtract: long values")
            << subtract << QByteArray("0.12345678901234567891 1e-30")
            << QByteArray("0.12345678901234567890 -1234567890123456789012345e-54")
            << QByteArray("1e-20\t2.234567890123456789012345e-30");
        // All three terms are 0, and "-0" is read as 0; the result prints "0", with no sign and no
        // underflow.
        QTest::newRow("multiply: a zero product")
            << QByteArray(kMultiply) << QByteArray("0 1e-200 -0") << QByteArray("1e-200\n0\n5")
            << QByteArray("0");
        // -1e-320 lies below the normal doubles but can still be held, so it is written and not
        // failed.
        QTest::newRow("multiply: below the normal doubles")
            << QByteArray(kMultiply) << QByteArray("1e-160") << QByteArray("-1e-160")
            << QByteArray("-1e-320");
    }

    // Both operands are built from text rows, and the operation is looked up by the row's
    // signature.
    void matrixOperation() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(QByteArray, written);
        const Handle a = FromRows(left);
        const Handle b = FromRows(right);
        QVERIFY2(a && b, FailureText());
        const Handle result =
            Own(host.Entry<PluginTestHost::MatrixOperation>(signature)(a.get(), b.get()));
        QVERIFY2(result, FailureText());
        QCOMPARE(Str(result.get()), written);
    }

    // Here the second operand is a plain double, given as x.
    void doubleOperation_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("matrix");
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("written");
        const auto row = [](const char* signature, const char* matrix, double x,
                            const char* written) {
            // Rows are named by signature and matrix, which keeps the two Divide rows and the two
            // DivideRight rows apart.
            QTest::addRow("%s: %s", signature, matrix)
                << QByteArray(signature) << QByteArray(matrix) << x << QByteArray(written);
        };
        // The double 0.1+0.7 is computed as decimals: 0.8 and 0.9.
        row("Matrix.Operator_Add(x As Double) As Matrix", "0.1 0.2", 0.7, "0.8\t0.9");
        row("Matrix.Operator_AddRight(x As Double) As Matrix", "0.1 -0.2", 0.1, "0.2\t-0.1");
        row("Matrix.Operator_Subtract(x As Double) As Matrix", "1 0.3", 0.1, "0.9\t0.2");
        // Right forms put x on the left: 1-0.3 = 0.7 and 1-0.1 = 0.9.
        row("Matrix.Operator_SubtractRight(x As Double) As Matrix", "0.3 0.1", 1, "0.7\t0.9");
        row("Matrix.Operator_Multiply(x As Double) As Matrix", "0.1 -0.3", 3, "0.3\t-0.9");
        // 0.07*0.1 = 0.007 and 1e-3*0.1 = 0.0001.
        row("Matrix.Operator_MultiplyRight(x As Double) As Matrix", "0.07 1e-3", 0.1,
            "0.007\t0.0001");
        // Quotients that do not end are rounded to 15 significant digits, so 2/3 becomes
        // 0.666666666666667; 0/3 is a plain 0.
        row("Matrix.Operator_Divide(x As Double) As Matrix", "1 2 0", 3,
            "0.333333333333333\t0.666666666666667\t0");
        row("Matrix.Operator_DivideRight(x As Double) As Matrix", "4 -8", 1, "0.25\t-0.125");
        // Quotients whose 15th digit the division of the two doubles gets wrong.
        row("Matrix.Operator_Divide(x As Double) As Matrix", "859.161", 40178651,
            "0.0000213835203177927");
        // 691.54076/150.60854 is rounded to 15 digits, while 691.54076/-2 = -345.77038 ends and is
        // written whole.
        row("Matrix.Operator_DivideRight(x As Double) As Matrix", "150.60854 -2", 691.54076,
            "4.59164374078655\t-345.77038");
        // A Double past 1e16 counts as its shortest decimal, not as its binary integer.
        row("Matrix.Operator_Add(x As Double) As Matrix", "1", 3.0694045055509e17,
            "3.06940450555090001e+17");
        // 15 significant digits again, at a magnitude of 10^-22.
        row("Matrix.Operator_Divide(x As Double) As Matrix", "-0.022679012", 2.2871294585514672e19,
            "-9.91592842075654e-22");
        // All 19 digits of the matrix value survive a scale of 10^-300.
        row("Matrix.Operator_Multiply(x As Double) As Matrix", "0.1234567890123456789", 1e-300,
            "1.234567890123456789e-301");
    }

    // Same flow as matrixOperation, with the double passed straight to the entry point.
    void doubleOperation() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, matrix);
        QFETCH(double, x);
        QFETCH(QByteArray, written);
        const Handle a = FromRows(matrix);
        QVERIFY2(a, FailureText());
        const Handle result =
            Own(host.Entry<PluginTestHost::DoubleOperation>(signature)(a.get(), x));
        QVERIFY2(result, FailureText());
        QCOMPARE(Str(result.get()), written);
    }

    // The escaped sign in front of .25 must read as negative, for negation to give 0.25; -0
    // negates to "0", not "-0".
    void negate() {
        const Handle a = FromRows("0.5 -0 \xE2\x88\x92.25");
        const Handle result = Own(host.Entry<PluginTestHost::UnaryOperation>(
            "Matrix.Operator_Negate() As Matrix")(a.get()));
        QVERIFY2(result, FailureText());
        QCOMPARE(Str(result.get()), QByteArray("-0.5\t0\t0.25"));
    }

    // Each row must fail with null and a failure text of the form class, colon, message.
    void failure_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("matrix");
        QTest::addColumn<QByteArray>("other"); // a matrix; empty for a Double operation
        QTest::addColumn<double>("x");
        QTest::addColumn<QByteArray>("failure");
        // Infinite values can only be passed as x, never as matrix text.
        const double infinity = std::numeric_limits<double>::infinity();
        const auto row = [](const char* name, const char* signature, const char* matrix,
                            const char* other, double x, const char* failure) {
            QTest::newRow(name) << QByteArray(signature) << QByteArray(matrix) << QByteArray(other)
                                << x << QByteArray(failure);
        };
        // The message names the right operand first: the 2 x 1 "1\n2" is added to the 1 x 2 "1 2".
        row("add: sizes differ", "Matrix.Operator_Add(x As Matrix) As Matrix", "1 2", "1\n2", 0,
            "RowColumnMismatch: Cannot add a 2 x 1 matrix to a 1 x 2 matrix: their sizes differ");
        row("subtract: sizes differ", "Matrix.Operator_Subtract(x As Matrix) As Matrix", "1 2",
            "1 2 3", 0,
            "RowColumnMismatch: Cannot subtract a 1 x 3 matrix from a 1 x 2 matrix: their sizes "
            "differ");
        // 1 x 2 by 1 x 2: the first's 2 columns do not meet the second's 1 row.
        row("multiply: sizes do not chain", kMultiply, "1 2", "1 2", 0,
            "RowColumnMismatch: Cannot multiply a 1 x 2 matrix by a 1 x 2 matrix: the first has 2 "
            "columns, the second 1 row");
        // 1 + 1e200*1e200 = 1e400, past the largest double and with nothing to cancel it, unlike
        // the row at 991; the position is counted from 1.
        row("multiply: overflow", kMultiply, "1 1e200", "1\n1e200", 0,
            "OverflowOrUnderflowException: In the 1 x 1 result, the value at row 1, column 1 is "
            "too "
            "large (overflow)");
        // Only the second entry overflows: -1e300 * 1e300, at column 2.
        row("multiply by a Double: overflow", "Matrix.Operator_Multiply(x As Double) As Matrix",
            "1 -1e300", "", 1e300,
            "OverflowOrUnderflowException: In the 1 x 2 result, the value at row 1, column 2 is "
            "too "
            "large (overflow)");
        // An infinite or NaN argument is the argument's fault, not the result's.
        const char* const infinite = "BadArgumentException: The argument x is infinite";
        const char* const notANumber = "BadArgumentException: The argument x is not a number (NaN)";
        // An infinite x is rejected as a bad argument, whatever the matrix holds.
        row("add infinity", "Matrix.Operator_Add(x As Double) As Matrix", "1", "", infinity,
            infinite);
        row("multiply by infinity", "Matrix.Operator_MultiplyRight(x As Double) As Matrix", "1", "",
            infinity, infinite);
        // The sign of the infinity does not change the message.
        row("divide by -infinity", "Matrix.Operator_Divide(x As Double) As Matrix", "1", "",
            -infinity, infinite);
        row("subtract NaN", "Matrix.Operator_Subtract(x As Double) As Matrix", "1", "",
            std::nan(""), notANumber);
        row("add NaN", "Matrix.Operator_AddRight(x As Double) As Matrix", "1", "", std::nan(""),
            notANumber);
        // Underflow: a result that is not 0 but lies below the smallest double.
        const char* const underflow = "OverflowOrUnderflowException: In the 1 x 1 result, the "
                                      "value at row 1, column 1 is too close to 0 to hold "
                                      "(underflow)";
        // 1e-200 * 1e-200 = 1e-400, below the smallest double above 0.
        row("underflow: product", kMultiply, "1e-200", "1e-200", 0, underflow);
        // 1.23...e-282 * 1e-100 is near 1e-382.
        row("underflow: product past 18 digits", kMultiply, "1234567890123456789e-300", "1e-100", 0,
            underflow);
        // Each term can be read, but their exact sum 1e-325 is nonzero and too small to hold.
        row("underflow: sum", kMultiply, "3e-324 -2.9e-324", "1\n1", 0, underflow);
        // The first two terms cancel exactly, leaving 1e-400.
        row("underflow: cancellation past 18 digits leaves a tiny term", kMultiply,
            "1.0000000000000000001 -1.0000000000000000001 1e-200", "1\n1\n1e-200", 0, underflow);
        row("underflow: product with a Double", "Matrix.Operator_Multiply(x As Double) As Matrix",
            "-1e-300", "", 1e-100, underflow);
        // 1e-320 / 1e10 = 1e-330.
        row("underflow: quotient", "Matrix.Operator_Divide(x As Double) As Matrix", "1e-320", "",
            1e10, underflow);
        row("divide by 0", "Matrix.Operator_Divide(x As Double) As Matrix", "1 2", "", 0,
            "DivideByZeroException: Cannot divide the 1 x 2 matrix by 0");
        // DivideRight divides x by each entry; "-.00" counts as 0, reported at row 2, column 2
        // counting from 1.
        row("divide by a matrix holding 0", "Matrix.Operator_DivideRight(x As Double) As Matrix",
            "1 2\n3 -.00", "", 1,
            "DivideByZeroException: Cannot divide by the 2 x 2 matrix: it holds 0 at row 2, "
            "column 2");
        // 1e300 / 1e-300 = 1e600.
        row("divide: overflow", "Matrix.Operator_Divide(x As Double) As Matrix", "1e300", "",
            1e-300,
            "OverflowOrUnderflowException: In the 1 x 1 result, the value at row 1, column 1 is "
            "too "
            "large (overflow)");
    }

    // An empty other picks the Double signature; otherwise both operands are built from text.
    void failure() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, matrix);
        QFETCH(QByteArray, other);
        QFETCH(double, x);
        QFETCH(QByteArray, failure);
        const Handle a = FromRows(matrix);
        QVERIFY2(a, FailureText());
        // Left raw, since a null is expected and no object would be owned.
        PluginObject* result = nullptr;
        if (other.isEmpty()) {
            result = host.Entry<PluginTestHost::DoubleOperation>(signature)(a.get(), x);
        } else {
            // b stays alive until the call below has returned.
            const Handle b = FromRows(other);
            QVERIFY2(b, FailureText());
            result = host.Entry<PluginTestHost::MatrixOperation>(signature)(a.get(), b.get());
        }
        // Null result first, then the exact text of the one failure left pending.
        QCOMPARE(result, nullptr);
        QCOMPARE(FailureText(), failure);
    }

    // Selects every Complex and Compare signature, together with matrix division.
    void notProvided_data() {
        QTest::addColumn<QByteArray>("signature");
        for (const char* signature : kSignatures) {
            const QByteArray text(signature);
            if (text.contains("Complex") || text.contains("Compare") ||
                text == "Matrix.Operator_Divide(x As Matrix) As Matrix") {
                QTest::newRow(signature) << text;
            }
        }
    }

    void notProvided() {
        QFETCH(QByteArray, signature);
        const Handle a = FromRows("1 2");
        // The Complex argument never gets read; the matrix stands in for it.
        if (signature.contains("Compare")) {
            // A Compare that is not provided gives 0 as well as the failure.
            QCOMPARE(host.Entry<int64_t(PluginObject*, PluginObject*)>(signature)(a.get(), a.get()),
                     0);
        } else {
            // The operations that are not provided return null.
            QCOMPARE(host.Entry<PluginTestHost::MatrixOperation>(signature)(a.get(), a.get()),
                     nullptr);
        }
        // Only the start is checked, so every such signature shares one test.
        QVERIFY(FailureText().startsWith(
            "BadArgumentException: This matrix library does not provide "));
    }

    // Values of the 2 x 3 matrix: (0,0) is 1.5 and (1,2) is -6.
    void element_data() {
        QTest::addColumn<int64_t>("row");
        QTest::addColumn<int64_t>("column");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("failure");
        const int64_t lowest = std::numeric_limits<int64_t>::min();
        QTest::newRow("first") << int64_t(0) << int64_t(0) << 1.5 << QByteArray("no failure");
        QTest::newRow("last") << int64_t(1) << int64_t(2) << -6.0 << QByteArray("no failure");
        // Out-of-range reads give 0.0 and leave a failure naming the indices as given.
        QTest::newRow("row past the end")
            << int64_t(2) << int64_t(0) << 0.0
            << QByteArray("BadEntryNumberException: Entry (2, 0) is outside the 2 x 3 matrix "
                          "(counting from 0)");
        QTest::newRow("column past the end")
            << int64_t(0) << int64_t(3) << 0.0
            << QByteArray("BadEntryNumberException: Entry (0, 3) is outside the 2 x 3 matrix "
                          "(counting from 0)");
        // The lowest int64 is echoed digit for digit, with no wrap in the message.
        QTest::newRow("negative")
            << lowest << int64_t(-1) << 0.0
            << QByteArray(
                   "BadEntryNumberException: Entry (-9223372036854775808, -1) is outside the "
                   "2 x 3 matrix (counting from 0)");
    }

    void element() {
        QFETCH(int64_t, row);
        QFETCH(int64_t, column);
        QFETCH(double, value);
        QFETCH(QByteArray, failure);
        const Handle a = FromRows("1.5 2 3\n4 5 -6");
        QCOMPARE(
            host.Entry<double(PluginObject*, int64_t, int64_t)>(kElement)(a.get(), row, column),
            value);
        // In-range reads must leave nothing pending, which matches the "no failure" text.
        QCOMPARE(FailureText(), failure);
    }

    // The method form and the free-function form of each count must agree: 3 rows and 2 columns.
    void sizes() {
        const Handle a = FromRows("1 2\n3 4\n5 6");
        for (const char* signature :
             {"Matrix.NumRows() As Integer", "NumRows(theMatrix As Matrix) As Integer"}) {
            QCOMPARE(host.Entry<PluginTestHost::CountOperation>(signature)(a.get()), 3);
        }
        for (const char* signature :
             {"Matrix.NumColumns() As Integer", "NumColumns(theMatrix As Matrix) As Integer"}) {
            QCOMPARE(host.Entry<PluginTestHost::CountOperation>(signature)(a.get()), 2);
        }
    }

    // A fresh object sized 2 x 1 is filled with zeros, written one a row: "0\r0".
    void constructors() {
        const Handle zeros = Own(host.NewMatrix());
        host.Entry<void(PluginObject*, int64_t, int64_t)>(
            "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)")(zeros.get(),
                                                                                       2, 1);
        QCOMPARE(Str(zeros.get()), QByteArray("0\r0"));

        const Handle empty = FromRows("1 2");
        // The no-argument constructor empties an existing 1 x 2 matrix: 0 rows and empty Str.
        host.Entry<void(PluginObject*)>("Matrix.Constructor()")(empty.get());
        QCOMPARE(
            host.Entry<PluginTestHost::CountOperation>("Matrix.NumRows() As Integer")(empty.get()),
            0);
        QCOMPARE(Str(empty.get()), QByteArray());
        // Two empty matrices multiply to an empty product, not to a failure.
        const Handle product = Own(Multiply(empty.get(), empty.get()));
        QVERIFY2(product, FailureText());
        QCOMPARE(Str(product.get()), QByteArray());

        // The constructor returns nothing, so a refused size shows only as the host's failure.
        const Handle bad = Own(host.NewMatrix());
        host.Entry<void(PluginObject*, int64_t, int64_t)>(
            "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer)")(bad.get(), 3,
                                                                                       0);
        QCOMPARE(FailureText(),
                 QByteArray("NegativeOrZeroException: A 3 x 0 matrix cannot be made: a matrix "
                            "needs at least 1 column"));
    }

    // Str2 writes the matrix as a list of row lists.
    void str2() {
        // Looked up once and used for both matrices.
        const auto str2 = host.Entry<PluginTestHost::TextOperation>("Matrix.Str2() As String");
        const Handle a = FromRows("1 .5\n-2 0");
        // Rows are bracketed with comma and space between them, and values written as Str writes
        // them.
        QCOMPARE(host.TakeText(str2(a.get())), std::string("[[1, 0.5], [-2, 0]]"));
        const Handle empty = Own(host.NewMatrix());
        // An object that was made but never sized writes "[]".
        QCOMPARE(host.TakeText(str2(empty.get())), std::string("[]"));
    }

    // Each failure is taken before the next call, so none is overwritten and cleanup's count stays
    // 0.
    void nilMatrix() {
        const Handle a = FromRows("1");
        QCOMPARE(Multiply(a.get(), nullptr), nullptr);
        QCOMPARE(FailureText(), QByteArray("BadArgumentException: No matrix given (nil)"));
        // Str of nil gives empty text, as well as a failure.
        QCOMPARE(host.Str(nullptr), std::string());
        QCOMPARE(FailureText(), QByteArray("BadArgumentException: No matrix given (nil)"));
    }

    void hostCannotMakeResult() {
        const Handle a = FromRows("1");
        // The host refuses the next object it is asked to make, so the product has no object to
        // return.
        host.FailNextNewObject();
        QCOMPARE(Multiply(a.get(), a.get()), nullptr);
        QCOMPARE(FailureText(),
                 QByteArray("RuntimeException: the test host cannot make this object"));
    }

    void lookup() {
        // The host hands out the function that resolves signatures to entry points.
        const PluginLookupFunction lookup = host.LookupFunction();
        QVERIFY(lookup != nullptr);
        // Every signature in the table must resolve, the ones not provided too.
        for (const char* signature : kSignatures) {
            QVERIFY2(lookup(signature) != nullptr, signature);
        }
        // Matching is exact: one trailing space is enough to miss.
        QCOMPARE(lookup("Matrix.Str() As String "), nullptr);
        QCOMPARE(lookup("Matrix.Transpose() As Matrix"), nullptr);
        // A null name gives null.
        QCOMPARE(lookup(nullptr), nullptr);
    }

    void pluginMainRefusesOtherServices() {
        // Zeroed services table carrying an ABI version one past the library's own.
        PluginHostServices other{};
        other.abiVersion = PLUGIN_ABI_VERSION + 1;
        // Both a wrong version and a null table make PluginMain return null.
        QVERIFY(PluginMain(&other) == nullptr);
        QVERIFY(PluginMain(nullptr) == nullptr);
        // The refused tables left the library with this host's table.
        const Handle a = FromRows("1");
        QVERIFY2(a, FailureText());
    }
};

// QTEST_APPLESS_MAIN runs the tests with no QApplication; nothing here draws or takes input.
QTEST_APPLESS_MAIN(MatrixOperationsTest)
#include "test_plugin_operations.moc"
