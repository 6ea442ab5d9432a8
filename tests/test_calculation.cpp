// The calculation as a user meets it: counts typed key by key, matrices
// pasted, the buttons clicked, the messages read and dismissed.
#include "app/ControlWnd.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkedExample.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

// Registers String with Qt's meta-type system, so the data-driven tests can declare String columns
// with QTest::addColumn and read them back with QFETCH.
Q_DECLARE_METATYPE(String)

namespace {

// The box texts are compared with these strings exactly, so a change in the wording shown to the
// user must be made here too. The data rows below pin the bounds: 4 and 99 variables pass, and 3
// and 0 fail.
const char kVariablesMessage[] = "Variables must range from 4-99";
// Likewise for the factor count: 2 and 10 pass, and 1 and 11 fail.
const char kFactorsMessage[] = "Factors must range from 2-10";

// A rows x columns matrix of ones, as text.
String Ones(int64_t rows, int64_t columns) {
    // Builds the text row by row, with a tab between values and a CR after each row, the last row
    // too. Ones(2, 3) gives "1\t1\t1\r1\t1\t1\r", and Ones(0, 0) gives the empty string.
    String text;
    for (int64_t row = 0; row < rows; ++row) {
        for (int64_t column = 0; column < columns; ++column) {
            // Only column 0 is written without a tab, so no row starts with a separator.
            text += column ? "\t1" : "1";
        }
        // Each row ends in CR, the line end a matrix area reports from Text(), so the text
        // compares equal to what the area later reads back.
        text += "\r";
    }
    return text;
}

// The state of the window that a message must leave alone.
struct Snapshot {
    // The texts of the two count fields, the two pattern areas and the result area, read through
    // Text().
    String variables, factors, first, second, result;
    // Whether the result area and the QLtext caption are visible, since a Calculate that succeeds
    // shows both.
    bool resultShown, captionShown;
    // The defaulted == compares every member, so one comparison shows that neither a text nor a
    // visibility changed.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

// Each test gets a freshly started program from init and drives its window through real
// keystrokes, pastes and clicks. The message boxes that appear are collected rather than left
// waiting for the user.
class CalculationTest : public QObject {
    Q_OBJECT

    std::shared_ptr<class ControlWnd> window;
    // The number of "Beep" steps seen by the trace hook since init, where it is reset to zero. The
    // key-filter tests compare it with the number of refused keys.
    int beeps = 0;

    QWidget* widgetOf(const std::shared_ptr<RectControl>& control) { return control->Widget(); }

    // Gives the widget the focus first, so the key clicks arrive as typing would and pass through
    // the count fields' key filter and length limit, unlike SetText.
    void type(const std::shared_ptr<RectControl>& control, const QString& keys) {
        QWidget* widget = widgetOf(control);
        widget->setFocus();
        QTest::keyClicks(widget, keys);
    }

    // Pastes the text into the control as a user would, with Ctrl+V.
    void paste(const std::shared_ptr<RectControl>& control, const String& text) {
        // The text goes through the system clipboard, so the control's own paste handling sees it,
        // including whatever limits the control puts on a paste.
        QApplication::clipboard()->setText(QString::fromStdString(text));
        QWidget* widget = widgetOf(control);
        widget->setFocus();
        // A text area gets the Ctrl+V at its viewport, and any other control gets it at the widget
        // itself.
        auto* area = qobject_cast<QPlainTextEdit*>(widget);
        QTest::keyClick(area ? area->viewport() : widget, Qt::Key_V, Qt::ControlModifier);
    }

    void click(const std::shared_ptr<PushButton>& button) {
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
    }

    // Clicks Calculate and returns the messages shown.
    QStringList calculate() {
        // boxes is created before the click, so its texts cover exactly the messages raised by
        // this Calculate. An empty list means Calculate ended without a message.
        BoxWatcher boxes;
        click(window->CalculateBtn());
        return boxes.texts;
    }

    // Sets all four inputs with SetText, which skips the key filter, so the tests can supply
    // counts that typing could never produce, such as "4.9", "" or "11".
    void enter(const String& variables, const String& factors, const String& first,
               const String& second) {
        window->Nvariables()->SetText(variables);
        window->Nfactors()->SetText(factors);
        window->PmatrixFld()->SetText(first);
        window->FmatrixFld()->SetText(second);
    }

    // Reads the whole user-visible state at once, for a before-and-after comparison around a
    // Calculate that fails.
    Snapshot snapshot() {
        return {window->Nvariables()->Text(), window->Nfactors()->Text(),
                window->PmatrixFld()->Text(), window->FmatrixFld()->Text(),
                window->SmatrixFld()->Text(), window->SmatrixFld()->Visible(),
                window->QLtext()->Visible()};
    }

private slots:
    // Runs before each test function. It starts the program, resets the beep count and opens the
    // control window.
    void init() {
        StartProgram();
        beeps = 0;
        // Each traced step adds 1 when its name is "Beep" and 0 otherwise, because the comparison
        // converts to an int.
        RuntimeSetTraceHook([this](const String& step) { beeps += step == "Beep"; });
        window = ControlWnd();
        // Waits until the window is active, because the focus and the key clicks of the tests need
        // an active window to land in.
        QVERIFY(QTest::qWaitForWindowActive(window->Widget()));
    }

    // The hook holds this test object, so it is removed before the window goes, and no later trace
    // reaches a test that has finished.
    void cleanup() {
        RuntimeSetTraceHook({});
        window.reset();
        CloseAllWindows();
    }

    // The help text's worked example: 15 variables and 5 factors, typed key by key, and both
    // matrices pasted.
    void theWorkedExampleGivesTheHelpTextsLoadings() {
        type(window->Nvariables(), "15");
        type(window->Nfactors(), "5");
        paste(window->PmatrixFld(), kWorkedP1);
        paste(window->FmatrixFld(), kWorkedP2);
        // An empty list means no message box appeared.
        QCOMPARE(calculate(), QStringList());
        // The result is the expected loadings followed by one CR after the last row.
        QCOMPARE(window->SmatrixFld()->Text(), String(kWorkedResult) + "\r");
        QVERIFY(window->SmatrixFld()->Visible());
        QVERIFY(window->QLtext()->Visible());
        // One CR after the last loading and no LF anywhere.
        const QString shown =
            qobject_cast<QPlainTextEdit*>(window->SmatrixFld()->Widget())->toPlainText();
        // The widget separates lines with '\n'. Fifteen of them for 15 variables means each
        // loading row, the last included, ends in exactly one line end.
        QCOMPARE(shown.count('\n'), 15);

        // The next Calculate replaces the result, also what the user typed there.
        type(window->SmatrixFld(), "my notes");
        // A second Calculate also shows no message, even though the result area now holds typed
        // text.
        QCOMPARE(calculate(), QStringList());
        QCOMPARE(window->SmatrixFld()->Text(), String(kWorkedResult) + "\r");
    }

    // rows and columns give the shape of the expected result. A row with a message expects no
    // result, so its shape is 0 x 0.
    void theCountsAreCheckedInOrder_data() {
        QTest::addColumn<String>("variables");
        QTest::addColumn<String>("factors");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("4 variables") << String("4") << String("2") << "" << 4 << 2;
        QTest::newRow("99 variables") << String("99") << String("2") << "" << 99 << 2;
        QTest::newRow("3 variables") << String("3") << String("2") << kVariablesMessage << 0 << 0;
        QTest::newRow("0 variables") << String("0") << String("2") << kVariablesMessage << 0 << 0;
        QTest::newRow("no variables") << String("") << String("2") << kVariablesMessage << 0 << 0;
        QTest::newRow("2 factors") << String("4") << String("2") << "" << 4 << 2;
        QTest::newRow("10 factors") << String("4") << String("10") << "" << 4 << 10;
        QTest::newRow("1 factor") << String("4") << String("1") << kFactorsMessage << 0 << 0;
        QTest::newRow("11 factors") << String("4") << String("11") << kFactorsMessage << 0 << 0;
        // A leading zero is ignored, and "07" counts as 7 variables.
        QTest::newRow("leading zero") << String("07") << String("2") << "" << 7 << 2;
        // The fractional part is dropped, not rounded: 4.9 counts as 4 and passes.
        QTest::newRow("4.9 is 4") << String("4.9") << String("2") << "" << 4 << 2;
        // 3.9 counts as 3 and is refused, which confirms the truncation.
        QTest::newRow("3.9 is 3") << String("3.9") << String("2") << kVariablesMessage << 0 << 0;
        QTest::newRow("10.9 is 10") << String("4") << String("10.9") << "" << 4 << 10;
        // Both counts are out of range, but only the variables message appears. The variables
        // count is therefore checked first, and Calculate stops at the first message.
        QTest::newRow("both out of range")
            << String("3") << String("11") << kVariablesMessage << 0 << 0;
    }

    void theCountsAreCheckedInOrder() {
        QFETCH(String, variables);
        QFETCH(String, factors);
        QFETCH(QString, message);
        QFETCH(int, rows);
        QFETCH(int, columns);
        // Counts set directly: the key filter would refuse the ".".
        enter(variables, factors, message.isEmpty() ? Ones(rows, columns) : "1",
              message.isEmpty() ? Ones(columns, 1) : "1");
        // When a message is expected, both matrices are just "1". The only message expected is the
        // count message, so the counts are checked before the matrix texts are read.
        const QStringList shown = calculate();
        // With valid counts, the first matrix is rows x columns of ones and the second is columns
        // x 1. Each loading is then a sum of columns ones, and 4 x 2 gives "2\r" four times.
        if (message.isEmpty()) {
            QCOMPARE(shown, QStringList());
            // Each loading is a row of ones times a column of ones.
            String expected;
            // One line per variable, each holding the factor count as an integer, followed by CR.
            for (int row = 0; row < rows; ++row) {
                expected += std::to_string(columns) + "\r";
            }
            QCOMPARE(window->SmatrixFld()->Text(), expected);
        } else {
            QCOMPARE(shown, QStringList{message});
            // On a fresh window, a refused count leaves the result area hidden.
            QVERIFY(!window->SmatrixFld()->Visible());
        }
    }

    // The first matrix text is reported before the second. The second is reported only once the
    // first has data.
    void emptyMatrixFieldsAreReportedOnceBothAreBuilt() {
        enter("4", "2", "", "");
        QCOMPARE(calculate(), QStringList{"No data in First-Order Pattern matrix field"});
        enter("4", "2", Ones(4, 2), "");
        QCOMPARE(calculate(), QStringList{"No data in Second-Order Pattern matrix field"});
        // Neither message shows a result.
        QVERIFY(!window->SmatrixFld()->Visible());
    }

    void aMessageLeavesEverythingAsItWas() {
        // A first Calculate succeeds, so there is a visible result for the refused one to leave
        // alone.
        enter("4", "2", Ones(4, 2), Ones(2, 1));
        QCOMPARE(calculate(), QStringList());
        // Makes the factor count invalid without touching anything else.
        window->Nfactors()->SetText("11");
        const Snapshot before = snapshot();
        QVERIFY(before.resultShown && before.captionShown);
        QCOMPARE(calculate(), QStringList{kFactorsMessage});
        // The whole snapshot is unchanged: the counts, both matrices, the earlier result, and the
        // result and caption both still showing.
        QVERIFY(snapshot() == before);
    }

    // A Calculate that ends on a message leaves the focus where the user was
    // typing: the next digit lands there.
    void theFocusStaysWhereItWasAfterAMessage_data() {
        QTest::addColumn<String>("variables");
        QTest::addColumn<String>("factors");
        QTest::addColumn<String>("first");
        QTest::addColumn<String>("second");
        QTest::addColumn<QString>("focus");
        QTest::newRow("variables out of range")
            << String("3") << String("2") << Ones(4, 2) << Ones(2, 1) << "Nvariables";
        QTest::newRow("factors out of range")
            << String("4") << String("1") << Ones(4, 2) << Ones(2, 1) << "Nfactors";
        QTest::newRow("no first-order matrix")
            << String("4") << String("2") << String() << Ones(2, 1) << "PmatrixFld";
        QTest::newRow("no second-order matrix")
            << String("4") << String("2") << Ones(4, 2) << String() << "FmatrixFld";
        // "1 x" is a first matrix text that the reading of the matrix refuses, so the message
        // comes from the library rather than from the count checks.
        QTest::newRow("a library failure")
            << String("4") << String("2") << String("1 x") << Ones(2, 1) << "PmatrixFld";
    }

    void theFocusStaysWhereItWasAfterAMessage() {
        QFETCH(String, variables);
        QFETCH(String, factors);
        QFETCH(String, first);
        QFETCH(String, second);
        QFETCH(QString, focus);
        enter(variables, factors, first, second);
        // ControlByName returns the general control type; the cast gives SetFocus and Widget. The
        // names in the data rows are the window's control names.
        auto field =
            std::dynamic_pointer_cast<RectControl>(window->ControlByName(focus.toStdString()));
        field->SetFocus();
        // Waits until the focus change has actually been processed, so the Calculate starts with
        // the field focused.
        QTRY_COMPARE(QApplication::focusWidget(), field->Widget());
        if (auto* area = qobject_cast<QPlainTextEdit*>(field->Widget())) {
            // Moves the cursor to the end of a text area, so the digit typed later lands last and
            // text().back() can see it.
            area->moveCursor(QTextCursor::End);
        }
        BoxWatcher boxes;
        click(window->CalculateBtn());
        // Each data row leads to exactly one message.
        QCOMPARE(boxes.texts.size(), 1);
        // The window's focus, which it has again once it is active again.
        QCOMPARE(window->Widget()->focusWidget(), field->Widget());
        // Reactivates the window after the message, so the application's focus returns to the
        // remembered widget.
        window->Widget()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window->Widget()));
        // Types into whatever now has the focus. The check below passes only if that is still the
        // field from before.
        QTest::keyClicks(QApplication::focusWidget(), "1");
        // A text area and a text field are different types, so the text is read through whichever
        // of them the control is.
        const auto text = [&] {
            if (auto area = std::dynamic_pointer_cast<TextArea>(field)) {
                return area->Text();
            }
            return std::dynamic_pointer_cast<TextField>(field)->Text();
        };
        // The last character is the typed digit, so the field took the keystroke.
        QCOMPARE(text().back(), '1');
    }

    // Return in either count field is Calculate; in a matrix area it starts a
    // new line.
    void returnCalculatesFromTheCountFields_data() {
        QTest::addColumn<QString>("field");
        QTest::newRow("Nvariables") << "Nvariables";
        QTest::newRow("Nfactors") << "Nfactors";
    }

    // Return from either count field runs the same worked example as the first test and expects
    // the same result.
    void returnCalculatesFromTheCountFields() {
        QFETCH(QString, field);
        // The matrices are set directly, and only the counts are typed, so that the key filter
        // sees them.
        window->PmatrixFld()->SetText(kWorkedP1);
        window->FmatrixFld()->SetText(kWorkedP2);
        type(window->Nvariables(), "15");
        type(window->Nfactors(), "5");
        BoxWatcher boxes;
        QWidget* widget =
            field == "Nvariables" ? window->Nvariables()->Widget() : window->Nfactors()->Widget();
        widget->setFocus();
        // Return is sent to the focused count field itself, not to the button.
        QTest::keyClick(widget, Qt::Key_Return);
        QCOMPARE(boxes.texts, QStringList());
        QCOMPARE(window->SmatrixFld()->Text(), String(kWorkedResult) + "\r");
        // Return passes the key filter without a beep.
        QCOMPARE(beeps, 0);
    }

    void returnInAMatrixAreaStartsALine() {
        // Both matrix areas are tried in one test, and neither may trigger a Calculate.
        for (const auto& area : {window->PmatrixFld(), window->FmatrixFld()}) {
            type(area, "1");
            QTest::keyClick(area->Widget(), Qt::Key_Return);
            QTest::keyClicks(area->Widget(), "2");
            // The Return became a CR in the area's text, between the two digits.
            QCOMPARE(area->Text(), String("1\r2"));
        }
        // The result stays hidden, which shows that no Calculate ran.
        QVERIFY(!window->SmatrixFld()->Visible());
    }

    void clearEmptiesAllAndFocusesTheVariablesCount() {
        enter("4", "2", Ones(4, 2), Ones(2, 1));
        QCOMPARE(calculate(), QStringList());
        // The focus is moved away from Nvariables first, so the check below shows that Clear moved
        // it back.
        window->PmatrixFld()->SetFocus();
        click(window->ClearBtn());
        // Every text is empty, and both the result and its caption are hidden again.
        QVERIFY(snapshot() == (Snapshot{"", "", "", "", "", false, false}));
        QCOMPARE(QApplication::focusWidget(), window->Nvariables()->Widget());
    }

    void theKeyFilter_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("alerts");
        // Both count fields get the same rows, so the two filters are shown to behave alike.
        for (const char* field : {"Nvariables", "Nfactors"}) {
            const auto row = [field](const char* name, const char* keys, const char* taken,
                                     int alerts) {
                // Rows are named with the field first, such as "Nvariables: digits".
                QTest::addRow("%s: %s", field, name) << field << keys << taken << alerts;
            };
            row("digits", "09", "09", 0);
            row("letter", "a", "", 1);
            row("point", ".", "", 1);
            row("minus", "-", "", 1);
            row("space", " ", "", 1);
            // Of "x5.", only the 5 is kept, with one beep for each of the two refused keys.
            row("digit between refusals", "x5.", "5", 2);
            // The third digit is dropped without a beep, so it is the field's two-character limit
            // that stops it, not the key filter.
            row("a third digit", "123", "12", 0);
        }
    }

    void theKeyFilter() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, taken);
        QFETCH(int, alerts);
        auto control =
            std::dynamic_pointer_cast<TextField>(window->ControlByName(field.toStdString()));
        type(control, keys);
        // The text holds only the keys that got through, in the order typed.
        QCOMPARE(QString::fromStdString(control->Text()), taken);
        QCOMPARE(beeps, alerts);
    }

    // Calls the key handlers directly with a key's text. true means the key is refused, and false
    // means it passes.
    void theKeyFilterAsTheFieldsMeetIt() {
        for (const auto& field : {window->Nvariables(), window->Nfactors()}) {
            // Keys whose text is a control character pass, with no sound.
            QCOMPARE(window->Nvariables_KeyDown(*field, "\b"), false);
            QCOMPARE(window->Nvariables_KeyDown(*field, Chr(127)), false);
            // An empty key text passes.
            QCOMPARE(window->Nfactors_KeyDown(*field, ""), false);
            // A text of several characters is compared as a whole.
            QCOMPARE(window->Nfactors_KeyDown(*field, "12"), false);
            // "9a" contains a non-digit, so the whole text is refused, with one beep.
            QCOMPARE(window->Nfactors_KeyDown(*field, "9a"), true);
            QCOMPARE(beeps, 1);
            // The beep count is reset so that each field's pass is checked on its own.
            beeps = 0;
        }
        // Editing keys still work in the fields.
        type(window->Nvariables(), "42");
        // Left puts the cursor between the 4 and the 2, so Backspace removes the 4 and leaves "2".
        QTest::keyClick(window->Nvariables()->Widget(), Qt::Key_Left);
        QTest::keyClick(window->Nvariables()->Widget(), Qt::Key_Backspace);
        QCOMPARE(window->Nvariables()->Text(), String("2"));
        // Tab moves on to the factors field rather than being typed.
        QTest::keyClick(window->Nvariables()->Widget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->Nfactors()->Widget());
        // None of the editing keys beeped.
        QCOMPARE(beeps, 0);
    }

    void aBadMatrixShowsTheLibrarysMessageAndKeepsTheTexts_data() {
        QTest::addColumn<String>("first");
        QTest::addColumn<String>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        // Row 3 of the 4 x 2 first matrix has one value instead of two.
        QTest::newRow("a row short of a value")
            << String("1 2\r3 4\r5\r7 8") << Ones(2, 1) << "row 3 has 1 value; 2 expected"
            << "RowColumnMismatch";
        // The second 2 x 1 matrix has a word in its second row.
        QTest::newRow("a word") << Ones(4, 2) << String("1\rabc") << "'abc' is not a number"
                                << "BadArgumentException";
        // A decimal comma is not read as a number, and the message names both the row and the
        // value's place in it.
        QTest::newRow("decimal comma")
            << String("1 2\r3 4\r5 0,45\r7 8") << Ones(2, 1) << "row 3, value 2: '0,45'"
            << "BadArgumentException";
        // Only three rows are given for the four variables.
        QTest::newRow("too few rows")
            << Ones(3, 2) << Ones(2, 1) << "In the 4 x 2 matrix, the text has 3 rows; 4 expected"
            << "RowColumnMismatch";
    }

    // kind must appear in the box's details, while the user-facing text must contain the library's
    // message.
    void aBadMatrixShowsTheLibrarysMessageAndKeepsTheTexts() {
        QFETCH(String, first);
        QFETCH(String, second);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        enter("4", "2", first, second);
        const Snapshot before = snapshot();
        BoxWatcher boxes;
        click(window->CalculateBtn());
        QCOMPARE(boxes.texts.size(), 1);
        // The texts are matched with contains, not compared for equality. On failure, QVERIFY2
        // prints the box's full text.
        QVERIFY2(boxes.texts[0].contains(message), qPrintable(boxes.texts[0]));
        QVERIFY2(boxes.details[0].contains(kind), qPrintable(boxes.details[0]));
        // A refused matrix changes nothing the user entered.
        QVERIFY(snapshot() == before);
        // The program goes on: the next Calculate works.
        enter("4", "2", Ones(4, 2), Ones(2, 1));
        QCOMPARE(calculate(), QStringList());
    }

    // Undo takes back the whole paste, whatever it replaced.
    void undoTakesBackAPaste_data() {
        QTest::addColumn<String>("earlier");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<String>("after");
        // Into an empty area, the paste gives exactly the pasted text.
        QTest::newRow("into an empty area") << String() << false << String(".83\t.00\r3\t4");
        // With the cursor at the end, the paste is appended after the existing "1\t2\r".
        QTest::newRow("at the end") << String("1\t2\r") << false << String("1\t2\r.83\t.00\r3\t4");
        // 99 x 10 ones selected in full are replaced by the short paste.
        QTest::newRow("over the whole text") << Ones(99, 10) << true << String(".83\t.00\r3\t4");
    }

    void undoTakesBackAPaste() {
        QFETCH(String, earlier);
        QFETCH(bool, selectAll);
        QFETCH(String, after);
        window->PmatrixFld()->SetText(earlier);
        auto* area = qobject_cast<QPlainTextEdit*>(window->PmatrixFld()->Widget());
        // Puts the cursor at the end, where the "at the end" row expects the paste to go.
        area->moveCursor(QTextCursor::End);
        if (selectAll) {
            // Selecting everything makes the paste replace the whole text.
            area->selectAll();
        }
        paste(window->PmatrixFld(), ".83\t.00\r3\t4");
        QCOMPARE(window->PmatrixFld()->Text(), after);
        // A single Ctrl+Z must restore the text exactly, so the paste is one undo step, even when
        // it replaced a selection.
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window->PmatrixFld()->Text(), earlier);
    }

    // Megabytes of matrix text pasted by mistake: the library's message, and
    // the text stays as pasted.
    void aHugePasteIsReportedAndKept() {
        // Whole 99 x 10 blocks are appended until the text reaches 5 << 20 bytes, which is
        // 5,242,880. Each block is 99 rows of ten ones, nine tabs and a CR, so 1980 characters.
        // That makes about 2,650 blocks, far more rows than 99.
        String huge;
        while (huge.size() < (5u << 20)) {
            huge += Ones(99, 10);
        }
        // The counts and the second matrix are valid, so only the size of the first matrix can
        // fail.
        window->Nvariables()->SetText("99");
        window->Nfactors()->SetText("10");
        window->FmatrixFld()->SetText(Ones(10, 1));
        paste(window->PmatrixFld(), huge);
        // The area took the whole paste unchanged.
        QCOMPARE(window->PmatrixFld()->Text(), huge);
        BoxWatcher boxes;
        click(window->CalculateBtn());
        QCOMPARE(boxes.texts.size(), 1);
        // The message expects 99 rows, given the far larger row count of the pasted text.
        QVERIFY2(boxes.texts[0].contains("rows; 99 expected"), qPrintable(boxes.texts[0]));
        QVERIFY2(boxes.details[0].contains("RowColumnMismatch"), qPrintable(boxes.details[0]));
        // The huge text is still there after the failure.
        QCOMPARE(window->PmatrixFld()->Text(), huge);
        QVERIFY(!window->SmatrixFld()->Visible());
    }

    // A product that overflows must not clear or hide the result of the Calculate before it.
    void aFailedProductLeavesTheEarlierResultShown() {
        enter("4", "2", Ones(4, 2), Ones(2, 1));
        QCOMPARE(calculate(), QStringList());
        const String earlier = window->SmatrixFld()->Text();
        // The first loading is 1e300 × 1e300 + 1 × 1. The product is about 1e600, beyond the
        // largest double (about 1.8e308), so the product overflows.
        enter("4", "2", "1e300 1\r1 1\r1 1\r1 1", "1e300\r1");
        BoxWatcher boxes;
        click(window->CalculateBtn());
        // The details name only the kind of failure, compared exactly.
        QCOMPARE(boxes.details, QStringList{"Kind of failure: OverflowOrUnderflowException"});
        QCOMPARE(window->SmatrixFld()->Text(), earlier);
        // The earlier result and its caption both still show.
        QVERIFY(window->SmatrixFld()->Visible() && window->QLtext()->Visible());
    }
};

// Creates the QApplication and runs every private slot as a test, with init and cleanup around
// each one.
QTEST_MAIN(CalculationTest)
#include "test_calculation.moc"
