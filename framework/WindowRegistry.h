// The owner of every window object, and so the answer to when a window's
// object goes:
//
// - A window is live from its Constructor until it closes, shown or hidden:
//   the registry holds it, and GetImplicitWindow finds it by its class.
// - Close takes it out of the live windows (the accessor then makes a fresh
//   one) and the registry keeps it, closed, until the event loop is back from
//   the handler that closed it; a modal loop inside that handler, a message
//   box say, does not count. A single-shot timer of the window that has not
//   fired yet fires at once, and the window stays until the event loop is
//   back from that timer's Action too.
// - At exit the finalisers let go of every window, live or closed, before
//   the application object goes; no window is left for Qt's shutdown.
//
// Nothing else keeps a window: a handler holds its window only while it runs;
// the frame, the controls and the bound handlers only point at it.
#pragma once

#include "framework/Text.h"

#include <functional>
#include <memory>
#include <vector>

class Window;

// The live window of the class of that full name, shown or hidden, or null.
std::shared_ptr<Window> GetImplicitWindow(const String& fullName);
// The live windows.
std::vector<std::shared_ptr<Window>> LiveWindows();
// Lets go of every window, live or closed, without raising its Close event
// (at exit).
void ReleaseAllWindows();

// For Window: the window of the class of that full name has become live.
void AddLiveWindow(const String& fullName, std::shared_ptr<Window> window);
// For Window: the window has closed. stillRunning tells whether one of its
// controls still runs for it (a single-shot timer about to fire): the
// registry keeps the window while one does.
void KeepClosedWindow(const std::shared_ptr<Window>& window, std::function<bool()> stillRunning);
// For a closed window's timer that has fired: the window may go once the
// event loop is back from its Action.
void ReleaseClosedWindowLater(const std::shared_ptr<Window>& window);
