/*
 * Keeps the application-wide declarations and the application object. The HiDPI flag and the
 * registered file types live in one Declared record reached through RunState. The application
 * object itself is held here only weakly. RuntimeRegisterAppObject records that weak reference and
 * installs a failure handler whose closure keeps the shared pointer, so GetAppObject finds the
 * object for as long as that handler holds it. Menu handlers are kept per item name in the
 * object's own MenuHandlers.
 */
#include "framework/Application.h"

#include "AppFailureHandler.h"
#include "RunState.h"
#include "framework/Runtime.h"

namespace {

struct Declared {
    std::vector<FileType> fileTypes;
    bool supportsHiDPI = false;
};

// The runtime's handler owns the object; this only finds it.
std::weak_ptr<Application>& AppObject() {
    // Empty until RuntimeRegisterAppObject runs, so GetAppObject returns null before then.
    static std::weak_ptr<Application> app;
    return app;
}

} // namespace

void Application::_x_SetVersionData(int64_t majorVersion, int64_t minorVersion, int64_t bugVersion,
                                    int64_t nonReleaseVersion, int64_t stageCode,
                                    String longVersion, String shortVersion, String packageInfo) {
    MajorVersion = majorVersion;
    MinorVersion = minorVersion;
    BugVersion = bugVersion;
    NonReleaseVersion = nonReleaseVersion;
    StageCode = stageCode;
    LongVersion = std::move(longVersion);
    ShortVersion = std::move(shortVersion);
    PackageInfo = std::move(packageInfo);
}

void Application::AddMenuHandler(const String& itemName, MenuHandler handler) {
    RuntimeTrace("Application.AddMenuHandler");
    menuHandlers.Add(itemName, std::move(handler));
}

MenuHandler Application::MenuHandlerFor(const String& itemName) const {
    return menuHandlers.For(itemName);
}

void Application::SetSupportsHiDPI(bool supports) {
    RuntimeTrace("Application.SetSupportsHiDPI");
    RunState<Declared>().supportsHiDPI = supports;
}

bool Application::SupportsHiDPI() {
    return RunState<Declared>().supportsHiDPI;
}

bool Application::UnhandledException(const RuntimeException&) {
    return false;
}

void FileType::Register() {
    RuntimeTrace("FileType.Register");
    // Stores a copy, so later changes to this FileType do not reach the list; registering the same
    // type twice adds two rows.
    RunState<Declared>().fileTypes.push_back(*this);
}

const std::vector<FileType>& RegisteredFileTypes() {
    return RunState<Declared>().fileTypes;
}

void RuntimeRegisterAppObject(std::shared_ptr<Application> app) {
    RuntimeTrace("RuntimeRegisterAppObject");
    // The weak reference must be taken before the move below, which leaves app empty.
    AppObject() = app;
    RuntimeSetAppFailureHandler([app = std::move(app)](const RuntimeException& error) {
        // With a null app this answers false, so the default handling applies.
        return app && app->UnhandledException(error);
    });
}

std::shared_ptr<Application> GetAppObject() {
    return AppObject().lock();
}
