#include "framework/Picture.h"

#include "PictureImpl.h"
#include "framework/Runtime.h"

#include <QFileInfo>
#include <QGuiApplication>

Picture::Picture(std::unique_ptr<Impl> impl) : impl(std::move(impl)) {}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::OpenFromApp(const String& fileName) {
    CheckMainThread();
    RuntimeTrace("Picture.OpenFromApp");
    if (fileName.empty()) {
        return nullptr;
    }
    // On a high-resolution display a picture drawn at twice the size, where
    // the resources hold one ("Q@2x.png" beside "Q.png"), keeps it crisp at
    // the same size in points.
    const QFileInfo file(":/" + QString::fromStdString(fileName));
    const QFileInfo doubled(file.path() + '/' + file.completeBaseName() + "@2x." + file.suffix());
    const bool sharper = qGuiApp->devicePixelRatio() > 1 && doubled.exists();
    auto pixels = std::make_unique<Impl>();
    if (!pixels->pixmap.load(sharper ? doubled.filePath() : file.filePath())) {
        return nullptr;
    }
    pixels->pixmap.setDevicePixelRatio(sharper ? 2 : 1);
    return std::make_shared<Picture>(std::move(pixels));
}

int64_t Picture::Width() const {
    return impl->pixmap.deviceIndependentSize().toSize().width();
}

int64_t Picture::Height() const {
    return impl->pixmap.deviceIndependentSize().toSize().height();
}
