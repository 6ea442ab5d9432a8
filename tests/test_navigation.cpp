// The main window's traffic with the rest of the program: its menus, its help
// picture, its activation and its close, and the program run end to end.
#include "app/ControlWnd.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkedExample.h"
#include "windows/AboutWnd.h"
#include "windows/DescriptionWnd.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

// Tests treat an empty result as no About window existing at that moment.
std::shared_ptr<class AboutWnd> LiveAbout() {
    return Live<class AboutWnd>("AboutWnd.AboutWnd");
}

std::shared_ptr<class DescriptionWnd> LiveHelp() {
    return Live<class DescriptionWnd>("DescriptionWnd.DescriptionWnd");
}

std::shared_ptr<class ControlWnd> LiveMain() {
    return Live<class ControlWnd>("ControlWnd.ControlWnd");
}

// Whether each item of the menu is enabled as the user sees it open.
QMap<QString, bool> EnabledItems(Window& window, const QString& menuTitle) {
    QMap<QString, bool> enabled;
    if (QMenu* menu = Open(window, menuTitle)) {
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator()) {
                enabled[ShownText(*item)] = item->isEnabled();
            }
        }
        // Closes the menu again so that the next menu opens from a quiet window.
        menu->close();
    }
    return enabled;
}

} // namespace

// QTest calls init before each test function and cleanup after it, so every test starts a new
// program with its main window active.
class NavigationTest : public QObject {
    Q_OBJECT

    std::shared_ptr<class ControlWnd> main;

private slots:
    void init() {
        StartProgram();
        main = ControlWnd();
        // Waiting for activation matters: the About test expects the hidden About window that the
        // main window made on becoming active.
        QVERIFY(QTest::qWaitForWindowActive(main->Widget()));
    }

    void cleanup() {
        // Drops the fixture's reference before every window is closed.
        main.reset();
        CloseAllWindows();
    }

    void theMenusAsTheMainWindowEnablesThem() {
        // Whole maps are compared, so an extra or missing item fails as surely as a wrong enabled
        // state.
        QCOMPARE(EnabledItems(*main, "File"),
                 (QMap<QString, bool>{{"Close", true}, {"Quit", true}}));
        QCOMPARE(
            EnabledItems(*main, "Edit"),
            (QMap<QString, bool>{{"Undo", true}, {"Cut", true}, {"Copy", true}, {"Paste", true}}));
        QCOMPARE(EnabledItems(*main, "Window"),
                 (QMap<QString, bool>{
                     {"Control", false}, {"About Quillet", true}, {"Description", true}}));
        // Control is the only disabled item and has no handler at all on the main window.
        QVERIFY(!main->MenuHandlerFor("ControlMenuItem"));
    }

    void theHelpPictureAndWindowDescriptionShowTheOneHelpWindow() {
        QVERIFY(!LiveHelp());
        // (24, 24) is a point inside the help button's widget.
        QTest::mouseClick(main->helpBtn()->Widget(), Qt::LeftButton, {}, QPoint(24, 24));
        const std::shared_ptr<class DescriptionWnd> help = LiveHelp();
        QVERIFY(help && help->Visible());

        // The help window came up over the main window, so the main window is brought forward
        // again before its menu is used.
        main->Show();
        QVERIFY(Choose(*main, "Window", "Description"));
        // The menu route must hand back the very window the click made, not a second one.
        QCOMPARE(LiveHelp(), help);
        QVERIFY(help->Visible());
        QCOMPARE(main->helpBtn_MouseDown(*main->helpBtn(), 0, 0), false);
        QCOMPARE(main->DescriptionMenuItem_Action(), false);
    }

    void becomingActiveHidesTheAboutWindow() {
        // An About window exists already (the main window made one hidden on
        // becoming active); Window > About shows it, the main window's next
        // activation hides it again.
        QVERIFY(LiveAbout() && !LiveAbout()->Visible());
        QVERIFY(Choose(*main, "Window", "About Quillet"));
        QVERIFY(LiveAbout()->Visible());
        main->Show();
        // Hiding follows the activation event, so the check is retried until it holds.
        QTRY_VERIFY(!LiveAbout()->Visible());

        // With no About window at all, activation makes one and hides it
        // before it could come on screen.
        LiveAbout()->Close();
        QVERIFY(!LiveAbout());
        ShowWatcher shows;
        // Calls the activation handler directly, with no About window left at all.
        main->Event_Activate();
        QVERIFY(LiveAbout() && !LiveAbout()->Visible());
        // Lets any pending show reach the watcher before asserting that none happened.
        QTest::qWait(50);
        QVERIFY(!shows.Shown(*LiveAbout()));
    }

    void copyCopiesOnlyFromAFocusedText() {
        // A known clipboard value, so an unchanged clipboard shows that Copy did nothing.
        QApplication::clipboard()->setText("before");
        // No text control in focus.
        if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus();
        }
        QVERIFY(Choose(*main, "Edit", "Copy"));
        QCOMPARE(QApplication::clipboard()->text(), "before");
        // With nothing to copy, the handler still reports true.
        QCOMPARE(main->EditCopy_Action(), true);

        main->PmatrixFld()->SetText(".83 .00");
        auto* area = qobject_cast<QPlainTextEdit*>(main->PmatrixFld()->Widget());
        area->setFocus();
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(0);
        // Selects positions 0 to 3, the characters ".83" of ".83 .00". The clipboard must then
        // hold exactly that selection.
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        QVERIFY(Choose(*main, "Edit", "Copy"));
        QCOMPARE(QApplication::clipboard()->text(), ".83");
    }

    // Each way of ending the program from the main window quits with 0.
    void endingTheProgramQuitsWithZero_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("File > Close") << "close item";
        QTest::newRow("close box") << "close box";
        QTest::newRow("File > Quit") << "quit item";
        QTest::newRow("Ctrl+Q") << "quit key";
    }

    void endingTheProgramQuitsWithZero() {
        QFETCH(QString, how);
        int quits = 0;
        // Counts every "Quit" step that the runtime reports during the run.
        RuntimeSetTraceHook([&quits](const String& step) { quits += step == "Quit"; });
        // A zero-delay timer runs the action only once RuntimeRun's event loop has started.
        QTimer::singleShot(0, [this, how] {
            if (how == "close item") {
                Choose(*main, "File", "Close");
            } else if (how == "close box") {
                main->Widget()->close();
            } else if (how == "quit item") {
                Choose(*main, "File", "Quit");
            } else {
                QTest::keyClick(main->Widget(), Qt::Key_Q, Qt::ControlModifier);
            }
        });
        QTimer watchdog;
        // If nothing ends the run within 10 seconds, it quits with 99, which fails the comparison
        // with 0 rather than hanging.
        watchdog.callOnTimeout([] { Quit(99); });
        watchdog.start(10000);
        RuntimeRun();
        // Cleared, so later tests' steps are not counted by a lambda holding a dead local.
        RuntimeSetTraceHook({});
        QCOMPARE(RuntimeExit(), 0);
        QVERIFY(quits >= 1);
        // Only the two close routes are checked for the main window being gone.
        if (how.startsWith("close")) {
            QVERIFY(!LiveMain());
        }
    }
};

// The program as main runs it: the splash, the hand-over, the worked example,
// the help window, and File > Quit.
class EndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void theProgramRunsEndToEnd() {
        StartRuntime();
        RuntimePerformInitializers(ProgramClasses());
        String result;
        bool splashFirst = false;
        bool helpShown = false;
        QTimer::singleShot(500, [&] {
            // At 500 ms, the splash must be up and no main window made yet. Space then dismisses
            // it.
            splashFirst = LiveAbout() && LiveAbout()->Visible() && !LiveMain();
            QTest::keyClick(LiveAbout()->Widget(), Qt::Key_Space);
        });
        QTimer::singleShot(1000, [&] {
            const std::shared_ptr<class ControlWnd> main = LiveMain();
            main->Nvariables()->Widget()->setFocus();
            // Typed, not set, so the fields see real key input: 15 variables and 5 factors.
            QTest::keyClicks(main->Nvariables()->Widget(), "15");
            QTest::keyClicks(main->Nfactors()->Widget(), "5");
            main->PmatrixFld()->SetText(kWorkedP1);
            main->FmatrixFld()->SetText(kWorkedP2);
            QTest::mouseClick(main->CalculateBtn()->Widget(), Qt::LeftButton);
            // Read right after the click, so Calculate must have filled the field by the time the
            // click returns.
            result = main->SmatrixFld()->Text();
            QVERIFY(Choose(*main, "Window", "Description"));
            helpShown = LiveHelp() && LiveHelp()->Visible();
            main->Show();
            Choose(*main, "File", "Quit");
        });
        QTimer watchdog;
        watchdog.callOnTimeout([] { Quit(99); });
        watchdog.start(15000);
        // Runs the program's own entry. It returns after File > Quit or the 15-second watchdog.
        Main();
        RuntimePerformFinalizers();
        QCOMPARE(RuntimeExit(), 0);
        QVERIFY(splashFirst);
        // The field's text ends with a carriage return after the worked result.
        QCOMPARE(result, String(kWorkedResult) + "\r");
        QVERIFY(helpShown);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    NavigationTest navigation;
    EndToEndTest endToEnd;
    // Both test objects always run. OR-ing their failure counts gives nonzero if either had a
    // failure.
    return QTest::qExec(&navigation, argc, argv) | QTest::qExec(&endToEnd, argc, argv);
}

#include "test_navigation.moc"
