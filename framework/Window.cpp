#include "framework/Window.h"

#include "WindowImpl.h"
#include "framework/Exceptions.h"
#include "framework/Menus.h"
#include "framework/RectControl.h"
#include "framework/Runtime.h"

#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <algorithm>

Window::Window(String fullName) : fullName(std::move(fullName)) {
    CheckMainThread();
    impl = std::make_unique<Impl>(*this);
    impl->frame = new Impl::Frame(this);
    impl->content = new ContentWidget;
    impl->frame->setCentralWidget(impl->content);
    impl->ApplyFlags();
    impl->ApplyGeometry();
    // F10 goes to the menu bar, as on other Linux desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), impl->frame);
    QObject::connect(menuKey, &QShortcut::activated, impl->frame, [frame = impl->frame.data()] {
        if (frame->owner) {
            frame->owner->impl->OpenFirstMenu();
        }
    });
}

Window::~Window() {
    if (Impl::Frame* frame = impl->frame) {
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
    if (impl->state != Impl::State::New) {
        throw RuntimeException("The window " + fullName + " has been constructed before");
    }
    if (GetImplicitWindow(fullName)) {
        throw RuntimeException("A window of class " + fullName + " is open already");
    }
    AddLiveWindow(fullName, self);
    impl->state = Impl::State::Building;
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
    const std::vector<std::shared_ptr<Control>> controls = impl->order;
    for (const std::shared_ptr<Control>& control : controls) {
        if (control->Open) {
            RuntimeDispatch([&control] { control->Open(*control); });
        }
    }
    if (impl->state != Impl::State::Building) {
        return;
    }
    impl->state = Impl::State::Open;
    if (impl->visible) {
        // Shown when the event loop turns, if nothing has hidden the window
        // meanwhile: a window made and hidden at once never reaches the screen.
        impl->showPending = true;
        // Its native window exists already, unmapped, for whoever waits for it
        // to come on screen.
        impl->frame->winId();
        QTimer::singleShot(0, impl->frame, [target = weak_from_this()] {
            if (std::shared_ptr<Window> window = target.lock();
                window && window->impl->showPending) {
                window->Show();
            }
        });
    }
}

void Window::Show() {
    CheckMainThread();
    impl->showPending = false;
    if (Impl::Frame* frame = impl->frame) {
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
    impl->showPending = false;
    if (impl->frame) {
        impl->frame->hide();
    }
}

void Window::Close() {
    CheckMainThread();
    if (impl->state != Impl::State::Open && impl->state != Impl::State::Building) {
        return;
    }
    RuntimeTrace("Window.Close");
    const std::shared_ptr<Window> self = shared_from_this();
    // Closed from here on: a Close from the Close event does nothing more.
    impl->state = Impl::State::Closed;
    RuntimeDispatch([this] { Event_Close(); });
    Shut();
}

bool Window::Visible() const {
    CheckMainThread();
    return impl->showPending || (impl->frame && impl->frame->isVisible());
}

void Window::SetMenuBar(std::shared_ptr<::MenuBar> bar) {
    CheckMainThread();
    menuBar = std::move(bar);
    if (impl->frame) {
        impl->BuildMenuBar();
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
    control->SetName(name);
    controls[name] = control;
    impl->order.push_back(std::move(control));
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
    if (!impl->frame) {
        throw RuntimeException("The window " + fullName + " is closed");
    }
    ApplyProperties("The window " + fullName, properties,
                    [this](const String& name, const PropertyValue& value) {
                        return impl->SetProperty(name, value);
                    });
}

bool Window::Event_KeyDown(const String&) {
    return false;
}

bool Window::Event_MouseDown(int64_t, int64_t) {
    return false;
}

QWidget* Window::Widget() const {
    return impl->frame;
}

QWidget* Window::ContentArea() const {
    return impl->content;
}

void Window::ApplyTabOrder() {
    std::vector<std::pair<int64_t, QWidget*>> ordered;
    for (const std::shared_ptr<Control>& control : impl->order) {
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
    impl->state = Impl::State::Closed;
    impl->showPending = false;
    for (const std::shared_ptr<Control>& control : impl->order) {
        control->WindowClosed();
    }
    if (Impl::Frame* frame = impl->frame) {
        frame->owner = nullptr;
        frame->hide();
        // Perhaps inside one of the frame's own handlers: deleted later.
        frame->deleteLater();
        impl->frame = nullptr;
    }
    KeepClosedWindow(self, [this] { return ControlsRunning(); });
}

bool Window::ControlsRunning() const {
    return std::any_of(impl->order.begin(), impl->order.end(),
                       [](const std::shared_ptr<Control>& control) { return control->Running(); });
}
