// The help window: the read-only help text with its bold title line. Window >
// Control brings the main window forward; File > Close closes the help window.
#pragma once

#include "common/ProgramWindow.h"
#include "framework/Controls.h"

#include <memory>

class DescriptionWnd : public ProgramWindow {
public:
    static constexpr char kFullName[] = "DescriptionWnd.DescriptionWnd";

    DescriptionWnd() : ProgramWindow(kFullName) {}

    void Layout() override;
    void CreateControls() override;

    std::shared_ptr<TextArea> DescribeFld2();
    // Makes the title line bold.
    void DescribeFld2_Open(Control& control);

    void AddMenuHandlers() override;
    void Event_EnableMenuItems() override;

    bool ControlMenuItem_Action();
    bool CloseMenuItem_Action();

private:
    void CreateControls0();
};

// The one help window. When none is live, a new one is made, which shows
// itself; a live one comes back as it is, scroll position and selection kept.
std::shared_ptr<DescriptionWnd> DescriptionWnd();
