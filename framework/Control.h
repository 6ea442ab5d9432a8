// What every control of a window has: a name, properties applied by name and
// an Open event.
#pragma once

#include "framework/Properties.h"
#include "framework/Text.h"

#include <functional>
#include <memory>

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
    // Names the control, at the window's registration or by the Name property.
    virtual void SetName(const String& name);

private:
    friend class Window;
    // The window has closed: the control stops what runs by itself (a
    // single-shot timer that has not fired yet fires at once).
    virtual void WindowClosed() {}
    // Whether it still runs for its closed window.
    virtual bool Running() const { return false; }

    std::weak_ptr<Window> owner;
};
