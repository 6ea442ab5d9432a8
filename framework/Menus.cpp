/*
 * Builds and searches the menu tree; each call checks for the main thread first. AddMenu refuses a
 * null item with NilObjectException. Child looks only at direct children. Lookup searches
 * depth-first, checking each child before its subtree, so with duplicate names the first one met
 * wins.
 */
#include "framework/Menus.h"

#include "framework/Exceptions.h"
#include "framework/Runtime.h"

void MenuItem::AddMenu(std::shared_ptr<MenuItem> item) {
    CheckMainThread();
    if (!item) {
        throw NilObjectException("there is no menu item to add below " + Name);
    }
    children.push_back(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::Child(const String& name) const {
    CheckMainThread();
    for (const std::shared_ptr<MenuItem>& child : children) {
        if (child->Name == name) {
            return child;
        }
    }
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::Lookup(const String& name) const {
    CheckMainThread();
    for (const std::shared_ptr<MenuItem>& child : children) {
        if (child->Name == name) {
            return child;
        }
        if (std::shared_ptr<MenuItem> found = child->Lookup(name)) {
            return found;
        }
    }
    return nullptr;
}
