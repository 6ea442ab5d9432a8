// The main window's form: the window, its sixteen controls as the user meets
// them, and the accessor that keeps it to one window.
#include "app/ControlWnd.h"
#include "common/Pictures.h"
#include "common/ProgramMenu.h"
#include "tests/support/WorkedExample.h"

#include "framework/Runtime.h"

#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using ControlAccessor = std::function<std::shared_ptr<Control>(class ControlWnd&)>;

// The controls in the order of creation, with their accessors.
const std::vector<std::pair<QString, ControlAccessor>> kControls = {
    {"Nvariables", &ControlWnd::Nvariables},     {"Nfactors", &ControlWnd::Nfactors},
    {"PmatrixFld", &ControlWnd::PmatrixFld},     {"FmatrixFld", &ControlWnd::FmatrixFld},
    {"SmatrixFld", &ControlWnd::SmatrixFld},     {"ClearBtn", &ControlWnd::ClearBtn},
    {"CalculateBtn", &ControlWnd::CalculateBtn}, {"StaticText1", &ControlWnd::StaticText1},
    {"StaticText3", &ControlWnd::StaticText3},   {"QLtext", &ControlWnd::QLtext},
    {"StaticText4", &ControlWnd::StaticText4},   {"StaticText6", &ControlWnd::StaticText6},
    {"helpBtn", &ControlWnd::helpBtn},           {"Canvas1", &ControlWnd::Canvas1},
    {"Canvas2", &ControlWnd::Canvas2},           {"Canvas3", &ControlWnd::Canvas3},
};

// Maps each picture name used in the placement rows' "shows" column to the function that returns
// that shared picture; the placement check looks a canvas's expected backdrop up here with at(),
// which throws on a name not listed.
const std::map<QString, std::shared_ptr<Picture> (*)()> kPictures = {
    {"Q", Q}, {"QL150", QL150}, {"QL", QL}, {"by", by}};

// The text a control shows: a field's, an area's or a label's text, or a
// push button's caption.
QString TextOf(const std::shared_ptr<Control>& control) {
    // The casts are tried in this order and the first that matches wins; a control of none of the
    // four types yields an empty string.
    if (auto field = std::dynamic_pointer_cast<TextField>(control)) {
        return QString::fromStdString(field->Text());
    }
    if (auto area = std::dynamic_pointer_cast<TextArea>(control)) {
        return QString::fromStdString(area->Text());
    }
    if (auto button = std::dynamic_pointer_cast<PushButton>(control)) {
        return QString::fromStdString(button->Caption());
    }
    if (auto label = std::dynamic_pointer_cast<Label>(control)) {
        return QString::fromStdString(label->Text());
    }
    return {};
}

// Whether the focus widget is the control's widget or a part of it.
bool HasFocus(const QWidget* widget) {
    // focusWidget is null when no widget of the application has the focus, and the check is then
    // false; isAncestorOf covers a control whose focus sits on an inner child of its widget.
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

// One window is made in initTestCase and shared by every slot, which Qt runs in declaration order;
// a slot that changes a control's text or visibility puts it back before it ends so later slots
// meet the starting state, and the last slot closes the window.
class ControlWndTest : public QObject {
    Q_OBJECT

    std::shared_ptr<class ControlWnd> window;

    // Looks the control up by name and downcasts it; the result is null if the name is unknown or
    // the control is no RectControl.
    std::shared_ptr<RectControl> control(const QString& name) const {
        return std::dynamic_pointer_cast<RectControl>(window->ControlByName(name.toStdString()));
    }

    // Passes null on when control() found nothing.
    QWidget* widget(const QString& name) const {
        const std::shared_ptr<RectControl> rect = control(name);
        return rect ? rect->Widget() : nullptr;
    }

    // Gives the named control the focus in the active window.
    bool focus(const QString& name) {
        // Activation arrives through the event loop, so the wait makes sure the window is active
        // before SetFocus; focusWidget only reports a widget of the active window.
        window->Widget()->activateWindow();
        if (!QTest::qWaitForWindowActive(window->Widget())) {
            return false;
        }
        control(name)->SetFocus();
        // qWaitFor keeps processing events and polls until the focus has moved or its default
        // timeout runs out, so a false return means the focus never arrived.
        return QTest::qWaitFor([&] { return HasFocus(widget(name)); });
    }

private slots:
    void initTestCase() {
        // The global accessor both creates and shows the window; no slot calls Show before
        // checking that it is visible.
        window = ::ControlWnd();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window->Widget()));
    }

    // A second call must give back the same object, the implicit-window registry must hold that
    // object under its full name, exactly one live window may carry that name, and it must be
    // visible at both the framework and the Qt level.
    void isOneWindowShownWithoutShow() {
        QCOMPARE(::ControlWnd(), window);
        // The derived pointer is converted to shared_ptr<Window> so QCOMPARE compares values of
        // one type.
        QCOMPARE(GetImplicitWindow("ControlWnd.ControlWnd"), std::shared_ptr<Window>(window));
        const std::vector<std::shared_ptr<Window>> live = LiveWindows();
        QCOMPARE(std::count_if(live.begin(), live.end(),
                               [](const std::shared_ptr<Window>& each) {
                                   return each->FullName() == "ControlWnd.ControlWnd";
                               }),
                 1);
        QVERIFY(window->Visible());
        QVERIFY(window->Widget()->isVisible());
    }

    void hasTheWindowsLook() {
        QWidget* top = window->Widget();
        QCOMPARE(top->windowTitle(), QString("Quillet"));
        // The size is taken from the content area, not from the top widget, whose size would
        // include the frame around it.
        QCOMPARE(window->ContentArea()->size(), QSize(650, 560));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        QCOMPARE(top->minimumSize(), top->maximumSize());
        const Qt::WindowFlags flags = top->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // Only the close button is offered; the minimize, maximize and full-screen hints must all
        // be off.
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowFullscreenButtonHint));
        // A spot that no control covers shows the window's background.
        QCOMPARE(window->ContentArea()->grab().toImage().pixelColor(620, 180),
                 QColor(177, 207, 230));
        // The menu bar must be the very object that the program-wide Menu() returns, not a copy
        // built for this window.
        QCOMPARE(window->MenuBar(), std::shared_ptr<MenuBar>(::Menu()));
    }

    // QObject children come back in the order they were added, so walking them and recording the
    // names of the table's widgets gives the creation order; children that belong to no table
    // entry are skipped, so only the relative order of the sixteen controls is compared with the
    // table.
    void controlsStandInTheirOrder() {
        QStringList order;
        for (const QObject* child : window->ContentArea()->children()) {
            for (const auto& [name, accessor] : kControls) {
                if (child == widget(name)) {
                    order << name;
                }
            }
        }
        QStringList names;
        for (const auto& [name, accessor] : kControls) {
            names << name;
        }
        QCOMPARE(order, names);
    }

    // Each row's tag is the control's name, read back with currentDataTag; "shows" is the expected
    // text for text controls and a kPictures key for controls that are canvases; geometry is
    // relative to the content area.
    void eachControlStandsInPlace_data() {
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("visible");
        // name, left, top, width, height, text (or picture), visible at start
        QTest::newRow("Nvariables") << QRect(194, 212, 40, 20) << "" << true;
        QTest::newRow("Nfactors") << QRect(545, 211, 40, 20) << "" << true;
        QTest::newRow("PmatrixFld") << QRect(20, 262, 260, 225) << "" << true;
        QTest::newRow("FmatrixFld") << QRect(320, 262, 140, 225) << "" << true;
        // The second-order field starts hidden; it is one of the two controls, with QLtext, that
        // begin invisible.
        QTest::newRow("SmatrixFld") << QRect(490, 262, 140, 225) << "" << false;
        QTest::newRow("ClearBtn") << QRect(556, 507, 80, 40) << "Clear" << true;
        QTest::newRow("CalculateBtn") << QRect(20, 507, 80, 40) << "Calculate" << true;
        QTest::newRow("StaticText1")
            << QRect(20, 211, 186, 20) << "Number of variables (4-99):" << true;
        QTest::newRow("StaticText3")
            << QRect(20, 244, 186, 19) << "First-Order Pattern Matrix" << true;
        QTest::newRow("QLtext") << QRect(490, 239, 147, 30) << "Quillet Influence" << false;
        QTest::newRow("StaticText4") << QRect(320, 244, 150, 20) << "Second-Order Loadings" << true;
        QTest::newRow("StaticText6")
            << QRect(320, 211, 240, 20) << "Number of first-order factors (2-10):" << true;
        QTest::newRow("helpBtn") << QRect(286, 499, 48, 48) << "Q" << true;
        QTest::newRow("Canvas1") << QRect(9, 9, 162, 159) << "QL150" << true;
        QTest::newRow("Canvas2") << QRect(209, 9, 393, 53) << "QL" << true;
        QTest::newRow("Canvas3") << QRect(226, 64, 359, 63) << "by" << true;
    }

    // Besides the row's values, the typed accessor from kControls must return the same object that
    // ControlByName finds, so lookup by name and by accessor agree; visibility is checked both as
    // the framework reports it and as the Qt widget does.
    void eachControlStandsInPlace() {
        QFETCH(QRect, place);
        QFETCH(QString, shows);
        QFETCH(bool, visible);
        const QString name = QTest::currentDataTag();
        const std::shared_ptr<RectControl> rect = control(name);
        QVERIFY(rect);
        const auto row = std::find_if(kControls.begin(), kControls.end(),
                                      [&](const auto& entry) { return entry.first == name; });
        // The find always succeeds, because every row tag is also a name in kControls.
        QCOMPARE(row->second(*window), std::shared_ptr<Control>(rect));

        QCOMPARE(rect->Widget()->parentWidget(), window->ContentArea());
        QCOMPARE(rect->Widget()->geometry(), place);
        QCOMPARE(rect->Visible(), visible);
        QCOMPARE(rect->Widget()->isVisible(), visible);
        // A canvas passes only if its backdrop is the same shared picture object that the picture
        // function returns.
        if (auto canvas = std::dynamic_pointer_cast<Canvas>(rect)) {
            QVERIFY(canvas->Backdrop());
            QCOMPARE(canvas->Backdrop(), kPictures.at(shows)());
        } else {
            QCOMPARE(TextOf(rect), shows);
        }
    }

    // Only the twelve text controls have rows; the help button and the three canvases carry no
    // font check.
    void textsHaveTheirFonts_data() {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("monospaced");
        QTest::addColumn<int>("size");
        QTest::newRow("Nvariables") << false << false << 12;
        QTest::newRow("Nfactors") << false << false << 12;
        QTest::newRow("PmatrixFld") << false << true << 11;
        QTest::newRow("FmatrixFld") << false << true << 11;
        QTest::newRow("SmatrixFld") << false << true << 11;
        QTest::newRow("ClearBtn") << false << false << 12;
        QTest::newRow("CalculateBtn") << false << false << 12;
        QTest::newRow("StaticText1") << true << false << 12;
        QTest::newRow("StaticText3") << false << false << 12;
        QTest::newRow("QLtext") << false << false << 12;
        QTest::newRow("StaticText4") << false << false << 12;
        QTest::newRow("StaticText6") << true << false << 12;
    }

    void textsHaveTheirFonts() {
        QFETCH(bool, bold);
        QFETCH(bool, monospaced);
        QFETCH(int, size);
        // QFontInfo reports the face that the font system actually matched, so the bold check
        // holds even where the requested face is replaced by another.
        const QFont font = widget(QTest::currentDataTag())->font();
        const QFontInfo used(font);
        QCOMPARE(used.bold(), bold);
        // Monospaced as the user sees it: every character a matrix uses is as
        // wide as the others. fontconfig's spacing flag says no such thing for
        // some monospaced faces (Noto Sans Mono, with its few wide glyphs).
        const QFontMetricsF metrics(font);
        // Digits, point, minus and blank are what a matrix is made of; M and i, far apart in width
        // in any proportional face, make a proportional face fail.
        const QString matrixCharacters = QStringLiteral("0123456789.- Mi");
        const bool allAsWide =
            std::all_of(matrixCharacters.begin(), matrixCharacters.end(), [&](QChar character) {
                // The advances are compared exactly, so even a small difference in one character
                // counts as not monospaced.
                return metrics.horizontalAdvance(character) == metrics.horizontalAdvance('0');
            });
        QCOMPARE(allAsWide, monospaced);
        // In whichever unit the framework sets it: points or layout pixels.
        QCOMPARE(font.pixelSize(), size);
    }

    // Each key click is sent to whatever widget holds the focus at that moment, so it reaches an
    // inner child of a composite control as a real key press would.
    void tabGoesFromCountToCountToTheFirstArea() {
        QVERIFY(focus("Nvariables"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(HasFocus(widget("Nfactors")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(HasFocus(widget("PmatrixFld")));
    }

    void tabTypesATabInEachArea_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PmatrixFld") << QString("PmatrixFld");
        QTest::newRow("FmatrixFld") << QString("FmatrixFld");
        QTest::newRow("SmatrixFld") << QString("SmatrixFld");
    }

    // A hidden widget cannot take the focus, so the area is shown for the check and its earlier
    // visibility restored; the text "1\t2" proves that Tab inserted a tab character, and the focus
    // staying in the area proves that Tab did not move it on.
    void tabTypesATabInEachArea() {
        QFETCH(QString, name);
        const auto area = std::dynamic_pointer_cast<TextArea>(control(name));
        const bool wasVisible = area->Visible();
        area->SetVisible(true);
        QVERIFY(focus(name));
        QTest::keyClicks(QApplication::focusWidget(), "1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QCOMPARE(area->Text(), String("1\t2"));
        QVERIFY(HasFocus(area->Widget()));
        // Clearing the text and restoring visibility returns the area to its starting state for
        // the slots that follow.
        area->SetText("");
        area->SetVisible(wasVisible);
    }

    void countFieldsHoldTwoCharacters_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Nvariables") << QString("Nvariables");
        QTest::newRow("Nfactors") << QString("Nfactors");
    }

    // Three digits are typed and only the first two remain, so the field caps its input at two
    // characters and drops the third keystroke.
    void countFieldsHoldTwoCharacters() {
        QFETCH(QString, name);
        const auto field = std::dynamic_pointer_cast<TextField>(control(name));
        QVERIFY(focus(name));
        QTest::keyClicks(QApplication::focusWidget(), "123");
        QCOMPARE(field->Text(), String("12"));
        field->SetText("");
    }

    // A click at a count field's left edge, where its caption reaches over
    // it, puts the caret in the field.
    void aClickAtACountFieldsLeftEdgeLandsInIt_data() {
        QTest::addColumn<QString>("caption");
        QTest::newRow("Nvariables") << "StaticText1";
        QTest::newRow("Nfactors") << "StaticText6";
    }

    // The focus is first moved to the pattern matrix so the field cannot already hold it. For
    // Nvariables at (194, 212, 40, 20) the click point is (197, 222), inside StaticText1's
    // rectangle, which spans x 20 to 205 and y 211 to 230.
    void aClickAtACountFieldsLeftEdgeLandsInIt() {
        QFETCH(QString, caption);
        const QString name = QTest::currentDataTag();
        QVERIFY(focus("PmatrixFld"));
        QWidget* field = widget(name);
        const QPoint edge = field->geometry().topLeft() + QPoint(3, field->height() / 2);
        QVERIFY(widget(caption)->geometry().contains(edge));
        QWidget* frame = window->Widget();
        // The click goes to the top-level window handle at the point mapped into frame
        // coordinates, so Qt's own hit testing chooses the widget under it; a click sent straight
        // to the field's widget would never meet the overlapping label.
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {},
                          window->ContentArea()->mapTo(frame, edge));
        // The digit lands in whichever widget took the focus; finding it in the count field proves
        // that the click reached the field.
        QTest::keyClicks(QApplication::focusWidget(), "7");
        const auto count = std::dynamic_pointer_cast<TextField>(control(name));
        QCOMPARE(count->Text(), String("7"));
        count->SetText("");
    }

    // A selection shows only in the area that has the focus.
    void aSelectionHidesWhenTheFocusMovesOn_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PmatrixFld") << QString("PmatrixFld");
        QTest::newRow("FmatrixFld") << QString("FmatrixFld");
        QTest::newRow("SmatrixFld") << QString("SmatrixFld");
    }

    // The viewport is first grabbed while Nfactors holds the focus as the reference image; with
    // the focus in the area and all text selected the image must differ, and once the focus is
    // back on Nfactors it must match the reference again.
    void aSelectionHidesWhenTheFocusMovesOn() {
        QFETCH(QString, name);
        const auto area = std::dynamic_pointer_cast<TextArea>(control(name));
        auto* editor = qobject_cast<QPlainTextEdit*>(area->Widget());
        const bool wasVisible = area->Visible();
        area->SetVisible(true);
        area->SetText(".83\t.00\r.89\t.00");
        // Grabbing renders the viewport into an image, so comparing whole images catches any trace
        // of the selection highlight.
        const auto look = [editor] { return editor->viewport()->grab().toImage(); };
        QVERIFY(focus("Nfactors"));
        const QImage plain = look();
        QVERIFY(focus(name));
        editor->selectAll();
        QVERIFY(look() != plain);
        QVERIFY(focus("Nfactors"));
        QCOMPARE(look(), plain);
        area->SetText("");
        area->SetVisible(wasVisible);
    }

    // The worked example's five columns show whole in the first-order area.
    void theWorkedExamplesColumnsFitTheFirstOrderArea() {
        // The first fifteen-row matrix of the worked example fills the area; the document must
        // hold fifteen blocks, one per matrix row.
        const auto area = std::dynamic_pointer_cast<TextArea>(control("PmatrixFld"));
        auto* editor = qobject_cast<QPlainTextEdit*>(area->Widget());
        area->SetText(kWorkedP1);
        // Waiting for exposure lets the layout finish before the scroll bar and the caret
        // rectangles are measured.
        QVERIFY(QTest::qWaitForWindowExposed(window->Widget()));
        QVERIFY(!editor->horizontalScrollBar()->isVisible());
        QTextDocument* document = editor->document();
        QCOMPARE(document->blockCount(), 15);
        for (QTextBlock row = document->begin(); row.isValid(); row = row.next()) {
            QTextCursor end(row);
            end.movePosition(QTextCursor::EndOfBlock);
            // The caret at the end of each row must lie left of the viewport's right edge, so no
            // column is cut off; a failure prints the row's text.
            QVERIFY2(editor->cursorRect(end).right() < editor->viewport()->width(),
                     qPrintable(row.text()));
        }
        // Clears the area so that later slots find it empty.
        area->SetText("");
    }

    // isDefault must be set on both push buttons at once, not only on one of them.
    void bothPushButtonsAreDefault() {
        for (const char* name : {"ClearBtn", "CalculateBtn"}) {
            const auto* button = qobject_cast<QPushButton*>(widget(name));
            QVERIFY(button);
            QVERIFY2(button->isDefault(), name);
        }
    }

    // Last: closes the window.
    void aWindowMadeAnewReusesThePictures() {
        // Close followed by reset drops the last reference that the test holds; the registry must
        // then be empty, so the next accessor call has to build a new window.
        window->Close();
        window.reset();
        QVERIFY(!GetImplicitWindow("ControlWnd.ControlWnd"));

        int loads = 0;
        // The hook counts each "Picture.OpenFromApp" trace step while the window is built, adding
        // one for each true comparison; zero loads means every picture came from an existing copy.
        RuntimeSetTraceHook(
            [&loads](const String& step) { loads += step == "Picture.OpenFromApp"; });
        window = ::ControlWnd();
        // The hook is removed at once, because it captures the local counter by reference and must
        // not outlive it.
        RuntimeSetTraceHook({});
        QVERIFY(window);
        QVERIFY(window->Visible());
        QVERIFY(QTest::qWaitForWindowExposed(window->Widget()));
        QCOMPARE(loads, 0);
        // Each backdrop must be the same shared picture object that its picture function returns.
        QCOMPARE(window->helpBtn()->Backdrop(), Q());
        QCOMPARE(window->Canvas1()->Backdrop(), QL150());
        QCOMPARE(window->Canvas2()->Backdrop(), QL());
        QCOMPARE(window->Canvas3()->Backdrop(), by());
        window->Close();
    }
};

// QTEST_MAIN creates the QApplication and runs the slots; the moc include is needed because a
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(ControlWndTest)
#include "test_controlwnd.moc"
