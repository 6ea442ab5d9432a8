#include "WindowParts.h"

#include "Exceptions.h"
#include "Menus.h"
#include "RectControl.h"
#include "Runtime.h"

#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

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
    AddLiveWindow(self);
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
        // The window manager puts a window coming up in front and gives it the
        // focus, in turn with the requests made before and after. One already
        // on screen is brought there. Qt would hold a request for a window not
        // yet on screen until its map arrives and send it then, after any
        // request made since and even when the window has been hidden
        // meanwhile, and would make that window its active one.
        const bool onScreen = frame->isVisible() && frame->windowHandle()->isExposed();
        frame->show();
        if (onScreen) {
            frame->raise();
            frame->activateWindow();
        }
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
    KeepClosedWindow(self);
}

bool Window::ControlsRunning() const {
    return std::any_of(parts->order.begin(), parts->order.end(),
                       [](const std::shared_ptr<Control>& control) { return control->Running(); });
}
