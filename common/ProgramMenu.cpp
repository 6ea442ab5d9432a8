#include "common/ProgramMenu.h"

#include "framework/Exceptions.h"

#include <span>

namespace {

// The menu bar every window installs; empty until the first complete build,
// then kept for the rest of the run.
std::shared_ptr<class Menu> sharedMenu;

// One item of the menu bar, in the order of creation. A null parent puts the
// item on the bar itself; the role gives the item the framework's own action;
// a null shortcut leaves the shortcut unset.
struct ItemRow {
    const char* name;
    const char* parent;
    const char* text;
    MenuRole role;
    bool autoEnabled;
    const char* shortcut;
};

constexpr ItemRow kUntitledMenu[] = {
    {"UntitledMenu3", nullptr, "", MenuRole::None, false, ""},
};

constexpr ItemRow kFileMenu[] = {
    {"FileMenu", nullptr, "File", MenuRole::None, false, ""},
    {"CloseMenuItem", "FileMenu", "Close", MenuRole::Close, true, ""},
    {"FileQuit", "FileMenu", "Quit", MenuRole::Quit, true, "Cmd+Q"},
};

constexpr ItemRow kEditMenu[] = {
    {"EditMenu", nullptr, "Edit", MenuRole::None, false, ""},
    {"EditUndo", "EditMenu", "Undo", MenuRole::Undo, false, "Cmd+Z"},
    {"UntitledMenu1", "EditMenu", "-", MenuRole::None, false, nullptr},
    {"EditCut", "EditMenu", "Cut", MenuRole::Cut, false, "Cmd+X"},
    {"EditCopy", "EditMenu", "Copy", MenuRole::Copy, false, "Cmd+C"},
    {"EditPaste", "EditMenu", "Paste", MenuRole::Paste, false, "Cmd+V"},
};

constexpr ItemRow kWindowMenu[] = {
    {"WindowMenu", nullptr, "Window", MenuRole::None, false, ""},
    {"ControlMenuItem", "WindowMenu", "Control", MenuRole::None, false, ""},
    {"AboutMenuItem", "WindowMenu", "About Quillet", MenuRole::None, false, ""},
    {"DescriptionMenuItem", "WindowMenu", "Description", MenuRole::None, false, ""},
};

// The Quit item is of the class that the framework registers for it.
std::shared_ptr<MenuItem> NewItem(MenuRole role) {
    if (role == MenuRole::Quit) {
        return std::make_shared<QuitMenuItem>();
    }
    return std::make_shared<MenuItem>();
}

// Creates each item and attaches it before the next one is created; a parent
// is found afresh among the bar's menus.
void AddItems(MenuBar& bar, std::span<const ItemRow> rows) {
    for (const ItemRow& row : rows) {
        std::shared_ptr<MenuItem> item = NewItem(row.role);
        item->Constructor();
        item->Name = row.name;
        item->Role = row.role;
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
