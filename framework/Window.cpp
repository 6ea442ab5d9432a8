#include "Window.h"

#include "Controls.h"
#include "Exceptions.h"
#include "MenuDispatch.h"
#include "Menus.h"
#include "Runtime.h"
#include "WidgetSupport.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

#include <algorithm>

namespace {

std::vector<std::shared_ptr<Window>>& Live() {
    // Never destroyed: at exit no window may outlive the Qt application.
    static auto* live = new std::vector<std::shared_ptr<Window>>;
    return *live;
}

// Keeps a closed window until the event loop is back from the handler that
// closed it; Qt deletes it later, as it deletes the window's widgets.
class Reaper : public QObject {
public:
    explicit Reaper(std::shared_ptr<Window> window) : window(std::move(window)) {}

private:
    std::shared_ptr<Window> window;
};

// Raises a window event on the program, keeping the window alive meanwhile.
void Raise(Window& window, const std::function<void()>& handler) {
    const std::shared_ptr<Window> keep = window.weak_from_this().lock();
    RuntimeDispatch(handler);
}

// A menu's title as Qt shows it: its first letter underlined, so that Alt
// with that letter opens the menu.
QString WithMnemonic(const String& title) {
    const QString text = ToQt(title).replace('&', QLatin1String("&&"));
    return text.isEmpty() ? text : '&' + text;
}

bool IsReturn(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// "Cmd+X" is the command modifier with X: Ctrl here.
QKeySequence ShortcutOf(const String& shortcut) {
    return QKeySequence(ToQt(shortcut).replace(QLatin1String("Cmd"), QLatin1String("Ctrl")),
                        QKeySequence::PortableText);
}

} // namespace

struct Window::Parts {
    class Frame;

    explicit Parts(Window& window) : window(window) {}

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

class Window::Parts::Frame : public QMainWindow {
public:
    explicit Frame(Window* owner) : owner(owner) {}

    // Null once the window is closed: the frame then only waits to be deleted.
    Window* owner;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && !isVisible()) {
            // A late activation of a window hidden meanwhile (platforms queue
            // them): it goes back to the window that had it.
            if (lastActive && lastActive != this && lastActive->isVisible()) {
                lastActive->activateWindow();
            }
        } else if (owner && event->type() == QEvent::WindowActivate) {
            lastActive = this;
            Raise(*owner, [this] { owner->Event_Activate(); });
        } else if (owner && event->type() == QEvent::ShortcutOverride) {
            // The override reaches the window when no control has claimed the
            // key, so the shortcut map is about to try it.
            const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
            if (owner->parts->IsMenuShortcut(keys)) {
                owner->parts->PrepareMenus();
            }
        }
        return QMainWindow::event(event);
    }

    // The close box does what Close does.
    void closeEvent(QCloseEvent* event) override {
        if (owner) {
            owner->Close();
        }
        event->accept();
    }

    // A key that no control has taken. Return presses the default button.
    void keyPressEvent(QKeyEvent* event) override {
        if (!owner || IsModifierKey(*event)) {
            QMainWindow::keyPressEvent(event);
            return;
        }
        if (QPushButton* button = IsReturn(*event) ? owner->parts->DefaultButton() : nullptr) {
            button->click();
            event->accept();
            return;
        }
        const String key = KeyText(*event);
        bool handled = false;
        Raise(*owner, [this, &key, &handled] { handled = owner->Event_KeyDown(key); });
        event->setAccepted(handled);
    }

    // A press on the background or on a control that leaves presses alone,
    // in the content area's coordinates.
    void mousePressEvent(QMouseEvent* event) override {
        if (!owner || !owner->parts->content) {
            QMainWindow::mousePressEvent(event);
            return;
        }
        const QPoint position = owner->parts->content->mapFrom(this, event->position().toPoint());
        bool handled = false;
        Raise(*owner, [this, position, &handled] {
            handled = owner->Event_MouseDown(position.x(), position.y());
        });
        event->setAccepted(handled);
    }

private:
    // The last of the program's windows that became active while shown.
    static inline QPointer<QWidget> lastActive;
};

bool Window::Parts::SetProperty(const String& name, const PropertyValue& value) {
    if (name == "Title") {
        frame->setWindowTitle(ToQt(TextValue(value)));
    } else if (name == "Width") {
        size.setWidth(static_cast<int>(IntValue(value)));
        ApplyGeometry();
    } else if (name == "Height") {
        size.setHeight(static_cast<int>(IntValue(value)));
        ApplyGeometry();
    } else if (name == "MinimumWidth") {
        minimum.setWidth(static_cast<int>(IntValue(value)));
        ApplyGeometry();
    } else if (name == "MinimumHeight") {
        minimum.setHeight(static_cast<int>(IntValue(value)));
        ApplyGeometry();
    } else if (name == "MaximumWidth") {
        maximum.setWidth(static_cast<int>(IntValue(value)));
        ApplyGeometry();
    } else if (name == "MaximumHeight") {
        maximum.setHeight(static_cast<int>(IntValue(value)));
        ApplyGeometry();
    } else if (name == "Resizeable") {
        resizeable = BoolValue(value);
        ApplyGeometry();
    } else if (name == "Type") {
        type = IntValue(value);
        if (type != 0 && type != 2) {
            throw RuntimeException("wants 0 (a document window) or 2 (a dialog)");
        }
        ApplyFlags();
    } else if (name == "HasCloseButton") {
        closeButton = BoolValue(value);
        ApplyFlags();
    } else if (name == "HasMinimizeButton") {
        minimizeButton = BoolValue(value);
        ApplyFlags();
    } else if (name == "HasMaximizeButton") {
        maximizeButton = BoolValue(value);
        ApplyFlags();
    } else if (name == "HasFullScreenButton") {
        fullScreenButton = BoolValue(value);
        ApplyFlags();
    } else if (name == "FullScreen") {
        fullScreen = BoolValue(value);
        frame->setWindowState(fullScreen ? frame->windowState() | Qt::WindowFullScreen
                                         : frame->windowState() & ~Qt::WindowFullScreen);
    } else if (name == "Visible") {
        visible = BoolValue(value);
        // While the window is being built, the constructor shows it at the end.
        if (state == State::Open) {
            visible ? window.Show() : window.Hide();
        }
    } else if (name == "HasBackgroundColor") {
        hasBackgroundColor = BoolValue(value);
        ApplyBackground();
    } else if (name == "BackgroundColor") {
        backgroundColor = ColorValue(value);
        ApplyBackground();
    } else if (name == "MenuBarVisible") {
        menuBarVisible = BoolValue(value);
        if (menuBar) {
            menuBar->setVisible(menuBarVisible);
        }
        ApplyGeometry();
    } else if (name == "LiveResize" || name == "Composite" || name == "MacProcID" ||
               name == "DefaultLocation") {
        // Their effect is the platform's own: Qt redraws and places the window
        // by itself.
    } else {
        return false;
    }
    return true;
}

// Width and Height are the content area's; the menu bar comes on top.
void Window::Parts::ApplyGeometry() {
    const QSize bar(0, menuBar && menuBarVisible ? menuBar->sizeHint().height() : 0);
    content->SetDesignSize(size);
    if (!resizeable) {
        frame->setFixedSize(size + bar);
        return;
    }
    frame->setMinimumSize(minimum + bar);
    frame->setMaximumSize((maximum + bar).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    frame->resize(size + bar);
}

void Window::Parts::ApplyFlags() {
    Qt::WindowFlags flags =
        (type == 2 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, closeButton);
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimizeButton);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizeButton);
    flags.setFlag(Qt::WindowFullscreenButtonHint, fullScreenButton);
    // New flags hide a shown window.
    const bool shown = frame->isVisible();
    frame->setWindowFlags(flags);
    if (shown) {
        frame->show();
    }
}

void Window::Parts::ApplyBackground() {
    content->setAutoFillBackground(hasBackgroundColor);
    QPalette palette;
    if (hasBackgroundColor) {
        palette.setColor(QPalette::Window, backgroundColor);
    }
    content->setPalette(palette);
}

void Window::Parts::BuildMenuBar() {
    menuActions.clear();
    auto* bar = new QMenuBar;
    // Each window shows the menu bar in its own frame, whatever the desktop.
    bar->setNativeMenuBar(false);
    if (window.menuBar) {
        for (const std::shared_ptr<MenuItem>& item : window.menuBar->Children()) {
            QMenu* menu = bar->addMenu(WithMnemonic(item->Value));
            // An untitled menu would show as a blank title.
            menu->menuAction()->setVisible(item->Visible && !item->Value.empty());
            AddMenuItems(*menu, *item);
        }
    }
    frame->setMenuBar(bar);
    menuBar = bar;
    menuBar->setVisible(menuBarVisible && window.menuBar);
    ApplyGeometry();
}

void Window::Parts::AddMenuItems(QMenu& menu, const MenuItem& parent) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [target = window.weak_from_this()] {
        if (std::shared_ptr<Window> window = target.lock()) {
            window->parts->PrepareMenus();
        }
    });
    for (const std::shared_ptr<MenuItem>& item : parent.Children()) {
        if (item->Value == "-") {
            menu.addSeparator();
        } else if (!item->Children().empty()) {
            AddMenuItems(*menu.addMenu(ToQt(item->Value)), *item);
        } else {
            QAction* action = menu.addAction(ToQt(item->Value));
            action->setShortcut(ShortcutOf(item->Shortcut));
            action->setEnabled(item->Enabled);
            action->setVisible(item->Visible);
            QObject::connect(action, &QAction::triggered, action,
                             [target = window.weak_from_this(), item] {
                                 if (std::shared_ptr<Window> window = target.lock()) {
                                     DispatchMenuItem(*window, *item);
                                 }
                             });
            menuActions.emplace_back(action, item);
        }
    }
}

bool Window::Parts::IsMenuShortcut(const QKeySequence& keys) const {
    return std::any_of(menuActions.begin(), menuActions.end(), [&keys](const auto& entry) {
        return entry.first && !entry.first->shortcut().isEmpty() && entry.first->shortcut() == keys;
    });
}

void Window::Parts::OpenFirstMenu() {
    if (!menuBar || !menuBar->isVisible()) {
        return;
    }
    for (QAction* title : menuBar->actions()) {
        if (title->isVisible() && title->isEnabled()) {
            menuBar->setActiveAction(title);
            return;
        }
    }
}

// Of several shown default buttons, the one made last: a later default takes
// over, as in a Qt dialog.
QPushButton* Window::Parts::DefaultButton() const {
    for (auto control = order.rbegin(); control != order.rend(); ++control) {
        auto* rect = dynamic_cast<RectControl*>(control->get());
        auto* button = qobject_cast<QPushButton*>(rect ? rect->Widget() : nullptr);
        if (button && button->isDefault() && button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

void Window::Parts::PrepareMenus() {
    if (!window.menuBar) {
        return;
    }
    ResetMenuItems(*window.menuBar);
    Raise(window, [this] { window.Event_EnableMenuItems(); });
    for (const auto& [action, item] : menuActions) {
        if (action) {
            action->setEnabled(item->Enabled);
            action->setVisible(item->Visible);
        }
    }
}

Window::Window(String fullName) : fullName(std::move(fullName)) {
    CheckMainThread();
    parts = std::make_unique<Parts>(*this);
    parts->frame = new Parts::Frame(this);
    parts->content = new ContentWidget;
    parts->frame->setCentralWidget(parts->content);
    parts->ApplyFlags();
    parts->ApplyGeometry();
    // F10 goes to the menu bar, as on other Linux desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), parts->frame);
    QObject::connect(menuKey, &QShortcut::activated, parts->frame, [frame = parts->frame.data()] {
        if (frame->owner) {
            frame->owner->parts->OpenFirstMenu();
        }
    });
}

Window::~Window() {
    if (Parts::Frame* frame = parts->frame) {
        frame->owner = nullptr;
        delete frame;
    }
}

void Window::Constructor() {
    CheckMainThread();
    RuntimeTrace("Window.Constructor");
    const std::shared_ptr<Window> self = weak_from_this().lock();
    if (!self) {
        throw RuntimeException("The window " + fullName + " is not held by a shared pointer");
    }
    if (parts->state != Parts::State::New) {
        throw RuntimeException("The window " + fullName + " has been constructed before");
    }
    if (GetImplicitWindow(fullName)) {
        throw RuntimeException("A window of class " + fullName + " is open already");
    }
    Live().push_back(self);
    parts->state = Parts::State::Building;
    try {
        Layout();
        CreateControls();
        ApplyTabOrder();
        AddMenuHandlers();
    } catch (...) {
        // A window that failed to build is not left half-live.
        Shut();
        throw;
    }
    const std::vector<std::shared_ptr<Control>> controls = parts->order;
    for (const std::shared_ptr<Control>& control : controls) {
        if (control->Open) {
            RuntimeDispatch([&control] { control->Open(*control); });
        }
    }
    if (parts->state != Parts::State::Building) {
        return;
    }
    parts->state = Parts::State::Open;
    if (parts->visible) {
        // Shown when the event loop turns, if nothing has hidden the window
        // meanwhile: a window made and hidden at once never reaches the screen.
        parts->showPending = true;
        // Its native window exists already, unmapped, for whoever waits for it
        // to come on screen.
        parts->frame->winId();
        QTimer::singleShot(0, parts->frame, [target = weak_from_this()] {
            if (std::shared_ptr<Window> window = target.lock();
                window && window->parts->showPending) {
                window->Show();
            }
        });
    }
}

void Window::Show() {
    CheckMainThread();
    parts->showPending = false;
    if (Parts::Frame* frame = parts->frame) {
        // A window coming up comes up in front; one already up is brought there.
        if (frame->isVisible()) {
            frame->raise();
        }
        frame->show();
        frame->activateWindow();
    }
}

void Window::Hide() {
    CheckMainThread();
    parts->showPending = false;
    if (parts->frame) {
        parts->frame->hide();
    }
}

void Window::Close() {
    CheckMainThread();
    if (parts->state != Parts::State::Open && parts->state != Parts::State::Building) {
        return;
    }
    RuntimeTrace("Window.Close");
    const std::shared_ptr<Window> self = shared_from_this();
    // Closed from here on: a Close from the Close event does nothing more.
    parts->state = Parts::State::Closed;
    RuntimeDispatch([this] { Event_Close(); });
    Shut();
}

bool Window::Visible() const {
    CheckMainThread();
    return parts->showPending || (parts->frame && parts->frame->isVisible());
}

void Window::SetMenuBar(std::shared_ptr<::MenuBar> bar) {
    CheckMainThread();
    menuBar = std::move(bar);
    if (parts->frame) {
        parts->BuildMenuBar();
    }
}

void Window::AddControl(const String& name, std::shared_ptr<Control> control) {
    CheckMainThread();
    if (!control) {
        throw NilObjectException("there is no control to register as " + name);
    }
    if (controls.count(name)) {
        throw RuntimeException("The window " + fullName + " has a control named " + name +
                               " already");
    }
    control->Name = name;
    if (auto* rect = dynamic_cast<RectControl*>(control.get()); rect && rect->Widget()) {
        rect->Widget()->setObjectName(ToQt(name));
    }
    controls[name] = control;
    parts->order.push_back(std::move(control));
}

std::shared_ptr<Control> Window::ControlByName(const String& name) const {
    CheckMainThread();
    const auto found = controls.find(name);
    return found == controls.end() ? nullptr : found->second;
}

void Window::AddMenuHandler(const String& itemName, MenuHandler handler) {
    CheckMainThread();
    menuHandlers.Add(itemName, std::move(handler));
}

MenuHandler Window::MenuHandlerFor(const String& itemName) const {
    return menuHandlers.For(itemName);
}

void Window::SetProperties(const PropertyTable& properties) {
    CheckMainThread();
    if (!parts->frame) {
        throw RuntimeException("The window " + fullName + " is closed");
    }
    for (const auto& [name, value] : properties) {
        bool known = false;
        try {
            known = parts->SetProperty(name, value);
        } catch (const RuntimeException& error) {
            throw RuntimeException("The window " + fullName + ", property " + name + ": " +
                                   error.Message);
        }
        if (!known) {
            throw RuntimeException("The window " + fullName + " has no property " + name);
        }
    }
}

bool Window::Event_KeyDown(const String&) {
    return false;
}

bool Window::Event_MouseDown(int64_t, int64_t) {
    return false;
}

QWidget* Window::Widget() const {
    return parts->frame;
}

QWidget* Window::ContentArea() const {
    return parts->content;
}

void Window::ApplyTabOrder() {
    std::vector<std::pair<int64_t, QWidget*>> ordered;
    for (const std::shared_ptr<Control>& control : parts->order) {
        auto* rect = dynamic_cast<RectControl*>(control.get());
        if (rect && rect->Widget() && rect->Widget()->focusPolicy() != Qt::NoFocus) {
            ordered.emplace_back(rect->TabIndex(), rect->Widget());
        }
    }
    // Equal indexes keep the order of creation.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < ordered.size(); ++i) {
        QWidget::setTabOrder(ordered[i - 1].second, ordered[i].second);
    }
}

void Window::Shut() {
    const std::shared_ptr<Window> self = shared_from_this();
    parts->state = Parts::State::Closed;
    parts->showPending = false;
    for (const std::shared_ptr<Control>& control : parts->order) {
        control->WindowClosed();
    }
    if (Parts::Frame* frame = parts->frame) {
        frame->owner = nullptr;
        frame->hide();
        // Perhaps inside one of the frame's own handlers: deleted later.
        frame->deleteLater();
        parts->frame = nullptr;
    }
    (new Reaper(self))->deleteLater();
    std::vector<std::shared_ptr<Window>>& live = Live();
    live.erase(std::remove(live.begin(), live.end(), self), live.end());
}

std::shared_ptr<Window> GetImplicitWindow(const String& fullName) {
    CheckMainThread();
    for (const std::shared_ptr<Window>& window : Live()) {
        if (window->FullName() == fullName) {
            return window;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<Window>> LiveWindows() {
    CheckMainThread();
    return Live();
}

void ReleaseLiveWindows() {
    std::vector<std::shared_ptr<Window>> windows;
    windows.swap(Live());
    ReleaseOutlivingTimers();
}
