#include "Timer.h"

#include "Exceptions.h"
#include "Runtime.h"
#include "WidgetSupport.h"
#include "Window.h"

#include <QTimer>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// Single-shot timers that outlive their closed window until they fire.
std::vector<Timer*>& OutlivingTimers() {
    static std::vector<Timer*> timers;
    return timers;
}

void ForgetOutliving(Timer* timer) {
    std::vector<Timer*>& timers = OutlivingTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}

} // namespace

struct Timer::Parts {
    QTimer timer;
    // A single-shot timer whose window closed before it fired keeps the
    // window's object until then: it fires at once, so that what it was
    // waiting to do is done now rather than late.
    std::shared_ptr<Window> closedOwner;
    int64_t period = 0;
    int64_t runMode = 0;
    bool periodSet = false;
    bool runModeSet = false;

    // The period counts from the moment both properties are in place.
    void Restart() {
        if (!periodSet || !runModeSet) {
            return;
        }
        if (runMode == 0) {
            timer.stop();
            return;
        }
        timer.setSingleShot(runMode == 1);
        timer.start(static_cast<int>(period));
    }
};

Timer::Timer(Window& owner) : Control(owner), parts(std::make_unique<Parts>()) {
    QObject::connect(&parts->timer, &QTimer::timeout, &parts->timer, [this] {
        if (parts->runMode == 1) {
            // Spent once it has fired.
            parts->runMode = 0;
        }
        std::shared_ptr<Window> closedOwner = std::move(parts->closedOwner);
        ForgetOutliving(this);
        if (Action) {
            RuntimeDispatch([this] { Action(*this); });
        }
        if (closedOwner) {
            // Let the closed window, and this timer with it, go once the
            // event loop is back.
            QTimer::singleShot(0, [closedOwner] {});
        }
    });
}

Timer::~Timer() {
    ForgetOutliving(this);
}

int64_t Timer::Period() const {
    CheckMainThread();
    return parts->period;
}

int64_t Timer::RunMode() const {
    CheckMainThread();
    return parts->runMode;
}

bool Timer::SetProperty(const String& name, const PropertyValue& value) {
    if (name == "Period") {
        const int64_t period = IntValue(value);
        if (period < 0 || period > std::numeric_limits<int>::max()) {
            throw RuntimeException("wants a period of 0 to " +
                                   std::to_string(std::numeric_limits<int>::max()) + " ms");
        }
        parts->period = period;
        parts->periodSet = true;
    } else if (name == "RunMode") {
        const int64_t runMode = IntValue(value);
        if (runMode < 0 || runMode > 2) {
            throw RuntimeException("wants 0, 1 or 2");
        }
        parts->runMode = runMode;
        parts->runModeSet = true;
    } else {
        return Control::SetProperty(name, value);
    }
    parts->Restart();
    return true;
}

void Timer::WindowClosed() {
    if (parts->runMode == 1 && parts->timer.isActive()) {
        parts->closedOwner = Owner();
        OutlivingTimers().push_back(this);
        parts->timer.start(0);
        return;
    }
    parts->timer.stop();
}

void ReleaseOutlivingTimers() {
    for (Timer* timer : std::exchange(OutlivingTimers(), {})) {
        timer->parts->timer.stop();
        // The last reference to the closed window: it goes, and the timer with it.
        std::shared_ptr<Window> closedOwner = std::move(timer->parts->closedOwner);
    }
}
