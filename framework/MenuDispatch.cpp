#include "MenuDispatch.h"

#include "framework/Application.h"
#include "framework/Menus.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

bool IsEditingItem(const String& name) {
    return name == "EditUndo" || name == "EditCut" || name == "EditCopy" || name == "EditPaste";
}

// Undo, Cut, Copy or Paste in an editor; a read-only one only copies.
template <typename Editor> void Edit(Editor& editor, const String& itemName) {
    if (itemName == "EditCopy") {
        editor.copy();
    } else if (editor.isReadOnly()) {
        return;
    } else if (itemName == "EditUndo") {
        editor.undo();
    } else if (itemName == "EditCut") {
        editor.cut();
    } else {
        editor.paste();
    }
}

// True when the window's focused control is a text control, which has then
// done the editing itself.
bool FocusedTextEdits(Window& window, const String& itemName) {
    QWidget* frame = window.Widget();
    QWidget* focus = frame ? frame->focusWidget() : nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        Edit(*field, itemName);
        return true;
    }
    if (auto* area = qobject_cast<QPlainTextEdit*>(focus)) {
        Edit(*area, itemName);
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
    if (IsEditingItem(item.Name) && FocusedTextEdits(front, item.Name)) {
        return;
    }
    std::shared_ptr<Application> app = GetAppObject();
    for (const MenuHandler& handler :
         {front.MenuHandlerFor(item.Name), app ? app->MenuHandlerFor(item.Name) : MenuHandler{}}) {
        if (!handler) {
            continue;
        }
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
    // Close that nobody serves closes the front window, as its close box does.
    RuntimeDispatch([&front, &item] {
        if (!item.OwnAction() && item.Name == "CloseMenuItem") {
            front.Close();
        }
    });
}
