// The matrix library's classes as the runtime registers them.
#pragma once

#include "framework/ClassRegistry.h"

#include <vector>

// Matrix, Complex, ComplexMatrix and the seven failure kinds. Registering
// Matrix hands the loader the entry table of the library's operations.
std::vector<RuntimeClass> MatrixLibraryClasses();
