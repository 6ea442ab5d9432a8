// Windows: the live-window registry, construction, closing, the window's own
// events and properties, and the timer a window holds.
#include "framework/Controls.h"
#include "framework/Menus.h"
#include "framework/Runtime.h"
#include "framework/Window.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>

Q_DECLARE_METATYPE(String)
Q_DECLARE_METATYPE(std::vector<String>)
Q_DECLARE_METATYPE(PropertyValue)

namespace {

const PropertyTable kDocumentWindow = {
    {"Title", "Notes"},
    {"Width", 300},
    {"Height", 200},
    {"MinimumWidth", 64},
    {"MinimumHeight", 64},
    {"MaximumWidth", 1000},
    {"MaximumHeight", 1000},
    {"Type", 0},
    {"HasCloseButton", true},
    {"HasMinimizeButton", false},
    {"HasMaximizeButton", false},
    {"HasFullScreenButton", false},
    {"Resizeable", false},
    {"LiveResize", false},
    {"FullScreen", false},
    {"Visible", true},
    {"HasBackgroundColor", true},
    {"BackgroundColor", 0x00B1CFE6},
    {"MenuBarVisible", true},
    {"DefaultLocation", 0},
    {"Composite", false},
    {"MacProcID", 0},
};

// Works on a copy and replaces the value of every entry whose name matches. A name missing from
// the table is not added, so the copy comes back unchanged.
PropertyTable With(PropertyTable table, const Property& changed) {
    for (Property& property : table) {
        if (property.first == changed.first) {
            property.second = changed.second;
        }
    }
    return table;
}

// The sides of the squares the window's icon is drawn at, smallest first:
// the program's icon comes at 48, 128 and 256 pixels.
QList<int> IconSizes(const QWidget* frame) {
    // Square sizes go in as their side and any other size as -1. A non-square icon image therefore
    // sorts first and fails the comparison.
    QList<int> sides;
    for (const QSize size : frame->windowIcon().availableSizes()) {
        sides << (size.width() == size.height() ? size.width() : -1);
    }
    // Sorted so that the comparison does not depend on the order in which the icon lists its
    // sizes.
    std::sort(sides.begin(), sides.end());
    return sides;
}

// A window that notes its events; it fails in the step named failIn.
class NotingWindow : public Window {
public:
    // Each parameter has a default so that the tests can make the usual document window with no
    // arguments. Only the failure tests pass a step name.
    explicit NotingWindow(String fullName = "NotingWnd.NotingWnd",
                          PropertyTable properties = kDocumentWindow, String failIn = {})
        : Window(std::move(fullName)), properties(std::move(properties)),
          failIn(std::move(failIn)) {}

    // Installs a menu bar before the properties are applied, so the frame has a QMenuBar whose
    // visibility the MenuBarVisible tests can check.
    void Layout() override {
        Note("Layout");
        SetMenuBar(std::make_shared<::MenuBar>());
        SetProperties(properties);
    }
    void CreateControls() override {
        Note("CreateControls");
        // The label's Constructor is called here by hand before it is added, unlike the
        // TimerWindow controls, which are added without it.
        auto notice = New<Label>();
        notice->Constructor();
        AddControl("Notice", notice);
        notice->SetProperties({{"Left", 20}, {"Top", 30}, {"Width", 100}, {"Height", 20}});
        // Notes whether the window is already visible when the label opens. Construction expects
        // plain "Open", so controls open before the window is shown.
        notice->Open = [this](Control&) { Note(Visible() ? "Open (shown)" : "Open"); };
    }
    void AddMenuHandlers() override { Note("AddMenuHandlers"); }
    void Event_Activate() override { Note("Activate"); }
    void Event_Close() override { Note("Close"); }
    // Both input handlers record what reached the window and return false to report it as not
    // handled.
    bool Event_KeyDown(const String& key) override {
        keys.push_back(key);
        return false;
    }
    bool Event_MouseDown(int64_t x, int64_t y) override {
        presses.emplace_back(x, y);
        return false;
    }

    std::vector<String> events;
    std::vector<String> keys;
    std::vector<std::pair<int64_t, int64_t>> presses;

private:
    // The event is recorded before the throw, so the failing step is always the last entry in
    // events. The failure tests compare against exactly that.
    void Note(const String& event) {
        events.push_back(event);
        if (event == failIn) {
            throw RuntimeException("failed in " + event);
        }
    }

    PropertyTable properties;
    String failIn;
};

std::shared_ptr<NotingWindow> Open(String fullName = "NotingWnd.NotingWnd",
                                   PropertyTable properties = kDocumentWindow) {
    // Constructor runs Layout, CreateControls, AddMenuHandlers and the controls' Open, and
    // registers the window as live.
    auto window = std::make_shared<NotingWindow>(std::move(fullName), std::move(properties));
    window->Constructor();
    return window;
}

size_t Count(const std::vector<String>& events, const String& event) {
    return std::count(events.begin(), events.end(), event);
}

// A window holding one timer with the given properties.
class TimerWindow : public Window {
public:
    explicit TimerWindow(PropertyTable timerProperties)
        : Window("TimerWnd.TimerWnd"), timerProperties(std::move(timerProperties)) {}

    // Timer windows stay hidden, so the timer tests put nothing on screen.
    void Layout() override { SetProperties({{"Visible", false}}); }
    void CreateControls() override {
        // Caption is added without a Constructor call. It is only used to prove that a closed
        // window's controls still work.
        AddControl("Caption", New<Label>());
        auto timer = New<Timer>();
        AddControl("Timer1", timer);
        // The timer's properties are set after AddControl and its Action is bound last. Every
        // firing of the timer set here goes to Timer1_Action.
        timer->SetProperties(timerProperties);
        timer->Action = Bind(&TimerWindow::Timer1_Action);
    }
    void Timer1_Action(Timer&) { ++fired; }
    std::shared_ptr<Timer> Timer1() {
        // dynamic_pointer_cast yields null if the control named Timer1 is not a Timer.
        return std::dynamic_pointer_cast<Timer>(ControlByName("Timer1"));
    }
    std::shared_ptr<Label> Caption() { return ControlAs<Label>("Caption"); }

    int fired = 0;

private:
    PropertyTable timerProperties;
};

// A window whose single-shot timer waits a minute; fired counts its firings.
std::shared_ptr<TimerWindow> OpenWithWaitingTimer(int& fired) {
    // RunMode 1 with a 60000 ms period: a single-shot timer that will not fire by itself during a
    // test.
    auto window = std::make_shared<TimerWindow>(PropertyTable{{"Period", 60000}, {"RunMode", 1}});
    window->Constructor();
    // Replaces the bound Action, so firings count in the caller's integer, not in window->fired.
    // That integer must outlive the window, because a pending timer can fire after the caller's
    // pointer is dropped.
    window->Timer1()->Action = [&fired](Timer&) { ++fired; };
    return window;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from a freshly started runtime.
    void init() { StartRuntime(); }

    void cleanup() {
        // Releases whatever windows a test left live. The zero wait lets deferred deletions run
        // before checking that the registry is empty.
        RuntimePerformFinalizers();
        QTest::qWait(0);
        QVERIFY(LiveWindows().empty());
    }

    void constructionRaisesTheEventsInOrderThenShowsTheWindow() {
        auto window = Open();
        QCOMPARE(window->events,
                 (std::vector<String>{"Layout", "CreateControls", "AddMenuHandlers", "Open"}));
        QVERIFY(window->Visible());
        // GetImplicitWindow looks the window up by its full name. It returns the same object, so a
        // constructed window registers itself.
        QCOMPARE(GetImplicitWindow("NotingWnd.NotingWnd"), window);
    }

    void aWindowWhoseVisibleIsFalseStaysHiddenButLive() {
        // The same table with Visible false: the window is constructed and registered, but not
        // shown until Show.
        auto window = Open("NotingWnd.NotingWnd", With(kDocumentWindow, {"Visible", false}));
        QVERIFY(!window->Visible());
        QCOMPARE(GetImplicitWindow("NotingWnd.NotingWnd"), window);
        window->Show();
        QVERIFY(window->Visible());
    }

    // A visible window comes on screen when the event loop turns, unless it
    // has been hidden by then: a window made and hidden at once never shows.
    void aWindowComesOnScreenOnlyIfStillVisibleWhenTheEventLoopTurns_data() {
        QTest::addColumn<bool>("hiddenAtOnce");
        QTest::newRow("left visible") << false;
        QTest::newRow("hidden at once") << true;
    }

    void aWindowComesOnScreenOnlyIfStillVisibleWhenTheEventLoopTurns() {
        QFETCH(bool, hiddenAtOnce);
        ShowWatcher shows;
        auto window = Open();
        QVERIFY(window->Visible());
        if (hiddenAtOnce) {
            window->Hide();
            QVERIFY(!window->Visible());
        }
        // Fifty milliseconds of event loop give a visible window its turn to come on screen.
        QTest::qWait(50);
        QCOMPARE(shows.Shown(*window), !hiddenAtOnce);
        QCOMPARE(window->Widget()->isVisible(), !hiddenAtOnce);
        QCOMPARE(window->Visible(), !hiddenAtOnce);
        // Shown again so both rows end with the window on screen.
        window->Show();
        QVERIFY(QTest::qWaitForWindowExposed(window->Widget()));
    }

    void hiddenIsLiveClosedIsGone() {
        auto window = Open();
        QPointer<QWidget> frame = window->Widget();
        window->Hide();
        QVERIFY(!window->Visible());
        QCOMPARE(GetImplicitWindow("NotingWnd.NotingWnd"), window);

        window->Close();
        // The second Close is ignored: Close is raised once in all.
        window->Close();
        QCOMPARE(Count(window->events, "Close"), size_t(1));
        QVERIFY(!GetImplicitWindow("NotingWnd.NotingWnd"));
        // The registry forgets the window at once, but the Qt frame goes later. QTRY_VERIFY spins
        // the event loop until the QPointer clears.
        QVERIFY(LiveWindows().empty());
        QTRY_VERIFY(frame.isNull());

        // The accessor's road: a fresh window of the class after a close.
        auto fresh = Open();
        QVERIFY(fresh != window);
        QCOMPARE(GetImplicitWindow("NotingWnd.NotingWnd"), fresh);
    }

    void theCloseBoxClosesLikeClose() {
        auto window = Open();
        // QWidget::close returns true when the close is accepted. Going through the widget must
        // raise Close and unregister just as Close does.
        QVERIFY(window->Widget()->close());
        QCOMPARE(Count(window->events, "Close"), size_t(1));
        QVERIFY(!GetImplicitWindow("NotingWnd.NotingWnd"));
    }

    void aClosedWindowIsFreedOnceTheEventLoopRuns() {
        std::weak_ptr<Window> gone;
        {
            auto window = Open();
            gone = window;
            window->Close();
        }
        // Held until the handler that closed it could have finished.
        QVERIFY(!gone.expired());
        QTRY_VERIFY(gone.expired());
    }

    void oneLiveWindowPerClass() {
        auto first = Open();
        auto second = std::make_shared<NotingWindow>();
        // A second window of a class that already has a live one throws from Constructor before
        // any step runs. Its events stay empty and the first keeps the slot.
        QVERIFY_THROWS_EXCEPTION(RuntimeException, second->Constructor());
        QCOMPARE(GetImplicitWindow("NotingWnd.NotingWnd"), first);
        QVERIFY(second->events.empty());

        // Another class name is a separate slot, so two windows are live.
        auto other = Open("OtherWnd.OtherWnd");
        QCOMPARE(LiveWindows().size(), size_t(2));
        QCOMPARE(GetImplicitWindow("OtherWnd.OtherWnd"), other);
    }

    void aFailedStepLeavesNoLiveWindow_data() {
        QTest::addColumn<String>("step");
        QTest::addColumn<std::vector<String>>("events");
        // Each row gives the step that throws and the events expected up to and including it.
        QTest::newRow("Layout") << String("Layout") << std::vector<String>{"Layout"};
        QTest::newRow("CreateControls")
            << String("CreateControls") << std::vector<String>{"Layout", "CreateControls"};
        QTest::newRow("AddMenuHandlers")
            << String("AddMenuHandlers")
            << std::vector<String>{"Layout", "CreateControls", "AddMenuHandlers"};
    }

    void aFailedStepLeavesNoLiveWindow() {
        QFETCH(String, step);
        QFETCH(std::vector<String>, events);
        auto window = std::make_shared<NotingWindow>("NotingWnd.NotingWnd", kDocumentWindow, step);
        QPointer<QWidget> frame = window->Widget();
        try {
            // Constructor lets the step's exception out to the caller.
            window->Constructor();
            QFAIL("the constructor passed the failure on to nobody");
        } catch (const RuntimeException& error) {
            QCOMPARE(error.Message, "failed in " + step);
        }
        // Stopped at the failing step; a window that never opened raises no Close.
        QCOMPARE(window->events, events);
        // The window is unregistered, left hidden, and its frame is destroyed.
        QVERIFY(!GetImplicitWindow("NotingWnd.NotingWnd"));
        QVERIFY(!window->Visible());
        QTRY_VERIFY(frame.isNull());
    }

    void finalizersLetGoOfLiveWindowsWithoutClosingThem() {
        std::weak_ptr<NotingWindow> gone;
        {
            auto window = Open();
            window->Hide();
            gone = window;
        }
        // Locked once to take the frame pointer. The temporary shared_ptr ends with the statement,
        // so the finalizers hold the last reference.
        QPointer<QWidget> frame = gone.lock()->Widget();
        RuntimePerformFinalizers();
        // RuntimePerformFinalizers frees the window and its frame at once, without waiting for the
        // event loop.
        QVERIFY(gone.expired());
        QVERIFY(frame.isNull());
        QVERIFY(LiveWindows().empty());
    }

    void closingTheLastWindowDoesNotQuit() {
        auto window = Open();
        bool ranOn = false;
        // The window closes in the loop's first turn. The 50 ms timer runs only if RuntimeRun
        // keeps going with no window left, and Quit(0) then ends the run.
        QTimer::singleShot(0, [&window] { window->Close(); });
        QTimer::singleShot(50, [&ranOn] {
            ranOn = true;
            Quit(0);
        });
        RuntimeRun();
        QVERIFY(ranOn);
    }

    void unknownOrMistypedPropertiesAreRefused_data() {
        QTest::addColumn<String>("name");
        QTest::addColumn<PropertyValue>("value");
        QTest::addColumn<QString>("message");
        // Each row pairs a name and a value with the exact message the refusal carries.
        QTest::newRow("unknown") << String("Colour") << PropertyValue(int64_t(1))
                                 << "The window NotingWnd.NotingWnd has no property Colour";
        QTest::newRow("a text for a number")
            << String("Width") << PropertyValue(String("wide"))
            << "The window NotingWnd.NotingWnd, property Width: wants a whole number";
        QTest::newRow("a number for a flag")
            << String("Visible") << PropertyValue(int64_t(1))
            << "The window NotingWnd.NotingWnd, property Visible: wants True or False";
        // Type takes only the values the message lists: 7 is a whole number but is still refused.
        QTest::newRow("no such type")
            << String("Type") << PropertyValue(int64_t(7))
            << "The window NotingWnd.NotingWnd, property Type: wants 0 (a document window) or 2 "
               "(a dialog)";
    }

    void unknownOrMistypedPropertiesAreRefused() {
        QFETCH(String, name);
        QFETCH(PropertyValue, value);
        QFETCH(QString, message);
        auto window = Open();
        try {
            window->SetProperties({{name, value}});
            QFAIL("the property was taken");
        } catch (const RuntimeException& error) {
            QCOMPARE(QString::fromStdString(error.Message), message);
        }
    }

    void aFixedDocumentWindowHasItsSizeTitleButtonsAndColour() {
        auto window = Open();
        QWidget* frame = window->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // The content area, not the frame, has the table's 300 by 200; the frame also holds the
        // menu bar.
        QCOMPARE(window->ContentArea()->size(), QSize(300, 200));
        // Resizeable false pins the frame: its minimum and maximum sizes are equal.
        QCOMPARE(frame->minimumSize(), frame->maximumSize());
        QCOMPARE(frame->windowTitle(), QString("Notes"));
        const Qt::WindowFlags flags = frame->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window->ContentArea()->autoFillBackground());
        // BackgroundColor 0x00B1CFE6 reads as B1, CF, E6, which is 177, 207, 230.
        QCOMPARE(window->ContentArea()->palette().color(QPalette::Window), QColor(177, 207, 230));
        QVERIFY(frame->findChild<QMenuBar*>()->isVisible());
        // The window takes the program's icon without the table naming one.
        QCOMPARE(IconSizes(frame), (QList<int>{48, 128, 256}));
    }

    void aResizeableDialogKeepsItsLimitsAndIsNeverModal() {
        // Type 2 makes a dialog. With Resizeable true, the limits are the table's 64 and 1000
        // rather than the frame's own size.
        PropertyTable properties = With(kDocumentWindow, {"Type", int64_t(2)});
        properties = With(properties, {"Resizeable", true});
        properties = With(properties, {"MenuBarVisible", false});
        auto window = Open("NotingWnd.NotingWnd", properties);
        QWidget* frame = window->Widget();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
        // A dialog-type window is shown non-modal, and no modal widget is active.
        QCOMPARE(frame->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(window->ContentArea()->size(), QSize(300, 200));
        QCOMPARE(frame->minimumSize(), QSize(64, 64));
        QCOMPARE(frame->maximumSize(), QSize(1000, 1000));
        QVERIFY(!frame->findChild<QMenuBar*>()->isVisible());
        QCOMPARE(IconSizes(frame), (QList<int>{48, 128, 256}));
    }

    void keysAndPressesNoControlTakesReachTheWindow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<String>("text");
        // Each row pairs a key with the text the window's KeyDown receives. Escape, Tab and Down
        // arrive as single control characters.
        QTest::newRow("a letter") << int(Qt::Key_X) << String("x");
        QTest::newRow("escape") << int(Qt::Key_Escape) << String("\x1b");
        QTest::newRow("tab, with nothing to move the focus to") << int(Qt::Key_Tab) << String("\t");
        QTest::newRow("an arrow") << int(Qt::Key_Down) << String("\x1f");
    }

    void keysAndPressesNoControlTakesReachTheWindow() {
        QFETCH(int, key);
        QFETCH(String, text);
        auto window = Open();
        // The only control is a Label, so no control takes the key and it reaches the window.
        QTest::keyClick(window->Widget(), Qt::Key(key));
        QCOMPARE(window->keys, std::vector<String>{text});
    }

    void pressesOnTheBackgroundAndOnALabelReachTheWindowInItsCoordinates() {
        auto window = Open();
        QVERIFY(QTest::qWaitForWindowExposed(window->Widget()));
        // A press on the bare content area reaches the window at the same point.
        QTest::mouseClick(window->ContentArea(), Qt::LeftButton, {}, QPoint(200, 150));
        QWidget* notice = window->ContentArea()->findChild<QWidget*>("Notice");
        // A press inside the label is passed on in window coordinates. The label sits at Left 20,
        // Top 30, so (5, 6) becomes (20+5, 30+6) = (25, 36).
        QTest::mouseClick(notice, Qt::LeftButton, {}, QPoint(5, 6));
        QCOMPARE(window->presses, (std::vector<std::pair<int64_t, int64_t>>{{200, 150}, {25, 36}}));
    }

    void becomingActiveRaisesActivate() {
        auto first = Open();
        auto second = Open("OtherWnd.OtherWnd");
        // The window opened second becomes active. It has already raised Activate once when the
        // counts are compared.
        QVERIFY(QTest::qWaitForWindowActive(second->Widget()));
        // Cleared so that only the Activate from coming back to the front is counted.
        first->events.clear();
        first->Show();
        QVERIFY(QTest::qWaitForWindowActive(first->Widget()));
        QTRY_COMPARE(Count(first->events, "Activate"), size_t(1));
        QCOMPARE(Count(second->events, "Activate"), size_t(1));
    }

    void aSingleShotTimerFiresOnceAndIsSpent() {
        auto window = std::make_shared<TimerWindow>(PropertyTable{{"Period", 20}, {"RunMode", 1}});
        window->Constructor();
        // Period reads back as set.
        QCOMPARE(window->Timer1()->Period(), int64_t(20));
        QTRY_COMPARE(window->fired, 1);
        // A further 100 ms shows there is no second firing.
        QTest::qWait(100);
        QCOMPARE(window->fired, 1);
        // RunMode reads 0 once a single-shot timer has fired: the timer is spent.
        QCOMPARE(window->Timer1()->RunMode(), int64_t(0));
    }

    void aRepeatingTimerFiresEveryPeriodUntilItsWindowCloses() {
        // RunMode 2 repeats every 10 ms. The order of the two properties in the table does not
        // matter.
        auto window = std::make_shared<TimerWindow>(PropertyTable{{"RunMode", 2}, {"Period", 10}});
        window->Constructor();
        QTRY_VERIFY(window->fired >= 3);
        // After Close, the fired count stays put for 60 ms while the test still holds the window.
        window->Close();
        const int fired = window->fired;
        QTest::qWait(60);
        QCOMPARE(window->fired, fired);
    }

    // What a single-shot timer waits for is done at once when its window
    // closes; a spent one stays spent.
    void aPendingSingleShotTimerFiresAtOnceWhenItsWindowCloses() {
        int fired = 0;
        std::weak_ptr<TimerWindow> closed;
        {
            auto window = OpenWithWaitingTimer(fired);
            closed = window;
            window->Close();
            // The pending firing does not happen inside Close. It comes in a later turn of the
            // event loop, allowed up to 1000 ms.
            QCOMPARE(fired, 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(fired, 1, 1000);
        // The window is freed only after that pending firing.
        QTRY_VERIFY(closed.expired());

        auto spent = std::make_shared<TimerWindow>(PropertyTable{{"Period", 10}, {"RunMode", 1}});
        spent->Constructor();
        QTRY_COMPARE(spent->fired, 1);
        // A spent timer does not fire again when its window closes.
        spent->Close();
        QTest::qWait(50);
        QCOMPARE(spent->fired, 1);
    }

    // A closed window stays, its controls with it, until the event loop is
    // back from the handler that closed it, though that handler opened a
    // modal loop meanwhile; a single-shot timer that still waited fires in
    // that loop, and the window stays all the same.
    void aClosedWindowLastsUntilTheHandlerThatClosedItReturns_data() {
        QTest::addColumn<int>("runMode");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("closedByItsTimer");
        QTest::addColumn<int>("fires");
        // The columns are: the timer's mode, its period, whether its own Action closes the window,
        // and the expected firings. With RunMode 0 the timer never fires; with a 60000 ms wait it
        // fires once, inside the message box's loop.
        QTest::newRow("closed by another handler") << 0 << 10 << false << 0;
        QTest::newRow("closed by another handler, its single-shot timer waiting")
            << 1 << 60000 << false << 1;
        QTest::newRow("closed by its timer's Action") << 1 << 10 << true << 1;
    }

    void aClosedWindowLastsUntilTheHandlerThatClosedItReturns() {
        QFETCH(int, runMode);
        QFETCH(int, period);
        QFETCH(bool, closedByItsTimer);
        QFETCH(int, fires);
        std::weak_ptr<TimerWindow> closed;
        {
            // Made in an inner scope so that only the weak_ptr remains. Nothing outside the
            // runtime keeps the window.
            auto window = std::make_shared<TimerWindow>(
                PropertyTable{{"Period", period}, {"RunMode", runMode}});
            window->Constructor();
            closed = window;
        }
        int fired = 0;
        int firedByTheBoxEnd = -1;
        QStringList boxes;
        String captionAfterTheBox;
        bool returned = false;
        // Holds the window only while it closes it, as a handler does.
        const auto closeThenBox = [&] {
            // The temporary shared_ptr lives for this statement only.
            closed.lock()->Close();
            BoxWatcher watcher;
            // MsgBox is expected to run its own loop. A pending single-shot firing happens there,
            // which firedByTheBoxEnd records.
            MsgBox("Closed");
            boxes = watcher.texts;
            firedByTheBoxEnd = fired;
            // Still lockable after Close and the box: the window and its Caption last until the
            // handler returns.
            if (const std::shared_ptr<TimerWindow> window = closed.lock()) {
                window->Caption()->SetText("Still here");
                captionAfterTheBox = window->Caption()->Text();
            }
            returned = true;
        };
        closed.lock()->Timer1()->Action = [&](Timer&) {
            ++fired;
            if (closedByItsTimer) {
                closeThenBox();
            }
        };
        if (!closedByItsTimer) {
            // Otherwise the close comes from a zero-delay QTimer: a handler of another source.
            QTimer::singleShot(0, closeThenBox);
        }
        QTRY_VERIFY(returned);
        QCOMPARE(boxes, QStringList{"Closed"});
        QCOMPARE(firedByTheBoxEnd, fires);
        QCOMPARE(captionAfterTheBox, String("Still here"));
        // Freed only after closeThenBox has returned.
        QTRY_VERIFY(closed.expired());
        QCOMPARE(fired, fires);
    }

    // Closed while no event loop runs, in start-up say, a window's single-shot
    // timer has had no turn to fire in; at exit the finalisers free the window
    // all the same, and the timer never fires.
    void theFinalizersFreeAClosedWindowWhoseTimerHadNoTurnToFire() {
        int fired = 0;
        std::weak_ptr<TimerWindow> closed;
        // Between Begin and End startup no event loop runs. The window is made and closed inside
        // RunFrameworkInitialization.
        RuntimeBeginStartup();
        RunFrameworkInitialization([&] {
            auto window = OpenWithWaitingTimer(fired);
            closed = window;
            window->Close();
            // Quit is called before RuntimeRun starts, so the run returns without giving the timer
            // a turn.
            Quit(0);
        });
        RuntimeEndStartup();
        RuntimeRun();
        QVERIFY(!closed.expired());
        // The closed window still counts its controls as running and is kept live.
        QVERIFY(closed.lock()->ControlsRunning());
        // The finalizers free it anyway, and the 50 ms wait after shows the timer never fires.
        RuntimePerformFinalizers();
        QVERIFY(closed.expired());
        QTest::qWait(50);
        QCOMPARE(fired, 0);
    }

    void aTimerWaitsForBothItsPeriodAndItsMode() {
        // Period alone starts nothing, and for 60 ms nothing fires.
        auto window = std::make_shared<TimerWindow>(PropertyTable{{"Period", 10}});
        window->Constructor();
        QTest::qWait(60);
        QCOMPARE(window->fired, 0);
        // Setting RunMode to 1 later starts the timer with the period already given.
        window->Timer1()->SetProperties({{"RunMode", 1}});
        QTRY_COMPARE(window->fired, 1);
    }
};

// QTEST_MAIN creates the QApplication and runs the slots, each between init and cleanup. The moc
// include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(WindowTest)
#include "test_window.moc"
