#include "framework/Control.h"

#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include "WidgetSupport.h"

Control::Control(Window& owner) : owner(owner.weak_from_this()) {
    CheckMainThread();
}

Control::~Control() = default;

void Control::SetProperties(const PropertyTable& properties) {
    CheckMainThread();
    for (const auto& [name, value] : properties) {
        bool known = false;
        try {
            known = SetProperty(name, value);
        } catch (const RuntimeException& error) {
            throw RuntimeException("The control " + Name + ", property " + name + ": " +
                                   error.Message);
        }
        if (!known) {
            throw RuntimeException("The control " + Name + " has no property " + name);
        }
    }
}

bool Control::SetProperty(const String& name, const PropertyValue& value) {
    if (name == "Name") {
        Name = TextValue(value);
        return true;
    }
    return false;
}
