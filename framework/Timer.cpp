/*
 * Drives a QTimer from the Period and RunMode properties, which may be set in either order. The
 * timer is armed only once both have been set, and each later change starts the period over. Its
 * timeout runs Action through RuntimeDispatch and, once the owner window has closed, hands the
 * window on for release.
 */
#include "framework/Timer.h"

#include "WidgetSupport.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include <QTimer>

#include <limits>
#include <string>

struct Timer::Impl {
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

Timer::Timer(Window& owner) : Control(owner), impl(std::make_unique<Impl>()) {
    QObject::connect(&impl->timer, &QTimer::timeout, &impl->timer, [this] {
        // Reset before Action runs, so RunMode reads 0 inside Action after a one-shot firing.
        if (impl->runMode == 1) {
            // Spent once it has fired.
            impl->runMode = 0;
        }
        if (Action) {
            RuntimeDispatch([this] { Action(*this); });
        }
        // A timer whose window has closed fires at most once more (see WindowClosed); the window
        // is released after that firing.
        if (std::shared_ptr<Window> window = Owner(); window && impl->windowClosed) {
            ReleaseClosedWindowLater(window);
        }
    });
}

Timer::~Timer() = default;

int64_t Timer::Period() const {
    CheckMainThread();
    return impl->period;
}

int64_t Timer::RunMode() const {
    CheckMainThread();
    return impl->runMode;
}

bool Timer::SetProperty(const String& name, const PropertyValue& value) {
    if (name == "Period") {
        const int64_t period = IntValue(value);
        // A period above the int maximum would not fit QTimer's int milliseconds.
        if (period < 0 || period > std::numeric_limits<int>::max()) {
            throw RuntimeException("wants a period of 0 to " +
                                   std::to_string(std::numeric_limits<int>::max()) + " ms");
        }
        impl->period = period;
        impl->periodSet = true;
    } else if (name == "RunMode") {
        const int64_t runMode = IntValue(value);
        if (runMode < 0 || runMode > 2) {
            throw RuntimeException("wants 0, 1 or 2");
        }
        impl->runMode = runMode;
        impl->runModeSet = true;
    } else {
        return Control::SetProperty(name, value);
    }
    impl->Restart();
    return true;
}

void Timer::WindowClosed() {
    impl->windowClosed = true;
    if (impl->runMode == 1 && impl->timer.isActive()) {
        // start(0) fires on the next pass of the event loop; the timeout handler then releases the
        // closed window.
        impl->timer.start(0);
        return;
    }
    impl->timer.stop();
}

bool Timer::Running() const {
    return impl->timer.isActive();
}
