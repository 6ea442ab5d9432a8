#include "app/Startup.h"

int main(int argc, char** argv) {
    RuntimeInit(argc, argv);
    RuntimePerformInitializers(ProgramClasses());
    RuntimeCallMain(Main);
    RuntimePerformFinalizers();
    return RuntimeExit();
}
