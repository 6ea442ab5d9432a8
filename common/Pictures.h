// The program's six pictures, each loaded from the resources on first use
// and kept for the rest of the run.
#pragma once

#include "framework/Picture.h"

#include <memory>

// Each returns its picture, or null when the resource yielded none (then the
// next call tries again).
std::shared_ptr<Picture> Q();
std::shared_ptr<Picture> QL150();
std::shared_ptr<Picture> QL();
std::shared_ptr<Picture> by();
std::shared_ptr<Picture> quil();
std::shared_ptr<Picture> lett();
