// The inner parts of a window: its Qt window (the frame), the area its
// controls stand on, its menu bar and the state its properties give it. For
// Window.cpp and WindowImpl.cpp only.
#pragma once

#include "framework/Window.h"

#include "WidgetSupport.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class MenuItem;
class QPushButton;

struct Window::Impl {
    class Frame;

    explicit Impl(Window& window) : window(window) {}

    Window& window;
    QPointer<Frame> frame;
    QPointer<ContentWidget> content;
    QPointer<QMenuBar> menuBar;
    // The actions of the window's own menu bar, each with the item it shows.
    std::vector<std::pair<QPointer<QAction>, std::shared_ptr<MenuItem>>> menuActions;
    // The controls in the order of registration.
    std::vector<std::shared_ptr<Control>> order;

    enum class State { New, Building, Open, Closed };
    State state = State::New;
    // Made visible, to be shown once the event loop turns.
    bool showPending = false;

    QSize size{400, 300};
    QSize minimum{0, 0};
    QSize maximum{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    bool resizeable = true;
    int64_t type = 0;
    bool closeButton = true;
    bool minimizeButton = true;
    bool maximizeButton = true;
    bool fullScreenButton = false;
    bool fullScreen = false;
    bool visible = true;
    bool menuBarVisible = true;
    bool hasBackgroundColor = false;
    QColor backgroundColor = Qt::white;

    bool SetProperty(const String& name, const PropertyValue& value);
    void ApplyGeometry();
    void ApplyFlags();
    void ApplyBackground();
    void BuildMenuBar();
    void AddMenuItems(QMenu& menu, const MenuItem& parent);
    bool IsMenuShortcut(const QKeySequence& keys) const;
    // Opens the first menu of the menu bar, as F10 does.
    void OpenFirstMenu();
    // The button that Return presses, or null.
    QPushButton* DefaultButton() const;
    // Before a menu opens or a shortcut is matched: resets the items, lets the
    // window enable its own, and shows the outcome.
    void PrepareMenus();
};

class Window::Impl::Frame : public QMainWindow {
public:
    // Carries the program's icon: the PNGs of the resources' icons folder,
    // one per size.
    explicit Frame(Window* owner);

    // Null once the window is closed: the frame then only waits to be deleted.
    Window* owner;

protected:
    bool event(QEvent* event) override;
    // The close box does what Close does.
    void closeEvent(QCloseEvent* event) override;
    // A key that no control has taken. Return presses the default button.
    void keyPressEvent(QKeyEvent* event) override;
    // A press on the background or on a control that leaves presses alone,
    // in the content area's coordinates.
    void mousePressEvent(QMouseEvent* event) override;
    // Watches the menus of the menu bar for Escape.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
