// The controls on real widgets: properties by name, text and line ends, the
// key filter and the field's limits, tab order, styled text, presses on
// pictures, anchoring, and pictures from the resources.
#include "framework/Controls.h"
#include "framework/Picture.h"
#include "framework/Runtime.h"
#include "framework/Window.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include <functional>
#include <new>

// Registers String and PropertyValue as meta-types, so they can serve as data columns read back
// with QFETCH.
Q_DECLARE_METATYPE(String)
Q_DECLARE_METATYPE(PropertyValue)

namespace {

// A resizeable window whose controls the test builds; it notes the keys and
// presses that reach the window itself.
class FormWindow : public Window {
public:
    // build is run from CreateControls, so each test supplies its controls as a function of the
    // form. The window's base gets the name "FormWnd.FormWnd".
    explicit FormWindow(std::function<void(FormWindow&)> build)
        : Window("FormWnd.FormWnd"), build(std::move(build)) {}

    // A 400 x 300 resizeable window without a menu bar. The anchoring test grows it from this
    // size.
    void Layout() override {
        SetProperties({{"Width", 400},
                       {"Height", 300},
                       {"Resizeable", true},
                       {"Visible", true},
                       {"MenuBarVisible", false}});
    }
    // Runs the test's build function on this window, so every control exists by the time OpenForm
    // returns.
    void CreateControls() override { build(*this); }
    // Records each key that reaches the window itself. The tests check for an empty list to show
    // that a key stopped at a control.
    bool Event_KeyDown(const String& key) override {
        keys.push_back(key);
        return false;
    }
    // Records presses in the window's coordinates. The canvas test compares them with the canvas's
    // own coordinates plus the canvas position.
    bool Event_MouseDown(int64_t x, int64_t y) override {
        presses.emplace_back(x, y);
        return false;
    }

    // Creates the control with New, runs its Constructor and adds it under name. Only then are the
    // properties applied, in the table's order, to the control fetched back by name.
    template <typename C> std::shared_ptr<C> Add(const String& name, const PropertyTable& look) {
        std::shared_ptr<C> control = New<C>();
        control->Constructor();
        AddControl(name, control);
        std::dynamic_pointer_cast<C>(ControlByName(name))->SetProperties(look);
        return control;
    }

    // Looks up a control by name. The result is null when the name is unknown or the control is of
    // another class.
    template <typename C> std::shared_ptr<C> Get(const String& name) {
        return std::dynamic_pointer_cast<C>(ControlByName(name));
    }

    // Every key text seen by Event_KeyDown, in order.
    std::vector<String> keys;
    // Every press seen by Event_MouseDown, as (x, y).
    std::vector<std::pair<int64_t, int64_t>> presses;

private:
    std::function<void(FormWindow&)> build;
};

// Builds and shows the form, then waits for it to become active, because the focus and key tests
// need an active window.
std::shared_ptr<FormWindow> OpenForm(std::function<void(FormWindow&)> build) {
    auto window = std::make_shared<FormWindow>(std::move(build));
    window->Constructor();
    // QVERIFY cannot be used in a function that returns a value, so a window that never activates
    // is logged as a warning here, and the test's own checks then fail.
    if (!QTest::qWaitForWindowActive(window->Widget())) {
        qWarning("the form did not become active");
    }
    return window;
}

// Puts the geometry first and then the extra properties, in the given order. At(10, 10, 40, 20,
// {{"ValidationMask", "##"}}) yields Left, Top, Width, Height and then ValidationMask.
PropertyTable At(int left, int top, int width, int height, PropertyTable more = {}) {
    PropertyTable table = {{"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}};
    table.insert(table.end(), more.begin(), more.end());
    return table;
}

// The count field's look: two digits at most.
const PropertyTable kCountField = At(10, 10, 40, 20,
                                     {{"MaximumCharactersAllowed", 2},
                                      {"ValidationMask", "##"},
                                      {"TextAlignment", 2},
                                      {"FontName", "System"},
                                      {"FontSize", 12}});

// The static_cast relies on a TextField's widget being a QLineEdit. The tests use it to send keys
// and pastes straight to that widget.
QLineEdit* LineEdit(const std::shared_ptr<TextField>& field) {
    return static_cast<QLineEdit*>(field->Widget());
}

// The same for a TextArea, whose widget is treated as a QPlainTextEdit.
QPlainTextEdit* Editor(const std::shared_ptr<TextArea>& area) {
    return static_cast<QPlainTextEdit*>(area->Widget());
}

} // namespace

// Each test opens its own FormWindow with just the controls it needs, drives them through real Qt
// widgets and events, and checks both the framework's view and the widget's.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh runtime for every test function.
    void init() { StartRuntime(); }

    // Runs the runtime's finalizers, then lets the event loop run once, so pending work such as
    // deferred deletions happens before the next test.
    void cleanup() {
        RuntimePerformFinalizers();
        QTest::qWait(0);
    }

    // Each class is paired with a property it does not have. The last row tries a name that none
    // of these tests gives any control.
    void eachClassRefusesPropertiesItHasNot_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<String>("property");
        QTest::newRow("field") << "TextField" << String("Caption");
        QTest::newRow("area") << "TextArea" << String("Password");
        QTest::newRow("button") << "PushButton" << String("ValidationMask");
        QTest::newRow("label") << "Label" << String("Hint");
        QTest::newRow("canvas") << "Canvas" << String("FontName");
        QTest::newRow("timer") << "Timer" << String("Left");
        QTest::newRow("any") << "TextField" << String("Colour");
    }

    void eachClassRefusesPropertiesItHasNot() {
        QFETCH(QString, kind);
        QFETCH(String, property);
        // An empty form is enough, because the control is added after the window exists.
        auto window = OpenForm([](FormWindow&) {});
        std::shared_ptr<Control> control;
        if (kind == "TextField") {
            control = window->New<TextField>();
        } else if (kind == "TextArea") {
            control = window->New<TextArea>();
        } else if (kind == "PushButton") {
            control = window->New<PushButton>();
        } else if (kind == "Label") {
            control = window->New<Label>();
        } else if (kind == "Canvas") {
            control = window->New<Canvas>();
        } else {
            control = window->New<Timer>();
        }
        // The control is added under the name "Subject" before any property is set, and that name
        // appears in the message below.
        window->AddControl("Subject", control);
        try {
            // The value is an int64_t whatever the property, because the property's name alone
            // gets it refused.
            control->SetProperties({{property, int64_t(1)}});
            QFAIL("the property was taken");
        } catch (const RuntimeException& error) {
            // The message names both the control and the property, and is compared exactly.
            QCOMPARE(error.Message, "The control Subject has no property " + property);
        }
    }

    void valuesTheControlCannotHonourAreRefused_data() {
        QTest::addColumn<String>("property");
        QTest::addColumn<PropertyValue>("value");
        // Each row is a property or value a TextArea refuses: a character limit, a validation
        // mask, Multiline turned off, or a ReadOnly given as a string instead of a bool.
        QTest::newRow("a limit") << String("MaximumCharactersAllowed") << PropertyValue(int64_t(5));
        QTest::newRow("a mask") << String("ValidationMask") << PropertyValue(String("##"));
        QTest::newRow("one line") << String("Multiline") << PropertyValue(false);
        QTest::newRow("a mistyped value") << String("ReadOnly") << PropertyValue(String("yes"));
    }

    void valuesTheControlCannotHonourAreRefused() {
        QFETCH(String, property);
        QFETCH(PropertyValue, value);
        auto window = OpenForm([](FormWindow&) {});
        auto area = window->New<TextArea>();
        window->AddControl("Area", area);
        // The refusal is a RuntimeException, thrown from SetProperties.
        QVERIFY_THROWS_EXCEPTION(RuntimeException, area->SetProperties({{property, value}}));
    }

    void aTextAreaReadsCarriageReturns_data() {
        QTest::addColumn<String>("set");
        QTest::addColumn<String>("read");
        QTest::newRow("CR") << String("1 2\r3 4") << String("1 2\r3 4");
        // A lone LF reads back as CR.
        QTest::newRow("LF") << String("1 2\n3 4") << String("1 2\r3 4");
        // CRLF counts as a single line end, so "\r\n" becomes one CR, the trailing one too.
        QTest::newRow("CRLF") << String("1 2\r\n3 4\r\n") << String("1 2\r3 4\r");
        // Empty lines survive: two line ends in a row read as two CRs, whichever form each of them
        // takes.
        QTest::newRow("empty lines")
            << String("a\r\n\r\nb\n\nc\r\rd") << String("a\r\rb\r\rc\r\rd");
        // Tabs and no-break spaces are kept as they are.
        QTest::newRow("tabs and no-break spaces")
            << String(".83\t.00\u00a0x") << String(".83\t.00\u00a0x");
        QTest::newRow("empty") << String() << String();
    }

    void aTextAreaReadsCarriageReturns() {
        QFETCH(String, set);
        QFETCH(String, read);
        auto window = OpenForm([&set](FormWindow& form) {
            form.Add<TextArea>("Area", At(10, 10, 200, 100, {{"Value", set}}));
        });
        // The text is first set through the Value property when the control is created.
        QCOMPARE(window->Get<TextArea>("Area")->Text(), read);
        window->Get<TextArea>("Area")->SetText(set);
        // Setting the same text again with SetText reads back the same way.
        QCOMPARE(window->Get<TextArea>("Area")->Text(), read);
    }

    void typedAndPastedLineEndsReadAsCarriageReturns() {
        auto window =
            OpenForm([](FormWindow& form) { form.Add<TextArea>("Area", At(10, 10, 200, 100)); });
        auto area = window->Get<TextArea>("Area");
        area->SetFocus();
        QTest::keyClicks(Editor(area), "1");
        // A typed Return and the CRLF and LF in the pasted text all read back as single CRs.
        QTest::keyClick(Editor(area), Qt::Key_Return);
        QApplication::clipboard()->setText("2\r\n3\n4");
        Editor(area)->paste();
        QCOMPARE(area->Text(), String("1\r2\r3\r4"));
    }

    // Writing a text that extends the area's own (Calculate's result, then
    // that result and a line end) lays out only what is new, and leaves the
    // area exactly as a whole new text would: same text, cursor, scrolling,
    // undo history, modified flag and signals.
    void aLongerTextLeavesTheAreaAsAWholeWriteWould_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("appends");
        // Eleven lines, enough to give the area something to scroll.
        const QString rows = ".5\n.25\n-.125\n1\n2\n3\n4\n5\n6\n7\n8";
        // After is before plus a line end, so only the new line end is written.
        QTest::newRow("a line end after a result") << rows << "" << false << false << rows + "\n"
                                                   << true;
        // The user typed "9" and selected everything, and the new text still starts with the
        // area's text, so it is appended to.
        QTest::newRow("typed, undoable and selected")
            << rows << "9" << true << false << rows + "9\n10\t11" << true;
        // There is nothing to extend in an empty area, so the whole text is written.
        QTest::newRow("into the empty area") << ""
                                             << "" << false << false << rows << false;
        // The no-break space in the existing text does not stop it from being recognised as the
        // start of the new one.
        QTest::newRow("no-break spaces kept") << "1\u00a02"
                                              << "" << false << false << "1\u00a02\n3" << true;
        // The text is a prefix, but its first character is bold, so the whole text is written
        // again.
        QTest::newRow("a styled start") << rows << "" << false << true << rows + "\n" << false;
        // The old text is not the start of the new one, so the whole text is written.
        QTest::newRow("another start") << rows << "" << false << false << "0" + rows << false;
        // An identical text has nothing new to append, so it too is written whole.
        QTest::newRow("the same text") << rows << "" << false << false << rows << false;
    }

    void aLongerTextLeavesTheAreaAsAWholeWriteWould() {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, selected);
        QFETCH(bool, bold);
        QFETCH(QString, after);
        QFETCH(bool, appends);
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextArea>("Area", At(10, 10, 120, 60, {{"FontName", "Courier"}}));
        });
        QPlainTextEdit* area = Editor(window->Get<TextArea>("Area"));
        // A bare QPlainTextEdit serves as the reference for a whole write. It gets the same size
        // and font, 100 pixels lower, so its layout and scrolling can be compared with the area's.
        QPlainTextEdit bare(window->ContentArea());
        bare.setGeometry(area->geometry().translated(0, 100));
        bare.setFont(area->font());
        bare.show();
        // The same history in both, from the user's side.
        for (QPlainTextEdit* editor : {area, &bare}) {
            editor->setPlainText(before);
            editor->setFocus();
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, typed);
            if (selected) {
                editor->selectAll();
            }
            if (bold) {
                // Makes the first character bold, the case the "a styled start" row tests.
                QTextCursor first(editor->document());
                first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                QTextCharFormat format;
                format.setFontWeight(QFont::Bold);
                first.mergeCharFormat(format);
            }
            // Scrolls to the bottom, so a change in scroll position after the write shows up.
            editor->verticalScrollBar()->setValue(editor->verticalScrollBar()->maximum());
        }
        QCOMPARE(area->toPlainText(), bare.toPlainText());
        // The first block is marked with user data. A whole write rebuilds the blocks and loses
        // the mark, while an append leaves the first block and its mark in place.
        area->document()->firstBlock().setUserData(new QTextBlockUserData);
        // What each signal last told, or that it came: their order within one
        // write is Qt's own.
        const auto log = [](QPlainTextEdit* editor, QMap<QString, QString>& told) {
            const auto note = [&told](const QString& what, const QString& value = "came") {
                // Only the last value of each signal is kept, so the comparison does not depend on
                // the order of the signals within one write.
                told[what] = value;
            };
            connect(editor, &QPlainTextEdit::textChanged, editor, [=] { note("text"); });
            connect(editor, &QPlainTextEdit::cursorPositionChanged, editor,
                    [=] { note("cursor"); });
            connect(editor, &QPlainTextEdit::selectionChanged, editor, [=] { note("selection"); });
            // The block-count signal records the count it carried.
            connect(editor, &QPlainTextEdit::blockCountChanged, editor,
                    [=](int count) { note("lines", QString::number(count)); });
            for (const auto& [name, signal] :
                 {std::pair("undo", &QPlainTextEdit::undoAvailable),
                  std::pair("redo", &QPlainTextEdit::redoAvailable),
                  std::pair("copy", &QPlainTextEdit::copyAvailable),
                  std::pair("modified", &QPlainTextEdit::modificationChanged)}) {
                // The four bool signals are recorded as "on" or "off".
                connect(editor, signal, editor, [=](bool on) { note(name, on ? "on" : "off"); });
            }
        };
        QMap<QString, QString> areaSignals;
        QMap<QString, QString> bareSignals;
        log(area, areaSignals);
        log(&bare, bareSignals);

        // The framework area gets the new text through SetText, and the reference gets
        // setPlainText, the whole write it must match.
        window->Get<TextArea>("Area")->SetText(after.toStdString());
        bare.setPlainText(after);

        QCOMPARE(area->toPlainText(), bare.toPlainText());
        // toPlainText turns no-break spaces into plain spaces, so the raw text is compared as
        // well.
        QCOMPARE(area->document()->toRawText(), bare.document()->toRawText());
        QCOMPARE(areaSignals, bareSignals);
        QCOMPARE(area->textCursor().position(), bare.textCursor().position());
        QCOMPARE(area->textCursor().anchor(), bare.textCursor().anchor());
        QCOMPARE(area->document()->isUndoAvailable(), bare.document()->isUndoAvailable());
        QCOMPARE(area->document()->isRedoAvailable(), bare.document()->isRedoAvailable());
        QCOMPARE(area->document()->isModified(), bare.document()->isModified());
        // Both scroll bars must end where the whole write leaves them.
        QCOMPARE(area->verticalScrollBar()->value(), bare.verticalScrollBar()->value());
        QCOMPARE(area->horizontalScrollBar()->value(), bare.horizontalScrollBar()->value());
        // After the write, the first character reads as not bold, even in the row where it was
        // bold before.
        QCOMPARE(window->Get<TextArea>("Area")->StyledText().Bold(0), false);
        // Only the appended text was new: the first line is the one it was.
        QCOMPARE(area->document()->firstBlock().userData() != nullptr, appends);
    }

    // A paste or a drop that would make the area's text longer than an area
    // takes is refused with a message, and the area stays as it was, its
    // selection and its undo history included.
    void aPasteOrDropOverTheLimitIsRefused_data() {
        QTest::addColumn<bool>("drop");
        // selected is how many characters are selected at the time of the paste.
        QTest::addColumn<int>("selected");
        QTest::newRow("paste") << false << 0;
        QTest::newRow("paste over a selection") << false << 3;
        QTest::newRow("drop") << true << 0;
    }

    void aPasteOrDropOverTheLimitIsRefused() {
        QFETCH(bool, drop);
        QFETCH(int, selected);
        auto window =
            OpenForm([](FormWindow& form) { form.Add<TextArea>("Area", At(10, 10, 200, 100)); });
        QPlainTextEdit* area = Editor(window->Get<TextArea>("Area"));
        area->setFocus();
        // Seven characters, typed as a single run of editing.
        QTest::keyClicks(area, ".83\t.07");
        // Three moves to the left with the anchor kept select the last three characters, ".07".
        area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
        area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
        area->moveCursor(QTextCursor::Left, QTextCursor::KeepAnchor);
        if (!selected) {
            // Without KeepAnchor the selection is dropped, and the paste is inserted rather than
            // replacing anything.
            area->moveCursor(QTextCursor::Right);
        }
        const QTextCursor cursor = area->textCursor();
        // The undo history before the paste, which must not grow.
        const int undoSteps = area->document()->availableUndoSteps();
        // One character more than the limit, counting what stays of the text.
        const QString text((32 << 20) - 7 + selected + 1, '1');
        BoxWatcher boxes;
        if (drop) {
            QMimeData data;
            data.setText(text);
            const QPoint at = area->viewport()->rect().center();
            // A drag-enter comes first, so the viewport treats the drop that follows as part of a
            // drag.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(area->viewport(), &enter);
            QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(area->viewport(), &dropped);
        } else {
            QApplication::clipboard()->setText(text);
            area->paste();
        }
        // The message gives the size with the text and the size an area holds, each rounded to one
        // decimal, and says the area is unchanged.
        QCOMPARE(boxes.texts, QStringList("This text is too large: with it the area would hold "
                                          "32.1 MB, and an area holds at most 32.0 MB. The area "
                                          "is unchanged."));
        // The text, the selection and the undo steps are exactly as they were before.
        QCOMPARE(area->toPlainText(), ".83\t.07");
        QCOMPARE(area->textCursor().anchor(), cursor.anchor());
        QCOMPARE(area->textCursor().position(), cursor.position());
        QCOMPARE(area->document()->availableUndoSteps(), undoSteps);
        // The typing is all that can be undone, and undoing it leaves the area empty, so the
        // refusal added no undo step.
        area->undo();
        QCOMPARE(area->toPlainText(), "");
    }

    // Running out of memory in a paste ends that paste with a message; the
    // area keeps its text and takes the next paste.
    void aPasteThatRunsOutOfMemoryLeavesTheAreaAsItWas() {
        // Clipboard data too large to fetch.
        class HugeData : public QMimeData {
        public:
            // Offers plain text, so the area's paste asks for it and reaches retrieveData.
            QStringList formats() const override { return {"text/plain"}; }

        protected:
            // Fetching the data throws bad_alloc, as if the clipboard's text were too large to
            // hold in memory.
            QVariant retrieveData(const QString&, QMetaType) const override {
                throw std::bad_alloc();
            }
        };
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextArea>("Area", At(10, 10, 200, 100, {{"Value", ".83\t.07"}}));
        });
        QPlainTextEdit* area = Editor(window->Get<TextArea>("Area"));
        area->setFocus();
        area->selectAll();
        BoxWatcher boxes;
        // The clipboard takes ownership of the MIME data, so the new object is not deleted here.
        QApplication::clipboard()->setMimeData(new HugeData);
        area->paste();
        // The failed paste showed exactly one message.
        QCOMPARE(boxes.texts.size(), 1);
        QCOMPARE(area->toPlainText(), ".83\t.07");
        // The selection made before the paste is still intact.
        QCOMPARE(area->textCursor().selectedText(), ".83\t.07");
        // The area still takes an ordinary paste, which replaces the selection.
        QApplication::clipboard()->setText(".5");
        area->paste();
        QCOMPARE(area->toPlainText(), ".5");
        // The failed paste left no step to undo.
        area->undo();
        // A single undo goes back to the text from before the failure, and no further steps are
        // left, so the failed paste recorded none.
        QCOMPARE(area->toPlainText(), ".83\t.07");
        QVERIFY(!area->document()->isUndoAvailable());
    }

    void labelsAndButtonsShowTheirTexts() {
        auto window = OpenForm([](FormWindow& form) {
            // A CR in a label's Value reads back unchanged.
            form.Add<Label>("Caption", At(10, 10, 200, 40, {{"Value", "two\rlines"}}));
            form.Add<PushButton>("Go", At(10, 60, 80, 30, {{"Caption", "Calculate"}}));
        });
        QCOMPARE(window->Get<Label>("Caption")->Text(), String("two\rlines"));
        QCOMPARE(window->Get<PushButton>("Go")->Caption(), String("Calculate"));
        // The button's own Qt widget shows the caption too.
        QCOMPARE(static_cast<QPushButton*>(window->Get<PushButton>("Go")->Widget())->text(),
                 QString("Calculate"));
    }

    void keyDownSeesEachKeyAndTrueRefusesIt() {
        std::vector<String> seen;
        auto window = OpenForm([&seen](FormWindow& form) {
            auto field = form.Add<TextField>("Count", At(10, 10, 80, 20));
            field->KeyDown = [&seen](TextField&, const String& key) {
                seen.push_back(key);
                // true refuses every key that is not a single digit from 0 to 9.
                return !(key >= "0" && key <= "9");
            };
        });
        QTest::keyClicks(LineEdit(window->Get<TextField>("Count")), "4x2");
        // The filter sees every key, the refused letter included, in the order typed.
        QCOMPARE(seen, (std::vector<String>{"4", "x", "2"}));
        // Only the digits reached the text.
        QCOMPARE(window->Get<TextField>("Count")->Text(), String("42"));
    }

    void keysWithoutTextReachTheFilterAsControlCharacters_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<String>("text");
        // Keys without text reach KeyDown as a control character, such as Chr(8) for Backspace.
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << Chr(8);
        QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << Chr(9);
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << Chr(13);
        QTest::newRow("enter") << int(Qt::Key_Enter) << 0 << Chr(13);
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << Chr(27);
        QTest::newRow("delete") << int(Qt::Key_Delete) << 0 << Chr(127);
        // The arrow keys map to 28 through 31, and Home and End to 1 and 4.
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << Chr(28);
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << Chr(29);
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << Chr(30);
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << Chr(31);
        QTest::newRow("home") << int(Qt::Key_Home) << 0 << Chr(1);
        QTest::newRow("end") << int(Qt::Key_End) << 0 << Chr(4);
        // Page Up and Page Down map to 11 and 12.
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << Chr(11);
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << Chr(12);
        // Ctrl with a letter gives that letter's control code, so Ctrl+A gives Chr(1).
        QTest::newRow("ctrl with a letter") << int(Qt::Key_A) << int(Qt::ControlModifier) << Chr(1);
        // A key that types nothing and has no mapping still reaches the filter, with an empty
        // text.
        QTest::newRow("a key that types nothing") << int(Qt::Key_F1) << 0 << String();
    }

    void keysWithoutTextReachTheFilterAsControlCharacters() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(String, text);
        std::vector<String> seen;
        auto window = OpenForm([&seen](FormWindow& form) {
            auto field = form.Add<TextField>("Count", At(10, 10, 80, 20));
            field->KeyDown = [&seen](TextField&, const String& key) {
                seen.push_back(key);
                return false;
            };
        });
        QTest::keyClick(LineEdit(window->Get<TextField>("Count")), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // One press reaches the filter exactly once.
        QCOMPARE(seen, std::vector<String>{text});
    }

    // Pressing a modifier alone reaches neither a field's KeyDown nor the window's Event_KeyDown.
    void aModifierAloneIsNoKey() {
        std::vector<String> seen;
        auto window = OpenForm([&seen](FormWindow& form) {
            auto field = form.Add<TextField>("Count", At(10, 10, 80, 20));
            field->KeyDown = [&seen](TextField&, const String& key) {
                seen.push_back(key);
                return false;
            };
        });
        for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta}) {
            QTest::keyClick(LineEdit(window->Get<TextField>("Count")), key);
            // The same modifiers are also sent to the window's own widget.
            QTest::keyClick(window->Widget(), key);
        }
        QVERIFY(seen.empty());
        QVERIFY(window->keys.empty());
    }

    void aCountFieldHoldsTwoDigitsTypedOrPasted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<String>("text");
        // kCountField limits the field to two characters with the mask "##".
        QTest::newRow("two digits") << "42"
                                    << "" << String("42");
        // Typing stops at two digits.
        QTest::newRow("a third digit") << "123"
                                       << "" << String("12");
        // A typed letter is dropped, and the digit before it stays.
        QTest::newRow("a letter") << "4x"
                                  << "" << String("4");
        QTest::newRow("pasted digits") << ""
                                       << "42" << String("42");
        // A pasted text that is too long is cut to the two characters that fit.
        QTest::newRow("pasted, too long") << ""
                                          << "1234" << String("12");
        // After a typed 7 there is room for one more, so only the "8" of "89" is taken.
        QTest::newRow("pasted onto a digit") << "7"
                                             << "89" << String("78");
        // A paste with any non-digit is refused whole, even its digits.
        QTest::newRow("pasted with a letter") << ""
                                              << "4x" << String("");
        // A trailing line end also gets the whole paste refused.
        QTest::newRow("pasted line") << ""
                                     << "5\n"
                                     << String("");
    }

    void aCountFieldHoldsTwoDigitsTypedOrPasted() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(String, text);
        auto window = OpenForm([](FormWindow& form) { form.Add<TextField>("Count", kCountField); });
        QLineEdit* field = LineEdit(window->Get<TextField>("Count"));
        QTest::keyClicks(field, typed);
        // An empty pasted column means the row only types.
        if (!pasted.isEmpty()) {
            QApplication::clipboard()->setText(pasted);
            field->paste();
        }
        QCOMPARE(window->Get<TextField>("Count")->Text(), text);
    }

    void tabFollowsTabIndexAndSkipsControlsThatAreNoTabStop() {
        auto window = OpenForm([](FormWindow& form) {
            // The controls are added out of tab order, so the order seen must come from TabIndex.
            form.Add<TextField>("Third", At(10, 10, 80, 20, {{"TabIndex", 2}}));
            form.Add<TextField>("First", At(10, 40, 80, 20, {{"TabIndex", 0}}));
            // The button and the area share TabIndex 1, but neither is a tab stop, so Tab passes
            // over both.
            form.Add<PushButton>("Button",
                                 At(10, 70, 80, 20, {{"TabIndex", 1}, {"TabStop", false}}));
            form.Add<TextArea>("Skipped",
                               At(10, 100, 80, 40, {{"TabIndex", 1}, {"TabStop", false}}));
            form.Add<TextField>("Fourth", At(10, 150, 80, 20, {{"TabIndex", 3}}));
        });
        window->Get<TextField>("First")->SetFocus();
        QStringList order;
        // Records where the focus is and then presses Tab, four times, so the last step shows Tab
        // wrapping from Fourth back to First.
        for (int i = 0; i < 4; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"First", "Third", "Fourth", "First"}));
    }

    void tabTypesATabOnlyInAnAreaThatAllowsTabs_data() {
        QTest::addColumn<bool>("allowTabs");
        QTest::addColumn<String>("text");
        QTest::addColumn<QString>("focus");
        // With AllowTabs on, the Tab is typed and the focus stays in the area.
        QTest::newRow("allowed") << true << String("1\t2") << "Area";
        // With it off, the Tab moves the focus to Next and the text holds only the two digits.
        QTest::newRow("not allowed") << false << String("12") << "Next";
    }

    void tabTypesATabOnlyInAnAreaThatAllowsTabs() {
        QFETCH(bool, allowTabs);
        QFETCH(String, text);
        QFETCH(QString, focus);
        auto window = OpenForm([allowTabs](FormWindow& form) {
            form.Add<TextArea>("Area", At(10, 10, 200, 100, {{"AllowTabs", allowTabs}}));
            form.Add<TextField>("Next", At(10, 120, 80, 20, {{"TabIndex", 1}}));
        });
        auto area = window->Get<TextArea>("Area");
        area->SetFocus();
        QTest::keyClicks(Editor(area), "1");
        QTest::keyClick(Editor(area), Qt::Key_Tab);
        QTest::keyClicks(Editor(area), "2");
        QCOMPARE(area->Text(), text);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    void boldCoversARunOfCharactersLineEndsIncluded() {
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextArea>("Help", At(0, 0, 300, 200,
                                          {{"Value", "Quillet\r\rIntroduction\rInput"},
                                           {"ReadOnly", true},
                                           {"AllowStyledText", true}}));
        });
        auto help = window->Get<TextArea>("Help");
        // Bolds 9 characters from 0: "Quillet" is 7 characters, followed by the two CRs, so the
        // run includes both line ends.
        help->StyledText().Bold(0, 9, true);
        for (int64_t at = 0; at < 9; ++at) {
            QVERIFY2(help->StyledText().Bold(at), qPrintable(QString::number(at)));
        }
        // Index 9 is the first letter of "Introduction", just past the run.
        QVERIFY(!help->StyledText().Bold(9));
        // Index 22 is the first letter of "Input", after 9 + 12 characters and a CR.
        QVERIFY(!help->StyledText().Bold(22));
        // What the user sees: the title bold, the introduction plain.
        QTextDocument* document = Editor(help)->document();
        // Block 0 is the title, and block 2 is the introduction, since block 1 is the empty line.
        QVERIFY(document->findBlockByNumber(0).begin().fragment().charFormat().fontWeight() >=
                QFont::Bold);
        QVERIFY(document->findBlockByNumber(2).begin().fragment().charFormat().fontWeight() <
                QFont::Bold);
        // Styling leaves the text unchanged.
        QCOMPARE(help->Text(), String("Quillet\r\rIntroduction\rInput"));
    }

    void boldCountsCharactersNotCodeUnits() {
        auto window = OpenForm([](FormWindow& form) {
            // The emoji is one character but two UTF-16 code units, so the indexes below count
            // characters.
            form.Add<TextArea>("Area", At(0, 0, 300, 200, {{"Value", "\U0001F600ab"}}));
        });
        auto area = window->Get<TextArea>("Area");
        // Bolds one character at index 1, the "a", and not the second half of the emoji.
        area->StyledText().Bold(1, 1, true);
        QVERIFY(!area->StyledText().Bold(0));
        QVERIFY(area->StyledText().Bold(1));
        QVERIFY(!area->StyledText().Bold(2));
    }

    // A press on a canvas goes to its MouseDown, in the canvas's coordinates.
    // True ends it there; False, or no MouseDown at all, passes it on to the
    // window's, in the window's coordinates.
    void aCanvasPressGoesToItsHandlerThenToTheWindow_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("canvasSees");
        QTest::addColumn<bool>("windowSees");
        // -1: no MouseDown; 0: answers False; 1: answers True.
        QTest::newRow("True: handled") << 1 << true << false;
        QTest::newRow("False: on to the window") << 0 << true << true;
        QTest::newRow("none bound: the window") << -1 << false << true;
    }

    void aCanvasPressGoesToItsHandlerThenToTheWindow() {
        QFETCH(int, answer);
        QFETCH(bool, canvasSees);
        QFETCH(bool, windowSees);
        using Presses = std::vector<std::pair<int64_t, int64_t>>;
        Presses canvasPresses;
        auto window = OpenForm([&canvasPresses, answer](FormWindow& form) {
            // The canvas's top-left corner is at (50, 60) in the window.
            auto help = form.Add<Canvas>("Help", At(50, 60, 48, 48));
            if (answer >= 0) {
                // The handler is bound only when the row asks for one, so the -1 row leaves
                // MouseDown unset.
                help->MouseDown = [&canvasPresses, answer](Canvas&, int64_t x, int64_t y) {
                    canvasPresses.emplace_back(x, y);
                    // Answers true only for the row that handles the press.
                    return answer == 1;
                };
            }
        });
        // The press is at (5, 7) inside the canvas.
        QTest::mouseClick(window->ContentArea()->findChild<QWidget*>("Help"), Qt::LeftButton, {},
                          QPoint(5, 7));
        QCOMPARE(canvasPresses, (canvasSees ? Presses{{5, 7}} : Presses{}));
        // The window sees the same press at (50 + 5, 60 + 7), which is (55, 67).
        QCOMPARE(window->presses, (windowSees ? Presses{{55, 67}} : Presses{}));
    }

    void aCanvasDrawsItsBackdropAtItsTopLeftUnscaled() {
        auto window = OpenForm([](FormWindow& form) {
            auto canvas = form.Add<Canvas>("Picture", At(20, 20, 60, 60));
            canvas->SetBackdrop(Picture::OpenFromApp("Q.png"));
        });
        // Waits until the window has been drawn, so the grab below shows the backdrop.
        QVERIFY(QTest::qWaitForWindowExposed(window->Widget()));
        const QImage shown = window->ContentArea()->grab().toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        // The expected image fills the whole area with the colour of the top-left pixel, which
        // assumes a plain background there.
        expected.fill(shown.pixel(0, 0));
        // The picture is drawn at the canvas's corner (20, 20) at its own size, without scaling to
        // the 60 x 60 canvas.
        QPainter(&expected).drawImage(20, 20, QImage(":/Q.png"));
        // Every pixel must match.
        QCOMPARE(DifferingPixels(shown, expected), 0);
    }

    void lockedEdgesFollowTheWindowAsItResizes_data() {
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<QRect>("after");
        // The window grows by 100 x 50. With only the left and top locked, the label keeps its
        // place and size.
        QTest::newRow("top left") << true << true << false << false << QRect(10, 250, 380, 20);
        // With all four edges locked, the width becomes 380 + 100 = 480 and the height 20 + 50 =
        // 70.
        QTest::newRow("all four: stretches")
            << true << true << true << true << QRect(10, 250, 480, 70);
        // With only the right and bottom locked, the label moves by the growth, from (10, 250) to
        // (110, 300), and keeps its size.
        QTest::newRow("right and bottom: moves")
            << false << false << true << true << QRect(110, 300, 380, 20);
    }

    void lockedEdgesFollowTheWindowAsItResizes() {
        QFETCH(bool, left);
        QFETCH(bool, top);
        QFETCH(bool, right);
        QFETCH(bool, bottom);
        QFETCH(QRect, after);
        auto window = OpenForm([=](FormWindow& form) {
            form.Add<Label>("Notice", At(10, 250, 380, 20,
                                         {{"LockLeft", left},
                                          {"LockTop", top},
                                          {"LockRight", right},
                                          {"LockBottom", bottom}}));
        });
        QWidget* notice = window->ContentArea()->findChild<QWidget*>("Notice");
        // Before the resize, the label is exactly where At put it.
        QCOMPARE(notice->geometry(), QRect(10, 250, 380, 20));
        window->Widget()->resize(window->Widget()->size() + QSize(100, 50));
        // QTRY_COMPARE waits, since the new geometry may arrive with later events.
        QTRY_COMPARE(notice->geometry(), after);
    }

    void fontsComeFromTheSystem() {
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextArea>("Matrix",
                               At(0, 0, 100, 100, {{"FontName", "Courier"}, {"FontSize", 11}}));
            form.Add<Label>(
                "Caption",
                At(0, 120, 100, 20, {{"FontName", "System"}, {"FontSize", 12}, {"Bold", true}}));
        });
        const QFont matrix = window->Get<TextArea>("Matrix")->Widget()->font();
        // "Courier" becomes the system's fixed-pitch family.
        QCOMPARE(matrix.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        // Sizes in points of the forms' 72 to the inch: pixels here.
        QCOMPARE(matrix.pixelSize(), 11);
        const QFont caption = window->Get<Label>("Caption")->Widget()->font();
        // "System" becomes the application's default font family.
        QCOMPARE(caption.family(), QApplication::font().family());
        QCOMPARE(caption.pixelSize(), 12);
        QVERIFY(caption.bold());
    }

    void aPushButtonActsWhenPressed() {
        int pressed = 0;
        auto window = OpenForm([&pressed](FormWindow& form) {
            auto button = form.Add<PushButton>(
                "Go", At(10, 10, 80, 30, {{"Caption", "Go"}, {"Default", true}}));
            button->Action = [&pressed](PushButton&) { ++pressed; };
        });
        auto* button = static_cast<QPushButton*>(window->Get<PushButton>("Go")->Widget());
        // The Default property makes the Qt button a default button.
        QVERIFY(button->isDefault());
        QTest::mouseClick(button, Qt::LeftButton);
        // One click runs Action once.
        QCOMPARE(pressed, 1);
    }

    // A click gives the focus to what takes it by a click; a button that is
    // no tab stop leaves it where the user was typing.
    void aClickMovesTheFocusOnlyToWhatTakesIt_data() {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("focus");
        // A button that is no tab stop leaves the focus in Count.
        QTest::newRow("a button, no tab stop") << "Calculate"
                                               << "Count";
        QTest::newRow("a button, a tab stop") << "Stop"
                                              << "Stop";
        // A text area takes the focus when clicked, even though it is no tab stop.
        QTest::newRow("a text area, no tab stop") << "Help"
                                                  << "Help";
        // A label never takes the focus.
        QTest::newRow("a label") << "Caption"
                                 << "Count";
    }

    void aClickMovesTheFocusOnlyToWhatTakesIt() {
        QFETCH(QString, clicked);
        QFETCH(QString, focus);
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextField>("Count", kCountField);
            form.Add<PushButton>("Calculate", At(10, 40, 80, 30, {{"TabStop", false}}));
            form.Add<PushButton>("Stop", At(100, 40, 80, 30, {{"TabStop", true}}));
            form.Add<TextArea>("Help", At(10, 80, 200, 60, {{"TabStop", false}}));
            form.Add<Label>("Caption", At(10, 150, 200, 20, {{"Value", "Caption"}}));
        });
        window->Get<TextField>("Count")->SetFocus();
        // Typing "1" first gives a way to prove that the focus stayed in Count.
        QTest::keyClicks(QApplication::focusWidget(), "1");
        QTest::mouseClick(window->ContentArea()->findChild<QWidget*>(clicked), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        if (focus == "Count") {
            // A second digit typed after the click still lands in Count, giving "12".
            QTest::keyClicks(QApplication::focusWidget(), "2");
            QCOMPARE(window->Get<TextField>("Count")->Text(), String("12"));
        }
    }

    // A press where a caption reaches over a field lands in the field, as the
    // window's own platform window delivers it.
    void aCaptionOverAFieldLetsItsPressesThrough() {
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextField>("Count", kCountField);
            // A second field holds the focus first, so a move to Count shows up.
            form.Add<TextField>("Other", At(10, 100, 40, 20));
            // The caption spans x 0 to 22 and Count spans x 10 to 50, so from x 10 to 22 they
            // overlap, on the same rows.
            form.Add<Label>("Caption", At(0, 10, 22, 20, {{"Value", "Count:"}}));
        });
        window->Get<TextField>("Other")->SetFocus();
        QWidget* frame = window->Widget();
        // (14, 20) lies inside both the caption and the field, and is mapped into the frame's
        // coordinates.
        const QPoint overlap = window->ContentArea()->mapTo(frame, QPoint(14, 20));
        // The click goes to the platform window, so Qt's own hit testing decides which widget gets
        // it.
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, overlap);
        // The press reached the field under the caption, and none of it reached the window.
        QCOMPARE(QApplication::focusWidget()->objectName(), "Count");
        QVERIFY(window->presses.empty());
    }

    // Return presses the default button: of several, the one made last. A
    // field passes Return on, also through a key filter; an area takes it.
    void returnPressesTheLastDefaultButton_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("pressed");
        QTest::addColumn<String>("text");
        // From a plain field, Return presses Second, the later of the two default buttons.
        QTest::newRow("a field") << "Plain" << QStringList{"Second"} << String("");
        // Return passes the key filter below, whose text for Return is Chr(13), and still presses
        // Second.
        QTest::newRow("a field with a key filter")
            << "Filtered" << QStringList{"Second"} << String("");
        // In an area, Return adds a line and presses no button.
        QTest::newRow("a text area") << "Area" << QStringList{} << String("1\r");
    }

    void returnPressesTheLastDefaultButton() {
        QFETCH(QString, focus);
        QFETCH(QStringList, pressed);
        QFETCH(String, text);
        QStringList presses;
        auto window = OpenForm([&presses](FormWindow& form) {
            form.Add<TextField>("Plain", At(10, 10, 40, 20));
            auto filtered = form.Add<TextField>("Filtered", At(60, 10, 40, 20));
            // Refuses all but digits and control characters.
            filtered->KeyDown = [](TextField&, const String& key) {
                // Refuses keys whose first character is printable (32 or above) and not a digit.
                // An empty key or a control character, such as Return's Chr(13), passes.
                return !key.empty() && key[0] >= 32 && (key[0] < '0' || key[0] > '9');
            };
            form.Add<TextArea>("Area", At(10, 40, 200, 60, {{"Value", "1"}}));
            // Three buttons are made, with First and Second default and NotDefault not. Each
            // records its name when pressed.
            for (const char* name : {"First", "Second", "NotDefault"}) {
                auto button = form.Add<PushButton>(
                    name, At(10, 110, 80, 30,
                             {{"Default", String(name) != "NotDefault"}, {"TabStop", false}}));
                button->Action = [&presses, name](PushButton&) { presses << name; };
            }
        });
        QWidget* target = window->ContentArea()->findChild<QWidget*>(focus);
        target->setFocus();
        if (auto* area = qobject_cast<QPlainTextEdit*>(target)) {
            // The cursor is at the end of the area's "1", so the Return there gives "1\r".
            area->moveCursor(QTextCursor::End);
        }
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(presses, pressed);
        if (focus == "Area") {
            QCOMPARE(window->Get<TextArea>("Area")->Text(), text);
        }
        // Return never reached the window's Event_KeyDown.
        QVERIFY(window->keys.empty());
    }

    // A hidden selection shows only while its area has the focus: without it,
    // the area looks as if nothing were selected.
    void aHiddenSelectionShowsOnlyWithTheFocus_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden") << true;
        QTest::newRow("kept") << false;
    }

    void aHiddenSelectionShowsOnlyWithTheFocus() {
        QFETCH(bool, hide);
        // The background comes after HideSelection, as in the program's tables.
        auto window = OpenForm([hide](FormWindow& form) {
            form.Add<TextArea>("Area", At(10, 10, 200, 60,
                                          {{"Value", "selected text"},
                                           {"HideSelection", hide},
                                           {"BackgroundColor", 0x00FFFFE0},
                                           {"TextColor", 0x00000080}}));
            form.Add<TextField>("Next", At(10, 80, 80, 20));
        });
        QPlainTextEdit* area = Editor(window->Get<TextArea>("Area"));
        // Grabs what the area's viewport shows, so the checks compare what the user sees.
        const auto look = [area] { return area->viewport()->grab().toImage(); };
        area->setFocus();
        area->selectAll();
        // The look with the focus and everything selected.
        const QImage focused = look();
        // A menu open meanwhile leaves the selection in sight.
        QMenu menu;
        menu.addAction("Copy");
        // A menu opened meanwhile must still leave the selection showing.
        menu.popup(window->Widget()->mapToGlobal(QPoint(250, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage withMenu = look();
        menu.close();
        // Moving the focus to the field is what hides a hidden selection.
        window->Get<TextField>("Next")->SetFocus();
        QTRY_VERIFY(!area->hasFocus());
        const QImage unfocused = look();
        // Clearing the selection gives the plain look the other images are compared with.
        QTextCursor cursor = area->textCursor();
        cursor.clearSelection();
        area->setTextCursor(cursor);
        const QImage plain = look();
        QVERIFY(focused != plain);
        QVERIFY(withMenu != plain);
        // Without the focus, the area looks unselected only when HideSelection is on.
        QCOMPARE(unfocused == plain, hide);
        // The selection itself is kept.
        area->selectAll();
        // Even when hidden, the selection covered the whole text.
        QCOMPARE(area->textCursor().selectedText(), "selected text");
    }

    // In a fixed-pitch area, tabs line up columns of numbers such as "-0.123"
    // a few characters apart; a proportional one keeps Qt's wide stops.
    void tabsLineUpColumnsOfNumbers() {
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextArea>("Matrix", At(0, 0, 300, 100,
                                            {{"FontName", "Courier"},
                                             {"FontSize", 11},
                                             {"Value", ".83\t.00\r-0.123\t1.00"}}));
            form.Add<TextArea>(
                "Help", At(0, 110, 300, 100,
                           {{"FontName", "System"}, {"FontSize", 12}, {"Value", ".83\t.00"}}));
        });
        // The pixel x of the cursor position at column in the given block.
        const auto startOf = [](QPlainTextEdit* area, int block, int column) {
            QTextCursor cursor(area->document()->findBlockByNumber(block));
            cursor.setPosition(cursor.position() + column);
            return area->cursorRect(cursor).left();
        };
        QPlainTextEdit* matrix = Editor(window->Get<TextArea>("Matrix"));
        // Column 4 of row 0 follows ".83\t", so it is where ".00" starts.
        const int second = startOf(matrix, 0, 4);
        // Column 7 of row 1 follows "-0.123\t" and starts "1.00" at the same x, so the columns
        // line up.
        QCOMPARE(startOf(matrix, 1, 7), second);
        // Whole pixels: a character's width, give or take one.
        const double digit = QFontMetricsF(matrix->font()).horizontalAdvance('0');
        // The tab after "-0.123" still leaves about one digit's width, minus a pixel of rounding,
        // before the next column.
        QVERIFY(second - startOf(matrix, 1, 6) >= digit - 1);
        // The second column starts no more than 8 digit widths from the start of the line.
        QVERIFY(second - startOf(matrix, 0, 0) <= 8 * digit);
        QPlainTextEdit* help = Editor(window->Get<TextArea>("Help"));
        // In the proportional area, the tab takes ".00" to 80 pixels, which is Qt's default tab
        // stop distance.
        QCOMPARE(startOf(help, 0, 4) - startOf(help, 0, 0), 80);
    }

    void controlsShowAndHide() {
        auto window = OpenForm([](FormWindow& form) {
            form.Add<TextArea>("Result", At(10, 10, 80, 80, {{"Visible", false}}));
        });
        auto result = window->Get<TextArea>("Result");
        QVERIFY(!result->Visible());
        // Visible reads back what SetVisible set, and the widget shows.
        result->SetVisible(true);
        QVERIFY(result->Visible());
        QVERIFY(result->Widget()->isVisible());
        window->Hide();
        // Hiding the window leaves the control's own Visible as it was set.
        QVERIFY(result->Visible());
    }

    void picturesComeFromTheResourcesOnEachAsking() {
        int reads = 0;
        // Counts every traced OpenFromApp step.
        RuntimeSetTraceHook(
            [&reads](const String& step) { reads += step == "Picture.OpenFromApp"; });
        std::shared_ptr<Picture> help = Picture::OpenFromApp("Q.png");
        QVERIFY(help);
        // The picture measures 48 x 48.
        QCOMPARE(help->Width(), int64_t(48));
        QCOMPARE(help->Height(), int64_t(48));
        // A name with no resource behind it gives a null pointer.
        QVERIFY(!Picture::OpenFromApp("missing.png"));
        QVERIFY(!Picture::OpenFromApp(""));
        RuntimeSetTraceHook({});
        // All three calls were traced, the two that failed too, so the pictures are read on each
        // call rather than reused.
        QCOMPARE(reads, 3);
    }
};

// Creates the QApplication and runs each private slot as a test, with init and cleanup around each
// one.
QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
