// A picture's pixels, for the framework's drawing.
#pragma once

#include "framework/Picture.h"

#include <QPixmap>

struct Picture::Impl {
    QPixmap pixmap;
};
