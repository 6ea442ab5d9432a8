// The one menu bar that every window installs: an untitled first menu, then
// File, Edit and Window.
#pragma once

#include "framework/Menus.h"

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
