// The six pictures: each read from the resources once it loads, then handed
// out as the same object; a load that gives nothing is tried again. Each is
// drawn at its size in points and at twice that size, and a display of more
// than one pixel per point gets the double-size one. CTest runs this at one
// and at two pixels per point.
#include "common/Pictures.h"

#include "framework/Canvas.h"
#include "framework/Runtime.h"
#include "framework/Window.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/ProgramFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>

namespace {

// Counts the framework's picture loads while it lives.
class LoadCounter {
public:
    LoadCounter() {
        RuntimeSetTraceHook([this](const String& step) { count += step == "Picture.OpenFromApp"; });
    }
    ~LoadCounter() { RuntimeSetTraceHook({}); }
    LoadCounter(const LoadCounter&) = delete;
    LoadCounter& operator=(const LoadCounter&) = delete;

    int count = 0;
};

using Accessor = std::shared_ptr<Picture> (*)();

// The mean difference of two images of one size, over their premultiplied
// colour and alpha channels, from 0 (alike) to 255.
double MeanDifference(const QImage& one, const QImage& other) {
    const QImage a = one.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage b = other.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* lineA = a.constScanLine(y);
        const uchar* lineB = b.constScanLine(y);
        for (int i = 0; i < 4 * a.width(); ++i) {
            sum += std::abs(lineA[i] - lineB[i]);
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

// Whether the image's outermost rows and columns are wholly transparent.
bool ClearAtItsEdges(const QImage& image) {
    const QRect inside = image.rect().adjusted(1, 1, -1, -1);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inside.contains(x, y) && qAlpha(image.pixel(x, y)) != 0) {
                return false;
            }
        }
    }
    return true;
}

// A window with nothing but a canvas that shows the picture.
class PictureWindow : public Window {
public:
    explicit PictureWindow(std::shared_ptr<Picture> picture)
        : Window("PictureWnd.PictureWnd"), picture(std::move(picture)) {}

    void Layout() override {
        SetProperties({{"Width", picture->Width()},
                       {"Height", picture->Height()},
                       {"MenuBarVisible", false},
                       {"Visible", false}});
    }
    void CreateControls() override {
        canvas = New<Canvas>();
        AddControl("Canvas", canvas);
        canvas->SetProperties(
            {{"Left", 0}, {"Top", 0}, {"Width", picture->Width()}, {"Height", picture->Height()}});
        canvas->SetBackdrop(picture);
    }

    std::shared_ptr<Picture> picture;
    std::shared_ptr<Canvas> canvas;
};

// The picture as a canvas shows it, in the display's pixels.
QImage Shown(const std::shared_ptr<Picture>& picture) {
    auto window = std::make_shared<PictureWindow>(picture);
    window->Constructor();
    const QImage shown = window->canvas->Widget()->grab().toImage().convertToFormat(
        QImage::Format_ARGB32_Premultiplied);
    window->Close();
    return shown;
}

const char* const kPictureNames[] = {"Q", "QL150", "QL", "by", "quil", "lett"};

} // namespace

Q_DECLARE_METATYPE(Accessor)

// The compiled-in pictures can be taken away and given back.
static void RemovePictures() {
    Q_CLEANUP_RESOURCE(pictures);
}

static void RestorePictures() {
    Q_INIT_RESOURCE(pictures);
}

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartRuntime(); }

    // Runs first: quil must not have been loaded yet in this process.
    void aMissingPictureIsTriedAgainAtEveryCall() {
        LoadCounter loads;
        RemovePictures();
        QVERIFY(!quil());
        QVERIFY(!quil());
        QCOMPARE(loads.count, 2);

        RestorePictures();
        const std::shared_ptr<Picture> picture = quil();
        QVERIFY(picture);
        QCOMPARE(loads.count, 3);
        QCOMPARE(quil(), picture);
        QCOMPARE(loads.count, 3);
    }

    void eachPictureLoadsOnceAndIsKept_data() {
        QTest::addColumn<Accessor>("accessor");
        QTest::addColumn<QSize>("size");
        QTest::newRow("Q") << Accessor(Q) << QSize(48, 48);
        QTest::newRow("QL150") << Accessor(QL150) << QSize(162, 159);
        QTest::newRow("QL") << Accessor(QL) << QSize(393, 53);
        QTest::newRow("by") << Accessor(by) << QSize(359, 63);
        QTest::newRow("quil") << Accessor(quil) << QSize(206, 86);
        QTest::newRow("lett") << Accessor(lett) << QSize(216, 67);
    }

    void eachPictureLoadsOnceAndIsKept() {
        QFETCH(Accessor, accessor);
        QFETCH(QSize, size);
        LoadCounter loads;
        const std::shared_ptr<Picture> picture = accessor();
        QVERIFY(picture);
        QVERIFY(loads.count <= 1);
        const int afterFirst = loads.count;
        for (int call = 0; call < 3; ++call) {
            QCOMPARE(accessor(), picture);
        }
        QCOMPARE(loads.count, afterFirst);
        QCOMPARE(QSize(picture->Width(), picture->Height()), size);
        // A canvas of its size shows it pixel for pixel: the double-size
        // version where the display has two pixels per point.
        const QString file = QString(":/") + QTest::currentDataTag() +
                             (qGuiApp->devicePixelRatio() > 1 ? "@2x" : "") + ".png";
        const QImage shown = Shown(picture);
        QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(shown.devicePixelRatio());
        expected.fill(shown.pixel(0, 0));
        QPainter(&expected).drawImage(0, 0, QImage(file));
        QCOMPARE(DifferingPixels(shown, expected), 0);
    }

    void doubleSizeShowsTheSameArtwork_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : kPictureNames) {
            QTest::newRow(name) << QString(name);
        }
    }

    // Halved, the double-size picture is the picture, give or take the
    // smoothing of its edges: both come from one drawing.
    void doubleSizeShowsTheSameArtwork() {
        QFETCH(QString, name);
        const QImage single(":/" + name + ".png");
        const QImage doubled(":/" + name + "@2x.png");
        QVERIFY(!single.isNull() && !doubled.isNull());
        QCOMPARE(doubled.size(), single.size() * 2);
        const QImage halved =
            doubled.scaled(single.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = MeanDifference(halved, single);
        QVERIFY2(difference < 2, qPrintable(QString::number(difference)));
    }

    void artworkLiesInsideItsPicture_data() {
        QTest::addColumn<QString>("file");
        for (const char* name : kPictureNames) {
            for (const char* size : {"", "@2x"}) {
                const QString file = QString(name) + size + ".png";
                QTest::newRow(qPrintable(file)) << file;
            }
        }
    }

    // Nothing of a picture's lettering, halo or outline touches its edge,
    // where the control would cut it off.
    void artworkLiesInsideItsPicture() {
        QFETCH(QString, file);
        const QImage image(":/" + file);
        QVERIFY(!image.isNull());
        QVERIFY(ClearAtItsEdges(image));
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
