/*
 * Gives a program window named access to each item of its menu bar. Every accessor looks its item
 * up by name through LookupItem, which throws NilObjectException when the window has no menu bar
 * or the bar has no such item, so no accessor ever returns null. FileQuit also checks the class of
 * the item it finds.
 */
#include "common/ProgramWindow.h"

#include "framework/Exceptions.h"

namespace {

// The item of that name below the window's menu bar; a missing one raises
// NilObjectException where the program would use nil.
std::shared_ptr<MenuItem> LookupItem(const Window& window, const String& name) {
    std::shared_ptr<MenuBar> bar = window.MenuBar();
    if (!bar) {
        throw NilObjectException("the window has no menu bar");
    }
    std::shared_ptr<MenuItem> item = bar->Lookup(name);
    if (!item) {
        throw NilObjectException("the menu bar has no item " + name);
    }
    return item;
}

} // namespace

// Each name here must match a name the menu bar was built with. If an item is renamed in one place
// and not the other, its accessor throws instead of finding it.
std::shared_ptr<MenuItem> ProgramWindow::WindowMenu() {
    return LookupItem(*this, "WindowMenu");
}

std::shared_ptr<MenuItem> ProgramWindow::DescriptionMenuItem() {
    return LookupItem(*this, "DescriptionMenuItem");
}

std::shared_ptr<MenuItem> ProgramWindow::AboutMenuItem() {
    return LookupItem(*this, "AboutMenuItem");
}

std::shared_ptr<MenuItem> ProgramWindow::ControlMenuItem() {
    return LookupItem(*this, "ControlMenuItem");
}

std::shared_ptr<MenuItem> ProgramWindow::EditMenu() {
    return LookupItem(*this, "EditMenu");
}

std::shared_ptr<MenuItem> ProgramWindow::EditPaste() {
    return LookupItem(*this, "EditPaste");
}

std::shared_ptr<MenuItem> ProgramWindow::EditCopy() {
    return LookupItem(*this, "EditCopy");
}

std::shared_ptr<MenuItem> ProgramWindow::EditCut() {
    return LookupItem(*this, "EditCut");
}

std::shared_ptr<MenuItem> ProgramWindow::UntitledMenu1() {
    return LookupItem(*this, "UntitledMenu1");
}

std::shared_ptr<MenuItem> ProgramWindow::EditUndo() {
    return LookupItem(*this, "EditUndo");
}

std::shared_ptr<MenuItem> ProgramWindow::FileMenu() {
    return LookupItem(*this, "FileMenu");
}

std::shared_ptr<QuitMenuItem> ProgramWindow::FileQuit() {
    std::shared_ptr<MenuItem> item = LookupItem(*this, "FileQuit");
    // The cast yields null when the item is not a QuitMenuItem, so the check below raises
    // RuntimeException rather than returning null.
    std::shared_ptr<QuitMenuItem> quit = std::dynamic_pointer_cast<QuitMenuItem>(item);
    if (!quit) {
        throw RuntimeException("the menu item FileQuit is not a QuitMenuItem");
    }
    return quit;
}

std::shared_ptr<MenuItem> ProgramWindow::CloseMenuItem() {
    return LookupItem(*this, "CloseMenuItem");
}

std::shared_ptr<MenuItem> ProgramWindow::UntitledMenu3() {
    return LookupItem(*this, "UntitledMenu3");
}
