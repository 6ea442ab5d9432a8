/*
 * Wraps a QLineEdit as a one-line field. The constructor hooks its key presses so that the
 * program's KeyDown handler sees each key first. SetProperty turns property values into QLineEdit
 * settings and hands the names it does not know to RectControl. Key handling runs through
 * RuntimeDispatch, so an exception from KeyDown is reported there and the key still reaches the
 * field.
 */
#include "framework/TextField.h"

#include "WidgetSupport.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// A validation mask: one digit place for each "#".
QValidator* MaskValidator(const String& mask, QObject* parent) {
    if (mask.empty()) {
        return nullptr;
    }
    if (mask.find_first_not_of('#') != String::npos) {
        throw RuntimeException("supports only masks of digit places (#)");
    }
    // A mask of "###" becomes \d{0,3}: up to three digits, and fewer while typing, since the count
    // starts at 0.
    const QRegularExpression digits(QStringLiteral("\\d{0,%1}").arg(mask.size()));
    return new QRegularExpressionValidator(digits, parent);
}

} // namespace

TextField::TextField(Window& owner) : RectControl(owner, NewWidget<QLineEdit>()) {
    // The field's KeyDown sees each key before the field does, and may refuse it.
    new EventHook(Widget(), [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress || !KeyDown) {
            return false;
        }
        const auto& press = *static_cast<QKeyEvent*>(event);
        // A lone Shift or Ctrl press is never reported; only the key it modifies is.
        if (IsModifierKey(press)) {
            return false;
        }
        const String key = KeyText(press);
        bool refused = false;
        // If KeyDown throws, refused stays false and the field takes the key; returning true from
        // the filter swallows the press.
        RuntimeDispatch([this, &key, &refused] { refused = KeyDown(*this, key); });
        return refused;
    });
}

String TextField::Text() const {
    CheckMainThread();
    return FromQt(static_cast<QLineEdit*>(Widget())->text());
}

void TextField::SetText(const String& text) {
    CheckMainThread();
    static_cast<QLineEdit*>(Widget())->setText(ToQt(text));
}

bool TextField::SetProperty(const String& name, const PropertyValue& value) {
    auto* field = static_cast<QLineEdit*>(Widget());
    if (SetTextStyle(name, value)) {
        return true;
    }
    if (name == "Value") {
        SetText(TextValue(value));
    } else if (name == "MaximumCharactersAllowed") {
        const int64_t limit = IntValue(value);
        // 0 is no limit; Qt's own limit is its default.
        field->setMaxLength(limit > 0 ? static_cast<int>(limit) : 32767);
    } else if (name == "ValidationMask") {
        // The new validator is built first, so a mask that throws leaves the old one in place. An
        // empty mask gives no validator, which removes any check.
        QValidator* validator = MaskValidator(TextValue(value), field);
        // Each validator set here has the field as its parent; deleting the old one here stops
        // replaced validators from piling up until the field goes.
        delete field->validator();
        field->setValidator(validator);
    } else if (name == "Password") {
        field->setEchoMode(BoolValue(value) ? QLineEdit::Password : QLineEdit::Normal);
    } else if (name == "Hint") {
        field->setPlaceholderText(ToQt(TextValue(value)));
    } else if (name == "ReadOnly") {
        field->setReadOnly(BoolValue(value));
    } else if (name == "HasBorder") {
        field->setFrame(BoolValue(value));
    } else if (name == "TextAlignment") {
        field->setAlignment(HorizontalAlignment(value) | Qt::AlignVCenter);
    } else if (name == "TextColor") {
        SetColorRole(*field, QPalette::Text, ColorValue(value));
    } else if (name == "BackgroundColor") {
        SetColorRole(*field, QPalette::Base, ColorValue(value));
    } else if (name == "AllowTabs") {
        // A one-line field never takes the Tab key.
        if (BoolValue(value)) {
            Unsupported();
        }
    } else if (IsOneOf(name, {"AllowFocusRing", "AllowSpellChecking", "DataField", "DataSource",
                              "Format"})) {
        // Kept for other platforms: Qt draws no focus ring and checks no spelling.
    } else {
        return RectControl::SetProperty(name, value);
    }
    return true;
}
