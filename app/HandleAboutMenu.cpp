#include "HandleAboutMenu.h"

#include "Runtime.h"

bool HandleAboutMenu::AboutMenuItem_Action() {
    return false;
}

std::shared_ptr<HandleAboutMenu> App() {
    return std::dynamic_pointer_cast<HandleAboutMenu>(GetAppObject());
}
