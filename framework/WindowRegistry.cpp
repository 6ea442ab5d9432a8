#include "framework/WindowRegistry.h"

#include "framework/Runtime.h"
#include "framework/Window.h"

#include <QObject>

#include <algorithm>
#include <utility>

namespace {

struct ClosedWindow {
    std::shared_ptr<Window> window;
    // The event-loop turns the window still waits for.
    int turns = 0;
};

struct Windows {
    std::vector<std::shared_ptr<Window>> live;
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
    if (!turned || entry == closed.end() || --entry->turns > 0 || turned->ControlsRunning()) {
        return;
    }
    // Out of the registry before it goes: its destructor may reach back here.
    const std::shared_ptr<Window> gone = std::move(entry->window);
    closed.erase(entry);
}

} // namespace

std::shared_ptr<Window> GetImplicitWindow(const String& fullName) {
    CheckMainThread();
    for (const std::shared_ptr<Window>& window : All().live) {
        if (window->FullName() == fullName) {
            return window;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Window>> LiveWindows() {
    CheckMainThread();
    return All().live;
}

void ReleaseAllWindows() {
    const Windows gone = std::exchange(All(), {});
}

void AddLiveWindow(std::shared_ptr<Window> window) {
    All().live.push_back(std::move(window));
}

void KeepClosedWindow(const std::shared_ptr<Window>& window) {
    std::vector<std::shared_ptr<Window>>& live = All().live;
    live.erase(std::remove(live.begin(), live.end(), window), live.end());
    All().closed.push_back({window, 0});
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
