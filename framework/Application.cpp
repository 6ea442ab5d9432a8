#include "framework/Application.h"

#include "framework/Runtime.h"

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
    // Qt 6 scales for high-resolution displays by itself; the runtime keeps
    // the flag for whoever asks.
    RuntimeSetSupportsHiDPI(supports);
}

bool Application::SupportsHiDPI() {
    return RuntimeSupportsHiDPI();
}

bool Application::UnhandledException(const RuntimeException&) {
    return false;
}

void FileType::Register() {
    RuntimeTrace("FileType.Register");
    RuntimeRegisterFileType(*this);
}
