#include "Display.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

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

} // namespace

// Qt aborts when its display does not answer, and advises reinstalling the
// program; this is the plain reason instead. Platforms other than X11 and
// Wayland (offscreen, say) are Qt's to judge.
void EndUnlessDisplayIsThere(const String& programName) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    if (platform.isEmpty() && x.isEmpty() && wayland.isEmpty()) {
        std::fprintf(stderr, "%s needs a graphical display (X11 or Wayland); none was found\n",
                     programName.c_str());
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
    std::fprintf(stderr, "%s cannot reach %s: no display answers there\n", programName.c_str(),
                 tried.join(" or ").constData());
    std::exit(1);
}

bool HasDisplay() {
    return QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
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
