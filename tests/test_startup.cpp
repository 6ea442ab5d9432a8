// Start-up, the application object, the file types and shutdown, run in
// process the way main runs them.
#include "app/FileTypes.h"
#include "app/HandleAboutMenu.h"
#include "app/Startup.h"
#include "framework/Window.h"
#include "tests/support/ProgramFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

// Declared ahead because RunProgram calls it, and its body reads kFullRun, which is defined after
// RunProgram.
bool IsStartupStep(const String& step);

// How a run goes wrong: the step that raises, whether it raises quietly (an
// EndException), and whether the handling of that failure raises too.
struct Fault {
    // Compared against each traced step name; the step that matches is where the fault is thrown.
    String step;
    bool quiet = false;
    // When true, the runtime's UnhandledException step throws too, so handling the first failure
    // fails. It throws at every such step, not only the first.
    bool handlingFails = false;
};

// Runs main's sequence, quitting from the event loop at once, and returns the
// exit status. The steps seen on the way land in trace.
int RunProgram(std::vector<String>& trace, const Fault& fault = {}) {
    // Steps of main's sequence and the fault step are recorded, and all others are dropped. The
    // quiet check comes first, so a quiet fault throws only EndException.
    RuntimeSetTraceHook([&trace, fault](const String& step) {
        if (!IsStartupStep(step) && step != fault.step) {
            return;
        }
        trace.push_back(step);
        if (step == fault.step && fault.quiet) {
            throw EndException();
        }
        if (step == fault.step || (step == "UnhandledException" && fault.handlingFails)) {
            throw RuntimeException("injected at " + step);
        }
    });
    // The same order as main: start, run the initialisers, then Main. The zero-delay timer quits
    // as soon as Main's event loop runs.
    StartRuntime();
    RuntimePerformInitializers(ProgramClasses());
    QTimer::singleShot(0, [] { Quit(0); });
    Main();
    // Recorded after Main returns and before the finalisers, so the trace shows whether the
    // application object and the About window exist at that point.
    trace.push_back(App() ? "app alive" : "no app");
    trace.push_back(GetImplicitWindow("AboutWnd.AboutWnd") ? "About window" : "no window");
    RuntimePerformFinalizers();
    // Read after the finalisers; the hook is cleared only afterwards, so the RuntimeExit step is
    // still traced.
    const int status = RuntimeExit();
    RuntimeSetTraceHook({});
    // Let a quit timer that never ran not leak into the next test.
    QCoreApplication::processEvents();
    return status;
}

// The trace of a clean run. FileType.Register appears once for each of the two file types, and
// "app alive" and "About window" are pushed by RunProgram itself, not by the hook.
const std::vector<String> kFullRun = {
    "RuntimeInit",
    "RuntimePerformInitializers",
    "Application.SetSupportsHiDPI",
    "RuntimeInitExternalClasses",
    "InitPluginEntrypoints",
    "FileType.Register",
    "FileType.Register",
    "RuntimeRegisterAppObject",
    "Application.AddMenuHandler",
    "RunFrameworkInitialization",
    "RuntimeRun",
    "Quit",
    "app alive",
    "About window",
    "RuntimePerformFinalizers",
    "RuntimeExit",
};

// The steps of main's sequence; windows and pictures have tests of their own.
bool IsStartupStep(const String& step) {
    // UnhandledException never occurs in a clean run, but it counts as a step so that failing runs
    // record it.
    return step == "UnhandledException" ||
           std::find(kFullRun.begin(), kFullRun.end(), step) != kFullRun.end();
}

// What is written on standard error while it lives.
class StandardErrorCapture {
public:
    // Points descriptor 2 at a temporary file. The flush first keeps output that was buffered
    // earlier out of the file. saved already holds a duplicate of the original stderr here,
    // because members are initialised before the constructor body runs.
    StandardErrorCapture() {
        file.open();
        std::fflush(stderr);
        dup2(file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { restore(); }

    // Restores first so that everything written has been flushed into the file. A later call reads
    // the same file without redirecting again.
    QString text() {
        restore();
        file.seek(0);
        return QString::fromUtf8(file.readAll());
    }

private:
    // Setting saved to -1 marks the redirection as undone, so the destructor after text() does
    // nothing.
    void restore() {
        if (saved >= 0) {
            std::fflush(stderr);
            dup2(saved, STDERR_FILENO);
            close(saved);
            saved = -1;
        }
    }

    QTemporaryFile file;
    int saved = dup(STDERR_FILENO);
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void runsEveryStepInOrderAndQuitsWithZero() {
        std::vector<String> trace;
        QCOMPARE(RunProgram(trace), 0);
        QCOMPARE(trace, kFullRun);
    }

    // Each row names the step that throws and the trace expected after it, up to the finalisers.
    void aFailedStepStopsStartUp_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("handlingFails");
        // The steps after the failing one, up to the finalisers.
        QTest::addColumn<QStringList>("then");
        QTest::addColumn<QString>("error");
        // A failure up to and including RuntimeRegisterAppObject leaves no application object once
        // Main returns.
        const QStringList failed = {"UnhandledException", "no app"};
        for (const char* step :
             {"Application.SetSupportsHiDPI", "RuntimeInitExternalClasses", "InitPluginEntrypoints",
              "FileType.Register", "RuntimeRegisterAppObject"}) {
            QTest::newRow(step)
                << QString(step) << false << false << failed
                << QString("start-up failed: RuntimeException: injected at %1").arg(step);
        }
        // From AddMenuHandler on, the application object is already registered, so it stays alive
        // after the failure.
        for (const char* step : {"Application.AddMenuHandler", "RunFrameworkInitialization"}) {
            QTest::newRow(step)
                << QString(step) << false << false << QStringList{"UnhandledException", "app alive"}
                << QString("start-up failed: RuntimeException: injected at %1").arg(step);
        }
        // The late start-up step's failure goes back to the framework, which
        // then starts no event loop: there is no window to run it for.
        QTest::newRow("late start-up")
            << "Window.Constructor" << false << false
            << QStringList{"UnhandledException", "RuntimeRun", "app alive"}
            << "start-up failed: RuntimeException: injected at Window.Constructor";
        // A quiet end is still a failed start-up with status 1, but the message says no window was
        // opened.
        QTest::newRow("late start-up, quietly")
            << "Window.Constructor" << true << false
            << QStringList{"UnhandledException", "RuntimeRun", "app alive"}
            << "start-up ended without opening a window";
        // A failure that escapes Main still gets the finalisers and the exit.
        QTest::newRow("the failure's handling fails")
            << "InitPluginEntrypoints" << false << true << failed
            << "a failure was raised while handling a failure: RuntimeException: injected at "
               "UnhandledException";
    }

    void aFailedStepStopsStartUp() {
        QFETCH(QString, step);
        QFETCH(bool, quiet);
        QFETCH(bool, handlingFails);
        QFETCH(QStringList, then);
        QFETCH(QString, error);
        std::vector<String> trace;
        StandardErrorCapture standardError;
        // Every row expects status 1, quiet or not.
        const int status = RunProgram(trace, {step.toStdString(), quiet, handlingFails});
        QCOMPARE(status, 1);
        const QString written = standardError.text();
        QVERIFY2(written.contains(error), qPrintable(written));

        // Everything up to the failing step as in a full run (the late
        // start-up step runs in the framework's initialisation), then the
        // failure's handling once, then the way out.
        auto failing = std::find(kFullRun.begin(), kFullRun.end(), step.toStdString());
        if (failing == kFullRun.end()) {
            failing = std::find(kFullRun.begin(), kFullRun.end(), "RunFrameworkInitialization");
        }
        // failing + 1 includes the failing step itself. For a step taken from kFullRun it is
        // already the last element, so the check below adds nothing.
        std::vector<String> expected(kFullRun.begin(), failing + 1);
        if (expected.back() != step.toStdString()) {
            expected.push_back(step.toStdString());
        }
        for (const QString& next : then) {
            expected.push_back(next.toStdString());
        }
        // A failed start-up opens no window.
        expected.push_back("no window");
        expected.push_back("RuntimePerformFinalizers");
        expected.push_back("RuntimeExit");
        QCOMPARE(trace, expected);
    }

    // Once start-up has ended, a failure gets the ordinary box, a failure in
    // the handling of one is written down, and the program goes on.
    void afterStartUpFailuresAreOrdinaryOnes() {
        StandardErrorCapture standardError;
        int handled = 0;
        // The first UnhandledException passes and the second throws. So the first failure gets its
        // box, while the handling of the second fails and is written to standard error.
        RuntimeSetTraceHook([&handled](const String& step) {
            if (step == "UnhandledException" && ++handled == 2) {
                throw RuntimeException("injected while handling");
            }
        });
        StartRuntime();
        RuntimePerformInitializers(ProgramClasses());
        BoxWatcher boxes;
        QTimer::singleShot(0, [] {
            RuntimeDispatch([] { throw RuntimeException("raised after start-up"); });
            RuntimeDispatch([] { throw RuntimeException("never shown"); });
            Quit(0);
        });
        // Main returns once Quit ends the event loop.
        Main();
        RuntimePerformFinalizers();
        // Status stays 0 because start-up had already finished when the failures came.
        QCOMPARE(RuntimeExit(), 0);
        RuntimeSetTraceHook({});
        // "never shown" is absent because its handling threw before a box was shown.
        QCOMPARE(boxes.texts, QStringList{"raised after start-up"});
        const QString written = standardError.text();
        QVERIFY2(written.contains("a failure was raised while handling a failure: "
                                  "RuntimeException: injected while handling"),
                 qPrintable(written));
    }

    void theApplicationObjectCarriesTheVersionData() {
        std::vector<String> trace;
        // The checks run inside the Quit step, while the loop runs and the application object
        // exists. A failing QVERIFY returns only from this lambda, but the failure is still
        // recorded.
        RuntimeSetTraceHook([](const String& step) {
            if (step == "Quit") {
                std::shared_ptr<HandleAboutMenu> app = App();
                QVERIFY(app);
                QCOMPARE(app->MajorVersion, int64_t(2));
                QCOMPARE(app->MinorVersion, int64_t(0));
                QCOMPARE(app->BugVersion, int64_t(0));
                QCOMPARE(app->NonReleaseVersion, int64_t(0));
                QCOMPARE(app->StageCode, int64_t(3));
                QCOMPARE(app->ShortVersion, String("2.0"));
                QCOMPARE(app->PackageInfo, String("Quillet"));
                QVERIFY(app->LongVersion.find("Quillet") != String::npos);
                QVERIFY(app->MenuHandlerFor("AboutMenuItem"));
                QVERIFY(Application::SupportsHiDPI());
            }
        });
        StartRuntime();
        RuntimePerformInitializers(ProgramClasses());
        QTimer::singleShot(0, [] { Quit(0); });
        Main();
        // The application object outlives Main and is dropped by the finalisers.
        QVERIFY(App());
        RuntimePerformFinalizers();
        QVERIFY(!App());
        QCOMPARE(RuntimeExit(), 0);
        RuntimeSetTraceHook({});
    }

    void declaresTwoImportedFileTypes() {
        std::vector<String> trace;
        // Runs the whole program so the file types are registered; its status is not checked here.
        RunProgram(trace);
        const auto& all = FileTypes::pAllFileTypes();
        QCOMPARE(all.size(), size_t(2));
        // Compares the handles the accessors return, so the list holds those same objects, Text
        // first.
        QCOMPARE(all[0], FileTypes::Text());
        QCOMPARE(all[1], FileTypes::UntitledType());

        const FileType& text = *FileTypes::Text();
        QCOMPARE(text.Name, String("text"));
        QCOMPARE(text.MacType, String("TEXT"));
        QCOMPARE(text.MacCreator, String("R*ch"));
        QVERIFY(text.Extensions.empty() && text.MimeType.empty() && text.ConformsTo.empty());
        QVERIFY(text.Imported);

        const FileType& untitled = *FileTypes::UntitledType();
        QVERIFY(untitled.Name.empty() && untitled.MacType.empty() && untitled.MacCreator.empty());
        QVERIFY(untitled.Imported);

        // Two registrations, one for each FileType.Register step in the trace.
        QCOMPARE(RegisteredFileTypes().size(), size_t(2));
        QCOMPARE(RegisteredFileTypes()[0].Name, String("text"));
    }

    void registersTheClassesFrameworkFirstThenLibraryThenOwn() {
        std::vector<String> trace;
        RunProgram(trace);
        const std::vector<String> names = RuntimeClassNames();
        const auto position = [&names](const String& name) {
            // A name that is not in the list gives the list's size.
            return std::find(names.begin(), names.end(), name) - names.begin();
        };
        QVERIFY(position("Window") < position("Matrix"));
        QVERIFY(position("RowColumnMismatch") < position("FileTypes"));
        // The program's own classes form one unbroken block, from FileTypes through
        // DescriptionWnd.DescriptionWnd, in this order.
        const std::vector<String> own(names.begin() + position("FileTypes"),
                                      names.begin() + position("DescriptionWnd.DescriptionWnd") +
                                          1);
        QCOMPARE(own, (std::vector<String>{"FileTypes", "ControlWnd.ControlWnd", "Menu",
                                           "AboutWnd.Timer1", "AboutWnd.AboutWnd",
                                           "HandleAboutMenu", "DescriptionWnd.DescriptionWnd"}));
        // The framework's core exceptions come with start-up, after the rest.
        QVERIFY(position("NilObjectException") > position("DescriptionWnd.DescriptionWnd"));
    }

    void theProgramSaysWhyItCannotStart_data() {
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<QStringList>("unset");
        // NAME=value
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<QStringList>("error");
        // The program alone, in a tree of its own: a library installed
        // elsewhere on the machine must not be found instead.
        QTest::newRow("no matrix library") << false << QStringList{} << QStringList{}
                                           << QStringList{"start-up failed", "libMatrixPlugin64.so",
                                                          "could not be loaded", "it is not in"};
        // Displays that do not answer: one line, naming the display.
        const QStringList noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        QTest::newRow("no display")
            << true << noDisplay << QStringList{}
            << QStringList{"Quillet needs a graphical display (X11 or Wayland); none was found\n"};
        // A display number at which nothing listens.
        QTest::newRow("closed X display")
            << true << noDisplay << QStringList{"DISPLAY=:7349"}
            << QStringList{
                   "Quillet cannot reach the X display \":7349\": no display answers there\n"};
        // Names under .invalid are reserved and never resolve.
        QTest::newRow("unknown X host")
            << true << noDisplay << QStringList{"DISPLAY=notahost.invalid:0"}
            << QStringList{"Quillet cannot reach the X display \"notahost.invalid:0\": no display "
                           "answers there\n"};
        QTest::newRow("X asked for, DISPLAY not set")
            << true << noDisplay << QStringList{"QT_QPA_PLATFORM=xcb"}
            << QStringList{"Quillet cannot reach an X display (DISPLAY is not set): no display "
                           "answers there\n"};
        QTest::newRow("closed Wayland and X displays")
            << true << noDisplay
            << QStringList{"DISPLAY=:7349", "WAYLAND_DISPLAY=no-such-wayland-display"}
            << QStringList{"Quillet cannot reach the Wayland display \"no-such-wayland-display\" "
                           "or the X display \":7349\": no display answers there\n"};
    }

    void theProgramSaysWhyItCannotStart() {
        QFETCH(bool, withLibrary);
        QFETCH(QStringList, unset);
        QFETCH(QStringList, set);
        QFETCH(QStringList, error);
        QTemporaryDir tree;
        // The program is built next to the test binary.
        QString program = QCoreApplication::applicationDirPath() + "/quillet";
        if (!withLibrary) {
            QVERIFY(QDir(tree.path()).mkpath("bin"));
            QVERIFY(QFile::copy(program, tree.filePath("bin/quillet")));
            program = tree.filePath("bin/quillet");
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : unset) {
            environment.remove(name);
        }
        for (const QString& variable : set) {
            // section splits at the first '=': the name is before it and everything after it is
            // the value, so a value may itself contain '='.
            environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        // NormalExit means the program returned 1 and did not crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString written = QString::fromUtf8(process.readAllStandardError());
        for (const QString& part : error) {
            QVERIFY2(written.contains(part), qPrintable(written));
        }
        // With the library present, the display message must be the whole of standard error and
        // not just a part of it; joining a list of one item gives that item.
        if (withLibrary) {
            QCOMPARE(written, error.join(QString()));
        }
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
