// Start-up, the application object, the file types and shutdown, run in
// process the way main runs them.
#include "Window.h"
#include "app/FileTypes.h"
#include "app/HandleAboutMenu.h"
#include "app/Startup.h"
#include "support/ProgramFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

bool IsStartupStep(const String& step);

// Runs main's sequence, quitting from the event loop at once, and returns the
// exit status. The steps seen on the way land in trace.
int RunProgram(std::vector<String>& trace, const String& failAt = {}) {
    RuntimeSetTraceHook([&trace, failAt](const String& step) {
        if (!IsStartupStep(step)) {
            return;
        }
        trace.push_back(step);
        if (step == failAt) {
            throw RuntimeException("injected at " + step);
        }
    });
    StartRuntime();
    RuntimePerformInitializers(ProgramClasses());
    QTimer::singleShot(0, [] { Quit(0); });
    Main();
    trace.push_back(App() ? "app alive" : "no app");
    trace.push_back(GetImplicitWindow("AboutWnd.AboutWnd") ? "About window" : "no window");
    RuntimePerformFinalizers();
    const int status = RuntimeExit();
    RuntimeSetTraceHook({});
    // Let a quit timer that never ran not leak into the next test.
    QCoreApplication::processEvents();
    return status;
}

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
    return step == "UnhandledException" ||
           std::find(kFullRun.begin(), kFullRun.end(), step) != kFullRun.end();
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void runsEveryStepInOrderAndQuitsWithZero() {
        std::vector<String> trace;
        QCOMPARE(RunProgram(trace), 0);
        QCOMPARE(trace, kFullRun);
    }

    void aFailedStepStopsStartUp_data() {
        QTest::addColumn<QString>("step");
        for (const char* step :
             {"Application.SetSupportsHiDPI", "RuntimeInitExternalClasses", "InitPluginEntrypoints",
              "FileType.Register", "RuntimeRegisterAppObject", "Application.AddMenuHandler",
              "RunFrameworkInitialization"}) {
            QTest::newRow(step) << QString(step);
        }
    }

    void aFailedStepStopsStartUp() {
        QFETCH(QString, step);
        std::vector<String> trace;
        const int status = RunProgram(trace, step.toStdString());
        QCOMPARE(status, 1);

        // Everything up to the failing step as in a full run, then the
        // failure's handling once, then the way out.
        const auto failing = std::find(kFullRun.begin(), kFullRun.end(), step.toStdString());
        std::vector<String> expected(kFullRun.begin(), failing + 1);
        expected.push_back("UnhandledException");
        expected.push_back(std::find(trace.begin(), trace.end(), "app alive") != trace.end()
                               ? "app alive"
                               : "no app");
        // A failed start-up opens no window.
        expected.push_back("no window");
        expected.push_back("RuntimePerformFinalizers");
        expected.push_back("RuntimeExit");
        QCOMPARE(trace, expected);
    }

    void theApplicationObjectCarriesTheVersionData() {
        std::vector<String> trace;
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
        QVERIFY(App());
        RuntimePerformFinalizers();
        QVERIFY(!App());
        QCOMPARE(RuntimeExit(), 0);
        RuntimeSetTraceHook({});
    }

    void declaresTwoImportedFileTypes() {
        std::vector<String> trace;
        RunProgram(trace);
        const auto& all = FileTypes::pAllFileTypes();
        QCOMPARE(all.size(), size_t(2));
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

        QCOMPARE(RegisteredFileTypes().size(), size_t(2));
        QCOMPARE(RegisteredFileTypes()[0].Name, String("text"));
    }

    void registersTheClassesFrameworkFirstThenLibraryThenOwn() {
        std::vector<String> trace;
        RunProgram(trace);
        const std::vector<String> names = RuntimeClassNames();
        const auto position = [&names](const String& name) {
            return std::find(names.begin(), names.end(), name) - names.begin();
        };
        QVERIFY(position("Window") < position("Matrix"));
        QVERIFY(position("RowColumnMismatch") < position("FileTypes"));
        const std::vector<String> own(names.begin() + position("FileTypes"),
                                      names.begin() + position("DescriptionWnd.DescriptionWnd") +
                                          1);
        QCOMPARE(own, (std::vector<String>{"FileTypes", "ControlWnd.ControlWnd", "Menu",
                                           "AboutWnd.Timer1", "AboutWnd.AboutWnd",
                                           "HandleAboutMenu", "DescriptionWnd.DescriptionWnd"}));
        // The framework's core exceptions come with start-up, after the rest.
        QVERIFY(position("NilObjectException") > position("DescriptionWnd.DescriptionWnd"));
    }

    void theProgramExitsNonZeroWithoutItsMatrixLibrary() {
        QTemporaryDir folder;
        const QString program = folder.filePath("quillet");
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/quillet", program));
        QProcess process;
        process.start(program, {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString error = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(error.contains("start-up failed") && error.contains("libMatrixPlugin64.so") &&
                     error.contains("could not be loaded"),
                 qPrintable(error));
    }
};

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
