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
    PluginLookupFunction lookupFunction() const { return lookup_; }
    template <typename Function> Function* entry(const char* signature) const {
        return reinterpret_cast<Function*>(lookup_(signature));
    }

    PluginObject* newMatrix();
    void release(PluginObject* object);
    PluginText* newText(std::string_view bytes);
    // The text's bytes; gives the reference back.
    std::string takeText(PluginText* text);

    // A new matrix from the text constructor, or null with the failure kept.
    PluginObject* matrixFromText(int64_t rows, int64_t columns, std::string_view text);
    // Str of the matrix, or an empty text with the failure kept.
    std::string str(PluginObject* matrix);

    // The failure that the library left pending, if any; clears it.
    std::optional<Failure> takeFailure();
    // Failures raised while another one was still pending: the library must
    // return at once after raising one.
    int failuresOverwritten() const { return failuresOverwritten_; }

    // Makes the next NewObject fail, as a host out of memory would.
    void failNextNewObject() { failNextNewObject_ = true; }

    int objectsMade() const { return objectsMade_; }
    int objectsExited() const { return objectsExited_; }
    int liveObjects() const { return liveObjects_; }
    int liveTexts() const { return liveTexts_; }

private:
    static void raiseException(const char* className, const char* message);
    static PluginText* newTextService(const char* utf8, size_t length);
    static const char* textData(const PluginText* text, size_t* length);
    static void releaseText(PluginText* text);
    static PluginObject* newObject(const char* className);
    static void releaseObject(PluginObject* object);
    static void* objectData(const PluginObject* object);
    static void setObjectData(PluginObject* object, void* data);

    static PluginTestHost* current_;

    PluginHostServices services_{};
    PluginLookupFunction lookup_ = nullptr;
    std::optional<Failure> pending_;
    int failuresOverwritten_ = 0;
    bool failNextNewObject_ = false;
    int objectsMade_ = 0;
    int objectsExited_ = 0;
    int liveObjects_ = 0;
    int liveTexts_ = 0;
};
