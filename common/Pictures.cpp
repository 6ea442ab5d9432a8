#include "common/Pictures.h"

namespace {

// A picture that loaded is kept for good; a load that gave nothing, or that
// failed, is tried again at the next call.
std::shared_ptr<Picture> Cached(std::shared_ptr<Picture>& cache, const String& fileName) {
    if (!cache) {
        cache = Picture::OpenFromApp(fileName);
    }
    return cache;
}

} // namespace

std::shared_ptr<Picture> Q() {
    static std::shared_ptr<Picture> cache;
    return Cached(cache, "Q.png");
}

std::shared_ptr<Picture> QL150() {
    static std::shared_ptr<Picture> cache;
    return Cached(cache, "QL150.png");
}

std::shared_ptr<Picture> QL() {
    static std::shared_ptr<Picture> cache;
    return Cached(cache, "QL.png");
}

std::shared_ptr<Picture> by() {
    static std::shared_ptr<Picture> cache;
    return Cached(cache, "by.png");
}

std::shared_ptr<Picture> quil() {
    static std::shared_ptr<Picture> cache;
    return Cached(cache, "quil.png");
}

std::shared_ptr<Picture> lett() {
    static std::shared_ptr<Picture> cache;
    return Cached(cache, "lett.png");
}
