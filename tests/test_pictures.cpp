// The six pictures: each read from the resources once it loads, then handed
// out as the same object; a load that gives nothing is tried again.
#include "app/Pictures.h"

#include "Runtime.h"

#include <QTest>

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
    }
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
