/*
 * Keeps the declared document types in one function-local static record. Initialize declares a
 * text type and an untitled one, appends each to the list and registers it, and the accessors read
 * the same record. Reset replaces the whole record with an empty one. Before Initialize or after
 * Reset, the accessors give null pointers and an empty list.
 */
#include "app/FileTypes.h"

namespace {

struct Declared {
    std::shared_ptr<FileType> text;
    std::shared_ptr<FileType> untitledType;
    std::vector<std::shared_ptr<FileType>> all;
};

Declared& Types() {
    static Declared declared;
    return declared;
}

std::shared_ptr<FileType> Declare(const String& name, const String& macType,
                                  const String& macCreator) {
    auto type = std::make_shared<FileType>();
    type->Name = name;
    type->Extensions = "";
    type->MacType = macType;
    type->MacCreator = macCreator;
    type->MimeType = "";
    type->Imported = true;
    type->ConformsTo = "";
    return type;
}

void AppendAndRegister(const std::shared_ptr<FileType>& type) {
    Types().all.push_back(type);
    type->Register();
}

} // namespace

namespace FileTypes {

std::shared_ptr<FileType> Text() {
    return Types().text;
}

std::shared_ptr<FileType> UntitledType() {
    return Types().untitledType;
}

const std::vector<std::shared_ptr<FileType>>& pAllFileTypes() {
    return Types().all;
}

void Initialize() {
    Types().text = Declare("text", "TEXT", "R*ch");
    AppendAndRegister(Types().text);
    Types().untitledType = Declare("", "", "");
    AppendAndRegister(Types().untitledType);
}

void Reset() {
    Types() = Declared{};
}

} // namespace FileTypes
