/*
 * Loads plug-in libraries, fills the program's registered entry tables with their entry points,
 * and serves the host functions that the libraries call back. RuntimeRegisterPluginEntries
 * collects the tables. InitPluginEntrypoints then walks every record, loads its library through
 * LoadLibrary at most once per file name, asks that library's lookup function for the signature
 * and stores the answer. An object or text handle is the address of a
 * std::shared_ptr<PluginInstance> or a String, reinterpreted in both directions. A failure that a
 * library raises is parked in PendingFailure until RuntimeTakePendingException takes it.
 */
#include "framework/PluginLoader.h"

#include "RunState.h"
#include "framework/Exceptions.h"
#include "framework/Runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// The caller's array and its length; the loader writes entryPoint into that array, so the array
// must stay alive until loading is done.
struct EntryTable {
    PluginEntry* entries;
    size_t count;
};

// A function-local static, so a table registered during static initialisation finds the vector
// already built.
std::vector<EntryTable>& EntryTables() {
    static std::vector<EntryTable> tables;
    return tables;
}

// The lookup function of each library loaded so far, by file name.
std::map<String, PluginLookupFunction>& LoadedLibraries() {
    // Only the lookup function is kept; the dlopen handle is not stored.
    static std::map<String, PluginLookupFunction> libraries;
    return libraries;
}

// Kept through RunState, so each set replaces the one before.
struct PendingFailure {
    std::exception_ptr failure;
};

// The handle is either a heap shared_ptr made by HostNewObject or a caller's own shared_ptr lent
// through PluginObjectHandle.
std::shared_ptr<PluginInstance>* ObjectSlot(const PluginObject* handle) {
    return reinterpret_cast<std::shared_ptr<PluginInstance>*>(const_cast<PluginObject*>(handle));
}

String* TextSlot(const PluginText* handle) {
    return reinterpret_cast<String*>(const_cast<PluginText*>(handle));
}

// Uses the named class's own exception factory when there is one; otherwise wraps the text, so
// class "Foo" with message "bad" gives a RuntimeException reading "Foo: bad". Nothing is thrown
// here: the failure only waits, and a later raise overwrites an earlier one.
void HostRaiseException(const char* className, const char* message) {
    const RuntimeClass* runtimeClass = RuntimeFindClass(className);
    if (runtimeClass && runtimeClass->newException) {
        RuntimeSetPendingException(runtimeClass->newException(message));
    } else {
        RuntimeSetPendingException(
            std::make_exception_ptr(RuntimeException(String(className) + ": " + message)));
    }
}

// The new String belongs to the handle until ReleaseText or TakePluginText deletes it.
PluginText* HostNewText(const char* utf8, size_t length) {
    return reinterpret_cast<PluginText*>(new String(utf8, length));
}

const char* HostTextData(const PluginText* text, size_t* length) {
    *length = TextSlot(text)->size();
    return TextSlot(text)->data();
}

// Only for handles that carry a reference; a borrowed handle from PluginTextHandle points at the
// caller's String, which must not be deleted.
void HostReleaseText(PluginText* text) {
    delete TextSlot(text);
}

// Never throws into C: an unknown class, or one without a factory, leaves a RuntimeException
// pending, and a throwing factory leaves its own exception pending; both return null.
PluginObject* HostNewObject(const char* className) {
    const RuntimeClass* runtimeClass = RuntimeFindClass(className);
    if (!runtimeClass || !runtimeClass->newObject) {
        HostRaiseException("RuntimeException",
                           (String("no class of objects is named ") + className).c_str());
        return nullptr;
    }
    try {
        return reinterpret_cast<PluginObject*>(
            new std::shared_ptr<PluginInstance>(runtimeClass->newObject()));
    } catch (...) {
        RuntimeSetPendingException(std::current_exception());
        return nullptr;
    }
}

// Drops one reference; the object lives on while the program still holds another.
void HostReleaseObject(PluginObject* object) {
    delete ObjectSlot(object);
}

// The handle's shared_ptr must not be empty.
void* HostObjectData(const PluginObject* object) {
    return (*ObjectSlot(object))->pluginData;
}

void HostSetObjectData(PluginObject* object, void* data) {
    (*ObjectSlot(object))->pluginData = data;
}

// Positional initialisation: the order must match the fields of PluginHostServices.
const PluginHostServices hostServices = {
    PLUGIN_ABI_VERSION, HostRaiseException, HostNewText,    HostTextData,      HostReleaseText,
    HostNewObject,      HostReleaseObject,  HostObjectData, HostSetObjectData,
};

// A library that fails to load or start is not cached, so a later call tries it again.
PluginLookupFunction LoadLibrary(const String& libraryName) {
    const auto loaded = LoadedLibraries().find(libraryName);
    if (loaded != LoadedLibraries().end()) {
        return loaded->second;
    }
    // Beside the executable in the build tree; in the installed tree, in the
    // library folder that the install puts beside the executable's folder.
    const QString programFolder = QCoreApplication::applicationDirPath();
    // The second folder is QUILLET_PLUGIN_DIR taken relative to the executable's folder; cleanPath
    // folds away any "..".
    const QStringList folders = {
        programFolder, QDir::cleanPath(programFolder + QStringLiteral("/" QUILLET_PLUGIN_DIR))};
    void* library = nullptr;
    String loadErrors;
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + QString::fromStdString(libraryName);
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // RTLD_NOW resolves every symbol here, so an unresolved symbol fails the load rather than
        // a later call; RTLD_LOCAL keeps each library's symbols away from the others.
        library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (library) {
            break;
        }
        // The loader's reason names the file.
        loadErrors += (loadErrors.empty() ? "" : "; ") + String(dlerror());
    }
    // No error text means no file existed in either folder. A file that fails in the first folder
    // but loads from the second counts as loaded.
    if (!library && loadErrors.empty()) {
        throw RuntimeException("The plug-in library " + libraryName +
                               " could not be loaded: it is not in " +
                               folders.join(QStringLiteral(" or ")).toStdString());
    }
    if (!library) {
        throw RuntimeException("The plug-in library " + libraryName +
                               " is there but could not be loaded: " + loadErrors);
    }
    auto pluginMain = reinterpret_cast<PluginMainFunction>(dlsym(library, PLUGIN_MAIN_SYMBOL));
    if (!pluginMain) {
        throw RuntimeException("The plug-in library " + libraryName + " has no entry function " +
                               PLUGIN_MAIN_SYMBOL);
    }
    // Runs once per library, because its result is cached below.
    PluginLookupFunction lookup = pluginMain(&hostServices);
    if (!lookup) {
        throw RuntimeException("The plug-in library " + libraryName +
                               " refused to start with this program");
    }
    LoadedLibraries()[libraryName] = lookup;
    return lookup;
}

} // namespace

// A second registration of the same array, compared by address, is ignored and keeps the first
// count.
void RuntimeRegisterPluginEntries(PluginEntry* entries, size_t count) {
    for (const EntryTable& table : EntryTables()) {
        if (table.entries == entries) {
            return;
        }
    }
    EntryTables().push_back({entries, count});
}

// A throw stops the walk: records before it hold entry points, and later ones are left as they
// were.
void InitPluginEntrypoints() {
    RuntimeTrace("InitPluginEntrypoints");
    for (const EntryTable& table : EntryTables()) {
        for (size_t i = 0; i < table.count; ++i) {
            PluginEntry& entry = table.entries[i];
            void* entryPoint = LoadLibrary(entry.libraryName)(entry.signature);
            if (!entryPoint) {
                throw RuntimeException(String("The plug-in library ") + entry.libraryName +
                                       " does not provide the operation \"" + entry.signature +
                                       "\"");
            }
            entry.entryPoint = entryPoint;
        }
    }
}

// Borrowed: the handle is valid only while the caller's variable lives, and the library must not
// release it.
PluginObject* PluginObjectHandle(std::shared_ptr<PluginInstance>& object) {
    return reinterpret_cast<PluginObject*>(&object);
}

PluginText* PluginTextHandle(String& text) {
    return reinterpret_cast<PluginText*>(&text);
}

// Moves the object out, then deletes the heap slot; this is only for handles that carry a
// reference.
std::shared_ptr<PluginInstance> TakePluginObject(PluginObject* handle) {
    if (!handle) {
        return nullptr;
    }
    std::shared_ptr<PluginInstance> object = std::move(*ObjectSlot(handle));
    delete ObjectSlot(handle);
    return object;
}

String TakePluginText(PluginText* handle) {
    if (!handle) {
        return {};
    }
    String text = std::move(*TextSlot(handle));
    delete TextSlot(handle);
    return text;
}

// Passing null clears any pending failure.
void RuntimeSetPendingException(std::exception_ptr exception) {
    RunState<PendingFailure>().failure = std::move(exception);
}

// exchange leaves null behind, so each failure is taken once.
std::exception_ptr RuntimeTakePendingException() {
    return std::exchange(RunState<PendingFailure>().failure, nullptr);
}
