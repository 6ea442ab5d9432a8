// The controls a window holds: text fields and areas, push buttons, labels,
// picture controls and the timer. Each is created for its window, registered
// under its name, and given its look by a property table.
#pragma once

#include "Properties.h"
#include "Text.h"

#include <cstdint>
#include <functional>
#include <memory>

class Picture;
class QWidget;
class Window;

class Control {
public:
    explicit Control(Window& owner);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The default constructor: nothing beyond the framework's preparation.
    void Constructor() {}

    // The window the control belongs to, or null once that window is gone.
    std::shared_ptr<Window> Owner() const { return owner.lock(); }

    // Applies the properties by name; an unknown name raises a RuntimeException.
    void SetProperties(const PropertyTable& properties);

    // The Open event, raised once the window has created all its controls.
    std::function<void(Control&)> Open;

    String Name;

protected:
    // Applies one property; false when the control has no such property.
    virtual bool SetProperty(const String& name, const PropertyValue& value);

private:
    friend class Window;
    // The window has closed: the control stops what runs by itself (a
    // single-shot timer that has not fired yet fires at once).
    virtual void WindowClosed() {}

    std::weak_ptr<Window> owner;
};

// A control with a place and a size on its window.
class RectControl : public Control {
public:
    // clickFocus: whether the control takes the focus by a click when it is
    // no tab stop.
    RectControl(Window& owner, QWidget* widget, bool clickFocus = true);
    ~RectControl() override;

    bool Visible() const;
    void SetVisible(bool visible);
    // Gives the control the keyboard focus.
    void SetFocus();

    // The Qt widget, for the framework and for tests.
    QWidget* Widget() const;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
    // The font properties of the controls that show text; false for any other
    // name.
    bool SetTextStyle(const String& name, const PropertyValue& value);

private:
    friend class Window;
    struct Parts;
    int64_t TabIndex() const;
    // Puts the widget where its properties and locks place it.
    void Place();

    std::unique_ptr<Parts> parts;
};

// A one-line text field.
class TextField : public RectControl {
public:
    explicit TextField(Window& owner);
    String Text() const;
    void SetText(const String& text);

    // Raised for each key before the field takes it, with the key as text;
    // True: the field does not take the key.
    std::function<bool(TextField&, const String& key)> KeyDown;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
};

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

// A text area of several lines; it reads and writes CR line ends.
class TextArea : public RectControl {
public:
    explicit TextArea(Window& owner);
    String Text() const;
    void SetText(const String& text);
    ::StyledText StyledText();

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;

private:
    // Paints the selection only while the area has the focus (shared with
    // the area's focus watch).
    std::shared_ptr<bool> hideSelection;
};

class PushButton : public RectControl {
public:
    explicit PushButton(Window& owner);
    String Caption() const;

    // Raised when the button is pressed.
    std::function<void(PushButton&)> Action;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
};

class Label : public RectControl {
public:
    explicit Label(Window& owner);
    String Text() const;
    void SetText(const String& text);

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;
};

// A picture control: draws its backdrop at its top left, unscaled.
class Canvas : public RectControl {
public:
    explicit Canvas(Window& owner);
    std::shared_ptr<Picture> Backdrop() const;
    void SetBackdrop(std::shared_ptr<Picture> picture);

    // Raised by a press on the control, with the press position in the
    // control's coordinates; True: handled. A canvas that binds none leaves
    // its presses to the window's MouseDown.
    std::function<bool(Canvas&, int64_t x, int64_t y)> MouseDown;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;

private:
    std::shared_ptr<Picture> backdrop;
};

// A timer held by its window; fires from the event loop.
class Timer : public Control {
public:
    explicit Timer(Window& owner);
    ~Timer() override;

    // Milliseconds.
    int64_t Period() const;
    // 0: off; 1: fires once; 2: fires every period.
    int64_t RunMode() const;

    std::function<void(Timer&)> Action;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;

private:
    friend void ReleaseOutlivingTimers();
    void WindowClosed() override;

    struct Parts;
    std::unique_ptr<Parts> parts;
};

// Stops the single-shot timers still pending for closed windows and lets
// those windows go; for the end of the run.
void ReleaseOutlivingTimers();
