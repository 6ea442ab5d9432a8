#include "tests/support/PluginTestHost.h"

#include <cstdlib>
#include <cstring>

struct PluginObject {
    void* data = nullptr;
    int references = 1;
};

struct PluginText {
    std::string bytes;
};

PluginTestHost* PluginTestHost::current_ = nullptr;

PluginTestHost::PluginTestHost(PluginMainFunction pluginMain) {
    if (current_ != nullptr)
        std::abort(); // two hosts at once would share the library's one table
    current_ = this;
    services_ = PluginHostServices{PLUGIN_ABI_VERSION, raiseException, newTextService,
                                   textData,           releaseText,    newObject,
                                   releaseObject,      objectData,     setObjectData};
    lookup_ = pluginMain(&services_);
}

PluginTestHost::~PluginTestHost() {
    current_ = nullptr;
}

PluginObject* PluginTestHost::newMatrix() {
    return services_.NewObject("Matrix");
}

void PluginTestHost::release(PluginObject* object) {
    services_.ReleaseObject(object);
}

PluginText* PluginTestHost::newText(std::string_view bytes) {
    return services_.NewText(bytes.data(), bytes.size());
}

std::string PluginTestHost::takeText(PluginText* text) {
    if (text == nullptr)
        return {};
    std::string bytes = text->bytes;
    releaseText(text);
    return bytes;
}

PluginObject* PluginTestHost::matrixFromText(int64_t rows, int64_t columns, std::string_view text) {
    PluginObject* matrix = newMatrix();
    if (matrix == nullptr)
        return nullptr;
    PluginText* argument = newText(text);
    entry<TextConstructor>("Matrix.Constructor(numberOfRows As Integer, numberOfColumns As "
                           "Integer, matrixString As String)")(matrix, rows, columns, argument);
    releaseText(argument);
    if (pending_) {
        release(matrix);
        return nullptr;
    }
    return matrix;
}

std::string PluginTestHost::str(PluginObject* matrix) {
    return takeText(entry<TextOperation>("Matrix.Str() As String")(matrix));
}

std::optional<PluginTestHost::Failure> PluginTestHost::takeFailure() {
    std::optional<Failure> failure;
    failure.swap(pending_);
    return failure;
}

void PluginTestHost::raiseException(const char* className, const char* message) {
    if (current_->pending_)
        ++current_->failuresOverwritten_;
    current_->pending_ = Failure{className, message};
}

PluginText* PluginTestHost::newTextService(const char* utf8, size_t length) {
    ++current_->liveTexts_;
    return new PluginText{std::string(utf8, length)};
}

const char* PluginTestHost::textData(const PluginText* text, size_t* length) {
    *length = text->bytes.size();
    return text->bytes.data();
}

void PluginTestHost::releaseText(PluginText* text) {
    if (text == nullptr)
        return;
    --current_->liveTexts_;
    delete text;
}

PluginObject* PluginTestHost::newObject(const char* className) {
    PluginTestHost& host = *current_;
    if (std::strcmp(className, "Matrix") != 0 || host.failNextNewObject_) {
        host.failNextNewObject_ = false;
        raiseException("RuntimeException", "the test host cannot make this object");
        return nullptr;
    }
    auto* object = new PluginObject;
    ++host.objectsMade_;
    ++host.liveObjects_;
    host.entry<void(PluginObject*)>("Matrix.__init")(object);
    if (host.pending_) {
        releaseObject(object);
        return nullptr;
    }
    return object;
}

void PluginTestHost::releaseObject(PluginObject* object) {
    if (object == nullptr || --object->references > 0)
        return;
    PluginTestHost& host = *current_;
    host.entry<void(PluginObject*)>("Matrix.__exit")(object);
    ++host.objectsExited_;
    --host.liveObjects_;
    delete object;
}

void* PluginTestHost::objectData(const PluginObject* object) {
    return object->data;
}

void PluginTestHost::setObjectData(PluginObject* object, void* data) {
    object->data = data;
}
