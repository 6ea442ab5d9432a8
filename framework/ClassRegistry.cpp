/*
 * Keeps the runtime's list of classes in a Registry reached through RunState, in the order they
 * were registered. FrameworkClasses builds rows that carry only a name. RuntimeRegisterClasses
 * appends each row and runs its initializer straight after, so an initializer sees its own class
 * and the earlier ones but not those later in the same call. Lookups scan the list from the front,
 * so with duplicate names the first registration wins.
 */
#include "framework/ClassRegistry.h"

#include "RunState.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"

namespace {

struct Registry {
    std::vector<RuntimeClass> classes;
};

} // namespace

std::vector<RuntimeClass> FrameworkClasses() {
    std::vector<RuntimeClass> classes;
    for (const char* name :
         {"Application", "FileType", "Window", "MenuBar", "MenuItem", "QuitMenuItem", "TextField",
          "TextArea", "PushButton", "Label", "Canvas", "Timer", "Picture"}) {
        // A bare row has no initializer, no exception factory and no object maker.
        classes.push_back({name, {}, {}, {}});
    }
    return classes;
}

void RuntimeRegisterClasses(const std::vector<RuntimeClass>& classes) {
    for (const RuntimeClass& runtimeClass : classes) {
        // Duplicate names are not rejected here.
        RunState<Registry>().classes.push_back(runtimeClass);
        if (runtimeClass.initialize) {
            runtimeClass.initialize();
        }
    }
}

void RuntimeInitExternalClasses() {
    RuntimeTrace("RuntimeInitExternalClasses");
    RuntimeRegisterClasses({
        ExceptionClass<RuntimeException>("RuntimeException"),
        ExceptionClass<NilObjectException>("NilObjectException"),
        ExceptionClass<EndException>("EndException"),
        ExceptionClass<ThreadEndException>("ThreadEndException"),
        ExceptionClass<ThreadAccessingUIException>("ThreadAccessingUIException"),
    });
}

std::vector<String> RuntimeClassNames() {
    std::vector<String> names;
    for (const RuntimeClass& runtimeClass : RunState<Registry>().classes) {
        names.push_back(runtimeClass.fullName);
    }
    return names;
}

const RuntimeClass* RuntimeFindClass(const String& fullName) {
    for (const RuntimeClass& runtimeClass : RunState<Registry>().classes) {
        if (runtimeClass.fullName == fullName) {
            // Points into the registry's vector, so it stays valid only until a later registration
            // grows that vector.
            return &runtimeClass;
        }
    }
    return nullptr;
}
