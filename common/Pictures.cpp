#include "common/Pictures.h"

namespace {

// One accessor's state: its first-use flag and the picture it has loaded.
struct PictureCache {
    bool used = false;
    std::shared_ptr<Picture> pic;
};

// A picture that loaded is kept for good; a load that gave nothing, or that
// failed, is tried again at the next call.
std::shared_ptr<Picture> Cached(PictureCache& cache, const String& fileName) {
    if (!cache.used) {
        cache.used = true;
        cache.pic = nullptr;
    }
    if (!cache.pic) {
        cache.pic = Picture::OpenFromApp(fileName);
    }
    return cache.pic;
}

} // namespace

std::shared_ptr<Picture> Q() {
    static PictureCache cache;
    return Cached(cache, "Q.png");
}

std::shared_ptr<Picture> QL150() {
    static PictureCache cache;
    return Cached(cache, "QL150.png");
}

std::shared_ptr<Picture> QL() {
    static PictureCache cache;
    return Cached(cache, "QL.png");
}

std::shared_ptr<Picture> by() {
    static PictureCache cache;
    return Cached(cache, "by.png");
}

std::shared_ptr<Picture> quil() {
    static PictureCache cache;
    return Cached(cache, "quil.png");
}

std::shared_ptr<Picture> lett() {
    static PictureCache cache;
    return Cached(cache, "lett.png");
}
