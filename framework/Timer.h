#pragma once

#include "RectControl.h"

// A timer held by its window; fires from the event loop.
class Timer : public Control {
public:
    explicit Timer(Window& owner);
    ~Timer() override;

    // Milliseconds.
    int64_t Period() const;
    // 0: off; 1: fires once; 2: fires every period.
    int64_t RunMode() const;

    std::function<void(Timer&)> Action;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;

private:
    friend void ReleaseOutlivingTimers();
    void WindowClosed() override;

    struct Parts;
    std::unique_ptr<Parts> parts;
};

// Stops the single-shot timers still pending for closed windows and lets
// those windows go; for the end of the run.
void ReleaseOutlivingTimers();
