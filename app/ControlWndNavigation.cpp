// The main window's menus, its window events and its help picture.
#include "app/ControlWnd.h"

#include "framework/Runtime.h"
#include "windows/AboutWnd.h"
#include "windows/DescriptionWnd.h"

bool ControlWnd::helpBtn_MouseDown(Canvas&, int64_t, int64_t) {
    DescriptionWnd()->Show();
    return false;
}

void ControlWnd::AddMenuHandlers() {
    AddMenuHandler("DescriptionMenuItem", Bind(&ControlWnd::DescriptionMenuItem_Action));
    AddMenuHandler("FileQuit", Bind(&ControlWnd::FileQuit_Action));
    AddMenuHandler("CloseMenuItem", Bind(&ControlWnd::CloseMenuItem_Action));
    AddMenuHandler("AboutMenuItem", Bind(&ControlWnd::AboutMenuItem_Action));
    AddMenuHandler("EditCopy", Bind(&ControlWnd::EditCopy_Action));
}

void ControlWnd::Event_Close() {
    Quit(0);
}

void ControlWnd::Event_Activate() {
    AboutWnd()->Hide();
}

void ControlWnd::Event_EnableMenuItems() {
    ControlMenuItem()->Enabled = false;
    DescriptionMenuItem()->Enabled = true;
    AboutMenuItem()->Enabled = true;
    CloseMenuItem()->Enabled = true;
    EditUndo()->Enabled = true;
    EditCut()->Enabled = true;
    EditCopy()->Enabled = true;
    EditPaste()->Enabled = true;
}

bool ControlWnd::DescriptionMenuItem_Action() {
    DescriptionWnd()->Show();
    return false;
}

bool ControlWnd::FileQuit_Action() {
    Quit(0);
    return false;
}

bool ControlWnd::CloseMenuItem_Action() {
    ::ControlWnd()->Close();
    return false;
}

bool ControlWnd::AboutMenuItem_Action() {
    AboutWnd()->Show();
    return false;
}

// Copy itself happens before any handler is asked: the framework's menu
// dispatch hands it to a focused text control. This handler is asked only when
// no text control has the focus, and True just ends the offer there.
bool ControlWnd::EditCopy_Action() {
    return true;
}
