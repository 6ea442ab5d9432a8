// The menus from the keyboard on a real X desktop with a window manager: the
// keys come from the X server (xdotool), so which widget holds the keyboard
// once a menu has closed is the desktop's own answer.
#include "app/ControlWnd.h"
#include "tests/support/ProgramFixture.h"

#include <QClipboard>
#include <QProcess>

namespace {

// How long a step may take on a busy machine, in ms.
constexpr int kPatience = 30000;

// Runs xdotool; false when it failed.
bool XDo(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

// Presses the keys one after the other ("alt Down").
bool XKey(const QString& keys) {
    return XDo(QStringList{"key", "--delay", "30"} + keys.split(' '));
}

bool XType(const QString& text) {
    return XDo({"type", "--delay", "30", text});
}

// Clicks the middle of the widget's rectangle, or of part of it. The X server
// takes the move before the click; a move made to wait for the pointer would
// wait in vain where the pointer is already.
bool XClick(const QWidget* widget, QRect part = {}) {
    const QPoint global = widget->mapToGlobal((part.isNull() ? widget->rect() : part).center());
    return XDo(
        {"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

QMenuBar* BarOf(const Window& window) {
    return window.Widget()->findChild<QMenuBar*>();
}

// The title of the menu of that name in the window's menu bar.
QAction* TitleOf(const Window& window, const QString& title) {
    for (QAction* action : BarOf(window)->actions()) {
        if (ShownText(*action) == title) {
            return action;
        }
    }
    return nullptr;
}

} // namespace

class DesktopMenusTest : public QObject {
    Q_OBJECT

    std::shared_ptr<class ControlWnd> main;

    // The main window in front, the caret in its empty first-order matrix area.
    bool caretInTheMatrixArea() {
        main = ControlWnd();
        main->Show();
        return QTest::qWaitForWindowActive(main->Widget(), kPatience) &&
               XClick(main->PmatrixFld()->Widget()) &&
               QTest::qWaitFor([this] { return main->PmatrixFld()->Widget()->hasFocus(); },
                               kPatience);
    }

    // Opens the Edit menu the given way: keys, or "click" on its title.
    bool openEdit(const QString& way) {
        QMenu* edit = TitleOf(*main, "Edit")->menu();
        const bool pressed =
            way == "click"
                ? XClick(BarOf(*main), BarOf(*main)->actionGeometry(TitleOf(*main, "Edit")))
                : XKey(way);
        return pressed &&
               QTest::qWaitFor([edit] { return QApplication::activePopupWidget() == edit; },
                               kPatience);
    }

private slots:
    void init() { StartProgram(); }

    void cleanup() {
        main.reset();
        CloseAllWindows();
    }

    // However the menu was opened, one Escape closes it and hands the keyboard
    // back to the area that had it: typed text lands there, and Ctrl+C copies
    // from it. A second Alt still gives the menu bar back.
    void oneEscapeGivesTheKeysBack_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("Alt+E") << "alt+e";
        QTest::newRow("F10, then Right") << "F10 Right";
        QTest::newRow("Alt alone, then Right and Down") << "alt Right Down";
        QTest::newRow("a click on its title") << "click";
    }

    void oneEscapeGivesTheKeysBack() {
        QFETCH(QString, way);
        QVERIFY(caretInTheMatrixArea());
        QWidget* area = main->PmatrixFld()->Widget();

        QVERIFY(openEdit(way));
        QVERIFY(XKey("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kPatience);
        QVERIFY(XType("xyz"));
        QTRY_COMPARE_WITH_TIMEOUT(main->PmatrixFld()->Text(), String("xyz"), kPatience);
        QVERIFY(area->hasFocus());
        QVERIFY(!BarOf(*main)->activeAction());

        QApplication::clipboard()->clear();
        QVERIFY(openEdit(way));
        QVERIFY(XKey("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kPatience);
        QVERIFY(XKey("ctrl+a ctrl+c"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), QString("xyz"), kPatience);

        QVERIFY(XKey("alt"));
        QTRY_VERIFY_WITH_TIMEOUT(BarOf(*main)->activeAction(), kPatience);
        QVERIFY(XKey("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!BarOf(*main)->activeAction(), kPatience);
        QVERIFY(XType("w"));
        QTRY_COMPARE_WITH_TIMEOUT(main->PmatrixFld()->Text(), String("w"), kPatience);
    }

    // An item's underlined letter chooses it in the open menu: Alt+W, then D
    // brings the help window.
    void anAccessKeyChoosesItsItem() {
        QVERIFY(caretInTheMatrixArea());
        QVERIFY(XKey("alt+w d"));
        QTRY_VERIFY_WITH_TIMEOUT(Live<Window>("DescriptionWnd.DescriptionWnd"), kPatience);
        QVERIFY(QTest::qWaitForWindowActive(Live<Window>("DescriptionWnd.DescriptionWnd")->Widget(),
                                            kPatience));
    }
};

QTEST_MAIN(DesktopMenusTest)
#include "desktop_menus.moc"
