// What every control of a window has: a name, properties applied by name, an
// Open event; and for the controls with a place on the window (all but the
// timer), that place, the focus and the font.
#pragma once

#include "Properties.h"
#include "Text.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class Window;

class Control {
public:
    explicit Control(Window& owner);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The default constructor: nothing beyond the framework's preparation.
    void Constructor() {}

    // The window the control belongs to, or null once that window is gone.
    std::shared_ptr<Window> Owner() const { return owner.lock(); }

    // Applies the properties by name; an unknown name raises a RuntimeException.
    void SetProperties(const PropertyTable& properties);

    // The Open event, raised once the window has created all its controls.
    std::function<void(Control&)> Open;

    String Name;

protected:
    // Applies one property; false when the control has no such property.
    virtual bool SetProperty(const String& name, const PropertyValue& value);

private:
    friend class Window;
    // The window has closed: the control stops what runs by itself (a
    // single-shot timer that has not fired yet fires at once).
    virtual void WindowClosed() {}
    // Whether it still runs for its closed window.
    virtual bool Running() const { return false; }

    std::weak_ptr<Window> owner;
};

// A control with a place and a size on its window.
class RectControl : public Control {
public:
    // clickFocus: whether the control takes the focus by a click when it is
    // no tab stop.
    RectControl(Window& owner, QWidget* widget, bool clickFocus = true);
    ~RectControl() override;

    bool Visible() const;
    void SetVisible(bool visible);
    // Gives the control the keyboard focus.
    void SetFocus();

    // The Qt widget, for the framework and for tests.
    QWidget* Widget() const;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
    // The font properties of the controls that show text; false for any other
    // name.
    bool SetTextStyle(const String& name, const PropertyValue& value);

private:
    friend class Window;
    struct Parts;
    int64_t TabIndex() const;
    // Puts the widget where its properties and locks place it.
    void Place();

    std::unique_ptr<Parts> parts;
};
