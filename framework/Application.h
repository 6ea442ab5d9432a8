// The application object, the declared file types and the HiDPI flag.
#pragma once

#include "framework/Exceptions.h"
#include "framework/MenuHandlers.h"
#include "framework/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

class Application {
public:
    virtual ~Application() = default;

    void _x_SetVersionData(int64_t majorVersion, int64_t minorVersion, int64_t bugVersion,
                           int64_t nonReleaseVersion, int64_t stageCode, String longVersion,
                           String shortVersion, String packageInfo);
    // Registers the application-level handler of the menu item of that name.
    void AddMenuHandler(const String& itemName, MenuHandler handler);
    // The application-level handler of the item, or an empty function.
    MenuHandler MenuHandlerFor(const String& itemName) const;

    // Qt 6 scales for high-resolution displays by itself; the flag is only
    // kept, for whoever asks.
    static void SetSupportsHiDPI(bool supports);
    static bool SupportsHiDPI();

    // The UnhandledException event: True when the application has handled the
    // failure. Not implemented by default, so the default handling applies.
    virtual bool UnhandledException(const RuntimeException& error);

    int64_t MajorVersion = 0;
    int64_t MinorVersion = 0;
    int64_t BugVersion = 0;
    int64_t NonReleaseVersion = 0;
    int64_t StageCode = 0;
    String LongVersion;
    String ShortVersion;
    String PackageInfo;

private:
    MenuHandlers menuHandlers;
};

// A document type declared to the framework.
class FileType {
public:
    String Name;
    String Extensions;
    String MacType;
    String MacCreator;
    String MimeType;
    bool Imported = false;
    String ConformsTo;

    // Declares the type to the framework.
    void Register();
};

// The application object. The runtime holds it from here until the
// finalisers, and offers it each failure that nobody caught.
void RuntimeRegisterAppObject(std::shared_ptr<Application> app);
std::shared_ptr<Application> GetAppObject();

// The declared file types, in the order of registration.
const std::vector<FileType>& RegisteredFileTypes();
