// The runtime: start-up and exit, the class registry, and the dispatch
// boundary through which every handler of the program is called.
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
// - otherwise a critical box names it, and the program goes on.
// A failure raised by that handling itself is written on standard error (and
// fails start-up while it lasts); nothing reaches Qt.
#include "Runtime.h"

#include "Application.h"
#include "Window.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

struct RuntimeState {
    // The Qt application object, when the runtime made it.
    std::unique_ptr<QApplication> application;
    std::vector<RuntimeClass> classes;
    std::vector<FileType> fileTypes;
    bool supportsHiDPI = false;
    std::shared_ptr<Application> app;
    std::exception_ptr pending;
    std::function<void(const String&)> traceHook;
    int exitCode = 0;
    bool quitRequested = false;
    bool running = false;
    // From RuntimeBeginStartup to RuntimeEndStartup.
    bool startingUp = false;
    // Start-up failed.
    bool failed = false;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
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
    } catch (const std::exception& error) {
        return {"std::exception", error.what()};
    } catch (...) {
        return {"unknown exception", {}};
    }
}

bool HasDisplay() {
    return QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

// The message first, in the user's words; the kind of failure below it.
void ShowCritical(const String& text, const String& detail) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillet"), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.setInformativeText(QString::fromStdString(detail));
    box.exec();
}

// Qt aborts when it finds no display and advises reinstalling the program;
// this is the plain reason instead.
void EndUnlessDisplayIsThere() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("Quillet needs a graphical display (X11 or Wayland); none was found\n", stderr);
        std::exit(1);
    }
}

// A text control's copy is rendered into its formats (plain text, HTML,
// Markdown) only when someone asks for one. The desktop's clipboard manager
// asks while Qt shuts down, when rendering needs the fonts that are gone by
// then and aborts the program: render them before.
void RenderWhatTheProgramCopied() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const bool owned =
            mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
        if (const QMimeData* copied = owned ? clipboard->mimeData(mode) : nullptr) {
            for (const QString& format : copied->formats()) {
                copied->data(format);
            }
        }
    }
}

void RegisterClasses(const std::vector<RuntimeClass>& classes) {
    for (const RuntimeClass& runtimeClass : classes) {
        State().classes.push_back(runtimeClass);
        if (runtimeClass.initialize) {
            runtimeClass.initialize();
        }
    }
}

template <typename E> RuntimeClass ExceptionClass(const String& name) {
    return {
        name, {}, [](const String& message) { return std::make_exception_ptr(E(message)); }, {}};
}

} // namespace

void RuntimeDispatch(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (...) {
        try {
            UnhandledException(std::current_exception());
        } catch (...) {
            const Description second = Describe(std::current_exception());
            std::fprintf(stderr, "quillet: a failure was raised while handling a failure: %s: %s\n",
                         second.className.c_str(), second.message.c_str());
            if (State().startingUp) {
                State().failed = true;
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
        if (State().app && State().app->UnhandledException(error)) {
            return;
        }
    } catch (...) {
        // Not a RuntimeException (bad_alloc, say): the default handling only.
    }
    const Description failure = Describe(exception);
    RuntimeState& state = State();
    if (state.startingUp) {
        // Nothing is on the screen yet to go back to: start-up has failed.
        std::fprintf(stderr, "quillet: start-up failed: %s: %s\n", failure.className.c_str(),
                     failure.message.c_str());
        state.failed = true;
        if (HasDisplay()) {
            ShowCritical("Quillet could not start.", failure.className + ": " + failure.message);
        }
        return;
    }
    ShowCritical(failure.message.empty() ? "Something went wrong." : failure.message,
                 "(" + failure.className + ")");
}

std::vector<RuntimeClass> FrameworkClasses() {
    std::vector<RuntimeClass> classes;
    for (const char* name :
         {"Application", "FileType", "Window", "MenuBar", "MenuItem", "QuitMenuItem", "TextField",
          "TextArea", "PushButton", "Label", "Canvas", "Timer", "Picture"}) {
        classes.push_back({name, {}, {}, {}});
    }
    return classes;
}

void RuntimeInit(int& argc, char** argv) {
    auto traceHook = std::move(State().traceHook);
    State() = RuntimeState{};
    State().traceHook = std::move(traceHook);
    RuntimeTrace("RuntimeInit");
    if (!QApplication::instance()) {
        EndUnlessDisplayIsThere();
        State().application = std::make_unique<QApplication>(argc, argv);
    }
    // The name the desktop shows: as the title of an untitled window (the
    // About window), and after the title of a window named otherwise.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quillet"));
    // The program quits only when asked to, not when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
}

void RuntimePerformInitializers(const std::vector<RuntimeClass>& classes) {
    RuntimeTrace("RuntimePerformInitializers");
    RegisterClasses(classes);
}

void RuntimeInitExternalClasses() {
    RuntimeTrace("RuntimeInitExternalClasses");
    RegisterClasses({
        ExceptionClass<RuntimeException>("RuntimeException"),
        ExceptionClass<NilObjectException>("NilObjectException"),
        ExceptionClass<EndException>("EndException"),
        ExceptionClass<ThreadEndException>("ThreadEndException"),
        ExceptionClass<ThreadAccessingUIException>("ThreadAccessingUIException"),
    });
}

std::vector<String> RuntimeClassNames() {
    std::vector<String> names;
    for (const RuntimeClass& runtimeClass : State().classes) {
        names.push_back(runtimeClass.fullName);
    }
    return names;
}

const RuntimeClass* RuntimeFindClass(const String& fullName) {
    for (const RuntimeClass& runtimeClass : State().classes) {
        if (runtimeClass.fullName == fullName) {
            return &runtimeClass;
        }
    }
    return nullptr;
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
    if (!state.failed && !state.quitRequested && LiveWindows().empty()) {
        std::fputs("quillet: start-up ended without opening a window\n", stderr);
        state.failed = true;
    }
}

void RuntimeRun() {
    RuntimeTrace("RuntimeRun");
    RuntimeState& state = State();
    if (state.failed || state.quitRequested) {
        return;
    }
    state.running = true;
    QApplication::exec();
    state.running = false;
}

bool RuntimeIsRunning() {
    return State().running;
}

void RuntimePerformFinalizers() {
    RuntimeTrace("RuntimePerformFinalizers");
    ReleaseLiveWindows();
    // The frames of windows closed during the run, still waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    State().app.reset();
    State().pending = nullptr;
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
    return state.failed ? 1 : state.exitCode;
}

void RuntimeRegisterAppObject(std::shared_ptr<Application> app) {
    RuntimeTrace("RuntimeRegisterAppObject");
    State().app = std::move(app);
}

std::shared_ptr<Application> GetAppObject() {
    return State().app;
}

void RuntimeRegisterFileType(const FileType& fileType) {
    State().fileTypes.push_back(fileType);
}

const std::vector<FileType>& RegisteredFileTypes() {
    return State().fileTypes;
}

void RuntimeSetSupportsHiDPI(bool supports) {
    State().supportsHiDPI = supports;
}

bool RuntimeSupportsHiDPI() {
    return State().supportsHiDPI;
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

void RuntimeSetPendingException(std::exception_ptr exception) {
    State().pending = std::move(exception);
}

std::exception_ptr RuntimeTakePendingException() {
    return std::exchange(State().pending, nullptr);
}

void RuntimeSetTraceHook(std::function<void(const String& step)> hook) {
    State().traceHook = std::move(hook);
}

void RuntimeTrace(const String& step) {
    if (State().traceHook) {
        State().traceHook(step);
    }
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

void MsgBox(const String& text) {
    CheckMainThread();
    RuntimeTrace("MsgBox");
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quillet"), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}

void Beep() {
    CheckMainThread();
    RuntimeTrace("Beep");
    QApplication::beep();
}
