// The menu handlers of the application or of a window, by the names of the
// items they serve.
#pragma once

#include "framework/Text.h"

#include <functional>
#include <map>

// A menu handler: True when it has served the item.
using MenuHandler = std::function<bool()>;

class MenuHandlers {
public:
    // Registers the handler of the item of that name, in place of any before.
    void Add(const String& itemName, MenuHandler handler) {
        handlers[itemName] = std::move(handler);
    }
    // The handler of the item, or an empty function.
    MenuHandler For(const String& itemName) const {
        const auto found = handlers.find(itemName);
        return found == handlers.end() ? MenuHandler{} : found->second;
    }

private:
    std::map<String, MenuHandler> handlers;
};
