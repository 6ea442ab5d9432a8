// What both matrix library tests share: the test host, owning handles, and
// the checks that every test ends with (every object released and exited).
#pragma once

#include "plugin/MatrixPlugin.h"
#include "tests/support/PluginTestHost.h"

#include <QByteArray>
#include <QTest>

#include <memory>
#include <string>

struct ReleaseObject {
    PluginTestHost* host;
    void operator()(PluginObject* object) const { host->release(object); }
};
using Handle = std::unique_ptr<PluginObject, ReleaseObject>;

class PluginFixture {
protected:
    PluginTestHost host{PluginMain};

    Handle own(PluginObject* object) { return Handle(object, ReleaseObject{&host}); }

    Handle fromText(int64_t rows, int64_t columns, const QByteArray& text) {
        return own(host.matrixFromText(rows, columns, text.toStdString()));
    }

    // Sizes read off the text: one line per row, blank-separated values.
    Handle fromRows(const QByteArray& text) {
        const QList<QByteArray> lines = text.split('\n');
        return fromText(lines.size(), lines.first().simplified().split(' ').size(), text);
    }

    QByteArray str(PluginObject* matrix) { return QByteArray::fromStdString(host.str(matrix)); }

    QByteArray failureText() {
        const auto failure = host.takeFailure();
        return failure ? QByteArray::fromStdString(failure->className + ": " + failure->message)
                       : QByteArray("no failure");
    }

    // Every test ends with nothing pending and every object exited once.
    void checkHostIsClean() {
        QCOMPARE(failureText(), QByteArray("no failure"));
        QCOMPARE(host.failuresOverwritten(), 0);
        QCOMPARE(host.liveObjects(), 0);
        QCOMPARE(host.liveTexts(), 0);
        QCOMPARE(host.objectsExited(), host.objectsMade());
    }
};
