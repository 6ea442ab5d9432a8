#include "TextArea.h"

#include "Exceptions.h"
#include "Runtime.h"
#include "WidgetSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <utility>

namespace {

// The position in Qt's text of the character at index (characters counted
// as the program counts them: code points).
int TextPosition(const QString& text, int64_t index) {
    int position = 0;
    for (int64_t counted = 0; counted < index && position < text.size(); ++counted) {
        position += text[position].isHighSurrogate() && position + 1 < text.size() ? 2 : 1;
    }
    return position;
}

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
