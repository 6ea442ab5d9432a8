// The document types that the program declares to the framework. The program
// opens and saves no documents; the types are only declared.
#pragma once

#include "framework/Application.h"

#include <memory>
#include <vector>

namespace FileTypes {

std::shared_ptr<FileType> Text();
std::shared_ptr<FileType> UntitledType();
// Every declared type, in the order of declaration.
const std::vector<std::shared_ptr<FileType>>& pAllFileTypes();

// Declares the two types.
void Initialize();
// Back to no types at all, as before start-up.
void Reset();

} // namespace FileTypes
