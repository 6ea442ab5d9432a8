// The signal handler only writes the signal's number into a pipe, which the
// event loop reads: nothing else is safe in a handler.
#include "EndingSignals.h"

#include "framework/Runtime.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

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

// With status 130 after an interrupt (Ctrl+C), as shells expect, with 0 after
// the others, which ask for an ordinary end.
void QuitOnEndingSignal() {
    char byte = 0;
    if (read(signalPipe[0], &byte, 1) == 1) {
        Quit(byte == SIGINT ? 130 : 0);
    }
}

} // namespace

void WatchEndingSignals() {
    static QPointer<QSocketNotifier> notifier;
    endingSignal = 0;
    if (notifier) {
        return;
    }
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        const int error = errno;
        std::fprintf(stderr, "%s: signals will end the program at once: %s\n",
                     qPrintable(QCoreApplication::applicationName()), std::strerror(error));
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
