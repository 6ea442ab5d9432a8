// The framework's core: text functions, quitting, the unhandled-exception
// path, the main-thread rule and the plug-in loader.
#include "Application.h"
#include "PluginLoader.h"
#include "Runtime.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <list>
#include <thread>

Q_DECLARE_METATYPE(String)

namespace {

class ObligingApp : public Application {
public:
    bool UnhandledException(const RuntimeException& error) override {
        seen.push_back(error.Message);
        return true;
    }
    std::vector<String> seen;
};

PluginEntry fixtureEntries[] = {
    {"Twice(value As Integer) As Integer", "Fixture", "libLoaderFixture.so", nullptr},
    {"Negated(value As Integer) As Integer", "Fixture", "libLoaderFixture.so", nullptr},
};

} // namespace

class RuntimeTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        StartRuntime();
        RuntimeInitExternalClasses();
    }

    void valReadsTheLeadingNumber_data() {
        QTest::addColumn<String>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading zero") << String("07") << 7.0;
        QTest::newRow("fraction") << String("4.9") << 4.9;
        QTest::newRow("empty") << String("") << 0.0;
        QTest::newRow("word") << String("abc") << 0.0;
        QTest::newRow("leading blank") << String(" 12") << 12.0;
        QTest::newRow("exponent") << String("1e3") << 1000.0;
        QTest::newRow("huge") << String("99999999999999999999") << 1e20;
        QTest::newRow("trailing text") << String("12abc") << 12.0;
        QTest::newRow("signs") << String("-.5") << -0.5;
        QTest::newRow("plus") << String("+3") << 3.0;
        QTest::newRow("bare exponent letter") << String("5e") << 5.0;
        QTest::newRow("comma is not a point") << String("4,9") << 4.0;
        QTest::newRow("underflow") << String("1e-400") << 0.0;
    }

    void valReadsTheLeadingNumber() {
        QFETCH(String, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
    }

    void valOverflowsToInfinity() { QVERIFY(std::isinf(Val("1e400"))); }

    void textFunctionsCountCharactersNotBytes() {
        QCOMPARE(Len("Quillet"), int64_t(7));
        QCOMPARE(Len("\u00e9t\u00e9"), int64_t(3));
        QCOMPARE(Len("\U0001F600"), int64_t(1));
        QCOMPARE(Len(""), int64_t(0));
        QCOMPARE(Asc("\u00e9"), int64_t(0xE9));
        QCOMPARE(Asc("\U0001F600x"), int64_t(0x1F600));
        QCOMPARE(Asc(""), int64_t(0));
        QCOMPARE(Chr(13), String("\r"));
        QCOMPARE(Chr(0x2212), String("\u2212"));
        QCOMPARE(Asc(Chr(0x1F600)), int64_t(0x1F600));
    }

    void textComparisonIgnoresCase() {
        QVERIFY(TextCompare("5", "0") > 0);
        QVERIFY(TextCompare("5", "9") < 0);
        QVERIFY(TextCompare("a", "9") > 0);
        QVERIFY(TextCompare("12", "9") < 0);
        QCOMPARE(TextCompare("Quillet", "QUILLET"), 0);
    }

    void quitEndsTheEventLoopAndASecondQuitDoesNoHarm() {
        QTimer::singleShot(0, [] {
            Quit(0);
            Quit(3);
        });
        RuntimeRun();
        QVERIFY(!RuntimeIsRunning());
        QCOMPARE(RuntimeExit(), 0);
    }

    void endExceptionsEndQuietlyOthersGetOneBoxAndTheProgramGoesOn() {
        BoxWatcher boxes;
        int after = 0;
        QTimer::singleShot(0, [&after] {
            RuntimeDispatch([] { throw EndException(); });
            RuntimeDispatch([] { throw ThreadEndException(); });
            RuntimeDispatch([] { throw NilObjectException("the window is gone"); });
            RuntimeDispatch([] { throw std::bad_alloc(); });
            ++after;
            Quit(0);
        });
        RuntimeRun();
        QCOMPARE(after, 1);
        QCOMPARE(boxes.texts.size(), 2);
        QCOMPARE(boxes.texts[0], "the window is gone");
        QCOMPARE(boxes.details[0], "(NilObjectException)");
        QCOMPARE(RuntimeExit(), 0);
    }

    void theApplicationMayHandleAFailureItself() {
        auto app = std::make_shared<ObligingApp>();
        RuntimeRegisterAppObject(app);
        BoxWatcher boxes;
        QTimer::singleShot(0, [] {
            RuntimeDispatch([] { throw RuntimeException("handled by the app"); });
            Quit(0);
        });
        RuntimeRun();
        QCOMPARE(app->seen, std::vector<String>{"handled by the app"});
        QVERIFY(boxes.texts.isEmpty());
    }

    void userInterfaceOperationsRefuseOtherThreads() {
        bool refused = false;
        std::thread worker([&refused] {
            try {
                Beep();
            } catch (const ThreadAccessingUIException&) {
                refused = true;
            }
        });
        worker.join();
        QVERIFY(refused);
    }

    void userInterfaceOperationsRefuseWhileTheRuntimeIsNotUp() {
        QProcess process;
        process.start(QCoreApplication::applicationDirPath() + "/OutsideRuntimeFixture", {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString refusal =
            "RuntimeException: a user-interface operation was made while the runtime is not up\n";
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 "before start-up: " + refusal + "after the exit: " + refusal);
    }

    void theLoaderFillsEveryRecordFromALibrary() {
        RuntimeRegisterPluginEntries(fixtureEntries, std::size(fixtureEntries));
        InitPluginEntrypoints();
        auto twice = reinterpret_cast<int64_t (*)(int64_t)>(fixtureEntries[0].entryPoint);
        auto negated = reinterpret_cast<int64_t (*)(int64_t)>(fixtureEntries[1].entryPoint);
        QVERIFY(twice && negated);
        QCOMPARE(twice(21), int64_t(42));
        QCOMPARE(negated(5), int64_t(-5));
    }

    void theLoaderNamesTheLibraryAndTheReason_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("reason");
        const QString folder = QCoreApplication::applicationDirPath();
        QTest::newRow("missing library")
            << "libNoSuchPlugin.so"
            << "Twice(value As Integer) As Integer"
            << "libNoSuchPlugin.so could not be loaded: it is not in " + folder + " or ";
        // The file is there: the message says so and gives the system loader's reason.
        QTest::newRow("empty file")
            << "libEmptyFixture.so"
            << "Twice(value As Integer) As Integer"
            << "libEmptyFixture.so is there but could not be loaded: " + folder +
                   "/libEmptyFixture.so: file too short";
        QTest::newRow("text file")
            << "libTextFixture.so"
            << "Twice(value As Integer) As Integer"
            << "libTextFixture.so is there but could not be loaded: " + folder +
                   "/libTextFixture.so: invalid ELF header";
        QTest::newRow("no entry function")
            << "libNoEntryFixture.so"
            << "Twice(value As Integer) As Integer"
            << "libNoEntryFixture.so has no entry function PluginMain";
        QTest::newRow("missing operation")
            << "libLoaderFixture.so"
            << "Thrice(value As Integer) As Integer"
            << "libLoaderFixture.so does not provide the operation \"Thrice(value As Integer) As "
               "Integer\"";
    }

    void theLoaderNamesTheLibraryAndTheReason() {
        QFETCH(QString, library);
        QFETCH(QString, signature);
        QFETCH(QString, reason);
        // Entry tables live for the rest of the run.
        static std::list<std::string> texts;
        static std::list<PluginEntry> tables;
        texts.push_back(library.toStdString());
        const char* libraryName = texts.back().c_str();
        texts.push_back(signature.toStdString());
        PluginEntry* entry = &tables.emplace_back(
            PluginEntry{texts.back().c_str(), "Fixture", libraryName, nullptr});
        RuntimeRegisterPluginEntries(entry, 1);
        try {
            InitPluginEntrypoints();
            QFAIL("the loader raised nothing");
        } catch (const RuntimeException& error) {
            QVERIFY2(QString::fromStdString(error.Message).contains(reason), error.what());
        }
        QVERIFY(!entry->entryPoint);
        // Take the bad table out of the way of later tests.
        entry->libraryName = "libLoaderFixture.so";
        entry->signature = "Twice(value As Integer) As Integer";
    }
};

QTEST_MAIN(RuntimeTest)
#include "test_runtime.moc"
