#include "framework/PushButton.h"

#include "WidgetSupport.h"
#include "framework/Runtime.h"

#include <QPushButton>

// A button that is no tab stop takes no focus, not even by a click: pressing
// it leaves the focus where the user was typing.
PushButton::PushButton(Window& owner) : RectControl(owner, NewWidget<QPushButton>(), false) {
    auto* button = static_cast<QPushButton*>(Widget());
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        if (Action) {
            RuntimeDispatch([this] { Action(*this); });
        }
    });
}

String PushButton::Caption() const {
    CheckMainThread();
    return FromQt(static_cast<QPushButton*>(Widget())->text());
}

bool PushButton::SetProperty(const String& name, const PropertyValue& value) {
    auto* button = static_cast<QPushButton*>(Widget());
    if (SetTextStyle(name, value)) {
        return true;
    }
    if (name == "Caption") {
        button->setText(ToQt(TextValue(value)));
    } else if (name == "Default") {
        button->setDefault(BoolValue(value));
        button->setAutoDefault(BoolValue(value));
    } else if (IsOneOf(name, {"Cancel", "MacButtonStyle"})) {
        // Outside a dialog Qt has no cancel button; the style is the platform's.
    } else {
        return RectControl::SetProperty(name, value);
    }
    return true;
}
