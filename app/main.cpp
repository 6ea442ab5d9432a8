/*
 * Initialises the runtime and runs the class initialisers, then start-up and the event loop, then
 * the finalisers.
 */
#include "app/Startup.h"
#include "common/VersionData.h"
#include "framework/Runtime.h"

int main(int argc, char** argv) {
    RuntimeInit(argc, argv, kPackageInfo);
    RuntimePerformInitializers(ProgramClasses());
    Main();
    RuntimePerformFinalizers();
    return RuntimeExit();
}
