// A caption: text that takes no presses.
#pragma once

#include "framework/RectControl.h"

class Label : public RectControl {
public:
    explicit Label(Window& owner);
    String Text() const;
    void SetText(const String& text);

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
};
