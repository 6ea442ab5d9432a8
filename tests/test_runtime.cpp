// The framework's core: text functions, quitting, the unhandled-exception
// path, the ending signals, the main-thread rule and the plug-in loader.
#include "app/ControlWnd.h"
#include "framework/Application.h"
#include "framework/PluginLoader.h"
#include "framework/Runtime.h"
#include "framework/private/RuntimeApplication.h"
#include "tests/support/ProgramFixture.h"

#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <list>
#include <thread>

// Lets String values travel through QTest's data columns and QFETCH, which carry each row's values
// as QVariant.
Q_DECLARE_METATYPE(String)

namespace {

// An application object that takes every unhandled failure itself: it records the message and
// returns true, and theApplicationMayHandleAFailureItself then expects no box to appear.
class ObligingApp : public Application {
public:
    bool UnhandledException(const RuntimeException& error) override {
        seen.push_back(error.Message);
        return true;
    }
    // Messages in the order the runtime handed them over; the test compares the whole list, so a
    // duplicate delivery would show.
    std::vector<String> seen;
};

// The exact box text expected wherever std::bad_alloc reaches the runtime: a dispatched block,
// Qt's own event delivery, or an action under way.
const QString kOutOfMemory =
    "The computer ran out of memory for this action, so Quillet stopped it.";

// An object whose events fail inside Qt's delivery, outside any handler of the
// program, as Qt's own code does when memory runs out.
class FailingObject : public QObject {
protected:
    // Throws for every event, whatever its type, so sendEvent on this object never returns
    // normally.
    bool event(QEvent*) override { throw std::bad_alloc(); }
};

// Each message box that comes up while it lives, as the user reads it: its
// text, and whether that text was taken as markup. Dismisses the boxes.
class ShownBoxes : public QObject {
public:
    // Polls every 5 ms instead of waiting for a signal, because a modal box blocks in a nested
    // event loop of its own; the timer still fires inside that loop.
    ShownBoxes() {
        connect(&timer, &QTimer::timeout, this, [this] {
            // activeModalWidget is null between boxes, so ticks with no box open do nothing.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                for (const QLabel* label : box->findChildren<QLabel*>()) {
                    // Only the label that shows the main text is recorded, and its textFormat
                    // tells whether the text was taken as markup; if several labels match, one box
                    // adds several entries.
                    if (label->text() == box->text()) {
                        texts.push_back(box->text());
                        details.push_back(box->detailedText());
                        plain.push_back(label->textFormat() == Qt::PlainText);
                    }
                }
                // Closing with Ok lets the blocking call that opened the box return, so the test
                // goes on.
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(5);
    }

    QStringList texts;
    QStringList details;
    QList<bool> plain;

private:
    QTimer timer;
};

// Two entries in one library, each with a null entryPoint until InitPluginEntrypoints fills it;
// theLoaderFillsEveryRecordFromALibrary reads the filled pointers back from this array.
PluginEntry fixtureEntries[] = {
    {"Twice(value As Integer) As Integer", "Fixture", "libLoaderFixture.so", nullptr},
    {"Negated(value As Integer) As Integer", "Fixture", "libLoaderFixture.so", nullptr},
};

} // namespace

class RuntimeTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before every test function, so each one starts with the runtime started and
    // the external classes registered.
    void init() {
        StartRuntime();
        RuntimeInitExternalClasses();
    }

    // The expected values follow a leading-prefix rule: the longest number at the start is read
    // and anything after it is ignored, while text that starts with no number gives 0. "12abc"
    // stops at 'a' and gives 12, "5e" drops an exponent letter that has no digits and gives 5, and
    // "4,9" stops at the comma and gives 4.
    void valReadsTheLeadingNumber_data() {
        QTest::addColumn<String>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("leading zero") << String("07") << 7.0;
        QTest::newRow("fraction") << String("4.9") << 4.9;
        QTest::newRow("empty") << String("") << 0.0;
        QTest::newRow("word") << String("abc") << 0.0;
        QTest::newRow("leading blank") << String(" 12") << 12.0;
        QTest::newRow("exponent") << String("1e3") << 1000.0;
        // Twenty nines is 1e20 minus 1; no double lies closer to it than 1e20, so that is the
        // value read.
        QTest::newRow("huge") << String("99999999999999999999") << 1e20;
        QTest::newRow("trailing text") << String("12abc") << 12.0;
        QTest::newRow("signs") << String("-.5") << -0.5;
        QTest::newRow("plus") << String("+3") << 3.0;
        QTest::newRow("bare exponent letter") << String("5e") << 5.0;
        QTest::newRow("comma is not a point") << String("4,9") << 4.0;
        // Too small for a double, so the value becomes 0 instead of an error.
        QTest::newRow("underflow") << String("1e-400") << 0.0;
    }

    void valReadsTheLeadingNumber() {
        QFETCH(String, text);
        QFETCH(double, value);
        // QCOMPARE on doubles is a fuzzy comparison, so rows such as 4.9 match even where the
        // parsed value differs in the last bits.
        QCOMPARE(Val(text), value);
    }

    // Above the largest double the result is infinity, not 0 and not a failure.
    void valOverflowsToInfinity() { QVERIFY(std::isinf(Val("1e400"))); }

    // Len and Asc work on code points, not bytes: "été" is five bytes of UTF-8 but three
    // characters, and the emoji is four bytes but one character. Asc reads only the first code
    // point and gives 0 for empty text, and Chr then Asc gets back a code point outside the basic
    // plane.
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

    // The comparison is on text, not numbers: "12" sorts before "9" because '1' comes before '9',
    // a letter sorts after a digit, and case is ignored, so the last pair is equal.
    void textComparisonIgnoresCase() {
        QVERIFY(TextCompare("5", "0") > 0);
        QVERIFY(TextCompare("5", "9") < 0);
        QVERIFY(TextCompare("a", "9") > 0);
        QVERIFY(TextCompare("12", "9") < 0);
        QCOMPARE(TextCompare("Quillet", "QUILLET"), 0);
    }

    // The first Quit sets status 0. The second comes after quitting has begun and must neither
    // change the status to 3 nor fail. RuntimeRun returns once the loop has ended.
    void quitEndsTheEventLoopAndASecondQuitDoesNoHarm() {
        QTimer::singleShot(0, [] {
            Quit(0);
            Quit(3);
        });
        RuntimeRun();
        QVERIFY(!RuntimeIsRunning());
        QCOMPARE(RuntimeExit(), 0);
    }

    // Four failures are dispatched inside one event. The two end exceptions show nothing, the
    // other two show one box each, and every RuntimeDispatch returns, so the block reaches
    // ++after.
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
        // Equal to 1 only if every failure stayed inside its RuntimeDispatch and the block ran to
        // its end.
        QCOMPARE(after, 1);
        // The message for people; the kind of failure only behind Show Details.
        QCOMPARE(boxes.texts, (QStringList{"the window is gone", kOutOfMemory}));
        QCOMPARE(boxes.details, (QStringList{"Kind of failure: NilObjectException",
                                             "Kind of failure: std::bad_alloc"}));
        // Failures that were handled leave the exit status at 0.
        QCOMPARE(RuntimeExit(), 0);
    }

    // A failure inside Qt's own delivery of an event gets the same box, and
    // the event loop goes on until the program quits.
    void aFailureWhileQtDeliversAnEventEndsOnlyThatEvent() {
        BoxWatcher boxes;
        FailingObject failing;
        int after = 0;
        QTimer::singleShot(0, [&failing, &after] {
            QEvent event(QEvent::User);
            // sendEvent reaches FailingObject::event inside Qt, so the throw passes through Qt's
            // delivery code and not through RuntimeDispatch.
            QCoreApplication::sendEvent(&failing, &event);
            ++after;
            Quit(0);
        });
        RuntimeRun();
        QCOMPARE(after, 1);
        QCOMPARE(boxes.texts, QStringList{kOutOfMemory});
        QCOMPARE(RuntimeExit(), 0);
    }

    // Out of memory in the middle of Calculate (here as its message is about
    // to show): the action ends with the out-of-memory box, the window keeps
    // every field, and the next Calculate works.
    void runningOutOfMemoryInAnActionKeepsTheFields() {
        StartProgram();
        std::shared_ptr<class ControlWnd> window = ControlWnd();
        window->Nvariables()->SetText("3");
        window->Nfactors()->SetText("2");
        // The lines of a field are separated by \r, so this is a matrix of three rows and two
        // columns.
        window->PmatrixFld()->SetText("1 1\r1 1\r1 1");
        window->FmatrixFld()->SetText("1\r1");
        bool failed = false;
        // The hook runs at each traced step. std::exchange makes it throw only the first time
        // MsgBox is reached, so the second click runs as normal.
        RuntimeSetTraceHook([&failed](const String& step) {
            if (step == "MsgBox" && !std::exchange(failed, true)) {
                throw std::bad_alloc();
            }
        });
        BoxWatcher boxes;
        // With three variables, Calculate is expected to reach a message box, and that step throws
        // the first time.
        QTest::mouseClick(window->CalculateBtn()->Widget(), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{kOutOfMemory});
        QCOMPARE(window->Nvariables()->Text(), String("3"));
        QCOMPARE(window->Nfactors()->Text(), String("2"));
        QCOMPARE(window->PmatrixFld()->Text(), String("1 1\r1 1\r1 1"));
        QCOMPARE(window->FmatrixFld()->Text(), String("1\r1"));
        QTest::mouseClick(window->CalculateBtn()->Widget(), Qt::LeftButton);
        // The second click meets no throw, so the real message appears, naming the allowed range
        // of 4 to 99 that 3 falls outside.
        QCOMPARE(boxes.texts, (QStringList{kOutOfMemory, "Variables must range from 4-99"}));
        // The hook is cleared and the windows closed, so nothing carries over into later tests.
        RuntimeSetTraceHook({});
        window.reset();
        CloseAllWindows();
    }

    // Text from the user is never read as markup: not in a message, not in a
    // failure, not in the library's message on a pasted value.
    void boxesShowTheirTextAsItIs_data() {
        // Each value is text that markup parsing would turn into formatting or swallow in part.
        QTest::addColumn<String>("value");
        QTest::newRow("heading") << String("<h1>BIG</h1>");
        QTest::newRow("unclosed tag") << String("<b>bold</b><a");
    }

    void boxesShowTheirTextAsItIs() {
        QFETCH(String, value);
        StartProgram();
        std::shared_ptr<class ControlWnd> window = ControlWnd();
        window->Nvariables()->SetText("4");
        window->Nfactors()->SetText("2");
        // Puts the value in the second row of the P matrix, where the library is expected to
        // reject it as not a number.
        window->PmatrixFld()->SetText("1 1\r1 " + value + "\r1 1\r1 1");
        window->FmatrixFld()->SetText("1\r1");
        // ShownBoxes is used here because this test also needs each box's text format.
        ShownBoxes boxes;
        // The boxes come from three places, in order: MsgBox, a RuntimeException that is
        // dispatched, and the library's failure during Calculate.
        MsgBox(value);
        RuntimeDispatch([&value] { throw RuntimeException(value); });
        QTest::mouseClick(window->CalculateBtn()->Widget(), Qt::LeftButton);
        const QString shown = QString::fromStdString(value);
        QCOMPARE(boxes.texts.size(), 3);
        QCOMPARE(boxes.texts[0], shown);
        QCOMPARE(boxes.texts[1], shown);
        // The library's failure: its message for people, its class only behind Show Details.
        QVERIFY2(boxes.texts[2].contains("'" + shown + "' is not a number"),
                 qPrintable(boxes.texts[2]));
        QVERIFY2(!boxes.texts[2].contains("BadArgumentException"), qPrintable(boxes.texts[2]));
        QCOMPARE(boxes.details[2], "Kind of failure: BadArgumentException");
        // All three labels must have been set to plain text.
        QCOMPARE(boxes.plain, (QList<bool>{true, true, true}));
        window.reset();
        CloseAllWindows();
    }

    // SIGTERM, SIGINT and SIGHUP quit as File > Quit does, also while a
    // message box waits; an interrupt leaves status 130, as shells expect.
    void endingSignalsQuit_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("boxOpen");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false << 0;
        QTest::newRow("SIGHUP") << int(SIGHUP) << false << 0;
        QTest::newRow("SIGINT") << int(SIGINT) << false << 130;
        // The signal is raised by a timer that fires inside the nested loop of MsgBox("waiting"),
        // so the run must end even while a modal box is open.
        QTest::newRow("SIGTERM over a message box") << int(SIGTERM) << true << 0;
    }

    void endingSignalsQuit() {
        QFETCH(int, number);
        QFETCH(bool, boxOpen);
        QFETCH(int, status);
        // Raised from inside the event loop, so RuntimeRun is already running when the signal
        // arrives.
        QTimer::singleShot(0, [number, boxOpen] {
            if (boxOpen) {
                // Scheduled before MsgBox, because MsgBox blocks until its box closes.
                QTimer::singleShot(0, [number] { std::raise(number); });
                MsgBox("waiting");
            } else {
                std::raise(number);
            }
        });
        RuntimeRun();
        QVERIFY(!RuntimeIsRunning());
        // SIGINT is 2, and 128 plus 2 gives the 130 that SIGINT rows expect; the other rows expect
        // 0.
        QCOMPARE(RuntimeExit(), status);
    }

    void theApplicationMayHandleAFailureItself() {
        // Once registered, the application object is offered each unhandled failure through its
        // UnhandledException.
        auto app = std::make_shared<ObligingApp>();
        RuntimeRegisterAppObject(app);
        BoxWatcher boxes;
        QTimer::singleShot(0, [] {
            RuntimeDispatch([] { throw RuntimeException("handled by the app"); });
            Quit(0);
        });
        RuntimeRun();
        QCOMPARE(app->seen, std::vector<String>{"handled by the app"});
        // Returning true from UnhandledException means no box is shown.
        QVERIFY(boxes.texts.isEmpty());
    }

    // Beep from a thread other than the main one must throw ThreadAccessingUIException. If Beep
    // throws nothing, refused stays false; any other exception would escape the thread function
    // and call std::terminate.
    void userInterfaceOperationsRefuseOtherThreads() {
        bool refused = false;
        std::thread worker([&refused] {
            try {
                Beep();
            } catch (const ThreadAccessingUIException&) {
                refused = true;
            }
        });
        // join comes before reading refused, so the worker's write is finished when the flag is
        // read.
        worker.join();
        QVERIFY(refused);
    }

    void userInterfaceOperationsRefuseWhileTheRuntimeIsNotUp() {
        QProcess process;
        // Runs in a process of its own because init starts the runtime before every test in this
        // one.
        process.start(QCoreApplication::applicationDirPath() + "/OutsideRuntimeFixture", {});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString refusal =
            "RuntimeException: a user-interface operation was made while the runtime is not up\n";
        // One refusal line is expected before start-up and another after the exit, each with the
        // label the fixture writes.
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()),
                 "before start-up: " + refusal + "after the exit: " + refusal);
    }

    void theLoaderFillsEveryRecordFromALibrary() {
        // After these two calls each entry's entryPoint holds the library's function for that
        // signature.
        RuntimeRegisterPluginEntries(fixtureEntries, std::size(fixtureEntries));
        InitPluginEntrypoints();
        // The casts treat an Integer as int64_t for both the argument and the result.
        auto twice = reinterpret_cast<int64_t (*)(int64_t)>(fixtureEntries[0].entryPoint);
        auto negated = reinterpret_cast<int64_t (*)(int64_t)>(fixtureEntries[1].entryPoint);
        QVERIFY(twice && negated);
        // Twice(21) gives 42 and Negated(5) gives -5, so each pointer was matched to its own
        // signature and not swapped.
        QCOMPARE(twice(21), int64_t(42));
        QCOMPARE(negated(5), int64_t(-5));
    }

    void theLoaderNamesTheLibraryAndTheReason_data() {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("reason");
        // The folder of the test binary and the fixture libraries; the loader's messages name it.
        const QString folder = QCoreApplication::applicationDirPath();
        // Only the start of the message is checked, up to the "or " before the next folder
        // searched, since the test uses contains.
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
        // The library loads, but it lacks the PluginMain symbol.
        QTest::newRow("no entry function")
            << "libNoEntryFixture.so"
            << "Twice(value As Integer) As Integer"
            << "libNoEntryFixture.so has no entry function PluginMain";
        // The library loads and has PluginMain, but it does not list this signature.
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
        // std::list never moves its elements, so the c_str pointers and the entry pointer stay
        // valid as more rows are added; static keeps them alive after this function returns.
        static std::list<PluginEntry> tables;
        texts.push_back(library.toStdString());
        const char* libraryName = texts.back().c_str();
        texts.push_back(signature.toStdString());
        PluginEntry* entry = &tables.emplace_back(
            PluginEntry{texts.back().c_str(), "Fixture", libraryName, nullptr});
        // Registers only this one-entry table; the tables of earlier rows stay registered too,
        // which is why each one is rewritten at the end.
        RuntimeRegisterPluginEntries(entry, 1);
        try {
            InitPluginEntrypoints();
            // Reached only if loading raised nothing.
            QFAIL("the loader raised nothing");
        } catch (const RuntimeException& error) {
            // The message only has to contain the reason, so a reason may be just part of it.
            QVERIFY2(QString::fromStdString(error.Message).contains(reason), error.what());
        }
        // A failed load leaves entryPoint null.
        QVERIFY(!entry->entryPoint);
        // Take the bad table out of the way of later tests.
        entry->libraryName = "libLoaderFixture.so";
        entry->signature = "Twice(value As Integer) As Integer";
    }
};

// The runtime's own application object, which the program runs under.
int main(int argc, char** argv) {
    // Built before qExec and kept alive through it, so the StartRuntime that init calls before
    // each test has this application object.
    RuntimeApplication application(argc, argv);
    RuntimeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_runtime.moc"
