#pragma once

#include "framework/RectControl.h"

// A one-line text field.
class TextField : public RectControl {
public:
    explicit TextField(Window& owner);
    String Text() const;
    void SetText(const String& text);

    // Raised for each key before the field takes it, with the key as text;
    // True: the field does not take the key.
    std::function<bool(TextField&, const String& key)> KeyDown;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
};
