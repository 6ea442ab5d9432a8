// The class registry: every class of the program and the framework, known to
// the runtime by its full name. A plug-in reaches classes through it: it
// raises failures and makes objects of a class it names.
#pragma once

#include "framework/Text.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class PluginInstance;

// One class known to the runtime, registered by its full name.
struct RuntimeClass {
    String fullName;
    // Gives the class's module-level variables their initial values.
    std::function<void()> initialize;
    // Exception classes: makes a failure of this class with a message.
    std::function<std::exception_ptr(const String& message)> newException;
    // Classes whose objects a plug-in may create.
    std::function<std::shared_ptr<PluginInstance>()> newObject;
};

// The registry's row of the exception class E.
template <typename E> RuntimeClass ExceptionClass(const String& fullName) {
    return {fullName,
            {},
            [](const String& message) { return std::make_exception_ptr(E(message)); },
            {}};
}

// The framework's own classes, in the order the runtime registers them.
std::vector<RuntimeClass> FrameworkClasses();

// Registers the classes in the given order and runs their initialisers.
void RuntimeRegisterClasses(const std::vector<RuntimeClass>& classes);
// Registers the framework's core exception classes.
void RuntimeInitExternalClasses();
// The full names of the registered classes, in the order of registration.
std::vector<String> RuntimeClassNames();
// The registered class of that full name, or null.
const RuntimeClass* RuntimeFindClass(const String& fullName);
