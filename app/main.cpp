#include "app/Startup.h"

int main(int argc, char** argv) {
    RuntimeInit(argc, argv);
    RuntimePerformInitializers(ProgramClasses());
    Main();
    RuntimePerformFinalizers();
    return RuntimeExit();
}
