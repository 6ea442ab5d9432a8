#include "app/ControlWnd.h"

#include "common/Pictures.h"
#include "common/ProgramMenu.h"
#include "framework/Exceptions.h"

#include <type_traits>

namespace {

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

const PropertyTable kPushButtonProperties = {
    {"FontName", "System"}, {"FontSize", 12},      {"FontUnit", 0},       {"Bold", false},
    {"Italic", false},      {"Underline", false},  {"Transparent", true}, {"Default", true},
    {"Cancel", false},      {"MacButtonStyle", 0}, {"LockLeft", false},   {"LockTop", false},
    {"LockRight", false},   {"LockBottom", false},
};

PropertyTable LabelProperties(bool bold) {
    return {
        {"FontName", "System"}, {"FontSize", 12},       {"FontUnit", 0},       {"Bold", bold},
        {"Italic", false},      {"Underline", false},   {"TextAlignment", 0},  {"Multiline", false},
        {"TextColor", kBlack},  {"Transparent", false}, {"Selectable", false}, {"LockLeft", false},
        {"LockTop", false},     {"LockRight", false},   {"LockBottom", false}, {"DataSource", ""},
        {"DataField", ""},
    };
}

const PropertyTable kLabelProperties = LabelProperties(false);
// The two count labels.
const PropertyTable kBoldLabelProperties = LabelProperties(true);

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

enum class ControlClass { TextField, TextArea, PushButton, Label, Canvas };

struct ControlRow {
    const char* name;
    ControlClass controlClass;
    int64_t left;
    int64_t top;
    int64_t width;
    int64_t height;
    // The text at start (a push button's caption); null for a picture control.
    const char* text;
    // A picture control's backdrop.
    std::shared_ptr<Picture> (*picture)();
    int64_t tabIndex;
    bool tabStop;
    bool visible;
    const PropertyTable* look;
    // Binds the control's event to its handler, for the five controls that have one.
    void (*bind)(class ControlWnd& window) = nullptr;
};

void BindNvariables(class ControlWnd& window) {
    window.ControlAs<TextField>("Nvariables")->KeyDown =
        window.Bind(&ControlWnd::Nvariables_KeyDown);
}

void BindNfactors(class ControlWnd& window) {
    window.ControlAs<TextField>("Nfactors")->KeyDown = window.Bind(&ControlWnd::Nfactors_KeyDown);
}

void BindClearBtn(class ControlWnd& window) {
    window.ControlAs<PushButton>("ClearBtn")->Action = window.Bind(&ControlWnd::ClearBtn_Action);
}

void BindCalculateBtn(class ControlWnd& window) {
    window.ControlAs<PushButton>("CalculateBtn")->Action =
        window.Bind(&ControlWnd::CalculateBtn_Action);
}

void BindHelpBtn(class ControlWnd& window) {
    window.ControlAs<Canvas>("helpBtn")->MouseDown = window.Bind(&ControlWnd::helpBtn_MouseDown);
}

// The controls in the order of creation, which is also their tab order and
// their stacking order (first at the back).
const ControlRow kControls[] = {
    {"Nvariables", ControlClass::TextField, 194, 212, 40, 20, "", nullptr, 0, true, true,
     &kCountFieldProperties, BindNvariables},
    {"Nfactors", ControlClass::TextField, 545, 211, 40, 20, "", nullptr, 1, true, true,
     &kCountFieldProperties, BindNfactors},
    {"PmatrixFld", ControlClass::TextArea, 20, 262, 260, 225, "", nullptr, 3, true, true,
     &kMatrixAreaProperties},
    {"FmatrixFld", ControlClass::TextArea, 320, 262, 140, 225, "", nullptr, 4, true, true,
     &kMatrixAreaProperties},
    {"SmatrixFld", ControlClass::TextArea, 490, 262, 140, 225, "", nullptr, 5, true, false,
     &kMatrixAreaProperties},
    {"ClearBtn", ControlClass::PushButton, 556, 507, 80, 40, "Clear", nullptr, 7, false, true,
     &kPushButtonProperties, BindClearBtn},
    {"CalculateBtn", ControlClass::PushButton, 20, 507, 80, 40, "Calculate", nullptr, 8, false,
     true, &kPushButtonProperties, BindCalculateBtn},
    {"StaticText1", ControlClass::Label, 20, 211, 186, 20, "Number of variables (4-99):", nullptr,
     9, true, true, &kBoldLabelProperties},
    {"StaticText3", ControlClass::Label, 20, 244, 186, 19, "First-Order Pattern Matrix", nullptr,
     10, false, true, &kLabelProperties},
    {"QLtext", ControlClass::Label, 490, 239, 147, 30, "Quillet Influence", nullptr, 11, false,
     false, &kLabelProperties},
    {"StaticText4", ControlClass::Label, 320, 244, 150, 20, "Second-Order Loadings", nullptr, 12,
     false, true, &kLabelProperties},
    {"StaticText6", ControlClass::Label, 320, 211, 240, 20,
     "Number of first-order factors (2-10):", nullptr, 15, false, true, &kBoldLabelProperties},
    {"helpBtn", ControlClass::Canvas, 286, 499, 48, 48, nullptr, Q, 20, false, true,
     &kPictureProperties, BindHelpBtn},
    {"Canvas1", ControlClass::Canvas, 9, 9, 162, 159, nullptr, QL150, 21, false, true,
     &kPictureProperties},
    {"Canvas2", ControlClass::Canvas, 209, 9, 393, 53, nullptr, QL, 22, false, true,
     &kPictureProperties},
    {"Canvas3", ControlClass::Canvas, 226, 64, 359, 63, nullptr, by, 23, false, true,
     &kPictureProperties},
};

PropertyTable PropertiesOf(const ControlRow& row) {
    PropertyTable properties = {
        {"Left", row.left},
        {"Top", row.top},
        {"Width", row.width},
        {"Height", row.height},
    };
    if (row.text) {
        properties.emplace_back(row.controlClass == ControlClass::PushButton ? "Caption" : "Value",
                                String(row.text));
    }
    properties.insert(properties.end(), {
                                            {"TabIndex", row.tabIndex},
                                            {"TabStop", row.tabStop},
                                            {"Visible", row.visible},
                                        });
    properties.insert(properties.end(), kCommonProperties.begin(), kCommonProperties.end());
    properties.insert(properties.end(), row.look->begin(), row.look->end());
    return properties;
}

// Creates one control and registers it; every later step fetches it back by
// its name.
template <typename C> void CreateControl(class ControlWnd& window, const ControlRow& row) {
    std::shared_ptr<C> control = window.New<C>();
    control->Constructor();
    window.AddControl(row.name, control);
    if constexpr (std::is_same_v<C, Canvas>) {
        window.ControlAs<Canvas>(row.name)->SetBackdrop(row.picture());
    }
    window.ControlAs<C>(row.name)->SetProperties(PropertiesOf(row));
    if (row.bind) {
        row.bind(window);
    }
}

} // namespace

void ControlWnd::Layout() {
    SetMenuBar(::Menu());
    SetProperties(kWindowProperties);
}

void ControlWnd::CreateControls() {
    CreateControls0();
}

void ControlWnd::CreateControls0() {
    for (const ControlRow& row : kControls) {
        switch (row.controlClass) {
        case ControlClass::TextField:
            CreateControl<TextField>(*this, row);
            break;
        case ControlClass::TextArea:
            CreateControl<TextArea>(*this, row);
            break;
        case ControlClass::PushButton:
            CreateControl<PushButton>(*this, row);
            break;
        case ControlClass::Label:
            CreateControl<Label>(*this, row);
            break;
        case ControlClass::Canvas:
            CreateControl<Canvas>(*this, row);
            break;
        }
    }
}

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

std::shared_ptr<class ControlWnd> ControlWnd() {
    std::shared_ptr<Window> window = GetImplicitWindow("ControlWnd.ControlWnd");
    if (!window) {
        // The framework keeps the new window as the class's live one; no
        // reference of ours is needed, and its Visible property shows it.
        auto created = std::make_shared<class ControlWnd>();
        created->Constructor();
        window = created;
    }
    return std::static_pointer_cast<class ControlWnd>(window);
}
