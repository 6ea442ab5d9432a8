#include "framework/Picture.h"

#include "framework/Runtime.h"

#include <QFileInfo>
#include <QGuiApplication>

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
    QPixmap pixmap;
    if (!pixmap.load(sharper ? doubled.filePath() : file.filePath())) {
        return nullptr;
    }
    pixmap.setDevicePixelRatio(sharper ? 2 : 1);
    return std::make_shared<Picture>(std::move(pixmap));
}
