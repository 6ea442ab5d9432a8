/*
 * Builds the calculator window from data rather than code: the window's own settings sit in one
 * table, each control class has a table for its look, and each control is one row of kControls. A
 * row joins the control's position, text, tab order and visibility to the common properties and
 * its class's look, and can also carry a picture and one bound handler. Layout installs the shared
 * menu bar and the window table, and CreateControls hands kControls to MakeControls. The accessors
 * then find each control again by the name in its row, so a row's name and its accessor's string
 * must stay the same.
 */
#include "app/ControlWnd.h"

#include "common/Pictures.h"
#include "common/ProgramMenu.h"
#include "framework/ControlTable.h"
#include "framework/ImplicitWindow.h"

namespace {

// The window has a fixed size of 650 by 560: Resizeable is false and only the close button is
// shown. The control rows' coordinates fit inside it. For example ClearBtn at Left 556 with Width
// 80 ends at 636, within the width of 650, and the buttons at Top 507 with Height 40 end at 547,
// within the height of 560.
const PropertyTable kWindowProperties = {
    {"Title", "Quillet"},
    {"Width", 650},
    {"Height", 560},
    {"MinimumWidth", 64},
    {"MinimumHeight", 64},
    {"MaximumWidth", 1000},
    {"MaximumHeight", 1000},
    {"Type", 0},
    {"HasCloseButton", true},
    {"HasMinimizeButton", false},
    {"HasMaximizeButton", false},
    {"HasFullScreenButton", false},
    {"Resizeable", false},
    {"LiveResize", false},
    {"FullScreen", false},
    {"Visible", true},
    {"HasBackgroundColor", true},
    {"BackgroundColor", 0x00B1CFE6},
    {"MenuBarVisible", true},
    {"DefaultLocation", 0},
    {"Composite", false},
    {"MacProcID", 0},
};

// These are packed colour values in the same form as the window's BackgroundColor. The count
// fields and matrix areas use them for a white background with black text, and the labels use
// black text.
constexpr int64_t kWhite = 0x00FFFFFF;
constexpr int64_t kBlack = 0x00000000;

// The look of each class of control on this window.

const PropertyTable kCountFieldProperties = {
    {"FontName", "System"},
    {"FontSize", 12},
    {"FontUnit", 0},
    {"Bold", false},
    {"Italic", false},
    {"Underline", false},
    {"TextAlignment", 2},
    {"MaximumCharactersAllowed", 2},
    {"ValidationMask", "##"},
    {"AllowTabs", false},
    {"AllowSpellChecking", false},
    {"ReadOnly", false},
    {"Password", false},
    {"Format", ""},
    {"Hint", ""},
    {"HasBorder", true},
    {"BackgroundColor", kWhite},
    {"TextColor", kBlack},
    {"Transparent", true},
    {"AllowFocusRing", true},
    {"LockLeft", false},
    {"LockTop", false},
    {"LockRight", false},
    {"LockBottom", false},
    {"DataSource", ""},
    {"DataField", ""},
};

// Shared by the three matrix areas. They use the fixed-width Courier font and are multiline with
// both scrollbars. AllowTabs is on here, where the count fields have it off. The character limit
// is 0 and the mask is empty, in place of the count fields' 2 and "##".
const PropertyTable kMatrixAreaProperties = {
    {"FontName", "Courier"},
    {"FontSize", 11},
    {"FontUnit", 0},
    {"Bold", false},
    {"Italic", false},
    {"Underline", false},
    {"TextAlignment", 0},
    {"MaximumCharactersAllowed", 0},
    {"ValidationMask", ""},
    {"Multiline", true},
    {"HasHorizontalScrollbar", true},
    {"HasVerticalScrollbar", true},
    {"AllowTabs", true},
    {"AllowStyledText", false},
    {"AllowSpellChecking", true},
    {"ReadOnly", false},
    {"HideSelection", true},
    {"LineSpacing", 1.0},
    {"LineHeight", 0.0},
    {"Format", ""},
    {"HasBorder", true},
    {"BackgroundColor", kWhite},
    {"TextColor", kBlack},
    {"Transparent", true},
    {"AllowFocusRing", false},
    {"LockLeft", false},
    {"LockTop", false},
    {"LockRight", false},
    {"LockBottom", false},
    {"DataSource", ""},
    {"DataField", ""},
};

// Both buttons share this one table, so Clear and Calculate each carry Default true and Cancel
// false.
const PropertyTable kPushButtonProperties = {
    {"FontName", "System"}, {"FontSize", 12},      {"FontUnit", 0},       {"Bold", false},
    {"Italic", false},      {"Underline", false},  {"Transparent", true}, {"Default", true},
    {"Cancel", false},      {"MacButtonStyle", 0}, {"LockLeft", false},   {"LockTop", false},
    {"LockRight", false},   {"LockBottom", false},
};

// Labels differ from one another only in Bold, and unlike the other classes here they have
// Transparent set to false.
PropertyTable LabelProperties(bool bold) {
    return {
        {"FontName", "System"}, {"FontSize", 12},       {"FontUnit", 0},       {"Bold", bold},
        {"Italic", false},      {"Underline", false},   {"TextAlignment", 0},  {"Multiline", false},
        {"TextColor", kBlack},  {"Transparent", false}, {"Selectable", false}, {"LockLeft", false},
        {"LockTop", false},     {"LockRight", false},   {"LockBottom", false}, {"DataSource", ""},
        {"DataField", ""},
    };
}

// The plain labels are the three matrix headings: StaticText3, StaticText4 and QLtext.
const PropertyTable kLabelProperties = LabelProperties(false);
// The two count labels.
const PropertyTable kBoldLabelProperties = LabelProperties(true);

// Shared by the help button and the three picture canvases. They are locked to the left and top
// edges, and AllowFocus is false even though AllowFocusRing is on.
const PropertyTable kPictureProperties = {
    {"AllowTabs", false},  {"Transparent", true},   {"AllowFocusRing", true},
    {"AllowFocus", false}, {"DoubleBuffer", false}, {"LockLeft", true},
    {"LockTop", true},     {"LockRight", false},    {"LockBottom", false},
};

// What every control has besides its class's look.
const PropertyTable kCommonProperties = {
    {"Enabled", true}, {"AllowAutoDeactivate", true}, {"TabPanelIndex", 0},
    {"Tooltip", ""},   {"InitialParent", ""},
};

// Builds one row's full table. It takes the row's own values by value, then appends the common
// entries and then the class's look. For the rows here the three parts share no key, so the order
// only sets the listing order. For Nvariables it gives 8 own entries, 5 common and 26 from the
// look, 39 in all.
PropertyTable Properties(PropertyTable own, const PropertyTable& look) {
    own.insert(own.end(), kCommonProperties.begin(), kCommonProperties.end());
    own.insert(own.end(), look.begin(), look.end());
    return own;
}

// clang-format off
const ControlRow kControls[] = {
    {"Nvariables", MakeControl<TextField>,
     Properties({{"Left", 194}, {"Top", 212}, {"Width", 40}, {"Height", 20}, {"Value", ""},
                 {"TabIndex", 0}, {"TabStop", true}, {"Visible", true}}, kCountFieldProperties),
     nullptr, BindEvent<&TextField::KeyDown, &ControlWnd::Nvariables_KeyDown>},
    {"Nfactors", MakeControl<TextField>,
     Properties({{"Left", 545}, {"Top", 211}, {"Width", 40}, {"Height", 20}, {"Value", ""},
                 {"TabIndex", 1}, {"TabStop", true}, {"Visible", true}}, kCountFieldProperties),
     nullptr, BindEvent<&TextField::KeyDown, &ControlWnd::Nfactors_KeyDown>},
    {"PmatrixFld", MakeControl<TextArea>,
     Properties({{"Left", 20}, {"Top", 262}, {"Width", 260}, {"Height", 225}, {"Value", ""},
                 {"TabIndex", 3}, {"TabStop", true}, {"Visible", true}}, kMatrixAreaProperties)},
    {"FmatrixFld", MakeControl<TextArea>,
     Properties({{"Left", 320}, {"Top", 262}, {"Width", 140}, {"Height", 225}, {"Value", ""},
                 {"TabIndex", 4}, {"TabStop", true}, {"Visible", true}}, kMatrixAreaProperties)},
    {"SmatrixFld", MakeControl<TextArea>,
     Properties({{"Left", 490}, {"Top", 262}, {"Width", 140}, {"Height", 225}, {"Value", ""},
                 {"TabIndex", 5}, {"TabStop", true}, {"Visible", false}}, kMatrixAreaProperties)},
    {"ClearBtn", MakeControl<PushButton>,
     Properties({{"Left", 556}, {"Top", 507}, {"Width", 80}, {"Height", 40}, {"Caption", "Clear"},
                 {"TabIndex", 7}, {"TabStop", false}, {"Visible", true}}, kPushButtonProperties),
     nullptr, BindEvent<&PushButton::Action, &ControlWnd::ClearBtn_Action>},
    {"CalculateBtn", MakeControl<PushButton>,
     Properties({{"Left", 20}, {"Top", 507}, {"Width", 80}, {"Height", 40},
                 {"Caption", "Calculate"},
                 {"TabIndex", 8}, {"TabStop", false}, {"Visible", true}}, kPushButtonProperties),
     nullptr, BindEvent<&PushButton::Action, &ControlWnd::CalculateBtn_Action>},
    {"StaticText1", MakeControl<Label>,
     Properties({{"Left", 20}, {"Top", 211}, {"Width", 186}, {"Height", 20},
                 {"Value", "Number of variables (4-99):"},
                 {"TabIndex", 9}, {"TabStop", true}, {"Visible", true}}, kBoldLabelProperties)},
    {"StaticText3", MakeControl<Label>,
     Properties({{"Left", 20}, {"Top", 244}, {"Width", 186}, {"Height", 19},
                 {"Value", "First-Order Pattern Matrix"},
                 {"TabIndex", 10}, {"TabStop", false}, {"Visible", true}}, kLabelProperties)},
    {"QLtext", MakeControl<Label>,
     Properties({{"Left", 490}, {"Top", 239}, {"Width", 147}, {"Height", 30},
                 {"Value", "Quillet Influence"},
                 {"TabIndex", 11}, {"TabStop", false}, {"Visible", false}}, kLabelProperties)},
    {"StaticText4", MakeControl<Label>,
     Properties({{"Left", 320}, {"Top", 244}, {"Width", 150}, {"Height", 20},
                 {"Value", "Second-Order Loadings"},
                 {"TabIndex", 12}, {"TabStop", false}, {"Visible", true}}, kLabelProperties)},
    {"StaticText6", MakeControl<Label>,
     Properties({{"Left", 320}, {"Top", 211}, {"Width", 240}, {"Height", 20},
                 {"Value", "Number of first-order factors (2-10):"},
                 {"TabIndex", 15}, {"TabStop", false}, {"Visible", true}}, kBoldLabelProperties)},
    {"helpBtn", MakeControl<Canvas>,
     Properties({{"Left", 286}, {"Top", 499}, {"Width", 48}, {"Height", 48},
                 {"TabIndex", 20}, {"TabStop", false}, {"Visible", true}}, kPictureProperties),
     Q, BindEvent<&Canvas::MouseDown, &ControlWnd::helpBtn_MouseDown>},
    {"Canvas1", MakeControl<Canvas>,
     Properties({{"Left", 9}, {"Top", 9}, {"Width", 162}, {"Height", 159},
                 {"TabIndex", 21}, {"TabStop", false}, {"Visible", true}}, kPictureProperties),
     QL150},
    {"Canvas2", MakeControl<Canvas>,
     Properties({{"Left", 209}, {"Top", 9}, {"Width", 393}, {"Height", 53},
                 {"TabIndex", 22}, {"TabStop", false}, {"Visible", true}}, kPictureProperties),
     QL},
    {"Canvas3", MakeControl<Canvas>,
     Properties({{"Left", 226}, {"Top", 64}, {"Width", 359}, {"Height", 63},
                 {"TabIndex", 23}, {"TabStop", false}, {"Visible", true}}, kPictureProperties),
     by},
};
// clang-format on

} // namespace

// Installs the menu bar before applying the window table. Menu() builds the bar on its first call
// and returns the same bar to every later call.
void ControlWnd::Layout() {
    SetMenuBar(::Menu());
    SetProperties(kWindowProperties);
}

// Creating the controls is passed on to CreateControls0, which hands the whole kControls table to
// MakeControls for this window.
void ControlWnd::CreateControls() {
    CreateControls0();
}

void ControlWnd::CreateControls0() {
    MakeControls(*this, kControls);
}

// Each accessor looks its control up by name on every call and keeps nothing, so it returns
// whatever ControlAs finds for that row's name at that moment.
std::shared_ptr<TextField> ControlWnd::Nvariables() {
    return ControlAs<TextField>("Nvariables");
}

std::shared_ptr<TextField> ControlWnd::Nfactors() {
    return ControlAs<TextField>("Nfactors");
}

std::shared_ptr<TextArea> ControlWnd::PmatrixFld() {
    return ControlAs<TextArea>("PmatrixFld");
}

std::shared_ptr<TextArea> ControlWnd::FmatrixFld() {
    return ControlAs<TextArea>("FmatrixFld");
}

std::shared_ptr<TextArea> ControlWnd::SmatrixFld() {
    return ControlAs<TextArea>("SmatrixFld");
}

std::shared_ptr<PushButton> ControlWnd::ClearBtn() {
    return ControlAs<PushButton>("ClearBtn");
}

std::shared_ptr<PushButton> ControlWnd::CalculateBtn() {
    return ControlAs<PushButton>("CalculateBtn");
}

std::shared_ptr<Label> ControlWnd::StaticText1() {
    return ControlAs<Label>("StaticText1");
}

std::shared_ptr<Label> ControlWnd::StaticText3() {
    return ControlAs<Label>("StaticText3");
}

std::shared_ptr<Label> ControlWnd::QLtext() {
    return ControlAs<Label>("QLtext");
}

std::shared_ptr<Label> ControlWnd::StaticText4() {
    return ControlAs<Label>("StaticText4");
}

std::shared_ptr<Label> ControlWnd::StaticText6() {
    return ControlAs<Label>("StaticText6");
}

std::shared_ptr<Canvas> ControlWnd::helpBtn() {
    return ControlAs<Canvas>("helpBtn");
}

std::shared_ptr<Canvas> ControlWnd::Canvas1() {
    return ControlAs<Canvas>("Canvas1");
}

std::shared_ptr<Canvas> ControlWnd::Canvas2() {
    return ControlAs<Canvas>("Canvas2");
}

std::shared_ptr<Canvas> ControlWnd::Canvas3() {
    return ControlAs<Canvas>("Canvas3");
}

// Inside this declaration the function's own name hides the class, so the type has to be written
// as class ControlWnd. The function returns what ImplicitWindow gives for this class.
std::shared_ptr<class ControlWnd> ControlWnd() {
    return ImplicitWindow<class ControlWnd>();
}
