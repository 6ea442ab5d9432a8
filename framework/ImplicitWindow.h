#pragma once

#include "framework/Window.h"
#include "framework/WindowRegistry.h"

#include <memory>

// The accessor of a window class W that has one live window, found by the
// class's full name W::kFullName. The live window comes back as it is, hidden
// or not; when there is none, a new one is made and constructed. The accessor
// keeps no reference: the registry holds the new window as its class's live
// one, and its Visible property shows it.
template <typename W> std::shared_ptr<W> ImplicitWindow() {
    if (std::shared_ptr<Window> live = GetImplicitWindow(W::kFullName)) {
        return std::static_pointer_cast<W>(live);
    }
    auto window = std::make_shared<W>();
    window->Constructor();
    return window;
}
