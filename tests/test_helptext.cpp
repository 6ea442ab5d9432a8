/*
 * Checks the program's help text as one string whose lines are separated by carriage returns
 * alone. The text and line helpers decode it and pick out a line by its number counted from 1. The
 * tests pin the line count, the fixed lines, the tree drawing and the two tables of the worked
 * example. resultsAreTheProduct reads the first-order rows, the five second-order loadings and the
 * printed results from the text itself, then uses integer arithmetic through scaled to check that
 * each result is the product. Each test only reads the text, so the tests do not depend on one
 * another.
 */
#include "windows/HelpText.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

QString text() {
    // Decodes the whole text from UTF-8 on each call; lineEnds relies on this same decoding to
    // show the text is valid UTF-8.
    return QString::fromStdString(HelpText());
}

// Lines are numbered from 1, as a reader counts them.
QString line(int number) {
    // Splits on '\r' only, since lineEnds shows the text holds no '\n'. value() gives an empty
    // string for a number past the end, such as line(94) on the 93-line text, so the range is
    // pinned by lineEnds rather than here.
    return text().split(QLatin1Char('\r')).value(number - 1);
}

// A decimal such as ".83", "1.00" or "0.7055" in units of 10^-places; nothing when it is not
// written that way or carries more decimals than `places`.
std::optional<long> scaled(const QString& decimal, int places) {
    // Group 1 is the optional whole part and group 2 the decimals; text with no point, such as
    // "5", fails the match.
    static const QRegularExpression form(QStringLiteral("^(\\d*)\\.(\\d+)$"));
    const QRegularExpressionMatch match = form.match(decimal);
    // More decimals than places would need rounding, so the value is refused instead: ".835" with
    // places 2 gives nothing.
    if (!match.hasMatch() || match.captured(2).size() > places) {
        return std::nullopt;
    }
    // Pads the decimals to places with zeros and joins them to the whole part. ".83" at 2 gives
    // "83", which is 83; "1.00" gives "100"; "0.714" at 4 gives "0" + "7140", which is 7140. An
    // empty whole part leaves only the decimal digits.
    return (match.captured(1) + match.captured(2).leftJustified(places, QLatin1Char('0'))).toLong();
}

} // namespace

// No QApplication is started, through QTEST_APPLESS_MAIN, because only strings are examined.
class TestHelpText : public QObject {
    Q_OBJECT

private slots:
    void lineEnds();
    void lines_data();
    void lines();
    void drawing();
    void example_data();
    void example();
    void resultsAreTheProduct_data();
    void resultsAreTheProduct();
};

void TestHelpText::lineEnds() {
    const std::string& raw = HelpText();
    // 92 separators and no trailing one, checked below, make the 93 lines that line() numbers and
    // that the tables below refer to.
    QCOMPARE(std::count(raw.begin(), raw.end(), '\r'), 92);
    QCOMPARE(std::count(raw.begin(), raw.end(), '\n'), 0);
    QVERIFY(!raw.empty());
    // A final '\r' would add an empty 94th piece to the split.
    QVERIFY(raw.back() != '\r');
    QCOMPARE(text().split(QLatin1Char('\r')).size(), 93);
    // Decoding replaces a malformed UTF-8 sequence, so only valid UTF-8 comes back unchanged.
    QCOMPARE(text().toStdString(), raw);
}

void TestHelpText::lines_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("wholeLine"); // false: the line ends with `expected`

    const auto row = [](int number, const char* expected, bool wholeLine = true) {
        QTest::addRow("line %d", number) << number << QString::fromUtf8(expected) << wholeLine;
    };
    row(1, "Quillet");
    row(21, "Input");
    row(22, "Simply enter the pattern matrix for the first- and second-order factors. Input must "
            "be in text. That is, the numbers are entered in text with a space or tab separating "
            "each number and each line ended by a carriage return. Two matrices of data must be "
            "entered:");
    row(23, "1.  The pattern matrix from the first-order oblique factor solution. This will be of "
            "size (v, f) where v is the number of variables and f the number of first-order "
            "factors.");
    row(24, "2.  The pattern matrix from the second-order oblique factor solution. This will be of "
            "size (f, F) where f is the number of first-order factors and F is the number of "
            "second-order factors.");
    row(26,
        "It is easy to miss a decimal point or to include a non-printing character, so be careful "
        "and check the pasted data for accuracy before clicking the 'Calculate' button.",
        false);
    row(28, "There can be from 4  to 99 variables. The number of first order factors must range "
            "from 2 to 10.");
    row(31, "Operation of Quillet Program");
    row(34, "The first-order pattern matrix (P1):");
    row(51, "The second-order pattern matrix (P2):");
    row(52, ".85");
    row(53, ".79");
    row(54, "1.00");
    row(55, ".85");
    row(56, ".55");
    row(58, "The first-order factor loadings resulting from P1 x P2:");
    row(75, "If desired, these first-order loadings can be copied and pasted into another "
            "document. ");
    row(77, "Caution");
    row(81, "References");
    row(88, "***********************************************************");
    // Blank separator lines, each compared whole against the empty string.
    for (int empty : {2,  4,  12, 13, 15, 17, 19, 20, 25, 27, 29, 30,
                      33, 50, 57, 74, 76, 79, 80, 83, 85, 87, 90, 92}) {
        row(empty, "");
    }
}

void TestHelpText::lines() {
    QFETCH(int, number);
    QFETCH(QString, expected);
    QFETCH(bool, wholeLine);

    if (wholeLine) {
        QCOMPARE(line(number), expected);
    } else {
        // Prints the actual line when the expected ending is missing.
        QVERIFY2(line(number).endsWith(expected), qPrintable(line(number)));
    }
}

// The drawing is made of blanks, slashes, vertical bars and backslashes around its labels, top
// to bottom: the second-order factor, the three first-order factors, the nine variables.
void TestHelpText::drawing() {
    const QStringList labels[] = {
        {QStringLiteral("Second")},
        {},
        {},
        {QStringLiteral("First-1"), QStringLiteral("First-2"), QStringLiteral("First-3")},
        {},
        {},
        {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
         QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H"),
         QStringLiteral("I")},
    };
    // '+' needs at least one character, so an empty drawing line fails even when it has no labels.
    static const QRegularExpression strokes(QStringLiteral("^[ /|\\\\]+$"));
    for (int i = 0; i < 7; ++i) {
        QString rest = line(5 + i);
        qsizetype from = 0;
        for (const QString& label : labels[i]) {
            // Searching from the previous label's start makes the labels of a line stand left to
            // right: "First-2" written before "First-1" would not be found.
            from = rest.indexOf(label, from);
            QVERIFY2(from >= 0,
                     qPrintable(QStringLiteral("line %1 lacks %2").arg(5 + i).arg(label)));
            // Blanks the label instead of removing it, so later positions stay put for the next
            // search and the stroke check.
            rest.replace(from, label.size(), QString(label.size(), QLatin1Char(' ')));
        }
        QVERIFY2(strokes.match(rest).hasMatch(), qPrintable(line(5 + i)));
    }
}

void TestHelpText::example_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("firstOrder");
    QTest::addColumn<QString>("result");

    const auto row = [](int number, const char* firstOrder, const char* result) {
        QTest::addRow("row %d", number)
            << number << QString::fromLatin1(firstOrder) << QString::fromLatin1(result);
    };
    // Row 1 loads only the first factor, with .83, so its result is .83 × .85 = 0.7055.
    row(1, ".83\t.00\t.00\t.00\t.00", "0.7055");
    row(2, ".89\t.00\t.00\t.00\t.00", "0.7565");
    row(3, ".75\t.00\t.00\t.00\t.00", "0.6375");
    row(4, ".84\t.00\t.00\t.00\t.00", "0.714");
    row(5, ".74\t.00\t.00\t.00\t.00", "0.629");
    row(6, ".00\t.84\t.00\t.00\t.00", "0.6636");
    row(7, ".00\t.00\t.59\t.00\t.00", "0.59");
    // Row 8 loads two factors: .30 × .79 + .45 × 1.00 = 0.237 + 0.45 = 0.687.
    row(8, ".00\t.30\t.45\t.00\t.00", "0.687");
    row(9, ".31\t.42\t.00\t.00\t.00", "0.5953");
    row(10, ".00\t.00\t.00\t.65\t.00", "0.5525");
    row(11, ".00\t.00\t.00\t.74\t.00", "0.629");
    row(12, ".00\t.00\t.79\t.00\t.00", "0.79");
    row(13, ".00\t.00\t.00\t.00\t.81", "0.4455");
    row(14, ".00\t.31\t.00\t.00\t.51", "0.5254");
    row(15, ".00\t.00\t.00\t.00\t.48", "0.264");
}

void TestHelpText::example() {
    QFETCH(int, row);
    QFETCH(QString, firstOrder);
    QFETCH(QString, result);

    QCOMPARE(line(34 + row), firstOrder);
    QCOMPARE(line(58 + row), result);
}

void TestHelpText::resultsAreTheProduct_data() {
    QTest::addColumn<int>("row");
    for (int row = 1; row <= 15; ++row) {
        QTest::addRow("row %d", row) << row;
    }
}

// Works each result out from the text's own P1 row and P2, in exact decimals, so that a typo in
// any of the three blocks shows.
void TestHelpText::resultsAreTheProduct() {
    QFETCH(int, row);

    const QStringList firstOrder = line(34 + row).split(QLatin1Char('\t'));
    QCOMPARE(firstOrder.size(), 5);
    // Integer units avoid floating-point error. Two factors with two decimals each give four
    // decimals, so .83 and .85 give 83 × 85 = 7055.
    long product = 0; // in units of 10^-4
    for (int factor = 0; factor < 5; ++factor) {
        const std::optional<long> p1 = scaled(firstOrder[factor], 2);
        const std::optional<long> p2 = scaled(line(52 + factor), 2);
        // A value not written as a decimal fails here instead of counting as zero.
        QVERIFY(p1 && p2);
        product += *p1 * *p2;
    }

    const QString result = line(58 + row);
    // A 0 before the point, no trailing zeros, at most four decimals.
    static const QRegularExpression written(QStringLiteral("^0\\.\\d{0,3}[1-9]$"));
    QVERIFY2(written.match(result).hasMatch(), qPrintable(result));
    // "0.687" gives "0" + "6870", which is 6870. This matches row 8's sum 30 × 79 + 45 × 100 =
    // 2370 + 4500.
    const std::optional<long> loading = scaled(result, 4);
    QVERIFY(loading);
    QCOMPARE(*loading, product);
}

QTEST_APPLESS_MAIN(TestHelpText)

#include "test_helptext.moc"
