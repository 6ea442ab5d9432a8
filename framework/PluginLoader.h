// The plug-in loader: fills the program's entry tables from plug-in libraries.
#pragma once

#include "framework/PluginAbi.h"
#include "framework/Text.h"

#include <cstddef>
#include <exception>
#include <memory>

// One operation of a plug-in: its signature text, the plug-in's identifier,
// the library's file name, and the entry point that the loader fills in.
struct PluginEntry {
    const char* signature;
    const char* pluginId;
    const char* libraryName;
    void* entryPoint;
};

// An object that a plug-in can hold data in (the library's own slot).
class PluginInstance : public std::enable_shared_from_this<PluginInstance> {
public:
    virtual ~PluginInstance() = default;
    void* pluginData = nullptr;
};

// Hands the loader an entry table of the program; done by class registration,
// before start-up loads the plug-ins.
void RuntimeRegisterPluginEntries(PluginEntry* entries, size_t count);

// Loads each library that a registered entry names, from the executable's
// folder or else from the library folder of the installed tree, found from the
// executable's folder, and fills the entry point of every registered record.
// Raises a RuntimeException naming the library and the reason when a library
// is missing or cannot be loaded, or its entry function or an operation is
// missing.
void InitPluginEntrypoints();

// How a plug-in's borrowed handles are made from the program's objects and
// texts, and how the handles it returns are taken over.
PluginObject* PluginObjectHandle(std::shared_ptr<PluginInstance>& object);
PluginText* PluginTextHandle(String& text);
// Takes over a returned object handle (null stays null).
std::shared_ptr<PluginInstance> TakePluginObject(PluginObject* handle);
// Takes over a returned text handle (null gives the empty text).
String TakePluginText(PluginText* handle);

// A failure that a plug-in raised through the host's services waits here until
// the binding that called the plug-in takes it over and raises it.
void RuntimeSetPendingException(std::exception_ptr exception);
std::exception_ptr RuntimeTakePendingException();
