// A picture from the program's resources.
#pragma once

#include "framework/Text.h"

#include <cstdint>
#include <memory>

class Picture {
public:
    // The pixels, which only the framework sees (private/PictureImpl.h).
    struct Impl;

    explicit Picture(std::unique_ptr<Impl> impl);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    // The picture of that file name among the program's resources, or null
    // when there is none or it cannot be read. On a display of more than one
    // pixel per point its double-size version is taken where there is one.
    static std::shared_ptr<Picture> OpenFromApp(const String& fileName);

    // The size in points, whatever the pixels per point.
    int64_t Width() const;
    int64_t Height() const;

    const Impl& Pixels() const { return *impl; }

private:
    std::unique_ptr<Impl> impl;
};
