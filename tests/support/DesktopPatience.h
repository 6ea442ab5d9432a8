// How long a desktop test waits for what the X server and the window manager
// do. A busy machine (tests run in parallel, a build beside them) may take
// seconds; a test goes on as soon as the event has come.
#pragma once

constexpr int kPatience = 30000;
