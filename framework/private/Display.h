// The display the program runs on, and the clipboard it shares with the
// desktop.
#pragma once

#include "framework/Text.h"

// Before Qt starts: where there is no display to show windows on, or the one
// named does not answer, says so in one line on standard error, naming the
// program, and ends the process with status 1.
void EndUnlessDisplayIsThere(const String& programName);
// Whether windows and boxes reach a screen (not so on the offscreen platform).
bool HasDisplay();
// Before Qt shuts down: renders what the program put on the clipboard, so that
// the desktop's clipboard manager can take it over.
void RenderWhatTheProgramCopied();
