#include "framework/Label.h"

#include "WidgetSupport.h"
#include "framework/Runtime.h"

#include <QLabel>

Label::Label(Window& owner) : RectControl(owner, NewWidget<QLabel>()) {
    auto* label = static_cast<QLabel*>(Widget());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A caption takes no presses: where it reaches over a field, a click
    // there lands in the field.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

String Label::Text() const {
    CheckMainThread();
    return WithCarriageReturns(static_cast<QLabel*>(Widget())->text());
}

void Label::SetText(const String& text) {
    CheckMainThread();
    static_cast<QLabel*>(Widget())->setText(WithLineFeeds(text));
}

bool Label::SetProperty(const String& name, const PropertyValue& value) {
    auto* label = static_cast<QLabel*>(Widget());
    if (SetTextStyle(name, value)) {
        return true;
    }
    if (name == "Value") {
        SetText(TextValue(value));
    } else if (name == "Multiline") {
        label->setWordWrap(BoolValue(value));
    } else if (name == "Selectable") {
        label->setTextInteractionFlags(BoolValue(value) ? Qt::TextSelectableByMouse
                                                        : Qt::NoTextInteraction);
        label->setAttribute(Qt::WA_TransparentForMouseEvents, !BoolValue(value));
    } else if (name == "TextAlignment") {
        label->setAlignment(HorizontalAlignment(value) | Qt::AlignTop);
    } else if (name == "TextColor") {
        SetColorRole(*label, QPalette::WindowText, ColorValue(value));
    } else if (IsOneOf(name, {"DataField", "DataSource", "Transparent"})) {
        // The program binds no data. An opaque label would fill its rectangle
        // with the window's background, which looks the same but for where a
        // caption reaches into a field: there the field must stay whole.
    } else {
        return RectControl::SetProperty(name, value);
    }
    return true;
}
