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
    void operator()(PluginObject* object) const { host->Release(object); }
};
using Handle = std::unique_ptr<PluginObject, ReleaseObject>;

class PluginFixture {
protected:
    PluginTestHost host{PluginMain};

    Handle Own(PluginObject* object) { return Handle(object, ReleaseObject{&host}); }

    Handle FromText(int64_t rows, int64_t columns, const QByteArray& text) {
        return Own(host.MatrixFromText(rows, columns, text.toStdString()));
    }

    // Sizes read off the text: one line per row, blank-separated values.
    Handle FromRows(const QByteArray& text) {
        const QList<QByteArray> lines = text.split('\n');
        return FromText(lines.size(), lines.first().simplified().split(' ').size(), text);
    }

    QByteArray Str(PluginObject* matrix) { return QByteArray::fromStdString(host.Str(matrix)); }

    QByteArray FailureText() {
        const auto failure = host.TakeFailure();
        return failure ? QByteArray::fromStdString(failure->className + ": " + failure->message)
                       : QByteArray("no failure");
    }

    // Every test ends with nothing pending and every object exited once.
    void CheckHostIsClean() {
        QCOMPARE(FailureText(), QByteArray("no failure"));
        QCOMPARE(host.FailuresOverwritten(), 0);
        QCOMPARE(host.LiveObjects(), 0);
        QCOMPARE(host.LiveTexts(), 0);
        QCOMPARE(host.ObjectsExited(), host.ObjectsMade());
    }
};
