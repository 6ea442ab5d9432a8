/*
 * Gives the matrix library a table of host services made of static functions, which reach the one
 * live host through a static pointer set by the constructor and cleared by the destructor. The
 * constructor hands the table to the library's main function and keeps the lookup it returns,
 * which Entry uses to fetch entry points by signature. A failure the library raises stays pending
 * until TakeFailure swaps it out, and counters track objects and texts as they are made and
 * released.
 */
#include "tests/support/PluginTestHost.h"

#include "plugin/MatrixPluginNames.h"

#include <cstdlib>
#include <cstring>

// The count starts at one, so a single ReleaseObject runs the exit entry and deletes the object.
struct PluginObject {
    void* data = nullptr;
    int references = 1;
};

struct PluginText {
    std::string bytes;
};

PluginTestHost* PluginTestHost::current = nullptr;

PluginTestHost::PluginTestHost(PluginMainFunction pluginMain) {
    if (current != nullptr) {
        std::abort(); // two hosts at once would share the library's one table
    }
    current = this;
    services = PluginHostServices{PLUGIN_ABI_VERSION, RaiseException, NewTextService,
                                  TextData,           ReleaseText,    NewObject,
                                  ReleaseObject,      ObjectData,     SetObjectData};
    lookup = pluginMain(&services);
}

PluginTestHost::~PluginTestHost() {
    current = nullptr;
}

PluginObject* PluginTestHost::NewMatrix() {
    return services.NewObject(kMatrixClass);
}

void PluginTestHost::Release(PluginObject* object) {
    services.ReleaseObject(object);
}

PluginText* PluginTestHost::NewText(std::string_view bytes) {
    return services.NewText(bytes.data(), bytes.size());
}

std::string PluginTestHost::TakeText(PluginText* text) {
    if (text == nullptr) {
        return {};
    }
    // Copied out before ReleaseText deletes the text.
    std::string bytes = text->bytes;
    ReleaseText(text);
    return bytes;
}

PluginObject* PluginTestHost::MatrixFromText(int64_t rows, int64_t columns, std::string_view text) {
    PluginObject* matrix = NewMatrix();
    if (matrix == nullptr) {
        return nullptr;
    }
    PluginText* argument = NewText(text);
    // The constructor reports failure only through RaiseException, so pending is checked after the
    // call; the argument text is released either way.
    Entry<TextConstructor>(kSignatureConstructorText)(matrix, rows, columns, argument);
    ReleaseText(argument);
    if (pending) {
        Release(matrix);
        return nullptr;
    }
    return matrix;
}

std::string PluginTestHost::Str(PluginObject* matrix) {
    return TakeText(Entry<TextOperation>(kSignatureStr)(matrix));
}

std::optional<PluginTestHost::Failure> PluginTestHost::TakeFailure() {
    std::optional<Failure> failure;
    failure.swap(pending);
    return failure;
}

void PluginTestHost::RaiseException(const char* className, const char* message) {
    // A second raise while one is pending is counted, and the newer failure replaces the older
    // one.
    if (current->pending) {
        ++current->failuresOverwritten;
    }
    current->pending = Failure{className, message};
}

PluginText* PluginTestHost::NewTextService(const char* utf8, size_t length) {
    ++current->liveTexts;
    return new PluginText{std::string(utf8, length)};
}

const char* PluginTestHost::TextData(const PluginText* text, size_t* length) {
    *length = text->bytes.size();
    return text->bytes.data();
}

void PluginTestHost::ReleaseText(PluginText* text) {
    if (text == nullptr) {
        return;
    }
    --current->liveTexts;
    delete text;
}

PluginObject* PluginTestHost::NewObject(const char* className) {
    PluginTestHost& host = *current;
    // The flag is cleared on every failing call, so FailNextNewObject makes exactly one call fail.
    if (std::strcmp(className, kMatrixClass) != 0 || host.failNextNewObject) {
        host.failNextNewObject = false;
        RaiseException("RuntimeException", "the test host cannot make this object");
        return nullptr;
    }
    auto* object = new PluginObject;
    ++host.objectsMade;
    ++host.liveObjects;
    // If init raises, ReleaseObject runs exit and lowers liveObjects, but objectsMade still counts
    // the attempt.
    host.Entry<void(PluginObject*)>(kSignatureInit)(object);
    if (host.pending) {
        ReleaseObject(object);
        return nullptr;
    }
    return object;
}

void PluginTestHost::ReleaseObject(PluginObject* object) {
    // Null is ignored, and an object that still has references after the decrement is kept.
    if (object == nullptr || --object->references > 0) {
        return;
    }
    PluginTestHost& host = *current;
    host.Entry<void(PluginObject*)>(kSignatureExit)(object);
    ++host.objectsExited;
    --host.liveObjects;
    delete object;
}

void* PluginTestHost::ObjectData(const PluginObject* object) {
    return object->data;
}

void PluginTestHost::SetObjectData(PluginObject* object, void* data) {
    object->data = data;
}
