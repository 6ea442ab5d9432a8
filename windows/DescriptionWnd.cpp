#include "windows/DescriptionWnd.h"

#include "app/ControlWnd.h"
#include "common/ProgramMenu.h"
#include "framework/ControlTable.h"
#include "framework/ImplicitWindow.h"
#include "windows/HelpText.h"

namespace {

// clang-format off
const PropertyTable kWindowProperties = {
    {"Title", "Description"},
    {"Width", 450}, {"Height", 500},
    {"MinimumWidth", 64}, {"MinimumHeight", 64},
    {"MaximumWidth", 32000}, {"MaximumHeight", 32000},
    {"Type", 0},
    {"HasCloseButton", true},
    {"HasMinimizeButton", true},
    {"HasMaximizeButton", false}, {"HasFullScreenButton", false}, {"FullScreen", false},
    {"Resizeable", true}, {"LiveResize", false},
    {"Visible", true},
    {"HasBackgroundColor", false}, {"BackgroundColor", 0x00FFFFFF},
    {"MenuBarVisible", true},
    {"DefaultLocation", 0},
    {"Composite", false}, {"MacProcID", 0},
};

// DescribeFld2 overhangs the window's left, top and right edges by a point,
// leaves a strip free along the bottom and keeps those margins as the window
// is resized. Long lines wrap.
const PropertyTable kHelpAreaProperties = {
    {"Name", "DescribeFld2"},
    {"Left", -1}, {"Top", -1},
    {"Width", 452}, {"Height", 485},
    {"LockLeft", true}, {"LockTop", true}, {"LockRight", true}, {"LockBottom", true},
    {"ReadOnly", true},
    {"Enabled", true}, {"Visible", true},
    {"Multiline", true},
    {"AllowStyledText", true},
    {"HasVerticalScrollbar", true},
    {"HasHorizontalScrollbar", false},
    {"HasBorder", true},
    {"Transparent", true},
    {"BackgroundColor", 0x00FFFFFF},
    {"TextColor", 0x00000000},
    {"FontName", "System"}, {"FontSize", 12}, {"FontUnit", 0},
    {"Bold", false}, {"Italic", false}, {"Underline", false},
    {"TextAlignment", 1},
    {"LineSpacing", 1.0}, {"LineHeight", 0.0},
    {"TabStop", false},
    {"AllowTabs", false},
    {"AllowFocusRing", false},
    {"HideSelection", true},
    {"AllowAutoDeactivate", true},
    {"AllowSpellChecking", false},
    {"MaximumCharactersAllowed", 0},
    {"Value", HelpText()},
    {"Format", ""}, {"ValidationMask", ""}, {"Tooltip", ""},
    {"DataField", ""}, {"DataSource", ""}, {"InitialParent", ""},
    {"TabIndex", 0}, {"TabPanelIndex", 0},
};

// Open is bound after the text is in, so that its handler always meets the
// whole text.
const ControlRow kControls[] = {
    {"DescribeFld2", MakeControl<TextArea>, kHelpAreaProperties, nullptr,
     BindEvent<&TextArea::Open, &DescriptionWnd::DescribeFld2_Open>},
};
// clang-format on

} // namespace

void DescriptionWnd::Layout() {
    SetMenuBar(Menu());
    SetProperties(kWindowProperties);
}

void DescriptionWnd::CreateControls() {
    CreateControls0();
}

void DescriptionWnd::CreateControls0() {
    MakeControls(*this, kControls);
}

std::shared_ptr<TextArea> DescriptionWnd::DescribeFld2() {
    return ControlAs<TextArea>("DescribeFld2");
}

void DescriptionWnd::DescribeFld2_Open(Control&) {
    // A fixed run: the title "Quillet" and the two line ends after it.
    DescribeFld2()->StyledText().Bold(0, 9, true);
}

void DescriptionWnd::AddMenuHandlers() {
    AddMenuHandler("ControlMenuItem", Bind(&DescriptionWnd::ControlMenuItem_Action));
    AddMenuHandler("CloseMenuItem", Bind(&DescriptionWnd::CloseMenuItem_Action));
}

void DescriptionWnd::Event_EnableMenuItems() {
    ControlMenuItem()->Enabled = true;
    CloseMenuItem()->Enabled = true;
    EditCopy()->Enabled = true;
}

bool DescriptionWnd::ControlMenuItem_Action() {
    ::ControlWnd()->Show();
    return false;
}

bool DescriptionWnd::CloseMenuItem_Action() {
    ::DescriptionWnd()->Close();
    return false;
}

std::shared_ptr<class DescriptionWnd> DescriptionWnd() {
    return ImplicitWindow<class DescriptionWnd>();
}
