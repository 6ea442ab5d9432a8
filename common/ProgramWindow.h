#pragma once

#include "framework/Menus.h"
#include "framework/Window.h"

#include <memory>

// A window of this program: it finds the items of its menu bar by name, one
// accessor per item.
class ProgramWindow : public Window {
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
