// On a real X server at two pixels per point, the main window's pictures reach
// the screen pixel for pixel from their double-size versions: crisp, not a
// small picture blown up.
#include "app/ControlWnd.h"
#include "framework/Controls.h"
#include "tests/support/DesktopPatience.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

// The mean difference of two images' colour channels, from 0 (the same) to
// 255.
double MeanDifference(const QImage& one, const QImage& other) {
    double sum = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        }
    }
    return sum / (3.0 * one.width() * one.height());
}

// How far the screen under the widget is from `picture` laid over the
// window's background. The screen is read a point beyond the widget on each
// side and the best match taken within a device pixel either way, since
// reading the screen at two pixels per point may round the place by one.
double DifferenceFromScreen(const QWidget& widget, const QImage& picture) {
    const QPoint origin = widget.mapToGlobal(QPoint(-1, -1));
    const QImage shot =
        widget.screen()
            ->grabWindow(0, origin.x(), origin.y(), widget.width() + 2, widget.height() + 2)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    // The pictures keep their edges clear, so the corner shows the background.
    QImage expected(picture.size(), QImage::Format_RGB32);
    expected.fill(shot.pixel(2, 2));
    QPainter(&expected).drawImage(expected.rect(), picture);
    double least = 255;
    for (int dy = 1; dy <= 3; ++dy) {
        for (int dx = 1; dx <= 3; ++dx) {
            least = std::min(
                least, MeanDifference(shot.copy(QRect(QPoint(dx, dy), expected.size())), expected));
        }
    }
    return least;
}

} // namespace

class DesktopPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartProgram();
        QCOMPARE(qGuiApp->devicePixelRatio(), 2.0);
    }

    void cleanupTestCase() { CloseAllWindows(); }

    // The help button lies below the bottom of the test desktop at this
    // scale, and the About window lays its pictures over one another.
    void picturesAreCrisp_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file");
        QTest::newRow("logo") << "Canvas1"
                              << "QL150@2x.png";
        QTest::newRow("title") << "Canvas2"
                               << "QL@2x.png";
        QTest::newRow("credit") << "Canvas3"
                                << "by@2x.png";
    }

    void picturesAreCrisp() {
        QFETCH(QString, control);
        QFETCH(QString, file);
        const std::shared_ptr<class ControlWnd> main = ControlWnd();
        QVERIFY(QTest::qWaitForWindowExposed(main->Widget(), kPatience));
        const QWidget* canvas = main->ControlAs<Canvas>(control.toStdString())->Widget();
        const QImage picture(":/" + file);
        QVERIFY(!picture.isNull());
        // Let the window manager finish placing the window before the screen is read.
        QTRY_VERIFY_WITH_TIMEOUT(DifferenceFromScreen(*canvas, picture) < 2, kPatience);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    DesktopPicturesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "desktop_pictures.moc"
