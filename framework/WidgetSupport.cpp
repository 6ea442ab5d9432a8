/*
 * Gathers helpers the controls share. It turns key presses into the program's key texts and tracks
 * how far a content area has grown from its design size. It converts property values, throwing
 * RuntimeException when the type or range is wrong, and applies property tables. It maps
 * alignments, colours and line ends into Qt's terms, and EventHook lets a lambda act as an event
 * filter on any QObject.
 */
#include "WidgetSupport.h"

#include "framework/Exceptions.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <utility>

bool IsModifierKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return true;
    default:
        return false;
    }
}

String KeyText(const QKeyEvent& event) {
    // The keys that edit or move the cursor, by their codes: platforms give
    // some of them no text at all.
    switch (event.key()) {
    case Qt::Key_Backspace:
        return Chr(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Chr(9);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Chr(13);
    case Qt::Key_Escape:
        return Chr(27);
    case Qt::Key_Delete:
        return Chr(127);
    case Qt::Key_Left:
        return Chr(28);
    case Qt::Key_Right:
        return Chr(29);
    case Qt::Key_Up:
        return Chr(30);
    case Qt::Key_Down:
        return Chr(31);
    case Qt::Key_Home:
        return Chr(1);
    case Qt::Key_End:
        return Chr(4);
    case Qt::Key_PageUp:
        return Chr(11);
    case Qt::Key_PageDown:
        return Chr(12);
    default:
        break;
    }
    QString text = event.text();
    // Ctrl with a letter types its control character, as X11 reports it;
    // synthesised events carry the plain letter instead.
    if ((event.modifiers() & Qt::ControlModifier) && text.size() == 1 && text[0].unicode() < 128 &&
        text[0].isLetter()) {
        // Masking with 0x1F maps either case to its control code: Ctrl+a (0x61) and Ctrl+A (0x41)
        // both give 1.
        text = QChar(text[0].unicode() & 0x1F);
    }
    return FromQt(text);
}

void ContentWidget::SetDesignSize(QSize size) {
    designSize = size;
    // Until the window lays the area out, it has the size it was designed for.
    resize(size);
    // A widget not yet shown gets its resize event only when it is shown, so listeners are told of
    // the design size here at once.
    emit resized();
}

QSize ContentWidget::Growth() const {
    // Before any design size is set the growth is zero; designed at 400×300 and now 500×320, it is
    // 100×20.
    return designSize.isValid() ? size() - designSize : QSize(0, 0);
}

void ContentWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

bool BoolValue(const PropertyValue& value) {
    if (const bool* flag = std::get_if<bool>(&value)) {
        return *flag;
    }
    throw RuntimeException("wants True or False");
}

int64_t IntValue(const PropertyValue& value) {
    if (const int64_t* number = std::get_if<int64_t>(&value)) {
        return *number;
    }
    if (const double* number = std::get_if<double>(&value);
        number && std::isfinite(*number) && std::trunc(*number) == *number) {
        return static_cast<int64_t>(*number);
    }
    throw RuntimeException("wants a whole number");
}

double NumberValue(const PropertyValue& value) {
    if (const int64_t* number = std::get_if<int64_t>(&value)) {
        return static_cast<double>(*number);
    }
    if (const double* number = std::get_if<double>(&value)) {
        return *number;
    }
    throw RuntimeException("wants a number");
}

String TextValue(const PropertyValue& value) {
    if (const String* text = std::get_if<String>(&value)) {
        return *text;
    }
    throw RuntimeException("wants a text");
}

QColor ColorValue(const PropertyValue& value) {
    // Only the low 24 bits are colour, so 0x12FF0000 gives opaque red.
    return QColor::fromRgb(static_cast<QRgb>(IntValue(value) & 0xFFFFFF));
}

void ApplyProperties(const String& owner, const PropertyTable& properties,
                     const std::function<bool(const String&, const PropertyValue&)>& apply) {
    // Stops at the first failing property; the properties before it stay applied.
    for (const auto& [name, value] : properties) {
        bool known = false;
        try {
            known = apply(name, value);
        } catch (const RuntimeException& error) {
            throw RuntimeException(owner + ", property " + name + ": " + error.Message);
        }
        if (!known) {
            throw RuntimeException(owner + " has no property " + name);
        }
    }
}

bool IsOneOf(const String& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}

void Unsupported() {
    throw RuntimeException("this value is not supported");
}

Qt::Alignment HorizontalAlignment(const PropertyValue& value) {
    switch (IntValue(value)) {
    // Both 0 and 1 mean left.
    case 0:
    case 1:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    default:
        throw RuntimeException("wants 0, 1, 2 or 3");
    }
}

void SetColorRole(QWidget& widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

QString WithLineFeeds(const String& text) {
    // CRLF is replaced first so that it becomes one LF rather than two: "a\r\nb" and "a\rb" both
    // give "a\nb".
    return ToQt(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

String WithCarriageReturns(QString text) {
    return FromQt(text.replace('\n', '\r'));
}

// The hook is a child of the watched object, so it is deleted along with it; a handler that
// returns true swallows the event.
EventHook::EventHook(QObject* watched, std::function<bool(QEvent*)> handler)
    : QObject(watched), handler(std::move(handler)) {
    watched->installEventFilter(this);
}

bool EventHook::eventFilter(QObject*, QEvent* event) {
    return handler(event);
}
