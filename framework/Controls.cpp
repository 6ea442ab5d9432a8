#include "Controls.h"

#include "Exceptions.h"
#include "Picture.h"
#include "Runtime.h"
#include "WidgetSupport.h"
#include "Window.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

namespace {

// A widget for a new control, made only on the main thread.
template <typename W, typename... Args> W* NewWidget(Args... args) {
    CheckMainThread();
    return new W(args...);
}

bool IsOneOf(const String& name, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == n; });
}

[[noreturn]] void Unsupported() {
    throw RuntimeException("this value is not supported");
}

// 0 the default (left), 1 left, 2 centred, 3 right.
Qt::Alignment HorizontalAlignment(const PropertyValue& value) {
    switch (IntValue(value)) {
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

// The program's texts end lines with CR; Qt's with LF.
QString WithLineFeeds(const String& text) {
    return ToQt(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
}

String WithCarriageReturns(QString text) {
    return FromQt(text.replace('\n', '\r'));
}

// A validation mask: one digit place for each "#".
QValidator* MaskValidator(const String& mask, QObject* parent) {
    if (mask.empty()) {
        return nullptr;
    }
    if (mask.find_first_not_of('#') != String::npos) {
        throw RuntimeException("supports only masks of digit places (#)");
    }
    const QRegularExpression digits(QStringLiteral("\\d{0,%1}").arg(mask.size()));
    return new QRegularExpressionValidator(digits, parent);
}

// The position in Qt's text of the character at index (characters counted
// as the program counts them: code points).
int TextPosition(const QString& text, int64_t index) {
    int position = 0;
    for (int64_t counted = 0; counted < index && position < text.size(); ++counted) {
        position += text[position].isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
    }
    return position;
}

// Hands the events of the object it watches to a function; true eats one.
class EventHook : public QObject {
public:
    EventHook(QObject* watched, std::function<bool(QEvent*)> handler)
        : QObject(watched), handler(std::move(handler)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return handler(event); }

private:
    std::function<bool(QEvent*)> handler;
};

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas* canvas) : canvas(canvas) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (std::shared_ptr<Picture> picture = canvas->Backdrop()) {
            QPainter(this).drawPixmap(0, 0, picture->Pixmap());
        }
    }

    // A canvas that binds no MouseDown leaves the press to its window.
    void mousePressEvent(QMouseEvent* event) override {
        if (!canvas->MouseDown) {
            event->ignore();
            return;
        }
        const QPoint position = event->position().toPoint();
        Canvas& target = *canvas;
        RuntimeDispatch(
            [&target, position] { target.MouseDown(target, position.x(), position.y()); });
        event->accept();
    }

private:
    Canvas* canvas;
};

} // namespace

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

TextField::TextField(Window& owner) : RectControl(owner, NewWidget<QLineEdit>()) {
    // The field's KeyDown sees each key before the field does, and may refuse it.
    new EventHook(Widget(), [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress || !KeyDown) {
            return false;
        }
        const auto& press = *static_cast<QKeyEvent*>(event);
        if (IsModifierKey(press)) {
            return false;
        }
        const String key = KeyText(press);
        bool refused = false;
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
        QValidator* validator = MaskValidator(TextValue(value), field);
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

void StyledText::Bold(int64_t start, int64_t length, bool value) {
    CheckMainThread();
    auto* area = qobject_cast<QPlainTextEdit*>(this->area);
    if (!area) {
        throw NilObjectException("the styled text has no text area");
    }
    QTextDocument* document = area->document();
    const QString text = document->toRawText();
    QTextCursor cursor(document);
    cursor.setPosition(TextPosition(text, std::max<int64_t>(start, 0)));
    cursor.setPosition(
        TextPosition(text, std::max<int64_t>(start, 0) + std::max<int64_t>(length, 0)),
        QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontWeight(value ? QFont::Bold : QFont::Normal);
    cursor.mergeCharFormat(format);
}

bool StyledText::Bold(int64_t position) const {
    CheckMainThread();
    auto* area = qobject_cast<QPlainTextEdit*>(this->area);
    if (!area || position < 0) {
        return false;
    }
    QTextDocument* document = area->document();
    const QString text = document->toRawText();
    const int at = TextPosition(text, position);
    if (at >= text.size()) {
        return false;
    }
    const QTextBlock block = document->findBlock(at);
    if (at == block.position() + block.length() - 1) {
        // A line end: its style is the one the next line starts with.
        return block.next().charFormat().fontWeight() >= QFont::Bold;
    }
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().contains(at)) {
            return it.fragment().charFormat().fontWeight() >= QFont::Bold;
        }
    }
    return false;
}

namespace {

// Without the focus, an area paints its selection in the inactive colours; a
// hidden selection has those of plain text there.
void ApplySelectionColors(QPlainTextEdit& area, bool hide) {
    QPalette palette = area.palette();
    const QPalette standard = QApplication::palette(&area);
    for (const auto& [role, plain] : {std::pair(QPalette::Highlight, QPalette::Base),
                                      std::pair(QPalette::HighlightedText, QPalette::Text)}) {
        palette.setColor(QPalette::Inactive, role,
                         hide ? palette.color(QPalette::Inactive, plain)
                              : standard.color(QPalette::Inactive, role));
    }
    area.setPalette(palette);
}

// In a fixed-pitch font, tab stops every few characters line up columns of
// numbers such as "-0.123" with a gap; a proportional font keeps Qt's stops.
void ApplyTabStops(QPlainTextEdit& area) {
    const QFontMetricsF metrics(area.font());
    const bool fixedPitch = metrics.horizontalAdvance('i') == metrics.horizontalAdvance('M');
    area.setTabStopDistance(fixedPitch ? 7 * metrics.horizontalAdvance('0')
                                       : QTextOption().tabStopDistance());
}

} // namespace

TextArea::TextArea(Window& owner)
    : RectControl(owner, NewWidget<QPlainTextEdit>()),
      hideSelection(std::make_shared<bool>(false)) {
    auto* area = static_cast<QPlainTextEdit*>(Widget());
    // The menus have the focus only for a while: the selection stays in
    // sight, and the user sees what Copy takes.
    new EventHook(area, [area, hide = hideSelection](QEvent* event) {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool toMenus = reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
            ApplySelectionColors(*area, *hide && !toMenus);
        }
        return false;
    });
}

String TextArea::Text() const {
    CheckMainThread();
    // The raw text keeps what the user typed (no-break spaces, say); its line
    // ends are Unicode separators.
    QString text = static_cast<QPlainTextEdit*>(Widget())->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, '\r').replace(QChar::LineSeparator, '\r');
    return FromQt(text);
}

void TextArea::SetText(const String& text) {
    CheckMainThread();
    static_cast<QPlainTextEdit*>(Widget())->setPlainText(WithLineFeeds(text));
}

::StyledText TextArea::StyledText() {
    CheckMainThread();
    return ::StyledText(Widget());
}

bool TextArea::SetProperty(const String& name, const PropertyValue& value) {
    auto* area = static_cast<QPlainTextEdit*>(Widget());
    if (SetTextStyle(name, value)) {
        ApplyTabStops(*area);
        return true;
    }
    if (name == "Value") {
        SetText(TextValue(value));
    } else if (name == "HasHorizontalScrollbar") {
        // Without a horizontal scroll bar, lines wrap at the area's width.
        const bool scrolls = BoolValue(value);
        area->setLineWrapMode(scrolls ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        area->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
    } else if (name == "HasVerticalScrollbar") {
        area->setVerticalScrollBarPolicy(BoolValue(value) ? Qt::ScrollBarAsNeeded
                                                          : Qt::ScrollBarAlwaysOff);
    } else if (name == "AllowTabs") {
        area->setTabChangesFocus(!BoolValue(value));
    } else if (name == "ReadOnly") {
        area->setReadOnly(BoolValue(value));
    } else if (name == "HasBorder") {
        area->setFrameShape(BoolValue(value) ? QFrame::StyledPanel : QFrame::NoFrame);
    } else if (name == "TextAlignment") {
        QTextOption option = area->document()->defaultTextOption();
        option.setAlignment(HorizontalAlignment(value));
        area->document()->setDefaultTextOption(option);
    } else if (name == "TextColor") {
        SetColorRole(*area, QPalette::Text, ColorValue(value));
        ApplySelectionColors(*area, *hideSelection);
    } else if (name == "BackgroundColor") {
        SetColorRole(*area, QPalette::Base, ColorValue(value));
        ApplySelectionColors(*area, *hideSelection);
    } else if (name == "HideSelection") {
        *hideSelection = BoolValue(value);
        ApplySelectionColors(*area, *hideSelection);
    } else if (name == "Multiline") {
        if (!BoolValue(value)) {
            Unsupported();
        }
    } else if (name == "MaximumCharactersAllowed") {
        if (IntValue(value) != 0) {
            Unsupported();
        }
    } else if (name == "ValidationMask") {
        if (!TextValue(value).empty()) {
            Unsupported();
        }
    } else if (IsOneOf(name, {"AllowFocusRing", "AllowSpellChecking", "AllowStyledText",
                              "DataField", "DataSource", "Format", "LineHeight", "LineSpacing"})) {
        // Kept for other platforms; Qt's defaults are these values' look.
    } else {
        return RectControl::SetProperty(name, value);
    }
    return true;
}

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

Canvas::Canvas(Window& owner) : RectControl(owner, NewWidget<CanvasWidget>(this)) {}

std::shared_ptr<Picture> Canvas::Backdrop() const {
    return backdrop;
}

void Canvas::SetBackdrop(std::shared_ptr<Picture> picture) {
    CheckMainThread();
    backdrop = std::move(picture);
    Widget()->update();
}

bool Canvas::SetProperty(const String& name, const PropertyValue& value) {
    // A picture control types nothing and has no focus ring to draw.
    if (IsOneOf(name, {"AllowFocusRing", "AllowTabs", "DoubleBuffer"})) {
        return true;
    }
    return RectControl::SetProperty(name, value);
}

namespace {

// Single-shot timers that outlive their closed window until they fire.
std::vector<Timer*>& OutlivingTimers() {
    static std::vector<Timer*> timers;
    return timers;
}

void ForgetOutliving(Timer* timer) {
    std::vector<Timer*>& timers = OutlivingTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), timer), timers.end());
}

} // namespace

struct Timer::Parts {
    QTimer timer;
    // A single-shot timer whose window closed before it fired keeps the
    // window's object until then: it fires at once, so that what it was
    // waiting to do is done now rather than late.
    std::shared_ptr<Window> closedOwner;
    int64_t period = 0;
    int64_t runMode = 0;
    bool periodSet = false;
    bool runModeSet = false;

    // The period counts from the moment both properties are in place.
    void Restart() {
        if (!periodSet || !runModeSet) {
            return;
        }
        if (runMode == 0) {
            timer.stop();
            return;
        }
        timer.setSingleShot(runMode == 1);
        timer.start(static_cast<int>(period));
    }
};

Timer::Timer(Window& owner) : Control(owner), parts(std::make_unique<Parts>()) {
    QObject::connect(&parts->timer, &QTimer::timeout, &parts->timer, [this] {
        if (parts->runMode == 1) {
            // Spent once it has fired.
            parts->runMode = 0;
        }
        std::shared_ptr<Window> closedOwner = std::move(parts->closedOwner);
        ForgetOutliving(this);
        if (Action) {
            RuntimeDispatch([this] { Action(*this); });
        }
        if (closedOwner) {
            // Let the closed window, and this timer with it, go once the
            // event loop is back.
            QTimer::singleShot(0, [closedOwner] {});
        }
    });
}

Timer::~Timer() {
    ForgetOutliving(this);
}

int64_t Timer::Period() const {
    CheckMainThread();
    return parts->period;
}

int64_t Timer::RunMode() const {
    CheckMainThread();
    return parts->runMode;
}

bool Timer::SetProperty(const String& name, const PropertyValue& value) {
    if (name == "Period") {
        const int64_t period = IntValue(value);
        if (period < 0 || period > std::numeric_limits<int>::max()) {
            throw RuntimeException("wants a period of 0 to " +
                                   std::to_string(std::numeric_limits<int>::max()) + " ms");
        }
        parts->period = period;
        parts->periodSet = true;
    } else if (name == "RunMode") {
        const int64_t runMode = IntValue(value);
        if (runMode < 0 || runMode > 2) {
            throw RuntimeException("wants 0, 1 or 2");
        }
        parts->runMode = runMode;
        parts->runModeSet = true;
    } else {
        return Control::SetProperty(name, value);
    }
    parts->Restart();
    return true;
}

void Timer::WindowClosed() {
    if (parts->runMode == 1 && parts->timer.isActive()) {
        parts->closedOwner = Owner();
        OutlivingTimers().push_back(this);
        parts->timer.start(0);
        return;
    }
    parts->timer.stop();
}

void ReleaseOutlivingTimers() {
    for (Timer* timer : std::exchange(OutlivingTimers(), {})) {
        timer->parts->timer.stop();
        // The last reference to the closed window: it goes, and the timer with it.
        std::shared_ptr<Window> closedOwner = std::move(timer->parts->closedOwner);
    }
}
