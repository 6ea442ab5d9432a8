// What lasts one run of the runtime. Each part of the framework keeps its
// state of a run (the registered classes, the file types, a plug-in's pending
// failure) in a RunState, so that RuntimeInit starts every part afresh without
// knowing the parts: the tests run the program many times in one process.
#pragma once

// Counts the calls of RuntimeInit.
unsigned RuntimeRunNumber();

// The part's state of this run: T{} again when first reached after RuntimeInit.
template <typename T> T& RunState() {
    static T state;
    static unsigned run = RuntimeRunNumber();
    if (run != RuntimeRunNumber()) {
        state = T{};
        run = RuntimeRunNumber();
    }
    return state;
}
