#include "app/Menu.h"

#include "framework/Exceptions.h"

#include <span>

namespace {

// The menu bar every window installs; empty until the first complete build,
// then kept for the rest of the run.
std::shared_ptr<class Menu> sharedMenu;

enum class ItemClass { Plain, Quit };

// One item of the menu bar, in the order of creation. A null parent puts the
// item on the bar itself; a null shortcut leaves the shortcut unset.
struct ItemRow {
    const char* name;
    const char* parent;
    const char* text;
    ItemClass itemClass;
    bool autoEnabled;
    const char* shortcut;
};

constexpr ItemRow kUntitledMenu[] = {
    {"UntitledMenu3", nullptr, "", ItemClass::Plain, false, ""},
};

constexpr ItemRow kFileMenu[] = {
    {"FileMenu", nullptr, "File", ItemClass::Plain, false, ""},
    {"CloseMenuItem", "FileMenu", "Close", ItemClass::Plain, true, ""},
    {"FileQuit", "FileMenu", "Quit", ItemClass::Quit, true, "Cmd+Q"},
};

constexpr ItemRow kEditMenu[] = {
    {"EditMenu", nullptr, "Edit", ItemClass::Plain, false, ""},
    {"EditUndo", "EditMenu", "Undo", ItemClass::Plain, false, "Cmd+Z"},
    {"UntitledMenu1", "EditMenu", "-", ItemClass::Plain, false, nullptr},
    {"EditCut", "EditMenu", "Cut", ItemClass::Plain, false, "Cmd+X"},
    {"EditCopy", "EditMenu", "Copy", ItemClass::Plain, false, "Cmd+C"},
    {"EditPaste", "EditMenu", "Paste", ItemClass::Plain, false, "Cmd+V"},
};

constexpr ItemRow kWindowMenu[] = {
    {"WindowMenu", nullptr, "Window", ItemClass::Plain, false, ""},
    {"ControlMenuItem", "WindowMenu", "Control", ItemClass::Plain, false, ""},
    {"AboutMenuItem", "WindowMenu", "About Quillet", ItemClass::Plain, false, ""},
    {"DescriptionMenuItem", "WindowMenu", "Description", ItemClass::Plain, false, ""},
};

std::shared_ptr<MenuItem> NewItem(ItemClass itemClass) {
    if (itemClass == ItemClass::Quit) {
        return std::make_shared<QuitMenuItem>();
    }
    return std::make_shared<MenuItem>();
}

// Creates each item and attaches it before the next one is created; a parent
// is found afresh among the bar's menus.
void AddItems(MenuBar& bar, std::span<const ItemRow> rows) {
    for (const ItemRow& row : rows) {
        std::shared_ptr<MenuItem> item = NewItem(row.itemClass);
        item->Constructor();
        item->Name = row.name;
        item->AutoEnabled = row.autoEnabled;
        item->Value = row.text;
        item->Visible = true;
        if (row.shortcut) {
            item->Shortcut = row.shortcut;
        }
        if (!row.parent) {
            bar.AddMenu(item);
            continue;
        }
        std::shared_ptr<MenuItem> parent = bar.Child(row.parent);
        if (!parent) {
            throw NilObjectException(String("the menu ") + row.parent + " is missing");
        }
        parent->AddMenu(item);
    }
}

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

void Menu::Constructor() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

void Menu::Untitled0() {
    AddItems(*this, kUntitledMenu);
}

void Menu::Untitled1() {
    AddItems(*this, kFileMenu);
}

void Menu::Untitled2() {
    AddItems(*this, kEditMenu);
}

void Menu::Untitled3() {
    AddItems(*this, kWindowMenu);
}

std::shared_ptr<class Menu> Menu() {
    if (!sharedMenu) {
        // Kept only once it is complete: a failed build leaves nothing behind
        // and the next call starts afresh.
        auto bar = std::make_shared<class Menu>();
        bar->Constructor();
        sharedMenu = bar;
    }
    return sharedMenu;
}

std::shared_ptr<MenuItem> MenuWindow::WindowMenu() {
    return LookupItem(*this, "WindowMenu");
}

std::shared_ptr<MenuItem> MenuWindow::DescriptionMenuItem() {
    return LookupItem(*this, "DescriptionMenuItem");
}

std::shared_ptr<MenuItem> MenuWindow::AboutMenuItem() {
    return LookupItem(*this, "AboutMenuItem");
}

std::shared_ptr<MenuItem> MenuWindow::ControlMenuItem() {
    return LookupItem(*this, "ControlMenuItem");
}

std::shared_ptr<MenuItem> MenuWindow::EditMenu() {
    return LookupItem(*this, "EditMenu");
}

std::shared_ptr<MenuItem> MenuWindow::EditPaste() {
    return LookupItem(*this, "EditPaste");
}

std::shared_ptr<MenuItem> MenuWindow::EditCopy() {
    return LookupItem(*this, "EditCopy");
}

std::shared_ptr<MenuItem> MenuWindow::EditCut() {
    return LookupItem(*this, "EditCut");
}

std::shared_ptr<MenuItem> MenuWindow::UntitledMenu1() {
    return LookupItem(*this, "UntitledMenu1");
}

std::shared_ptr<MenuItem> MenuWindow::EditUndo() {
    return LookupItem(*this, "EditUndo");
}

std::shared_ptr<MenuItem> MenuWindow::FileMenu() {
    return LookupItem(*this, "FileMenu");
}

std::shared_ptr<QuitMenuItem> MenuWindow::FileQuit() {
    std::shared_ptr<MenuItem> item = LookupItem(*this, "FileQuit");
    std::shared_ptr<QuitMenuItem> quit = std::dynamic_pointer_cast<QuitMenuItem>(item);
    if (!quit) {
        throw RuntimeException("the menu item FileQuit is not a QuitMenuItem");
    }
    return quit;
}

std::shared_ptr<MenuItem> MenuWindow::CloseMenuItem() {
    return LookupItem(*this, "CloseMenuItem");
}

std::shared_ptr<MenuItem> MenuWindow::UntitledMenu3() {
    return LookupItem(*this, "UntitledMenu3");
}
