/*
 * Dispatches a menu item chosen in the front window. Undo, Cut, Copy and Paste go first to a
 * focused text field or area. Otherwise the window's handler is tried, then the application's,
 * each run through RuntimeDispatch. Only when neither serves the item does its Close or Quit role
 * act. ResetMenuItems walks the whole tree, setting each item's Enabled back to its AutoEnabled.
 */
#include "MenuDispatch.h"

#include "framework/Application.h"
#include "framework/Menus.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

bool IsEditing(MenuRole role) {
    return role == MenuRole::Undo || role == MenuRole::Cut || role == MenuRole::Copy ||
           role == MenuRole::Paste;
}

// Undo, Cut, Copy or Paste in an editor; a read-only one only copies.
template <typename Editor> void Edit(Editor& editor, MenuRole role) {
    // Copy is tested before the read-only check so a read-only editor still copies. The last
    // branch is reached only for Paste, because IsEditing lets nothing but these four roles in.
    if (role == MenuRole::Copy) {
        editor.copy();
    } else if (editor.isReadOnly()) {
        return;
    } else if (role == MenuRole::Undo) {
        editor.undo();
    } else if (role == MenuRole::Cut) {
        editor.cut();
    } else {
        editor.paste();
    }
}

// True when the window's focused control is a text control, which has then
// done the editing itself.
bool FocusedTextEdits(Window& window, MenuRole role) {
    QWidget* frame = window.Widget();
    QWidget* focus = frame ? frame->focusWidget() : nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        Edit(*field, role);
        return true;
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(focus)) {
        Edit(*area, role);
        return true;
    }
    return false;
}

} // namespace

void ResetMenuItems(MenuItem& root) {
    for (const std::shared_ptr<MenuItem>& item : root.Children()) {
        item->Enabled = item->AutoEnabled;
        ResetMenuItems(*item);
    }
}

void DispatchMenuItem(Window& front, MenuItem& item) {
    if (IsEditing(item.Role) && FocusedTextEdits(front, item.Role)) {
        return;
    }
    std::shared_ptr<Application> app = GetAppObject();
    for (const MenuHandler& handler :
         {front.MenuHandlerFor(item.Name), app ? app->MenuHandlerFor(item.Name) : MenuHandler{}}) {
        if (!handler) {
            continue;
        }
        // failed starts true and is cleared only once the handler has returned. So if
        // RuntimeDispatch comes back without the handler finishing, dispatch ends there too: the
        // application's handler and the role's default never run after a failing window handler.
        bool served = false;
        bool failed = true;
        RuntimeDispatch([&] {
            served = handler();
            failed = false;
        });
        if (served || failed) {
            return;
        }
    }
    RuntimeDispatch([&front, &item] {
        if (item.Role == MenuRole::Close) {
            // As the window's close box does.
            front.Close();
        } else if (item.Role == MenuRole::Quit) {
            Quit(0);
        }
    });
}
