// The menu tree: a menu bar of menus of items, found by name. Every window
// shows the shared tree as its own menu bar.
#pragma once

#include "framework/Text.h"

#include <memory>
#include <vector>

// The action the framework does for an item by itself: Undo, Cut, Copy and
// Paste edit a focused text control; Close closes the front window and Quit
// quits, when no handler has served the item.
enum class MenuRole { None, Undo, Cut, Copy, Paste, Close, Quit };

class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    virtual ~MenuItem() = default;

    // The default constructor: nothing beyond the framework's preparation.
    void Constructor() {}

    // Appends an item below this one (a menu to the bar, an item to a menu).
    void AddMenu(std::shared_ptr<MenuItem> item);
    // The direct child of that name, or null.
    std::shared_ptr<MenuItem> Child(const String& name) const;
    // The item of that name anywhere below this one, or null.
    std::shared_ptr<MenuItem> Lookup(const String& name) const;
    const std::vector<std::shared_ptr<MenuItem>>& Children() const { return children; }

    String Name;
    // The text the user sees; "-" shows a separator line.
    String Value;
    // True lets the framework enable the item by itself before a menu opens.
    bool AutoEnabled = false;
    bool Visible = true;
    // "Cmd+" and a key: the platform's command modifier (Ctrl here) with it.
    String Shortcut;
    bool Enabled = true;
    MenuRole Role = MenuRole::None;

private:
    std::vector<std::shared_ptr<MenuItem>> children;
};

class MenuBar : public MenuItem {};

// The class the program gives its Quit item: an item that comes with the Quit
// role.
class QuitMenuItem : public MenuItem {
public:
    QuitMenuItem() { Role = MenuRole::Quit; }
};
