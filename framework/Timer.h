#pragma once

#include "framework/Control.h"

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
    // A single-shot timer that has not fired yet fires at once, so that what
    // it waits to do is done now rather than late; any other stops.
    void WindowClosed() override;
    bool Running() const override;

    struct Impl;
    std::unique_ptr<Impl> impl;
};
