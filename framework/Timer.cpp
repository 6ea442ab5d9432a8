#include "Timer.h"

#include "Exceptions.h"
#include "Runtime.h"
#include "WidgetSupport.h"
#include "Window.h"

#include <QTimer>

#include <limits>
#include <string>

struct Timer::Parts {
    QTimer timer;
    int64_t period = 0;
    int64_t runMode = 0;
    bool periodSet = false;
    bool runModeSet = false;
    bool windowClosed = false;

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
        if (Action) {
            RuntimeDispatch([this] { Action(*this); });
        }
        if (std::shared_ptr<Window> window = Owner(); window && parts->windowClosed) {
            ReleaseClosedWindowLater(window);
        }
    });
}

Timer::~Timer() = default;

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
    parts->windowClosed = true;
    if (parts->runMode == 1 && parts->timer.isActive()) {
        parts->timer.start(0);
        return;
    }
    parts->timer.stop();
}

bool Timer::Running() const {
    return parts->timer.isActive();
}
