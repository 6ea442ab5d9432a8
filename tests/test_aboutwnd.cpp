// The About window: its look, and the hand-over to the main window by its
// timer, by a key or a mouse press, and when it is closed early.
#include "app/ControlWnd.h"
#include "app/HandleAboutMenu.h"
#include "app/Startup.h"
#include "common/Pictures.h"
#include "common/ProgramMenu.h"
#include "common/VersionData.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ProgramFixture.h"
#include "windows/AboutWnd.h"

#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

namespace {

// The timer's period is 4000 ms; this leaves room for a slow machine.
constexpr int kHandOverWait = 8000;

std::shared_ptr<class ControlWnd> LiveMainWindow() {
    return std::static_pointer_cast<class ControlWnd>(GetImplicitWindow("ControlWnd.ControlWnd"));
}

std::shared_ptr<class AboutWnd> LiveAboutWindow() {
    return std::static_pointer_cast<class AboutWnd>(GetImplicitWindow("AboutWnd.AboutWnd"));
}

bool HandedOver(const std::shared_ptr<class AboutWnd>& about) {
    const std::shared_ptr<class ControlWnd> main = LiveMainWindow();
    return !about->Visible() && LiveAboutWindow() == about && main && main->Visible();
}

// The content area as it should look above the notice: the background, and
// the pictures in their controls, each later one over the earlier ones.
QImage ExpectedPictures(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(177, 207, 230));
    QPainter painter(&image);
    const std::pair<QRect, QString> pictures[] = {
        {QRect(132, 66, 156, 158), ":/QL150.png"},
        {QRect(105, 23, 206, 86), ":/quil.png"},
        {QRect(95, 196, 216, 67), ":/lett.png"},
    };
    for (const auto& [place, file] : pictures) {
        painter.setClipRect(place);
        painter.drawImage(place.topLeft(), QImage(file));
    }
    return image;
}

} // namespace

class AboutWndTest : public QObject {
    Q_OBJECT

    std::vector<String> failures;

private slots:
    // Each test starts the program as main does, up to its default window.
    void init() {
        failures.clear();
        RuntimeSetTraceHook([this](const String& step) {
            if (step == "UnhandledException") {
                failures.push_back(step);
            }
        });
        StartProgram();
    }

    // Closes every window; a pending About timer is let go with it.
    void cleanup() {
        CloseAllWindows();
        RuntimeSetTraceHook({});
        QCOMPARE(failures, std::vector<String>());
    }

    void looksAsDesigned() {
        const std::shared_ptr<class AboutWnd> about = AboutWnd();
        QVERIFY(QTest::qWaitForWindowExposed(about->Widget()));
        QWidget* frame = about->Widget();
        QCOMPARE(about->ContentArea()->size(), QSize(420, 300));
        QCOMPARE(frame->windowType(), Qt::Dialog);
        QCOMPARE(frame->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(frame->windowTitle().isEmpty());
        QVERIFY(frame->minimumSize() != frame->maximumSize());
        QCOMPARE(about->MenuBar(), std::shared_ptr<MenuBar>(Menu()));

        const QImage shown = about->ContentArea()->grab().toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        const QImage expected = ExpectedPictures(shown.size());
        // Above the notice.
        const QRect pictures(0, 0, shown.width(), 281);
        QCOMPARE(DifferingPixels(shown.copy(pictures), expected.copy(pictures)), 0);
        QCOMPARE(about->Canvas1()->Backdrop(), QL150());
        QCOMPARE(about->Canvas3()->Backdrop(), quil());
        QCOMPARE(about->Canvas4()->Backdrop(), lett());

        auto* notice = qobject_cast<QLabel*>(about->StaticText5()->Widget());
        QVERIFY(notice);
        QCOMPARE(about->StaticText5()->Text(), String(kRightsNotice));
        QCOMPARE(notice->geometry(), QRect(1, 281, 419, 21));
        QCOMPARE(notice->font().pixelSize(), 9);
        QCOMPARE(notice->palette().color(QPalette::WindowText), QColor(144, 0, 0));
        QVERIFY(notice->alignment().testFlag(Qt::AlignHCenter));
    }

    void growingStretchesOnlyTheNotice() {
        const std::shared_ptr<class AboutWnd> about = AboutWnd();
        QVERIFY(QTest::qWaitForWindowExposed(about->Widget()));
        about->Widget()->resize(about->Widget()->size() + QSize(100, 50));
        QTRY_COMPARE(about->ContentArea()->size(), QSize(520, 350));
        QCOMPARE(about->StaticText5()->Widget()->geometry(), QRect(1, 281, 519, 71));
        QCOMPARE(about->Canvas1()->Widget()->geometry(), QRect(132, 66, 156, 158));
        QCOMPARE(about->Canvas3()->Widget()->geometry(), QRect(105, 23, 206, 86));
        QCOMPARE(about->Canvas4()->Widget()->geometry(), QRect(95, 196, 216, 67));
    }

    // Start-up, the timer's hand-over, Window > About afterwards, and a fresh
    // window with a fresh timer once the old one has been closed.
    void splashThenAboutBox() {
        RunFrameworkInitialization(LateStartup);
        const std::vector<std::shared_ptr<Window>> atStart = LiveWindows();
        QCOMPARE(atStart.size(), size_t(1));
        const std::shared_ptr<class AboutWnd> about = LiveAboutWindow();
        QCOMPARE(atStart.front(), std::shared_ptr<Window>(about));
        QVERIFY(about->Visible());
        QCOMPARE(about->Timer1()->Period(), int64_t(4000));
        QCOMPARE(about->Timer1()->RunMode(), int64_t(1));
        QTest::qWait(100);
        QVERIFY(about->Visible());
        QVERIFY(!LiveMainWindow());

        QTRY_VERIFY_WITH_TIMEOUT(HandedOver(about), kHandOverWait);
        const std::shared_ptr<class ControlWnd> main = LiveMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(main->Widget()));

        QVERIFY(Choose(*main, "Window", "About Quillet"));
        QCOMPARE(LiveAboutWindow(), about);
        QVERIFY(about->Visible());
        // The timer is spent: the About box stays.
        QTest::qWait(4500);
        QVERIFY(about->Visible());

        about->Widget()->close();
        QVERIFY(!LiveAboutWindow());
        QVERIFY(main->Visible());
        QVERIFY(Choose(*main, "Window", "About Quillet"));
        const std::shared_ptr<class AboutWnd> fresh = LiveAboutWindow();
        QVERIFY(fresh);
        QVERIFY(fresh != about);
        QVERIFY(fresh->Visible());
        QCOMPARE(fresh->Timer1()->RunMode(), int64_t(1));
        QTRY_VERIFY_WITH_TIMEOUT(HandedOver(fresh), kHandOverWait);
    }

    void aPressHandsOverAtOnce_data() {
        QTest::addColumn<bool>("isKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<QPoint>("where");
        QTest::newRow("a letter") << true << int(Qt::Key_Q) << QPoint();
        QTest::newRow("Escape") << true << int(Qt::Key_Escape) << QPoint();
        QTest::newRow("Return") << true << int(Qt::Key_Return) << QPoint();
        QTest::newRow("an arrow") << true << int(Qt::Key_Down) << QPoint();
        QTest::newRow("the background") << false << 0 << QPoint(10, 10);
        QTest::newRow("the far corner") << false << 0 << QPoint(415, 270);
        QTest::newRow("the logo") << false << 0 << QPoint(210, 150);
    }

    void aPressHandsOverAtOnce() {
        QFETCH(bool, isKey);
        QFETCH(int, key);
        QFETCH(QPoint, where);
        const std::shared_ptr<class AboutWnd> about = AboutWnd();
        QVERIFY(QTest::qWaitForWindowExposed(about->Widget()));
        QVERIFY(!LiveMainWindow());

        bool accepted = true;
        if (isKey) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(about->Widget(), &press);
            accepted = press.isAccepted();
        } else {
            QWidget* target = about->ContentArea()->childAt(where);
            target = target ? target : about->ContentArea();
            const QPoint local = target->mapFrom(about->ContentArea(), where);
            QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            accepted = press.isAccepted();
        }
        QVERIFY(HandedOver(about));
        // The window reports the key or the press as not handled.
        QVERIFY(!accepted);
    }

    // A press hands over early; the timer still hands over at its time, and
    // so hides the About box that the user has brought back meanwhile.
    void theTimerRepeatsTheHandOver() {
        const std::shared_ptr<class AboutWnd> about = AboutWnd();
        QVERIFY(QTest::qWaitForWindowExposed(about->Widget()));
        QTest::keyClick(about->Widget(), Qt::Key_Space);
        QVERIFY(HandedOver(about));
        const std::shared_ptr<class ControlWnd> main = LiveMainWindow();
        QVERIFY(QTest::qWaitForWindowActive(main->Widget()));

        QVERIFY(Choose(*main, "Window", "About Quillet"));
        QVERIFY(about->Visible());
        QTRY_VERIFY_WITH_TIMEOUT(HandedOver(about), kHandOverWait);
    }

    // Closed before its timer has fired, by its close box or by File > Close,
    // the splash hands over at once; no About window comes on screen again.
    void closedEarlyHandsOverAtOnce_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("close box") << false;
        QTest::newRow("File > Close") << true;
    }

    void closedEarlyHandsOverAtOnce() {
        QFETCH(bool, byMenu);
        std::weak_ptr<class AboutWnd> closed = AboutWnd();
        QVERIFY(QTest::qWaitForWindowActive(closed.lock()->Widget()));
        ShowWatcher shows;
        if (byMenu) {
            QVERIFY(Choose(*closed.lock(), "File", "Close"));
        } else {
            closed.lock()->Widget()->close();
        }
        QVERIFY(!LiveAboutWindow() || LiveAboutWindow() != closed.lock());
        QTRY_VERIFY_WITH_TIMEOUT(LiveMainWindow() && LiveMainWindow()->Visible(), 2500);
        QVERIFY(QTest::qWaitForWindowActive(LiveMainWindow()->Widget()));
        // The hand-over reached the About window through its accessor: a fresh
        // one, hidden before it could show.
        QVERIFY(LiveAboutWindow() && !LiveAboutWindow()->Visible());
        QVERIFY(!shows.Shown(*LiveAboutWindow()));
        QTRY_VERIFY(closed.expired());
    }

    // The application's own Window > About handler, for when no window serves
    // the item: the one About window shows, whatever state it was in.
    void theApplicationShowsTheAboutWindow_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("none yet") << "none";
        QTest::newRow("hidden") << "hidden";
        QTest::newRow("shown") << "shown";
    }

    void theApplicationShowsTheAboutWindow() {
        QFETCH(QString, before);
        std::shared_ptr<class AboutWnd> existing;
        if (before != "none") {
            existing = AboutWnd();
            if (before == "hidden") {
                existing->Hide();
            }
        }
        QCOMPARE(App()->MenuHandlerFor("AboutMenuItem")(), false);
        const std::shared_ptr<class AboutWnd> about = LiveAboutWindow();
        QVERIFY(about);
        QVERIFY(about->Visible());
        if (existing) {
            QCOMPARE(about, existing);
        }
    }
};

QTEST_MAIN(AboutWndTest)
#include "test_aboutwnd.moc"
