#pragma once

#include "framework/RectControl.h"

// Per-character styles of a text area.
class StyledText {
public:
    explicit StyledText(QWidget* area) : area(area) {}
    // Sets or clears bold on length characters from start (0 is the first).
    void Bold(int64_t start, int64_t length, bool value);
    // Whether the character at the position is bold.
    bool Bold(int64_t position) const;

private:
    QWidget* area;
};

// A text area of several lines; it reads and writes CR line ends. A paste or
// a drop that would make its text longer than 32 MB is refused with a message.
class TextArea : public RectControl {
public:
    explicit TextArea(Window& owner);
    String Text() const;
    // Replaces the text and clears the undo history. A text that extends the
    // current one only lays out what it adds.
    void SetText(const String& text);
    ::StyledText StyledText();

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;

private:
    // Paints the selection only while the area has the focus (shared with
    // the area's focus watch).
    std::shared_ptr<bool> hideSelection;
};
