// What tests of the program's windows share: the program started as main
// starts it (without entering the event loop, which the tests drive), and a
// watcher that reads and dismisses message boxes.
#pragma once

#include "Runtime.h"
#include "Window.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>

// A fresh runtime, as main's first step makes it.
inline void StartRuntime() {
    int argc = 1;
    static char name[] = "quillet";
    char* argv[] = {name, nullptr};
    RuntimeInit(argc, argv);
}

// Runs the runtime's start and the early start-up steps: classes registered,
// the matrix library loaded, the application object in place. No window opens.
inline void StartProgram() {
    StartRuntime();
    RuntimePerformInitializers(ProgramClasses());
    EarlyStartup();
}

// Closes every live window, stops what a closed window left pending, and
// lets Qt delete what the closes left.
inline void CloseAllWindows() {
    while (!LiveWindows().empty()) {
        LiveWindows().front()->Close();
    }
    ReleaseLiveWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads and dismisses every modal message box that comes up while it lives.
class BoxWatcher : public QObject {
public:
    BoxWatcher() {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                details.push_back(box->informativeText());
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(5);
    }

    // The text of each box, in order.
    QStringList texts;
    // The informative text under each.
    QStringList details;

private:
    QTimer timer;
};
