/*
 * The base control holds its window weakly and checks for the main thread when it is made. It
 * applies named properties through the virtual SetProperty chain, and ApplyProperties reports
 * failures under the control's name.
 */
#include "framework/Control.h"

#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include "WidgetSupport.h"

// weak_from_this is empty unless the window is already owned by a shared_ptr; Owner() then returns
// null.
Control::Control(Window& owner) : owner(owner.weak_from_this()) {
    CheckMainThread();
}

Control::~Control() = default;

void Control::SetProperties(const PropertyTable& properties) {
    CheckMainThread();
    ApplyProperties("The control " + Name, properties,
                    [this](const String& name, const PropertyValue& value) {
                        return SetProperty(name, value);
                    });
}

bool Control::SetProperty(const String& name, const PropertyValue& value) {
    if (name == "Name") {
        SetName(TextValue(value));
        return true;
    }
    // False marks the name as unknown to every class in the chain.
    return false;
}

void Control::SetName(const String& name) {
    Name = name;
}
