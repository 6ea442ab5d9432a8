// The one menu bar that every window installs: an untitled first menu, then
// File, Edit and Window.
#pragma once

#include "framework/Menus.h"
#include "framework/Window.h"

#include <memory>

class Menu : public MenuBar {
public:
    // Builds the whole item tree.
    void Constructor();
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
};

// The shared menu bar, built on the first call.
std::shared_ptr<Menu> Menu();

// A window of this program: it finds the items of its menu bar by name, one
// accessor per item.
class MenuWindow : public Window {
public:
    using Window::Window;

    std::shared_ptr<MenuItem> WindowMenu();
    std::shared_ptr<MenuItem> DescriptionMenuItem();
    std::shared_ptr<MenuItem> AboutMenuItem();
    std::shared_ptr<MenuItem> ControlMenuItem();
    std::shared_ptr<MenuItem> EditMenu();
    std::shared_ptr<MenuItem> EditPaste();
    std::shared_ptr<MenuItem> EditCopy();
    std::shared_ptr<MenuItem> EditCut();
    std::shared_ptr<MenuItem> UntitledMenu1();
    std::shared_ptr<MenuItem> EditUndo();
    std::shared_ptr<MenuItem> FileMenu();
    std::shared_ptr<QuitMenuItem> FileQuit();
    std::shared_ptr<MenuItem> CloseMenuItem();
    std::shared_ptr<MenuItem> UntitledMenu3();
};
