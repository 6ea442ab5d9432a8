// The one symbol that the matrix library exports. The program finds it with
// dlsym; tests and tools that link the library call it directly.
#pragma once

#include "framework/PluginAbi.h"

extern "C" __attribute__((visibility("default"))) PluginLookupFunction
PluginMain(const PluginHostServices* services);
