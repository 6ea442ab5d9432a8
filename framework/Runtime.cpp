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
// - otherwise a critical box shows its message, with its class in the box's
//   details, and the program goes on; running out of memory is said in plain
//   words.
// A failure raised by that handling itself is written on standard error (and
// fails start-up while it lasts). Qt delivers every event through
// RuntimeDispatch too (RuntimeApplication), so nothing reaches Qt.
//
// SIGTERM, SIGINT and SIGHUP quit the way File > Quit does: the signal handler
// only writes the signal's number into a pipe, which the event loop reads.
#include "framework/Runtime.h"

#include "RuntimeApplication.h"
#include "framework/Application.h"
#include "framework/Window.h"

#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

struct RuntimeState {
    // The Qt application object, when the runtime made it.
    std::unique_ptr<RuntimeApplication> application;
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

const char kOutOfMemory[] =
    "The computer ran out of memory for this action, so Quillet stopped it.";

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
        return {"std::bad_alloc", kOutOfMemory};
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

// A modal box with the text. Text can come from the user (a pasted value in a
// library's message), so it is never read as markup.
void ShowBox(QMessageBox::Icon icon, const String& text, const String& detail = {}) {
    QMessageBox box(icon, QStringLiteral("Quillet"), QString::fromStdString(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (!detail.empty()) {
        box.setDetailedText(QString::fromStdString(detail));
    }
    box.exec();
}

// The message for people; the class, a developer's word, only under Show Details.
void ShowFailure(const String& text, const Description& failure) {
    ShowBox(QMessageBox::Critical, text, "Kind of failure: " + failure.className);
}

bool XDisplayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

// WAYLAND_DISPLAY names a socket in XDG_RUNTIME_DIR, or gives its full path.
bool WaylandDisplayAnswers(const QByteArray& name) {
    const QByteArray path = name.startsWith('/') ? name : qgetenv("XDG_RUNTIME_DIR") + '/' + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool answers = socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address),
                                                  sizeof address) == 0;
    if (socket >= 0) {
        close(socket);
    }
    return answers;
}

// Qt aborts when its display does not answer, and advises reinstalling the
// program; this is the plain reason instead. Platforms other than X11 and
// Wayland (offscreen, say) are Qt's to judge.
void EndUnlessDisplayIsThere() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (platform.isEmpty() && x.isEmpty() && wayland.isEmpty()) {
        std::fputs("Quillet needs a graphical display (X11 or Wayland); none was found\n", stderr);
        std::exit(1);
    }
    const bool tryX = platform.isEmpty() ? !x.isEmpty() : platform.contains("xcb");
    const bool tryWayland = platform.isEmpty() ? !wayland.isEmpty() : platform.contains("wayland");
    // Wayland's own default when the variable is not set.
    const QByteArray waylandName = wayland.isEmpty() ? "wayland-0" : wayland;
    if ((!tryX && !tryWayland) || (tryX && XDisplayAnswers()) ||
        (tryWayland && WaylandDisplayAnswers(waylandName))) {
        return;
    }
    QByteArrayList tried;
    if (tryWayland) {
        tried.append("the Wayland display \"" + waylandName + '"');
    }
    if (tryX) {
        tried.append(x.isEmpty() ? "an X display (DISPLAY is not set)"
                                 : "the X display \"" + x + '"');
    }
    std::fprintf(stderr, "Quillet cannot reach %s: no display answers there\n",
                 tried.join(" or ").constData());
    std::exit(1);
}

// The signals that end the program as Quit does, and the pipe from their
// handler to the event loop.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
int signalPipe[2] = {-1, -1};
// The first signal's number, while the program shuts down on it.
volatile std::sig_atomic_t endingSignal = 0;

extern "C" void OnEndingSignal(int number) {
    if (endingSignal) {
        // A second signal while shutting down: the user will not wait.
        std::signal(number, SIG_DFL);
        std::raise(number);
        return;
    }
    endingSignal = number;
    const int savedErrno = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

// Quits on the signal's number read from the pipe: with status 130 after an
// interrupt (Ctrl+C), as shells expect, with 0 after the others, which ask
// for an ordinary end.
void QuitOnEndingSignal() {
    char byte = 0;
    if (read(signalPipe[0], &byte, 1) == 1) {
        Quit(byte == SIGINT ? 130 : 0);
    }
}

// Installed once; a fresh runtime starts with no signal received.
void WatchEndingSignals() {
    static QPointer<QSocketNotifier> notifier;
    endingSignal = 0;
    if (notifier) {
        return;
    }
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("quillet: signals will end the program at once");
        return;
    }
    notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, QuitOnEndingSignal);
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kEndingSignals) {
        sigaction(number, &action, nullptr);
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
            ShowFailure("Quillet could not start." +
                            (failure.message.empty() ? "" : "\n\n" + failure.message),
                        failure);
        }
        return;
    }
    ShowFailure(failure.message.empty() ? "Something went wrong." : failure.message, failure);
}

bool RuntimeApplication::notify(QObject* receiver, QEvent* event) {
    bool result = false;
    RuntimeDispatch([&] { result = QApplication::notify(receiver, event); });
    return result;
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
        State().application = std::make_unique<RuntimeApplication>(argc, argv);
    }
    WatchEndingSignals();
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
    ReleaseAllWindows();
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
    ShowBox(QMessageBox::NoIcon, text);
}

void Beep() {
    CheckMainThread();
    RuntimeTrace("Beep");
    QApplication::beep();
}
