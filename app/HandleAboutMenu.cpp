/*
 * App() casts the registered application object down; any other type gives null.
 */
#include "app/HandleAboutMenu.h"

#include "windows/AboutWnd.h"

bool HandleAboutMenu::AboutMenuItem_Action() {
    AboutWnd()->Show();
    return false;
}

std::shared_ptr<HandleAboutMenu> App() {
    return std::dynamic_pointer_cast<HandleAboutMenu>(GetAppObject());
}
