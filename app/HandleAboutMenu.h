// The application object: it carries the version data and serves
// Window > About when no window does.
#pragma once

#include "framework/Application.h"

#include <memory>

class HandleAboutMenu : public Application {
public:
    // Shows the About window; returns False.
    bool AboutMenuItem_Action();
    void Constructor() {}
};

// The registered application object.
std::shared_ptr<HandleAboutMenu> App();
