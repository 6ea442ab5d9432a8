/*
 * Puts a Qt widget on a window's content area and applies the design-time place, lock, focus and
 * font properties to it. The constructor parents the widget to the window's ContentWidget and
 * re-places it on each resized signal. Place derives the geometry from the design rectangle kept
 * in Impl and the area's Growth, following the four locks. SetProperty stores geometry and lock
 * values and then re-places the widget; focus values go through ApplyFocusPolicy. Subclasses try
 * SetTextStyle first for font names. The widget is held through a QPointer, so several members
 * check it for null once the window has destroyed it.
 */
#include "framework/RectControl.h"

#include "WidgetSupport.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>

#include <algorithm>
#include <cmath>

struct RectControl::Impl {
    QPointer<QWidget> widget;
    // As the properties give it, for the window's design size.
    QRect rect;
    // By default a control keeps its place and size when the window grows.
    bool lockLeft = true;
    bool lockTop = true;
    bool lockRight = false;
    bool lockBottom = false;
    // Stored only; Window, a friend, reads it through TabIndex.
    int64_t tabIndex = 0;
    bool tabStop = true;
    // Whether the control takes the keyboard focus at all.
    bool focusable = false;
    // Whether a control that is no tab stop still takes the focus by a click.
    bool clickFocus = true;
    double fontSize = 0;
    int64_t fontUnit = 0;

    // Not focusable gives NoFocus; a tab stop gives StrongFocus (by tab and by click); a control
    // that is no tab stop gets ClickFocus only when clickFocus is set, otherwise NoFocus.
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
        // Size 0 or less goes back to the application's point size, which replaces any pixel size
        // set before.
        if (fontSize <= 0) {
            font.setPointSizeF(QApplication::font().pointSizeF());
            return;
        }
        // 10 inches gives 720 pixels; 10 mm gives 10*72/25.4 = 28.35, rounded to 28. Units 0, 1
        // and 2, and any other value, take the size as pixels.
        const double pixels = fontUnit == 3   ? fontSize * 72
                              : fontUnit == 4 ? fontSize * 72 / 25.4
                                              : fontSize;
        // Clamped so that a tiny size such as 0.3, which rounds to 0, still gives the positive
        // pixel size that setPixelSize needs.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    }
};

// The widget is handed over: on a closed window, whose content area is not a ContentWidget, it is
// deleted before the throw. The design rectangle and focusability start from the widget's own
// geometry and focus policy.
RectControl::RectControl(Window& owner, QWidget* widget, bool clickFocus)
    : Control(owner), impl(std::make_unique<Impl>()) {
    auto* area = qobject_cast<ContentWidget*>(owner.ContentArea());
    if (!area) {
        delete widget;
        throw RuntimeException("The window " + owner.FullName() + " is closed");
    }
    impl->widget = widget;
    impl->rect = widget->geometry();
    impl->focusable = widget->focusPolicy() != Qt::NoFocus;
    impl->clickFocus = clickFocus;
    widget->setParent(area);
    // The widget is the connection's context, so the destructor's delete of the widget also ends
    // the connection, and the lambda never reaches a destroyed control.
    QObject::connect(area, &ContentWidget::resized, widget, [this] { Place(); });
    widget->show();
}

RectControl::~RectControl() {
    // data() is null when the window already destroyed the widget, and deleting null does nothing.
    delete impl->widget.data();
}

bool RectControl::Visible() const {
    CheckMainThread();
    QWidget* widget = impl->widget;
    // isVisibleTo the parent reads the control's own flag, whether or not the window is showing.
    return widget && widget->isVisibleTo(widget->parentWidget());
}

void RectControl::SetVisible(bool visible) {
    CheckMainThread();
    if (impl->widget) {
        impl->widget->setVisible(visible);
    }
}

void RectControl::SetFocus() {
    CheckMainThread();
    if (impl->widget) {
        impl->widget->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* RectControl::Widget() const {
    return impl->widget;
}

void RectControl::SetName(const String& name) {
    Control::SetName(name);
    if (impl->widget) {
        impl->widget->setObjectName(ToQt(name));
    }
}

int64_t RectControl::TabIndex() const {
    return impl->tabIndex;
}

// Design width 100 with growth 40: locked left and right gives width 140; locked right only moves
// the control 40 to the right; otherwise it stays put. A shrinking window can bring the size down
// to 0, never below. A parent that is not a ContentWidget gives no growth.
void RectControl::Place() {
    QWidget* widget = impl->widget;
    if (!widget) {
        return;
    }
    auto* area = qobject_cast<ContentWidget*>(widget->parentWidget());
    const QSize growth = area ? area->Growth() : QSize(0, 0);
    QRect rect = impl->rect;
    if (impl->lockRight) {
        if (impl->lockLeft) {
            rect.setWidth(std::max(0, rect.width() + growth.width()));
        } else {
            rect.moveLeft(rect.left() + growth.width());
        }
    }
    if (impl->lockBottom) {
        if (impl->lockTop) {
            rect.setHeight(std::max(0, rect.height() + growth.height()));
        } else {
            rect.moveTop(rect.top() + growth.height());
        }
    }
    widget->setGeometry(rect);
}

bool RectControl::SetProperty(const String& name, const PropertyValue& value) {
    QWidget* widget = impl->widget;
    if (!widget) {
        // Unknown names fall through to Control::SetProperty at the end.
        throw NilObjectException("the control's window is gone");
    }
    if (name == "Left") {
        impl->rect.moveLeft(static_cast<int>(IntValue(value)));
    } else if (name == "Top") {
        impl->rect.moveTop(static_cast<int>(IntValue(value)));
    } else if (name == "Width") {
        impl->rect.setWidth(static_cast<int>(IntValue(value)));
    } else if (name == "Height") {
        impl->rect.setHeight(static_cast<int>(IntValue(value)));
    } else if (name == "LockLeft") {
        impl->lockLeft = BoolValue(value);
    } else if (name == "LockTop") {
        impl->lockTop = BoolValue(value);
    } else if (name == "LockRight") {
        impl->lockRight = BoolValue(value);
    } else if (name == "LockBottom") {
        impl->lockBottom = BoolValue(value);
    } else if (name == "Enabled") {
        widget->setEnabled(BoolValue(value));
    } else if (name == "Visible") {
        widget->setVisible(BoolValue(value));
    } else if (name == "TabIndex") {
        impl->tabIndex = IntValue(value);
    } else if (name == "TabStop") {
        impl->tabStop = BoolValue(value);
        impl->ApplyFocusPolicy();
    } else if (name == "AllowFocus") {
        // Overrides the focusability that was read from the widget at construction.
        impl->focusable = BoolValue(value);
        impl->ApplyFocusPolicy();
    } else if (name == "Tooltip") {
        widget->setToolTip(ToQt(TextValue(value)));
    } else if (IsOneOf(name,
                       {"AllowAutoDeactivate", "InitialParent", "TabPanelIndex", "Transparent"})) {
        // Kept for their effect on other platforms; nothing to Qt.
        return true;
    } else {
        return Control::SetProperty(name, value);
    }
    // Only geometry and lock changes move the widget.
    if (IsOneOf(name, {"Left", "Top", "Width", "Height", "LockLeft", "LockTop", "LockRight",
                       "LockBottom"})) {
        Place();
    }
    return true;
}

// Starts from the widget's current font and changes one attribute, so font properties add up over
// the calls; other names return false without touching the widget.
bool RectControl::SetTextStyle(const String& name, const PropertyValue& value) {
    QWidget* widget = impl->widget;
    QFont font = widget->font();
    if (name == "FontName") {
        const String family = TextValue(value);
        if (family == "System") {
            // The application font's family.
            font.setFamily(QApplication::font().family());
            // The layouts were drawn for a narrower system face than the
            // usual Linux ones: a semi-condensed cut keeps captions within
            // their places where the font has one.
            font.setStretch(QFont::SemiCondensed);
        } else if (family == "Courier") {
            // The system's fixed-width family, with a monospace hint for matching.
            font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
            font.setStyleHint(QFont::Monospace);
        } else {
            font.setFamily(ToQt(family));
        }
    } else if (name == "FontSize") {
        // FontSize and FontUnit each apply both stored values, so their order does not matter:
        // size 1 and unit 3 give 72 pixels either way.
        impl->fontSize = NumberValue(value);
        impl->ApplyFontSize(font);
    } else if (name == "FontUnit") {
        impl->fontUnit = IntValue(value);
        impl->ApplyFontSize(font);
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
