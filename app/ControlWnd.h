// The main window: the calculator form with its count fields, the matrix
// areas, Clear and Calculate, and its menus.
#pragma once

#include "common/ProgramWindow.h"
#include "framework/Controls.h"

#include <cstdint>
#include <memory>

class ControlWnd : public ProgramWindow {
public:
    static constexpr char kFullName[] = "ControlWnd.ControlWnd";

    ControlWnd() : ProgramWindow(kFullName) {}

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    std::shared_ptr<TextField> Nvariables();
    std::shared_ptr<TextField> Nfactors();
    std::shared_ptr<TextArea> PmatrixFld();
    std::shared_ptr<TextArea> FmatrixFld();
    std::shared_ptr<TextArea> SmatrixFld();
    std::shared_ptr<PushButton> ClearBtn();
    std::shared_ptr<PushButton> CalculateBtn();
    std::shared_ptr<Label> StaticText1();
    std::shared_ptr<Label> StaticText3();
    std::shared_ptr<Label> QLtext();
    std::shared_ptr<Label> StaticText4();
    std::shared_ptr<Label> StaticText6();
    std::shared_ptr<Canvas> helpBtn();
    std::shared_ptr<Canvas> Canvas1();
    std::shared_ptr<Canvas> Canvas2();
    std::shared_ptr<Canvas> Canvas3();

    // The count fields' key filter: True refuses the key.
    bool Nvariables_KeyDown(TextField& field, const String& key);
    bool Nfactors_KeyDown(TextField& field, const String& key);
    void ClearBtn_Action(PushButton& button);
    void CalculateBtn_Action(PushButton& button);
    bool helpBtn_MouseDown(Canvas& canvas, int64_t x, int64_t y);

    void AddMenuHandlers() override;
    void Event_Close() override;
    void Event_Activate() override;
    void Event_EnableMenuItems() override;

    bool DescriptionMenuItem_Action();
    bool FileQuit_Action();
    bool CloseMenuItem_Action();
    bool AboutMenuItem_Action();
    bool EditCopy_Action();
};

// The one main window, created and shown on first use.
std::shared_ptr<ControlWnd> ControlWnd();
