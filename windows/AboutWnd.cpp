/*
 * Builds the About window from tables: window properties, a notice label, three picture canvases
 * and a single-shot timer, made in the order of kControls. Layout installs the program menu and
 * then the window properties. CreateControls hands the control table to MakeControls, which also
 * binds the timer's Action to Timer1_Action. The timer firing, a key press and a mouse press each
 * call HandOver. HandOver hides this window, keeping it live so AboutWnd() returns the same
 * object, and brings the main window to the front.
 */
#include "windows/AboutWnd.h"

#include "app/ControlWnd.h"
#include "common/Pictures.h"
#include "common/ProgramMenu.h"
#include "common/VersionData.h"
#include "framework/ControlTable.h"
#include "framework/ImplicitWindow.h"

namespace {

// clang-format off
const PropertyTable kWindowProperties = {
    {"Width", 420}, {"Height", 300},
    {"MinimumWidth", 64}, {"MinimumHeight", 64},
    {"MaximumWidth", 32000}, {"MaximumHeight", 32000},
    // A dialog by its look only: the window is never shown modally.
    {"Type", 2},
    {"Title", ""},
    {"HasCloseButton", true}, {"HasMaximizeButton", true}, {"HasMinimizeButton", true},
    {"HasFullScreenButton", false}, {"FullScreen", false},
    {"Resizeable", true}, {"LiveResize", false},
    {"Composite", false}, {"MacProcID", 0},
    {"DefaultLocation", 0},
    {"Visible", true},
    {"HasBackgroundColor", true},
    {"BackgroundColor", 0x00B1CFE6},
    {"MenuBarVisible", true},
};

// StaticText5: the rights notice along the bottom edge, stretching with the
// window.
const PropertyTable kNoticeProperties = {
    {"Name", "StaticText5"},
    {"Left", 1}, {"Top", 281}, {"Width", 419}, {"Height", 21},
    {"Value", kRightsNotice},
    {"TextAlignment", 2},
    {"FontName", "System"}, {"FontSize", 9}, {"FontUnit", 0},
    {"Bold", false}, {"Italic", false}, {"Underline", false},
    {"TextColor", 0x00900000},
    {"Multiline", true},
    {"Selectable", false},
    {"Transparent", false},
    {"Enabled", true}, {"Visible", true},
    {"TabStop", false}, {"TabIndex", 0}, {"TabPanelIndex", 0},
    {"LockLeft", true}, {"LockTop", true}, {"LockRight", true}, {"LockBottom", true},
    {"AllowAutoDeactivate", true},
    {"Tooltip", ""}, {"DataField", ""}, {"DataSource", ""}, {"InitialParent", ""},
};

// A picture control keeps its place and size when the window is resized.
PropertyTable PictureProperties(const char* name, int64_t left, int64_t top, int64_t width,
                                int64_t height, int64_t tabIndex) {
    // Only the left and top locks are set, so each picture stays at its offset and size when the
    // window is resized.
    return {
        {"Name", name},
        {"Left", left}, {"Top", top},
        {"Width", width}, {"Height", height},
        {"Transparent", true},
        {"DoubleBuffer", false},
        {"Enabled", true}, {"Visible", true},
        {"TabStop", true}, {"TabIndex", tabIndex}, {"TabPanelIndex", 0},
        {"AllowFocus", false},
        {"AllowFocusRing", true}, {"AllowTabs", false},
        {"LockLeft", true}, {"LockTop", true},
        {"LockRight", false}, {"LockBottom", false},
        {"AllowAutoDeactivate", true},
        {"Tooltip", ""}, {"InitialParent", ""},
    };
}

// Fires once, 4 seconds after the window has made it.
const PropertyTable kTimerProperties = {
    {"Period", 4000},
    {"RunMode", 1},
};

// The title pictures lie over the logo.
const ControlRow kControls[] = {
    {"StaticText5", MakeControl<Label>, kNoticeProperties},
    {"Canvas1", MakeControl<Canvas>, PictureProperties("Canvas1", 132, 66, 156, 158, 1), QL150},
    {"Canvas3", MakeControl<Canvas>, PictureProperties("Canvas3", 105, 23, 206, 86, 3), quil},
    {"Canvas4", MakeControl<Canvas>, PictureProperties("Canvas4", 95, 196, 216, 67, 4), lett},
    {"Timer1", MakeControl<class AboutWnd::Timer1>, kTimerProperties, nullptr,
     BindEvent<&Timer::Action, &AboutWnd::Timer1_Action>},
};
// clang-format on

// The About window steps aside (it stays live) and the main window comes to
// the front, made on first use.
void HandOver() {
    // Hide, not Close, keeps this window registered, so a later AboutWnd() returns it as it is.
    AboutWnd()->Hide();
    ControlWnd()->Show();
}

} // namespace

// The menu bar is set before the properties, so MenuBarVisible applies to a bar that exists.
void AboutWnd::Layout() {
    SetMenuBar(Menu());
    SetProperties(kWindowProperties);
}

void AboutWnd::CreateControls() {
    CreateControls0();
}

void AboutWnd::CreateControls0() {
    // Every row is made and added in table order, which decides the stacking of the pictures.
    MakeControls(*this, kControls);
}

std::shared_ptr<Label> AboutWnd::StaticText5() {
    return ControlAs<Label>("StaticText5");
}

std::shared_ptr<Canvas> AboutWnd::Canvas1() {
    return ControlAs<Canvas>("Canvas1");
}

std::shared_ptr<Canvas> AboutWnd::Canvas3() {
    return ControlAs<Canvas>("Canvas3");
}

std::shared_ptr<Canvas> AboutWnd::Canvas4() {
    return ControlAs<Canvas>("Canvas4");
}

std::shared_ptr<Timer> AboutWnd::Timer1() {
    // Returned as the base Timer, although the control's class is AboutWnd::Timer1.
    return ControlAs<Timer>("Timer1");
}

// The timer is single-shot, so this runs at most once per timer start.
void AboutWnd::Timer1_Action(Timer&) {
    HandOver();
}

bool AboutWnd::Event_KeyDown(const String&) {
    HandOver();
    return false;
}

bool AboutWnd::Event_MouseDown(int64_t, int64_t) {
    HandOver();
    return false;
}

// The class keyword is needed because this function has the same name as the class and hides it.
std::shared_ptr<class AboutWnd> AboutWnd() {
    return ImplicitWindow<class AboutWnd>();
}
