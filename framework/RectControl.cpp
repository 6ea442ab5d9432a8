#include "RectControl.h"

#include "Exceptions.h"
#include "Runtime.h"
#include "WidgetSupport.h"
#include "Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>

#include <algorithm>
#include <cmath>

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

struct RectControl::Parts {
    QPointer<QWidget> widget;
    // As the properties give it, for the window's design size.
    QRect rect;
    bool lockLeft = true;
    bool lockTop = true;
    bool lockRight = false;
    bool lockBottom = false;
    int64_t tabIndex = 0;
    bool tabStop = true;
    // Whether the control takes the keyboard focus at all.
    bool focusable = false;
    // Whether a control that is no tab stop still takes the focus by a click.
    bool clickFocus = true;
    double fontSize = 0;
    int64_t fontUnit = 0;

    void ApplyFocusPolicy() {
        widget->setFocusPolicy(!focusable   ? Qt::NoFocus
                               : tabStop    ? Qt::StrongFocus
                               : clickFocus ? Qt::ClickFocus
                                            : Qt::NoFocus);
    }

    // 0 the default unit (points), 1 pixels, 2 points, 3 inches, 4 millimetres;
    // size 0 is the system's size. A point is a pixel here, as for the
    // controls' positions: the forms were drawn at 72 points to the inch, and
    // Qt's own points (at 96 to the inch) would make every text outgrow its
    // rectangle.
    void ApplyFontSize(QFont& font) const {
        if (fontSize <= 0) {
            font.setPointSizeF(QApplication::font().pointSizeF());
            return;
        }
        const double pixels = fontUnit == 3   ? fontSize * 72
                              : fontUnit == 4 ? fontSize * 72 / 25.4
                                              : fontSize;
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    }
};

RectControl::RectControl(Window& owner, QWidget* widget, bool clickFocus)
    : Control(owner), parts(std::make_unique<Parts>()) {
    auto* area = qobject_cast<ContentWidget*>(owner.ContentArea());
    if (!area) {
        delete widget;
        throw RuntimeException("The window " + owner.FullName() + " is closed");
    }
    parts->widget = widget;
    parts->rect = widget->geometry();
    parts->focusable = widget->focusPolicy() != Qt::NoFocus;
    parts->clickFocus = clickFocus;
    widget->setParent(area);
    QObject::connect(area, &ContentWidget::resized, widget, [this] { Place(); });
    widget->show();
}

RectControl::~RectControl() {
    delete parts->widget.data();
}

bool RectControl::Visible() const {
    CheckMainThread();
    QWidget* widget = parts->widget;
    return widget && widget->isVisibleTo(widget->parentWidget());
}

void RectControl::SetVisible(bool visible) {
    CheckMainThread();
    if (parts->widget) {
        parts->widget->setVisible(visible);
    }
}

void RectControl::SetFocus() {
    CheckMainThread();
    if (parts->widget) {
        parts->widget->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* RectControl::Widget() const {
    return parts->widget;
}

int64_t RectControl::TabIndex() const {
    return parts->tabIndex;
}

void RectControl::Place() {
    QWidget* widget = parts->widget;
    if (!widget) {
        return;
    }
    auto* area = qobject_cast<ContentWidget*>(widget->parentWidget());
    const QSize growth = area ? area->Growth() : QSize(0, 0);
    QRect rect = parts->rect;
    if (parts->lockRight) {
        if (parts->lockLeft) {
            rect.setWidth(std::max(0, rect.width() + growth.width()));
        } else {
            rect.moveLeft(rect.left() + growth.width());
        }
    }
    if (parts->lockBottom) {
        if (parts->lockTop) {
            rect.setHeight(std::max(0, rect.height() + growth.height()));
        } else {
            rect.moveTop(rect.top() + growth.height());
        }
    }
    widget->setGeometry(rect);
}

bool RectControl::SetProperty(const String& name, const PropertyValue& value) {
    QWidget* widget = parts->widget;
    if (!widget) {
        throw NilObjectException("the control's window is gone");
    }
    if (name == "Name") {
        Control::SetProperty(name, value);
        widget->setObjectName(ToQt(Name));
    } else if (name == "Left") {
        parts->rect.moveLeft(static_cast<int>(IntValue(value)));
    } else if (name == "Top") {
        parts->rect.moveTop(static_cast<int>(IntValue(value)));
    } else if (name == "Width") {
        parts->rect.setWidth(static_cast<int>(IntValue(value)));
    } else if (name == "Height") {
        parts->rect.setHeight(static_cast<int>(IntValue(value)));
    } else if (name == "LockLeft") {
        parts->lockLeft = BoolValue(value);
    } else if (name == "LockTop") {
        parts->lockTop = BoolValue(value);
    } else if (name == "LockRight") {
        parts->lockRight = BoolValue(value);
    } else if (name == "LockBottom") {
        parts->lockBottom = BoolValue(value);
    } else if (name == "Enabled") {
        widget->setEnabled(BoolValue(value));
    } else if (name == "Visible") {
        widget->setVisible(BoolValue(value));
    } else if (name == "TabIndex") {
        parts->tabIndex = IntValue(value);
    } else if (name == "TabStop") {
        parts->tabStop = BoolValue(value);
        parts->ApplyFocusPolicy();
    } else if (name == "AllowFocus") {
        parts->focusable = BoolValue(value);
        parts->ApplyFocusPolicy();
    } else if (name == "Tooltip") {
        widget->setToolTip(ToQt(TextValue(value)));
    } else if (IsOneOf(name,
                       {"AllowAutoDeactivate", "InitialParent", "TabPanelIndex", "Transparent"})) {
        // Kept for their effect on other platforms; nothing to Qt.
        return true;
    } else {
        return Control::SetProperty(name, value);
    }
    if (IsOneOf(name, {"Left", "Top", "Width", "Height", "LockLeft", "LockTop", "LockRight",
                       "LockBottom"})) {
        Place();
    }
    return true;
}

bool RectControl::SetTextStyle(const String& name, const PropertyValue& value) {
    QWidget* widget = parts->widget;
    QFont font = widget->font();
    if (name == "FontName") {
        const String family = TextValue(value);
        if (family == "System") {
            font.setFamily(QApplication::font().family());
            // The layouts were drawn for a narrower system face than the
            // usual Linux ones: a semi-condensed cut keeps captions within
            // their places where the font has one.
            font.setStretch(QFont::SemiCondensed);
        } else if (family == "Courier") {
            font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
            font.setStyleHint(QFont::Monospace);
        } else {
            font.setFamily(ToQt(family));
        }
    } else if (name == "FontSize") {
        parts->fontSize = NumberValue(value);
        parts->ApplyFontSize(font);
    } else if (name == "FontUnit") {
        parts->fontUnit = IntValue(value);
        parts->ApplyFontSize(font);
    } else if (name == "Bold") {
        font.setBold(BoolValue(value));
    } else if (name == "Italic") {
        font.setItalic(BoolValue(value));
    } else if (name == "Underline") {
        font.setUnderline(BoolValue(value));
    } else {
        return false;
    }
    widget->setFont(font);
    return true;
}
