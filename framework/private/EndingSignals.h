// SIGTERM, SIGINT and SIGHUP end the program the way File > Quit does.
#pragma once

// From here on SIGTERM and SIGHUP quit with status 0, and SIGINT with 130; a
// second of them while the program quits ends it at once. Installed once; a
// fresh runtime starts with no signal received.
void WatchEndingSignals();
