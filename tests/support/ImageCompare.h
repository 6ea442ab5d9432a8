// Comparing what a widget shows with the picture it should show.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

// How many pixels of two images of one size differ in a colour channel by
// more than blending rounds off.
inline int DifferingPixels(const QImage& one, const QImage& other) {
    int differing = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                   std::abs(qBlue(a) - qBlue(b))}) > 2;
        }
    }
    return differing;
}
