// A push button; Return presses a window's default button.
#pragma once

#include "framework/RectControl.h"

class PushButton : public RectControl {
public:
    explicit PushButton(Window& owner);
    String Caption() const;

    // Raised when the button is pressed.
    std::function<void(PushButton&)> Action;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
};
