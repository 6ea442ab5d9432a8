#pragma once

#include "framework/RectControl.h"

class Picture;

// A picture control: draws its backdrop at its top left, unscaled.
class Canvas : public RectControl {
public:
    explicit Canvas(Window& owner);
    std::shared_ptr<Picture> Backdrop() const;
    void SetBackdrop(std::shared_ptr<Picture> picture);

    // Raised by a press on the control, with the press position in the
    // control's coordinates. True: handled, the press ends there. False, or
    // none bound: the press goes on to the window's MouseDown.
    std::function<bool(Canvas&, int64_t x, int64_t y)> MouseDown;

protected:
    bool SetProperty(const String& name, const PropertyValue& value) override;

private:
    std::shared_ptr<Picture> backdrop;
};
