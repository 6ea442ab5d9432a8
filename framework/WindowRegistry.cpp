#include "framework/WindowRegistry.h"

#include "framework/Runtime.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace {

struct LiveWindow {
    String fullName;
    std::shared_ptr<Window> window;
};

struct ClosedWindow {
    std::shared_ptr<Window> window;
    std::function<bool()> stillRunning;
    // The event-loop turns the window still waits for.
    int turns = 0;
};

struct Windows {
    std::vector<LiveWindow> live;
    std::vector<ClosedWindow> closed;
};

Windows& All() {
    // Never destroyed: at exit no window may outlive the Qt application, so
    // the finalisers empty it instead.
    static auto* all = new Windows;
    return *all;
}

// Qt deletes it once the event loop is back at the level it was made on; the
// closed window then goes unless it waits for more.
class LoopTurn : public QObject {
public:
    explicit LoopTurn(const std::shared_ptr<Window>& window) : window(window) {}
    ~LoopTurn() override;

private:
    std::weak_ptr<Window> window;
};

LoopTurn::~LoopTurn() {
    const std::shared_ptr<Window> turned = window.lock();
    std::vector<ClosedWindow>& closed = All().closed;
    const auto entry = std::find_if(closed.begin(), closed.end(),
                                    [&turned](const auto& c) { return c.window == turned; });
    if (!turned || entry == closed.end() || --entry->turns > 0 || entry->stillRunning()) {
        return;
    }
    // Out of the registry before it goes: its destructor may reach back here.
    const std::shared_ptr<Window> gone = std::move(entry->window);
    closed.erase(entry);
}

} // namespace

std::shared_ptr<Window> GetImplicitWindow(const String& fullName) {
    CheckMainThread();
    for (const LiveWindow& entry : All().live) {
        if (entry.fullName == fullName) {
            return entry.window;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Window>> LiveWindows() {
    CheckMainThread();
    std::vector<std::shared_ptr<Window>> windows;
    for (const LiveWindow& entry : All().live) {
        windows.push_back(entry.window);
    }
    return windows;
}

void ReleaseAllWindows() {
    const Windows gone = std::exchange(All(), {});
}

void AddLiveWindow(const String& fullName, std::shared_ptr<Window> window) {
    All().live.push_back({fullName, std::move(window)});
}

void KeepClosedWindow(const std::shared_ptr<Window>& window, std::function<bool()> stillRunning) {
    std::vector<LiveWindow>& live = All().live;
    live.erase(
        std::remove_if(live.begin(), live.end(),
                       [&window](const LiveWindow& entry) { return entry.window == window; }),
        live.end());
    All().closed.push_back({window, std::move(stillRunning), 0});
    ReleaseClosedWindowLater(window);
}

void ReleaseClosedWindowLater(const std::shared_ptr<Window>& window) {
    for (ClosedWindow& entry : All().closed) {
        if (entry.window == window) {
            ++entry.turns;
            (new LoopTurn(window))->deleteLater();
        }
    }
}
