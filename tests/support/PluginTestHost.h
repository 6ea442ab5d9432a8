// A host of the matrix library's services for tests, the benchmark and the
// fuzz target: objects with a data slot and a reference count, texts, and a
// record of the failure that the library raises. No Qt.
#pragma once

#include "framework/PluginAbi.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class PluginTestHost {
public:
    struct Failure {
        std::string className;
        std::string message;
    };

    // The entry points' C types, as the program's binding calls them.
    using TextConstructor = void(PluginObject*, int64_t, int64_t, PluginText*);
    using MatrixOperation = PluginObject*(PluginObject*, PluginObject*);
    using DoubleOperation = PluginObject*(PluginObject*, double);
    using UnaryOperation = PluginObject*(PluginObject*);
    using TextOperation = PluginText*(PluginObject*);
    using CountOperation = int64_t(PluginObject*);

    // Hands this host's services to the library. One host lives at a time.
    explicit PluginTestHost(PluginMainFunction pluginMain);
    ~PluginTestHost();
    PluginTestHost(const PluginTestHost&) = delete;
    PluginTestHost& operator=(const PluginTestHost&) = delete;

    // Null when PluginMain refused the services.
    PluginLookupFunction LookupFunction() const { return lookup; }
    template <typename Function> Function* Entry(const char* signature) const {
        return reinterpret_cast<Function*>(lookup(signature));
    }

    PluginObject* NewMatrix();
    void Release(PluginObject* object);
    PluginText* NewText(std::string_view bytes);
    // The text's bytes; gives the reference back.
    std::string TakeText(PluginText* text);

    // A new matrix from the text constructor, or null with the failure kept.
    PluginObject* MatrixFromText(int64_t rows, int64_t columns, std::string_view text);
    // Str of the matrix, or an empty text with the failure kept.
    std::string Str(PluginObject* matrix);

    // The failure that the library left pending, if any; clears it.
    std::optional<Failure> TakeFailure();
    // Failures raised while another one was still pending: the library must
    // return at once after raising one.
    int FailuresOverwritten() const { return failuresOverwritten; }

    // Makes the next NewObject fail, as a host out of memory would.
    void FailNextNewObject() { failNextNewObject = true; }

    int ObjectsMade() const { return objectsMade; }
    int ObjectsExited() const { return objectsExited; }
    int LiveObjects() const { return liveObjects; }
    int LiveTexts() const { return liveTexts; }

private:
    static void RaiseException(const char* className, const char* message);
    static PluginText* NewTextService(const char* utf8, size_t length);
    static const char* TextData(const PluginText* text, size_t* length);
    static void ReleaseText(PluginText* text);
    static PluginObject* NewObject(const char* className);
    static void ReleaseObject(PluginObject* object);
    static void* ObjectData(const PluginObject* object);
    static void SetObjectData(PluginObject* object, void* data);

    static PluginTestHost* current;

    PluginHostServices services{};
    PluginLookupFunction lookup = nullptr;
    std::optional<Failure> pending;
    int failuresOverwritten = 0;
    bool failNextNewObject = false;
    int objectsMade = 0;
    int objectsExited = 0;
    int liveObjects = 0;
    int liveTexts = 0;
};
