/*
 * Runs the program's start-up. ProgramClasses lists the classes the runtime initialises. Main runs
 * the early steps, the framework's initialisation with LateStartup, and the event loop, all inside
 * one dispatch. NewAppInstance registers the application object before ApplicationAddMenuHandlers
 * fetches it through App(), which throws if it gets null.
 */
#include "app/Startup.h"

#include "app/ControlWnd.h"
#include "app/FileTypes.h"
#include "app/HandleAboutMenu.h"
#include "common/VersionData.h"
#include "framework/PluginLoader.h"
#include "framework/Runtime.h"
#include "matrix/MatrixClasses.h"
#include "windows/AboutWnd.h"
#include "windows/DescriptionWnd.h"

std::vector<RuntimeClass> ProgramClasses() {
    std::vector<RuntimeClass> classes = FrameworkClasses();
    for (RuntimeClass& runtimeClass : MatrixLibraryClasses()) {
        classes.push_back(std::move(runtimeClass));
    }
    const std::vector<RuntimeClass> own = {
        {"FileTypes", FileTypes::Reset, {}, {}},
        {ControlWnd::kFullName, {}, {}, {}},
        {"Menu", {}, {}, {}},
        {AboutWnd::Timer1::kFullName, {}, {}, {}},
        {AboutWnd::kFullName, {}, {}, {}},
        {"HandleAboutMenu", {}, {}, {}},
        {DescriptionWnd::kFullName, {}, {}, {}},
    };
    classes.insert(classes.end(), own.begin(), own.end());
    return classes;
}

void Main() {
    RuntimeBeginStartup();
    // The framework's exception callback: the steps run through the dispatch
    // boundary, as every handler does, so the first failure skips the
    // remaining steps and goes to UnhandledException.
    RuntimeDispatch([] {
        EarlyStartup();
        RunFrameworkInitialization(LateStartup);
        RuntimeEndStartup();
        RuntimeRun();
    });
}

void EarlyStartup() {
    Application::SetSupportsHiDPI(true);
    RuntimeInitExternalClasses();
    InitPluginEntrypoints();
    InitFileTypes();
    NewAppInstance();
    ApplicationAddMenuHandlers();
}

void InitFileTypes() {
    FileTypes::Initialize();
}

void NewAppInstance() {
    auto app = std::make_shared<HandleAboutMenu>();
    app->Constructor();
    // The version constants are set on the object before it is registered.
    app->_x_SetVersionData(kMajorVersion, kMinorVersion, kBugVersion, kNonReleaseVersion,
                           kStageCode, kRightsNotice, kShortVersion, kPackageInfo);
    RuntimeRegisterAppObject(app);
}

void ApplicationAddMenuHandlers() {
    std::shared_ptr<HandleAboutMenu> app = App();
    if (!app) {
        throw NilObjectException("the application object is missing");
    }
    // The handler holds only a weak reference, so on its own it does not keep the application
    // object alive. Once the object is gone, the menu action throws instead of calling it.
    std::weak_ptr<HandleAboutMenu> weakApp = app;
    app->AddMenuHandler("AboutMenuItem", [weakApp] {
        std::shared_ptr<HandleAboutMenu> target = weakApp.lock();
        if (!target) {
            throw NilObjectException("the application object is gone");
        }
        return target->AboutMenuItem_Action();
    });
}

void LateStartup() {
    MakeDefaultView();
}

// Creates the About window, and the pointer that comes back is discarded.
void MakeDefaultView() {
    AboutWnd();
}
