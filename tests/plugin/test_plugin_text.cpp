// The text constructor and Str: the help text's worked example in every form
// a researcher may paste it, number forms, the empty text, and bad texts.
#include "tests/plugin/PluginFixture.h"

#include <limits>

namespace {

// The help text's worked example: P1 (15 x 5), P2 (5 x 1) and P1 x P2.
const char* const kFirstOrder[15][5] = {
    {".83", ".00", ".00", ".00", ".00"}, {".89", ".00", ".00", ".00", ".00"},
    {".75", ".00", ".00", ".00", ".00"}, {".84", ".00", ".00", ".00", ".00"},
    {".74", ".00", ".00", ".00", ".00"}, {".00", ".84", ".00", ".00", ".00"},
    {".00", ".00", ".59", ".00", ".00"}, {".00", ".30", ".45", ".00", ".00"},
    {".31", ".42", ".00", ".00", ".00"}, {".00", ".00", ".00", ".65", ".00"},
    {".00", ".00", ".00", ".74", ".00"}, {".00", ".00", ".79", ".00", ".00"},
    {".00", ".00", ".00", ".00", ".81"}, {".00", ".31", ".00", ".00", ".51"},
    {".00", ".00", ".00", ".00", ".48"}};
// P2 is a 5 x 1 column, so ExampleText puts each of its five values on a line of its own.
const char* const kSecondOrder[5] = {".85", ".79", "1.00", ".85", ".55"};
// Str writes columns apart by tab and rows apart by CR, so the 15 x 1 product is one value per
// CR-ended line. Each value is a row of P1 times P2: row 1 gives .83 x .85 = 0.7055, and row 8
// gives .30 x .79 + .45 x 1.00 = 0.687.
const char* const kProduct =
    "0.7055\r0.7565\r0.6375\r0.714\r0.629\r0.6636\r0.59\r0.687\r0.5953\r0.5525\r0.629\r0.79\r"
    "0.4455\r0.5254\r0.264";

// Each line is pad + values joined by separator + pad; lineEnd goes between lines.
QByteArray ExampleText(int rows, int columns, const char* const* values,
                       const QByteArray& separator, const QByteArray& lineEnd,
                       const QByteArray& pad) {
    // values is read row-major as values[row * columns + column]. Callers pass &kFirstOrder[0][0]
    // so the 15 x 5 table counts as one flat array.
    QByteArray text;
    for (int row = 0; row < rows; ++row) {
        // lineEnd only goes between lines, never after the last one. A text that ends in a line
        // end gets it from the caller's end column.
        if (row > 0) {
            text += lineEnd;
        }
        // The pad goes on both ends of every line, so each line starts and ends with the same
        // blanks.
        text += pad;
        for (int column = 0; column < columns; ++column) {
            if (column > 0) {
                text += separator;
            }
            text += values[row * columns + column];
        }
        text += pad;
    }
    return text;
}

// Used by badText_data for the size checks. The lowest value has no positive counterpart, and the
// highest squared overflows int64_t.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

} // namespace

// Runs the Matrix text constructor and Str through the fixture's host, FromText, Own, Str and
// FailureText. The cases are data-driven through QtTest's _data slots.
class MatrixTextTest : public QObject, PluginFixture {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after every test function and after each data row, so CheckHostIsClean
    // judges each case on its own.
    void cleanup() { CheckHostIsClean(); }

    // Each row lays out the same numbers in another way. separator goes between values, lineEnd
    // between lines, pad around each line, and end after the last line. All of them must parse to
    // the same two matrices.
    void workedExample_data() {
        QTest::addColumn<QByteArray>("separator");
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QByteArray>("pad");
        QTest::addColumn<QByteArray>("end");
        // The layout the help text uses: tabs between values, CR between lines and nothing
        // trailing.
        QTest::newRow("help text: tabs, CR")
            << QByteArray("\t") << QByteArray("\r") << QByteArray() << QByteArray();
        QTest::newRow("LF") << QByteArray("\t") << QByteArray("\n") << QByteArray() << QByteArray();
        QTest::newRow("CRLF, final line end")
            << QByteArray("\t") << QByteArray("\r\n") << QByteArray() << QByteArray("\r\n");
        QTest::newRow("spaces") << QByteArray("   ") << QByteArray("\n") << QByteArray()
                                << QByteArray();
        QTest::newRow("no-break spaces")
            << QByteArray("\xC2\xA0") << QByteArray("\r") << QByteArray() << QByteArray();
        // Here lineEnd holds a line with only blanks between two lines, so the parser must skip
        // blank lines without counting them as rows. end adds two more empty lines after the last
        // row.
        QTest::newRow("blank lines, blanks at both ends")
            << QByteArray(" \t") << QByteArray("\n \t\n\r\n") << QByteArray("  ")
            << QByteArray("\n\n");
        QTest::newRow("VT and FF end lines")
            << QByteArray("\t") << QByteArray("\v\f") << QByteArray() << QByteArray("\f");
        // Zero-width spaces, word joiners and byte order marks are blanks next
        // to a blank and at either end of a line.
        QTest::newRow("zero-width blanks beside blanks and at line ends")
            << QByteArray("\xE2\x80\x8B\t\xE2\x81\xA0") << QByteArray("\xEF\xBB\xBF\r\xEF\xBB\xBF")
            << QByteArray("\xE2\x80\x8B\xE2\x80\x8B") << QByteArray("\xE2\x81\xA0");
    }

    // Builds P1 and P2 from the row's layout and multiplies them through the host's multiply
    // entry. It then checks Str against kProduct, which is tab/CR whatever the input layout was. A
    // failure at any step is shown through FailureText.
    void workedExample() {
        QFETCH(QByteArray, separator);
        QFETCH(QByteArray, lineEnd);
        QFETCH(QByteArray, pad);
        QFETCH(QByteArray, end);
        const Handle first =
            FromText(15, 5, ExampleText(15, 5, &kFirstOrder[0][0], separator, lineEnd, pad) + end);
        QVERIFY2(first, FailureText());
        const Handle second =
            FromText(5, 1, ExampleText(5, 1, kSecondOrder, separator, lineEnd, pad) + end);
        QVERIFY2(second, FailureText());
        // The multiply entry gives back a bare object; Own puts it into a Handle like the two
        // operands from FromText.
        const Handle product = Own(host.Entry<PluginTestHost::MatrixOperation>(
            "Matrix.Operator_Multiply(x As Matrix) As Matrix")(first.get(), second.get()));
        QVERIFY2(product, FailureText());
        QCOMPARE(Str(product.get()), QByteArray(kProduct));
    }

    // token is the text of a 1 x 1 matrix, written is what Str must give back, and value is the
    // double that Element must read. Str drops leading and trailing zeros and a plus sign, and
    // turns a negative zero into 0. It writes fixed notation from 1e-15 up to just under 1e15 and
    // an exponent outside that range.
    void numberForms_data() {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<double>("value");
        // ".83" must be written "0.83": a missing leading zero is accepted in text but always
        // added on output.
        QTest::newRow("no leading zero") << QByteArray(".83") << QByteArray("0.83") << 0.83;
        QTest::newRow("trailing zeros") << QByteArray("1.00") << QByteArray("1") << 1.0;
        QTest::newRow("minus, no leading zero") << QByteArray("-.5") << QByteArray("-0.5") << -0.5;
        QTest::newRow("plus") << QByteArray("+0.3") << QByteArray("0.3") << 0.3;
        QTest::newRow("exponent") << QByteArray("1e-3") << QByteArray("0.001") << 0.001;
        QTest::newRow("signed capital exponent")
            << QByteArray("1.5E+2") << QByteArray("150") << 150.0;
        QTest::newRow("Unicode minus") << QByteArray("\xE2\x88\x92"
                                                     "0.25")
                                       << QByteArray("-0.25") << -0.25;
        QTest::newRow("Unicode minus in exponent") << QByteArray("25e\xE2\x88\x92"
                                                                 "2")
                                                   << QByteArray("0.25") << 0.25;
        QTest::newRow("negative zero") << QByteArray("-.00") << QByteArray("0") << 0.0;
        QTest::newRow("leading zeros") << QByteArray("007.50") << QByteArray("7.5") << 7.5;
        QTest::newRow("point at the end") << QByteArray("12.") << QByteArray("12") << 12.0;
        QTest::newRow("zero with a huge exponent")
            << QByteArray("0e999999") << QByteArray("0") << 0.0;
        // Sixteen significant digits still print in fixed notation, because the value is below
        // 1e15.
        QTest::newRow("16 digits, fixed") << QByteArray("123456789012345.6")
                                          << QByteArray("123456789012345.6") << 123456789012345.6;
        // Str keeps the digits of the text even where they go past what a double holds. value is
        // only the nearest double, so written and value can differ in their last digits.
        QTest::newRow("18 digits kept")
            << QByteArray("0.123456789012345678") << QByteArray("0.123456789012345678")
            << 0.123456789012345678;
        QTest::newRow("1e-15 still fixed")
            << QByteArray("1e-15") << QByteArray("0.000000000000001") << 1e-15;
        QTest::newRow("below 1e-15") << QByteArray("1.5e-16") << QByteArray("1.5e-16") << 1.5e-16;
        // 1e15 is the first power of ten printed with an exponent; 1e-15 in the row above still
        // prints in fixed notation.
        QTest::newRow("1e15 and up")
            << QByteArray("1000000000000000") << QByteArray("1e+15") << 1e15;
        QTest::newRow("subnormal") << QByteArray("1e-320") << QByteArray("1e-320") << 1e-320;
        // The mantissa has 18 digits and e280, so the point moves 17 places:
        // -1.23456789012345678e+297.
        QTest::newRow("18 digits, far from 1")
            << QByteArray("-123456789012345678e280") << QByteArray("-1.23456789012345678e+297")
            << -1.23456789012345678e297;
        QTest::newRow("19 digits kept")
            << QByteArray("0.1234567890123456789") << QByteArray("0.1234567890123456789")
            << 0.1234567890123456789;
        QTest::newRow("23 digits kept")
            << QByteArray("12345678901234567890123") << QByteArray("1.2345678901234567890123e+22")
            << 12345678901234567890123.0;
        QTest::newRow("22 digits as R prints them")
            << QByteArray("-0.02232731841254586186") << QByteArray("-0.02232731841254586186")
            << -0.02232731841254586186;
        // e-5 moves the point five places left, from -1234567890.1234... to -12345.67890123... The
        // trailing zeros are dropped and all 40 other digits stay.
        QTest::newRow("40 digits, trailing zeros")
            << QByteArray("-1234567890.123456789012345678901234567890000e-5")
            << QByteArray("-12345.6789012345678901234567890123456789")
            << -12345.6789012345678901234567890123456789;
        // The exponent is judged with the digits: 10^-200001 times 10^200000.
        QTest::newRow("200 kB of zeros before the digit")
            << "0." + QByteArray(200000, '0') + "1e200000" << QByteArray("0.1") << 0.1;
    }

    // Element is called with 0-based indices (0, 0), while the failure messages count rows and
    // values from 1.
    void numberForms() {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, written);
        QFETCH(double, value);
        const Handle matrix = FromText(1, 1, token);
        QVERIFY2(matrix, FailureText());
        QCOMPARE(Str(matrix.get()), written);
        const double element = host.Entry<double(PluginObject*, int64_t, int64_t)>(
            "Matrix.Element(rowIndex As Integer, columnIndex As Integer) As Double")(matrix.get(),
                                                                                     0, 0);
        QCOMPARE(element, value);
    }

    // An empty text still needs a valid size and fills every element with 0. Str shows the 2 x 3
    // shape as three tab-joined zeros on each of two CR-ended rows.
    void emptyTextGivesZeros() {
        const Handle matrix = FromText(2, 3, QByteArray());
        QVERIFY2(matrix, FailureText());
        QCOMPARE(Str(matrix.get()), QByteArray("0\t0\t0\r0\t0\t0"));
    }

    // rows and columns are int64_t so that the size rows can pass the extremes of the type.
    // failure is the exact FailureText: the failure's name, the matrix size, the 1-based row, and
    // then the fault.
    void badText_data() {
        QTest::addColumn<int64_t>("rows");
        QTest::addColumn<int64_t>("columns");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("failure");
        const auto row = [](const char* name, int64_t rows, int64_t columns, const char* text,
                            const char* failure) {
            QTest::newRow(name) << rows << columns << QByteArray(text) << QByteArray(failure);
        };
        // A row-length fault names the row and counts its values. The count reads "1 value" in the
        // singular, as in the "one value" row.
        row("a value short", 3, 5, "1 2 3 4 5\n1 2 3 4 5\n1 2 3 4",
            "RowColumnMismatch: In the 3 x 5 matrix, row 3 has 4 values; 5 expected");
        row("values over", 2, 3, "1 2 3\n1 2 3 4 5 6",
            "RowColumnMismatch: In the 2 x 3 matrix, row 2 has 6 values; 3 expected");
        row("one value", 2, 2, "1\n2",
            "RowColumnMismatch: In the 2 x 2 matrix, row 1 has 1 value; 2 expected");
        row("a column pasted as a line", 5, 1, ".85 .79 1.00 .85 .55",
            "RowColumnMismatch: In the 5 x 1 matrix, row 1 has 5 values; 1 expected");
        // A trailing line end adds no row here, so "1\n2\n" has 2 rows against 3 expected.
        row("a row short", 3, 1, "1\n2\n",
            "RowColumnMismatch: In the 3 x 1 matrix, the text has 2 rows; 3 expected");
        row("blanks and line ends only", 2, 3, " \t\r\n\r\xC2\xA0\n  ",
            "RowColumnMismatch: In the 2 x 3 matrix, the text has 0 rows; 2 expected");
        // The blank line between 3 and 4 is not counted, so the text has 4 rows, not 5.
        row("rows over, blank lines not counted", 2, 1, "1\n2\n3\n\n4",
            "RowColumnMismatch: In the 2 x 1 matrix, the text has 4 rows; 2 expected");
        row("one row expected", 1, 2, "1 2\r3 4",
            "RowColumnMismatch: In the 1 x 2 matrix, the text has 2 rows; 1 expected");
        row("decimal comma", 2, 3, "1 2 3\n4 5 0,45",
            "BadArgumentException: In the 2 x 3 matrix, row 2, value 3: '0,45' is not a number");
        // Row 1's bad value is reported, not row 2's wrong count, because row 1 comes first in the
        // text.
        row("first failure wins", 3, 2, "1 x\n1 2 3",
            "BadArgumentException: In the 3 x 2 matrix, row 1, value 2: 'x' is not a number");
        row("two points", 1, 1, "1.2.3",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1.2.3' is not a number");
        row("exponent without digits", 1, 1, "1e",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1e' is not a number");
        row("two signs", 1, 1, "+-1",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '+-1' is not a number");
        row("point alone", 1, 1, ".",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '.' is not a number");
        row("hexadecimal", 1, 1, "0x1A",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '0x1A' is not a number");
        row("thousands separator", 1, 1, "1,000",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1,000' is not a number");
        row("overflow", 1, 2, "1 1e400",
            "OverflowOrUnderflowException: In the 1 x 2 matrix, row 1, value 2: '1e400' is too "
            "large (overflow)");
        row("negative overflow", 1, 1, "-1e400",
            "OverflowOrUnderflowException: In the 1 x 1 matrix, row 1, value 1: '-1e400' is too "
            "large (overflow)");
        row("underflow", 1, 1, "1e-400",
            "OverflowOrUnderflowException: In the 1 x 1 matrix, row 1, value 1: '1e-400' is too "
            "close to 0 to hold (underflow)");
        // A quoted token longer than 20 characters is cut to its first 20 followed by "...":
        // "1234567890123456789e" is 20 characters. The four rows below cut "0.5e-999999999999999"
        // and "1.800000000000000000" the same way.
        row("underflow past 18 digits", 1, 1, "1234567890123456789e-343",
            "OverflowOrUnderflowException: In the 1 x 1 matrix, row 1, value 1: "
            "'1234567890123456789e...' is too close to 0 to hold (underflow)");
        row("nan", 1, 1, "nan",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: 'nan' is not a number");
        row("inf", 1, 2, "1 inf",
            "BadArgumentException: In the 1 x 2 matrix, row 1, value 2: 'inf' is not a number");
        row("infinity", 1, 1, "-Infinity",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '-Infinity' is not a "
            "number");
        row("exponent past any text's digits", 1, 1, "1e99999999999999999999",
            "OverflowOrUnderflowException: In the 1 x 1 matrix, row 1, value 1: "
            "'1e999999999999999999...' is too large (overflow)");
        row("negative exponent past any text's digits", 1, 1, "0.5e-99999999999999999999",
            "OverflowOrUnderflowException: In the 1 x 1 matrix, row 1, value 1: "
            "'0.5e-999999999999999...' is too close to 0 to hold (underflow)");
        row("long value past a double", 1, 1, "1.8000000000000000000001e308",
            "OverflowOrUnderflowException: In the 1 x 1 matrix, row 1, value 1: "
            "'1.800000000000000000...' is too large (overflow)");
        row("long token cut", 1, 1, "1234567890123456789012345x",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '12345678901234567890...' "
            "is not a number");
        // Each of the three bytes of the text comes out in the message as the same three-byte
        // sequence, so no raw bytes from the text reach the message.
        row("invalid UTF-8 shown safely", 1, 1, "\xFF\xE2\x88",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: "
            "'\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD' is not a number");

        // Where the row and the line of the text differ, both are named.
        row("a blank line before the fault", 3, 2, "1 2\n\n3 4\n5 abc",
            "BadArgumentException: In the 3 x 2 matrix, row 3 (line 4), value 2: 'abc' is not a "
            "number");
        row("blank lines before a short row", 2, 2, "\r\n\r\n1 2\r\n3\r\n",
            "RowColumnMismatch: In the 2 x 2 matrix, row 2 (line 4) has 1 value; 2 expected");

        // Invisible characters: blanks, line ends, or shown by their code.
        row("zero-width space inside a number", 1, 2,
            "1\xE2\x80\x8B"
            "5 2",
            "BadArgumentException: In the 1 x 2 matrix, row 1, value 1: '1<U+200B>5' is not a "
            "number");
        // Only between values or at a line's ends are these marks blanks. Inside a token each one
        // is shown by its code.
        row("byte order marks inside a number", 1, 1, "\xEF\xBB\xBF-\xEF\xBB\xBF\xEF\xBB\xBF.5",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '-<U+FEFF><U+FEFF>.5' is "
            "not a number");
        row("Braille blank", 1, 1,
            "1\xE2\xA0\x80"
            "5",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+2800>5' is not a "
            "number");
        row("Hangul filler", 1, 1,
            "1\xE3\x85\xA4"
            "5",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+3164>5' is not a "
            "number");
        row("unassigned code point", 1, 1,
            "1\xEF\xBF\xB0"
            "5",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+FFF0>5' is not a "
            "number");
        row("private-use character", 1, 1, "1\xEE\x80\x80",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+E000>' is not a "
            "number");
        row("non-character", 1, 1, "1\xF0\x9F\xBF\xBE",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+1FFFE>' is not a "
            "number");
        // The row name says VT ends a line, so "1 2\v3 4\v5 6" gives three rows where two are
        // expected.
        row("VT ends a line", 2, 2, "1 2\v3 4\v5 6",
            "RowColumnMismatch: In the 2 x 2 matrix, the text has 3 rows; 2 expected");
        row("line separator ends a line", 3, 1,
            "1\xE2\x80\xA8"
            "2\xE2\x80\xA9\xE2\x80\xA9"
            "x",
            "BadArgumentException: In the 3 x 1 matrix, row 3 (line 4), value 1: 'x' is not a "
            "number");
        row("next line ends a line", 1, 1,
            "1\xC2\x85"
            "2",
            "RowColumnMismatch: In the 1 x 1 matrix, the text has 2 rows; 1 expected");
        row("right-to-left override shown by its code", 1, 2,
            "1 \xE2\x80\xAE"
            "5.0",
            "BadArgumentException: In the 1 x 2 matrix, row 1, value 2: '<U+202E>5.0' is not a "
            "number");
        row("word joiner inside a number", 1, 1,
            "1\xE2\x81\xA0"
            "5",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+2060>5' is not a "
            "number");
        row("control character", 1, 1, "1\x01",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '1<U+0001>' is not a "
            "number");
        row("soft hyphen", 1, 1,
            "-\xC2\xAD"
            ".5",
            "BadArgumentException: In the 1 x 1 matrix, row 1, value 1: '-<U+00AD>.5' is not a "
            "number");

        // Size faults are reported before the text is read. Their message names no row, and the
        // empty text does not save the "no rows" case.
        row("no rows", 0, 5, "",
            "NegativeOrZeroException: A 0 x 5 matrix cannot be made: a matrix needs at least 1 "
            "row");
        row("negative columns", 5, -1, "1",
            "NegativeOrZeroException: A 5 x -1 matrix cannot be made: a matrix needs at least 1 "
            "column");
        // The lowest int64_t is printed in full, with no overflow when it is negated or shown.
        row("lowest rows", kInt64Min, 1, "",
            "NegativeOrZeroException: A -9223372036854775808 x 1 matrix cannot be made: a matrix "
            "needs at least 1 row");
        // 100000 x 101 = 10,100,000 values, which is over the 10,000,000 limit.
        row("too large", 100000, 101, "",
            "BadArgumentException: A 100000 x 101 matrix is too large; this library holds at most "
            "10000000 values");
        // The product of the two sizes does not fit in int64_t. It is still reported as too large
        // and does not wrap to a small or negative count.
        row("size product overflows", kInt64Max, kInt64Max, "1",
            "BadArgumentException: A 9223372036854775807 x 9223372036854775807 matrix is too "
            "large; this library holds at most 10000000 values");
    }

    // Every bad row must leave FromText with an empty Handle and give exactly the expected
    // FailureText.
    void badText() {
        QFETCH(int64_t, rows);
        QFETCH(int64_t, columns);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, failure);
        const Handle matrix = FromText(rows, columns, text);
        QVERIFY(!matrix);
        QCOMPARE(FailureText(), failure);
    }

    // A failed constructor leaves the object as __init made it, and it is
    // still released (and exited) once.
    void failedConstructorLeavesEmptyMatrix() {
        // Here the constructor entry is called on an object from NewMatrix rather than through
        // FromText, so the object is still there after the failure and can be inspected.
        const Handle matrix = Own(host.NewMatrix());
        PluginText* text = host.NewText("1 2\n3");
        host.Entry<PluginTestHost::TextConstructor>(
            "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer, matrixString "
            "As String)")(matrix.get(), 2, 2, text);
        // The text is handed back to the host through TakeText after the call; it is not left
        // behind once the test ends.
        host.TakeText(text);
        QCOMPARE(
            FailureText(),
            QByteArray("RowColumnMismatch: In the 2 x 2 matrix, row 2 has 1 value; 2 expected"));
        // A failed constructor leaves a Str of the empty text, not a matrix of zeros as
        // emptyTextGivesZeros gets.
        QCOMPARE(Str(matrix.get()), QByteArray());
    }

    // A null string pointer is treated like the empty text: the call reports no failure, and the 1
    // x 2 matrix holds zeros.
    void nilTextIsTheEmptyText() {
        const Handle matrix = Own(host.NewMatrix());
        host.Entry<PluginTestHost::TextConstructor>(
            "Matrix.Constructor(numberOfRows As Integer, numberOfColumns As Integer, matrixString "
            "As String)")(matrix.get(), 1, 2, nullptr);
        QCOMPARE(FailureText(), QByteArray("no failure"));
        QCOMPARE(Str(matrix.get()), QByteArray("0\t0"));
    }
};

// QTEST_APPLESS_MAIN makes a main that runs the tests without creating an application object.
QTEST_APPLESS_MAIN(MatrixTextTest)
#include "test_plugin_text.moc"
