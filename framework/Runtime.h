// The runtime: start-up and exit, the dispatch boundary through which every
// event reaches the program, and the unhandled-exception path (Runtime.cpp);
// MsgBox and Beep (MessageBoxes.cpp). The class registry, the application
// object and the plug-in loader have headers of their own.
#pragma once

#include "framework/ClassRegistry.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

#include <exception>
#include <functional>
#include <vector>

// Brings the runtime up: a fresh state and the Qt application object.
// packageInfo is the program's name as its windows and messages show it; the
// runtime knows the name from here only. Where there is no display to show
// windows on, or the one named does not answer, it says so in one line on
// standard error and ends the process with status 1. From here on SIGTERM and
// SIGHUP quit with status 0, and SIGINT with 130, the way Quit does; a second
// of them while the program quits ends it at once.
void RuntimeInit(int& argc, char** argv, const String& packageInfo);
// Registers the classes in the given order and runs their initialisers.
void RuntimePerformInitializers(const std::vector<RuntimeClass>& classes);

// Start-up lies between these two calls. A failure that reaches
// UnhandledException meanwhile is a failed start-up; so is a start-up that
// ends without any live window. A failed start-up is written on standard
// error, shown in a box where there is a display, the event loop does not
// start and the runtime exits with status 1.
void RuntimeBeginStartup();
void RuntimeEndStartup();
// Completes the framework's own initialisation, then calls lateStartup back
// through RuntimeDispatch.
void RunFrameworkInitialization(const std::function<void()>& lateStartup);
// The event loop; returns once the application quits, at once when start-up
// failed or a quit was requested before.
void RuntimeRun();
// True while the event loop runs.
bool RuntimeIsRunning();
// Requests the application to quit with the exit code; returns at once. A
// second request while quitting does no harm.
void Quit(int exitCode = 0);
// Releases what the runtime holds: the windows, then the application object
// and a failure still pending.
void RuntimePerformFinalizers();
// Shuts the runtime down, the Qt application object last; the result is the
// process exit status: the code of the quit request, or 1 when start-up failed.
int RuntimeExit();

// Runs an event handler, a menu handler or a callback of the program; the one
// place where a failure that escapes the program is caught. The failure goes
// to UnhandledException; nothing escapes this call.
void RuntimeDispatch(const std::function<void()>& handler) noexcept;

// The handling of an exception that nobody caught. EndException and
// ThreadEndException end quietly; any other is offered to the application
// object's UnhandledException event, then gets the default handling: a
// critical message box with its message (running out of memory said in plain
// words) and its class behind the box's details, after which the program goes
// on, or during start-up a failed start-up (see RuntimeBeginStartup).
void UnhandledException(std::exception_ptr exception);

// Raises ThreadAccessingUIException off the main thread, and a
// RuntimeException while the runtime is not up. Every user-interface
// operation of the framework calls it first.
void CheckMainThread();

// Called with the name of each runtime and start-up step as it begins (and a
// step may throw from it); for diagnostics and tests.
void RuntimeSetTraceHook(std::function<void(const String& step)> hook);
void RuntimeTrace(const String& step);

// A modal message box with the text, shown as it is, never read as markup;
// returns when the user dismisses it.
void MsgBox(const String& text);
// The system alert sound.
void Beep();
