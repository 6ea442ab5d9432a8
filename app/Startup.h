// Start-up and shutdown of the program.
#pragma once

#include "framework/ClassRegistry.h"

#include <vector>

// Every class the runtime registers, in order: the framework's, the matrix
// library's, then the program's own.
std::vector<RuntimeClass> ProgramClasses();

// Start-up, the event loop and the failure path.
void Main();
void EarlyStartup();
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void LateStartup();
void MakeDefaultView();
