#include "Picture.h"

#include "Runtime.h"

std::shared_ptr<Picture> Picture::OpenFromApp(const String& fileName) {
    CheckMainThread();
    RuntimeTrace("Picture.OpenFromApp");
    QPixmap pixmap;
    if (fileName.empty() || !pixmap.load(QString::fromStdString(":/" + fileName))) {
        return nullptr;
    }
    return std::make_shared<Picture>(std::move(pixmap));
}
