// The runtime: start-up and exit, and the dispatch boundary through which
// every handler of the program is called.
//
// What happens to an exception that escapes a handler: every event handler,
// menu handler and callback of the program runs through RuntimeDispatch, and
// the program's Main runs its start-up steps and the event loop through it
// too. Its one catch hands the failure to UnhandledException, the one place
// that decides what a failure means:
// - EndException and ThreadEndException end quietly;
// - any other is offered to the application object's UnhandledException
//   event; when the application has not handled it,
// - during start-up (RuntimeBeginStartup to RuntimeEndStartup) start-up has
//   failed: the failure is written on standard error and shown in a box, the
//   event loop never starts and the exit status is 1;
// - otherwise a critical box shows its message, with its class in the box's
//   details, and the program goes on; running out of memory is said in plain
//   words.
// A failure raised by that handling itself is written on standard error (and
// fails start-up while it lasts). Qt delivers every event through
// RuntimeDispatch too (RuntimeApplication), so nothing reaches Qt.
#include "framework/Runtime.h"

#include "AppFailureHandler.h"
#include "Display.h"
#include "EndingSignals.h"
#include "MessageBoxes.h"
#include "RunState.h"
#include "RuntimeApplication.h"
#include "framework/PluginLoader.h"
#include "framework/WindowRegistry.h"

#include <QThread>

#include <cstdio>
#include <memory>
#include <new>
#include <utility>

namespace {

struct RuntimeState {
    // The Qt application object, when the runtime made it.
    std::unique_ptr<RuntimeApplication> application;
    AppFailureHandler appFailureHandler;
    int exitCode = 0;
    bool quitRequested = false;
    bool running = false;
    // From RuntimeBeginStartup to RuntimeEndStartup.
    bool startingUp = false;
    bool startupFailed = false;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

unsigned runNumber = 0;

// Lives across runs: a test sets it before the runtime comes up.
std::function<void(const String&)>& TraceHook() {
    static std::function<void(const String&)> hook;
    return hook;
}

// The name the program gave RuntimeInit, which Qt keeps for its windows.
String ProgramName() {
    return QGuiApplication::applicationDisplayName().toStdString();
}

// A line on standard error, after the executable's name, as Unix tools write.
void WriteError(const String& line) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), line.c_str());
}

// A failure's class name and message, as the messages about it name them.
struct Description {
    String className;
    String message;
};

Description Describe(std::exception_ptr exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const RuntimeException& error) {
        return {error.ClassName(), error.Message};
    } catch (const std::bad_alloc&) {
        return {"std::bad_alloc", "The computer ran out of memory for this action, so " +
                                      ProgramName() + " stopped it."};
    } catch (const std::exception& error) {
        return {"std::exception", error.what()};
    } catch (...) {
        return {"unknown exception", {}};
    }
}

} // namespace

unsigned RuntimeRunNumber() {
    return runNumber;
}

void RuntimeSetAppFailureHandler(AppFailureHandler handler) {
    State().appFailureHandler = std::move(handler);
}

void RuntimeDispatch(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        try {
            UnhandledException(std::current_exception());
        } catch (...) {
            const Description second = Describe(std::current_exception());
            WriteError("a failure was raised while handling a failure: " + second.className + ": " +
                       second.message);
            if (State().startingUp) {
                State().startupFailed = true;
            }
        }
    }
}

void UnhandledException(std::exception_ptr exception) {
    RuntimeTrace("UnhandledException");
    try {
        std::rethrow_exception(exception);
    } catch (const EndException&) {
        return;
    } catch (const ThreadEndException&) {
        return;
    } catch (const RuntimeException& error) {
        // A copy: the application object stays while its handler runs.
        const AppFailureHandler appHandles = State().appFailureHandler;
        if (appHandles && appHandles(error)) {
            return;
        }
    } catch (...) {
        // Not a RuntimeException (bad_alloc, say): the default handling only.
    }
    const Description failure = Describe(exception);
    RuntimeState& state = State();
    if (state.startingUp) {
        // Nothing is on the screen yet to go back to: start-up has failed.
        WriteError("start-up failed: " + failure.className + ": " + failure.message);
        state.startupFailed = true;
        if (HasDisplay()) {
            ShowFailure(ProgramName() + " could not start." +
                            (failure.message.empty() ? "" : "\n\n" + failure.message),
                        failure.className);
        }
        return;
    }
    ShowFailure(failure.message.empty() ? "Something went wrong." : failure.message,
                failure.className);
}

bool RuntimeApplication::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    RuntimeDispatch([&] { result = QApplication::notify(receiver, event); });
    return result;
}

void RuntimeInit(int& argc, char** argv, const String& packageInfo) {
    State() = RuntimeState{};
    ++runNumber;
    RuntimeTrace("RuntimeInit");
    // The name the desktop shows: as the title of an untitled window (the
    // About window), and after the title of a window named otherwise; the
    // runtime's messages name the program by it too.
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(packageInfo));
    if (!QApplication::instance()) {
        EndUnlessDisplayIsThere(packageInfo);
        State().application = std::make_unique<RuntimeApplication>(argc, argv);
    }
    WatchEndingSignals();
    // The program quits only when asked to, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

void RuntimePerformInitializers(const std::vector<RuntimeClass>& classes) {
    RuntimeTrace("RuntimePerformInitializers");
    RuntimeRegisterClasses(classes);
}

void RuntimeBeginStartup() {
    State().startingUp = true;
}

void RunFrameworkInitialization(const std::function<void()>& lateStartup) {
    RuntimeTrace("RunFrameworkInitialization");
    RuntimeDispatch(lateStartup);
}

void RuntimeEndStartup() {
    RuntimeState& state = State();
    state.startingUp = false;
    // A start-up that opened no window would leave a process that the user
    // can neither see nor quit.
    if (!state.startupFailed && !state.quitRequested && LiveWindows().empty()) {
        WriteError("start-up ended without opening a window");
        state.startupFailed = true;
    }
}

void RuntimeRun() {
    RuntimeTrace("RuntimeRun");
    RuntimeState& state = State();
    if (state.startupFailed || state.quitRequested) {
        return;
    }
    state.running = true;
    QApplication::exec();
    state.running = false;
}

bool RuntimeIsRunning() {
    return State().running;
}

void Quit(int exitCode) {
    RuntimeTrace("Quit");
    RuntimeState& state = State();
    if (state.quitRequested) {
        return;
    }
    state.quitRequested = true;
    state.exitCode = exitCode;
    // Before the event loop runs, RuntimeRun sees the request; asking Qt then
    // would end every later event loop at once, message boxes' included.
    if (state.running) {
        QCoreApplication::exit(exitCode);
    }
}

void RuntimePerformFinalizers() {
    RuntimeTrace("RuntimePerformFinalizers");
    ReleaseAllWindows();
    // The frames of windows closed during the run, still waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The handler holds the application object.
    State().appFailureHandler = nullptr;
    RuntimeSetPendingException(nullptr);
}

int RuntimeExit() {
    RuntimeTrace("RuntimeExit");
    RuntimeState& state = State();
    // Qt's own shutdown, among other things, hands what the program put on the
    // clipboard over to the desktop's clipboard manager.
    if (state.application) {
        RenderWhatTheProgramCopied();
        state.application.reset();
    }
    return state.startupFailed ? 1 : state.exitCode;
}

void CheckMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        throw RuntimeException("a user-interface operation was made while the runtime is not up");
    }
    if (QThread::currentThread() != application->thread()) {
        throw ThreadAccessingUIException("a user-interface operation was made off the main thread");
    }
}

void RuntimeSetTraceHook(std::function<void(const String& step)> hook) {
    TraceHook() = std::move(hook);
}

void RuntimeTrace(const String& step) {
    if (TraceHook()) {
        TraceHook()(step);
    }
}
