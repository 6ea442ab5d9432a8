#include "framework/Canvas.h"

#include "PictureImpl.h"
#include "WidgetSupport.h"
#include "framework/Runtime.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas* canvas) : canvas(canvas) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (std::shared_ptr<Picture> picture = canvas->Backdrop()) {
            QPainter(this).drawPixmap(0, 0, picture->Pixels().pixmap);
        }
    }

    // A press that the canvas leaves goes on to its window: with no MouseDown
    // bound, or one that answers False. A MouseDown that fails ends it, as a
    // failing menu handler ends its item's offer.
    void mousePressEvent(QMouseEvent* event) override {
        if (!canvas->MouseDown) {
            event->ignore();
            return;
        }
        const QPoint position = event->position().toPoint();
        Canvas& target = *canvas;
        bool handled = true;
        RuntimeDispatch([&target, position, &handled] {
            handled = target.MouseDown(target, position.x(), position.y());
        });
        event->setAccepted(handled);
    }

private:
    Canvas* canvas;
};

} // namespace

Canvas::Canvas(Window& owner) : RectControl(owner, NewWidget<CanvasWidget>(this)) {}

std::shared_ptr<Picture> Canvas::Backdrop() const {
    return backdrop;
}

void Canvas::SetBackdrop(std::shared_ptr<Picture> picture) {
    CheckMainThread();
    backdrop = std::move(picture);
    Widget()->update();
}

bool Canvas::SetProperty(const String& name, const PropertyValue& value) {
    // A picture control types nothing and has no focus ring to draw.
    if (IsOneOf(name, {"AllowFocusRing", "AllowTabs", "DoubleBuffer"})) {
        return true;
    }
    return RectControl::SetProperty(name, value);
}
