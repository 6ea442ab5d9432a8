// The controls with a place on a window (all but the timer): that place, the
// focus and the font.
#pragma once

#include "framework/Control.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

class RectControl : public Control {
public:
    // clickFocus: whether the control takes the focus by a click when it is
    // no tab stop.
    RectControl(Window& owner, QWidget* widget, bool clickFocus = true);
    ~RectControl() override;

    bool Visible() const;
    void SetVisible(bool visible);
    void SetFocus();

    // The Qt widget, for the framework and for tests.
    QWidget* Widget() const;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
    // The widget is found under the control's name too.
    void SetName(const String& name) override;
    // The font properties of the controls that show text; false for any other
    // name.
    bool SetTextStyle(const String& name, const PropertyValue& value);

private:
    friend class Window;
    struct Impl;
    int64_t TabIndex() const;
    // Puts the widget where its properties and locks place it.
    void Place();

    std::unique_ptr<Impl> impl;
};
