// What tests of the program's windows share: the program started as main
// starts it (without entering the event loop, which the tests drive), and a
// watcher that reads and dismisses message boxes.
#pragma once

#include "app/Startup.h"
#include "common/VersionData.h"
#include "framework/Runtime.h"
#include "framework/Window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <vector>

// A fresh runtime, as main's first step makes it.
inline void StartRuntime() {
    int argc = 1;
    static char name[] = "quillet";
    char* argv[] = {name, nullptr};
    RuntimeInit(argc, argv, kPackageInfo);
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
    ReleaseAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reads and dismisses every modal message box that comes up while it lives.
class BoxWatcher : public QObject {
public:
    BoxWatcher() {
        connect(&timer, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text());
                details.push_back(box->detailedText());
                box->done(QMessageBox::Ok);
            }
        });
        timer.start(5);
    }

    // The text of each box, in order.
    QStringList texts;
    // The details of each, behind Show Details.
    QStringList details;

private:
    QTimer timer;
};

// Notes each window that comes on screen while it lives.
class ShowWatcher : public QObject {
public:
    ShowWatcher() { qApp->installEventFilter(this); }

    bool Shown(const Window& window) const {
        return std::find(shown.begin(), shown.end(), window.Widget()) != shown.end();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            shown.emplace_back(watched);
        }
        return false;
    }

private:
    // Guarded: a later window may take a deleted one's address.
    std::vector<QPointer<QObject>> shown;
};

// The live window of the class, shown or hidden, or null; unlike the
// accessors it makes none.
template <typename W> std::shared_ptr<W> Live(const String& fullName) {
    return std::static_pointer_cast<W>(GetImplicitWindow(fullName));
}

// A menu's or an item's text as the user reads it, without the mark of its
// access key.
inline QString ShownText(const QAction& action) {
    return action.text().remove('&');
}

// Opens the menu of that title in the window's menu bar, as the user does, and
// hands it over open; null when there is no such menu.
inline QMenu* Open(Window& window, const QString& menuTitle) {
    auto* bar = window.Widget()->findChild<QMenuBar*>();
    if (!bar) {
        return nullptr;
    }
    for (QAction* title : bar->actions()) {
        if (ShownText(*title) == menuTitle && title->menu()) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
            return QTest::qWaitForWindowExposed(title->menu()) ? title->menu() : nullptr;
        }
    }
    return nullptr;
}

// The item of that text in the menu, whatever letter it marks as its access key.
inline QAction* ItemOf(QMenu& menu, const QString& itemText) {
    const QList<QAction*> items = menu.actions();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](QAction* item) { return ShownText(*item) == itemText; });
    return found == items.end() ? nullptr : *found;
}

// Chooses the item as the user does; false when it is not there or greyed.
inline bool Choose(Window& window, const QString& menuTitle, const QString& itemText) {
    QMenu* menu = Open(window, menuTitle);
    QAction* item = menu ? ItemOf(*menu, itemText) : nullptr;
    if (!item || !item->isEnabled()) {
        if (menu) {
            menu->close();
        }
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return true;
}
