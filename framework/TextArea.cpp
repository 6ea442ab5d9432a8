#include "framework/TextArea.h"

#include "WidgetSupport.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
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
// Such a font has nothing to shape (no ligatures, no kerning): without
// shaping a long line lays out in half the time.
void ApplyFixedPitch(QPlainTextEdit& area) {
    QFont font = area.font();
    font.setStyleStrategy(QFont::PreferDefault);
    const QFontMetricsF metrics(font);
    const bool fixedPitch = metrics.horizontalAdvance('i') == metrics.horizontalAdvance('M');
    area.setTabStopDistance(fixedPitch ? 7 * metrics.horizontalAdvance('0')
                                       : QTextOption().tabStopDistance());
    font.setStyleStrategy(fixedPitch ? QFont::PreferNoShaping : QFont::PreferDefault);
    area.setFont(font);
}

// Whether every character and line end of the document has the format.
bool AllInFormat(const QTextDocument& document, const QTextCharFormat& format) {
    // Plain text shares one format index: compare formats only where it changes.
    int checked = -1;
    const auto inFormat = [&checked, &format](const auto& part) {
        const bool same = part.charFormatIndex() == checked || part.charFormat() == format;
        checked = part.charFormatIndex();
        return same;
    };
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!inFormat(block)) {
            return false;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (!inFormat(it.fragment())) {
                return false;
            }
        }
    }
    return true;
}

// Where the new text is the area's text and more (Calculate writes its result,
// then the result and a line end), lays out only what is new instead of the
// whole text again, and leaves the area as setPlainText would: the cursor at
// the start, the whole text in the cursor's format, no undo history, not
// modified. False, with the area untouched, for any other text.
bool AppendRest(QPlainTextEdit& area, const QString& text) {
    QTextDocument& document = *area.document();
    const qsizetype length = document.characterCount() - 1;
    if (length == 0 || text.size() <= length) {
        return false;
    }
    QString start = text.left(length);
    if (start.replace('\n', QChar::ParagraphSeparator) != document.toRawText() ||
        !AllInFormat(document, area.textCursor().charFormat())) {
        return false;
    }
    // At the start, the cursor stays clear of the text added at the end.
    area.setTextCursor(QTextCursor(&document));
    // Turning undo off clears its history, as setPlainText does.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.insertText(text.sliced(length));
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    // setPlainText tells of the cursor even where it was at the start already.
    emit area.cursorPositionChanged();
    return true;
}

// The most text, in characters, that a paste or a drop may leave in an area:
// far beyond any matrix, and a bound on the memory and the time one paste takes.
constexpr qsizetype kMaximumPastedLength = qsizetype(32) << 20;

// A length in characters as megabytes, rounded up to a tenth so that a text
// just over the limit does not read as the limit.
std::string Megabytes(qsizetype length) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::ceil(double(length) * 10 / (1 << 20)) / 10);
    return text;
}

// Qt's text engine does not survive running out of memory half-way through
// an edit. The memory an insertion takes is reserved and let go first, so
// that a shortage ends the paste before anything changes. Measured, a text
// takes some 30 bytes a character in the document with its lines, and its
// longest line some 50 more a character to lay out.
void CheckRoomFor(const QString& text, qsizetype length, qsizetype lineSoFar) {
    qsizetype longest = 0;
    qsizetype line = lineSoFar;
    for (const QChar c : text) {
        line = c == '\n' || c == '\r' || c == QChar::ParagraphSeparator ? 0 : line + 1;
        longest = std::max(longest, line);
    }
    // Read through a volatile, the reservation is not optimised away.
    void* volatile room = ::operator new(std::size_t(length) * 32 + std::size_t(longest) * 64);
    ::operator delete(room);
}

// The editor of a text area. It pastes and drops in the program's code, so
// that a failure there (out of memory, say) ends that one action with its
// message and leaves the text as it was.
class AreaEditor : public QPlainTextEdit {
protected:
    void insertFromMimeData(const QMimeData* source) override {
        RuntimeDispatch([this, source] { Insert(source); });
    }

private:
    void Insert(const QMimeData* source) {
        if (!source || !(textInteractionFlags() & Qt::TextEditable)) {
            return;
        }
        const QString text = source->text();
        if (text.isNull()) {
            return;
        }
        const QTextCursor cursor = textCursor();
        const qsizetype length = document()->characterCount() - 1 -
                                 (cursor.selectionEnd() - cursor.selectionStart()) + text.size();
        if (length > kMaximumPastedLength) {
            MsgBox("This text is too large: with it the area would hold " + Megabytes(length) +
                   " MB, and an area holds at most " + Megabytes(kMaximumPastedLength) +
                   " MB. The area is unchanged.");
            return;
        }
        CheckRoomFor(text, length, cursor.block().length());
        insertPlainText(text);
        ensureCursorVisible();
    }
};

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
    : RectControl(owner, NewWidget<AreaEditor>()), hideSelection(std::make_shared<bool>(false)) {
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
    auto* area = static_cast<QPlainTextEdit*>(Widget());
    const QString plain = WithLineFeeds(text);
    if (!AppendRest(*area, plain)) {
        area->setPlainText(plain);
    }
}

::StyledText TextArea::StyledText() {
    CheckMainThread();
    return ::StyledText(Widget());
}

bool TextArea::SetProperty(const String& name, const PropertyValue& value) {
    auto* area = static_cast<QPlainTextEdit*>(Widget());
    if (SetTextStyle(name, value)) {
        ApplyFixedPitch(*area);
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
