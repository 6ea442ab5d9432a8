// The program's windows driven as a user drives them on a real X desktop with
// a window manager: clicks and keys come from the X server (xdotool), so
// focus, activation, which widget a click lands on, Return, the menus' keys
// and what reaches the screen are the desktop's own.
#include "app/ControlWnd.h"
#include "tests/support/DesktopPatience.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkedExample.h"
#include "windows/AboutWnd.h"
#include "windows/DescriptionWnd.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

namespace {

// Runs xdotool; false when it failed.
bool XDo(const QStringList& arguments) {
    return QProcess::execute("xdotool", arguments) == 0;
}

// Moves the pointer onto the widget's point and clicks there.
bool XClick(const QWidget* widget, QPoint point) {
    const QPoint global = widget->mapToGlobal(point);
    return XDo({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())}) &&
           XDo({"click", "1"});
}

bool XClick(const std::shared_ptr<RectControl>& control) {
    return XClick(control->Widget(), control->Widget()->rect().center());
}

// Presses the keys one after the other ("ctrl+End Return").
bool XKey(const QString& keys) {
    return XDo(QStringList{"key", "--delay", "30"} + keys.split(' '));
}

bool XType(const QString& text) {
    return XDo({"type", "--delay", "30", text});
}

// What the screen shows of the widget.
QImage OnScreen(const QWidget* widget) {
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage();
}

// The menu of that title in the window's menu bar.
QMenu* MenuOf(const Window& window, const QString& title) {
    for (QAction* action : window.Widget()->findChild<QMenuBar*>()->actions()) {
        if (action->text().remove('&') == title) {
            return action->menu();
        }
    }
    return nullptr;
}

std::shared_ptr<class AboutWnd> LiveAbout() {
    return Live<class AboutWnd>("AboutWnd.AboutWnd");
}

std::shared_ptr<class ControlWnd> LiveMain() {
    return Live<class ControlWnd>("ControlWnd.ControlWnd");
}

} // namespace

class DesktopWindowsTest : public QObject {
    Q_OBJECT

    std::shared_ptr<class ControlWnd> main;

    // The main window in front, its controls where the screen shows them.
    bool mainInFront() {
        main = ControlWnd();
        main->Show();
        return QTest::qWaitForWindowActive(main->Widget(), kPatience);
    }

private slots:
    void init() { StartProgram(); }

    void cleanup() {
        main.reset();
        CloseAllWindows();
    }

    // Type into a count field, click Calculate, read the message: the next
    // digit lands in the same field.
    void theFocusStaysInTheFieldAfterAMessage() {
        QVERIFY(mainInFront());
        QVERIFY(XClick(main->Nfactors()));
        QVERIFY(XType("1"));
        QTRY_COMPARE_WITH_TIMEOUT(main->Nfactors()->Text(), String("1"), kPatience);
        BoxWatcher boxes;
        QVERIFY(XClick(main->CalculateBtn()));
        QTRY_COMPARE_WITH_TIMEOUT(boxes.texts, QStringList{"Variables must range from 4-99"},
                                  kPatience);
        QVERIFY(QTest::qWaitForWindowActive(main->Widget(), kPatience));
        QVERIFY(XType("2"));
        QTRY_COMPARE_WITH_TIMEOUT(main->Nfactors()->Text(), String("12"), kPatience);
    }

    // Return in a count field calculates; in a matrix area it adds a line.
    void returnCalculatesFromACountField() {
        QVERIFY(mainInFront());
        main->PmatrixFld()->SetText(kWorkedP1);
        main->FmatrixFld()->SetText(kWorkedP2);
        QVERIFY(XClick(main->Nvariables()));
        QVERIFY(XType("15\t5"));
        QTRY_COMPARE_WITH_TIMEOUT(main->Nfactors()->Text(), String("5"), kPatience);
        QVERIFY(XKey("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(main->SmatrixFld()->Text(), String(kWorkedResult) + "\r",
                                  kPatience);

        QVERIFY(XClick(main->FmatrixFld()));
        QVERIFY(XKey("ctrl+End Return"));
        QTRY_COMPARE_WITH_TIMEOUT(main->FmatrixFld()->Text(), String(kWorkedP2) + "\r", kPatience);
    }

    // A click at a count field's left edge, under the end of its caption,
    // puts the caret in the field.
    void aClickAtACountFieldsEdgeLandsInIt() {
        QVERIFY(mainInFront());
        for (const auto& field : {main->Nvariables(), main->Nfactors()}) {
            QVERIFY(XClick(main->PmatrixFld()));
            QVERIFY(XClick(field->Widget(), QPoint(3, field->Widget()->height() / 2)));
            QVERIFY(XType("7"));
            QTRY_COMPARE_WITH_TIMEOUT(field->Text(), String("7"), kPatience);
        }
        QCOMPARE(main->PmatrixFld()->Text(), String());
    }

    // The screen shows a matrix area's selection only while it has the focus.
    void aSelectionShowsOnlyWithTheFocus() {
        QVERIFY(mainInFront());
        main->PmatrixFld()->SetText(kWorkedP1);
        auto* area = static_cast<QPlainTextEdit*>(main->PmatrixFld()->Widget());
        QVERIFY(XClick(main->FmatrixFld()));
        QTRY_VERIFY_WITH_TIMEOUT(main->FmatrixFld()->Widget()->hasFocus(), kPatience);
        const QImage plain = OnScreen(area->viewport());
        QVERIFY(XClick(main->PmatrixFld()));
        QVERIFY(XKey("ctrl+a"));
        QTRY_VERIFY_WITH_TIMEOUT(OnScreen(area->viewport()) != plain, kPatience);
        // The Edit menu open over it: the selection that Copy takes shows.
        QVERIFY(XKey("alt+e"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), MenuOf(*main, "Edit"),
                                  kPatience);
        // And stays so: a repaint would have hidden it by now.
        QTest::qWait(200);
        QVERIFY(OnScreen(area->viewport()) != plain);
        QVERIFY(XKey("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kPatience);
        QVERIFY(XKey("Escape"));
        QVERIFY(XClick(main->FmatrixFld()));
        QTRY_COMPARE_WITH_TIMEOUT(OnScreen(area->viewport()), plain, kPatience);
        QCOMPARE(area->textCursor().selectedText().size(), area->toPlainText().size());
    }

    // Alt with a title's letter opens that menu, F10 the first; Alt alone
    // goes to the menu bar.
    void theMenusFromTheKeyboard() {
        QVERIFY(mainInFront());
        auto* bar = main->Widget()->findChild<QMenuBar*>();
        QVERIFY(XClick(main->Nvariables()));
        for (const auto& [keys, title] : {std::pair("alt+f", "File"), std::pair("alt+e", "Edit"),
                                          std::pair("alt+w", "Window"), std::pair("F10", "File")}) {
            QVERIFY(XKey(keys));
            QTRY_VERIFY2_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()), keys,
                                      kPatience);
            QCOMPARE(QApplication::activePopupWidget(), MenuOf(*main, title));
            // The first closes the menu, the second leaves the menu bar.
            QVERIFY(XKey("Escape"));
            QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kPatience);
            QVERIFY(XKey("Escape"));
            QTRY_VERIFY_WITH_TIMEOUT(!bar->activeAction(), kPatience);
        }
        QVERIFY(XKey("alt"));
        QTRY_VERIFY_WITH_TIMEOUT(bar->activeAction(), kPatience);
        QVERIFY(XKey("Down"));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activePopupWidget(), MenuOf(*main, "File"),
                                  kPatience);
        QVERIFY(XKey("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), kPatience);
        QVERIFY(XKey("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!bar->activeAction(), kPatience);
        // Back in the field, which took none of the menus' keys.
        QVERIFY(XType("8"));
        QTRY_COMPARE_WITH_TIMEOUT(main->Nvariables()->Text(), String("8"), kPatience);
    }

    // The About window shown and at once stepping aside for the main window:
    // the window manager may still hand it the focus after it has gone, and
    // the main window then takes it back. What is typed lands in the main
    // window either way, and so does a menu's shortcut pressed right after.
    void theMainWindowKeepsTheKeysWhenTheAboutWindowStepsAsideAtOnce_data() {
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("byClick");
        QTest::newRow("same turn") << 0 << false;
        QTest::newRow("next turn") << 1 << false;
        QTest::newRow("a click at once") << 0 << true;
    }

    void theMainWindowKeepsTheKeysWhenTheAboutWindowStepsAsideAtOnce() {
        QFETCH(int, turns);
        QFETCH(bool, byClick);
        QVERIFY(mainInFront());
        main->Nvariables()->SetFocus();
        AboutWnd()->Show();
        if (turns > 0) {
            QTest::qWait(0);
        }
        if (byClick) {
            QVERIFY(XClick(main->Canvas1()));
            main->Nvariables()->SetFocus();
        } else {
            main->Show();
        }
        QVERIFY(XType("7"));
        QTRY_COMPARE_WITH_TIMEOUT(main->Nvariables()->Text(), String("7"), kPatience);
        QSignalSpy quit(ItemOf(*MenuOf(*main, "File"), "Quit"), &QAction::triggered);
        QVERIFY(XKey("ctrl+q"));
        QTRY_COMPARE_WITH_TIMEOUT(quit.count(), 1, kPatience);
        QCOMPARE(QApplication::activeWindow(), main->Widget());
        QVERIFY(!LiveAbout()->Visible());
    }

    // File > Close, from the keyboard, closes the About box in front.
    void fileCloseClosesTheAboutWindow() {
        QVERIFY(mainInFront());
        const std::weak_ptr<class AboutWnd> about = AboutWnd();
        about.lock()->Show();
        QVERIFY(QTest::qWaitForWindowActive(about.lock()->Widget(), kPatience));
        ShowWatcher shows;
        QVERIFY(XKey("alt+f"));
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), kPatience);
        QVERIFY(XKey("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(about.expired() || LiveAbout() != about.lock(), kPatience);
        QVERIFY(QTest::qWaitForWindowActive(main->Widget(), kPatience));
        QTest::qWait(100);
        QVERIFY(!LiveAbout() || !shows.Shown(*LiveAbout()));
    }

    // The splash closed by the window manager hands over at once, and no
    // About window comes on screen in its place.
    void theSplashClosedEarlyHandsOverAtOnce() {
        const std::weak_ptr<class AboutWnd> splash = AboutWnd();
        QVERIFY(QTest::qWaitForWindowActive(splash.lock()->Widget(), kPatience));
        // Its timer is put off far beyond the wait, so that only the close
        // can hand over.
        splash.lock()->Timer1()->SetProperties({{"Period", 10 * kPatience}});
        ShowWatcher shows;
        QVERIFY(XKey("alt+F4"));
        QTRY_VERIFY_WITH_TIMEOUT(LiveMain() && LiveMain()->Visible(), kPatience);
        QVERIFY(QTest::qWaitForWindowActive(LiveMain()->Widget(), kPatience));
        QVERIFY(splash.expired() || LiveAbout() != splash.lock());
        QTest::qWait(100);
        QVERIFY(LiveAbout() && !shows.Shown(*LiveAbout()));
    }

    // The main window coming back to the front while no About window exists
    // makes one and hides it before it reaches the screen.
    void aFreshAboutWindowHiddenAtOnceNeverShows() {
        QVERIFY(mainInFront());
        QVERIFY(XClick(main->helpBtn()));
        const std::shared_ptr<Window> help = DescriptionWnd();
        QVERIFY(QTest::qWaitForWindowActive(help->Widget(), kPatience));
        // Closed once its timer is spent, as after the splash.
        LiveAbout()->Timer1()->SetProperties({{"RunMode", 0}});
        LiveAbout()->Close();
        ShowWatcher shows;
        QVERIFY(!LiveAbout());
        QVERIFY(XClick(main->Canvas1()));
        QVERIFY(QTest::qWaitForWindowActive(main->Widget(), kPatience));
        QTRY_VERIFY_WITH_TIMEOUT(LiveAbout(), kPatience);
        QTest::qWait(100);
        QVERIFY(!LiveAbout()->Visible());
        QVERIFY(!shows.Shown(*LiveAbout()));
    }
};

QTEST_MAIN(DesktopWindowsTest)
#include "desktop_windows.moc"
