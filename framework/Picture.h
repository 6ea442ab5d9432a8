// A picture from the program's resources.
#pragma once

#include "framework/Text.h"

#include <QPixmap>

#include <cstdint>
#include <memory>

class Picture {
public:
    explicit Picture(QPixmap pixmap) : pixmap(std::move(pixmap)) {}

    // The picture of that file name among the program's resources, or null
    // when there is none or it cannot be read. On a display of more than one
    // pixel per point its double-size version is taken where there is one.
    static std::shared_ptr<Picture> OpenFromApp(const String& fileName);

    // The size in points, whatever the pixels per point.
    int64_t Width() const { return pixmap.deviceIndependentSize().toSize().width(); }
    int64_t Height() const { return pixmap.deviceIndependentSize().toSize().height(); }
    const QPixmap& Pixmap() const { return pixmap; }

private:
    QPixmap pixmap;
};
