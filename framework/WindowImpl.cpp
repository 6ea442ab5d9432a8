// A window's Qt side: the frame's events, the window's properties and its
// menu bar.
#include "WindowImpl.h"

#include "MenuDispatch.h"
#include "framework/Exceptions.h"
#include "framework/Menus.h"
#include "framework/RectControl.h"
#include "framework/Runtime.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace {

// Raises a window event on the program, keeping the window alive meanwhile.
void Raise(Window& window, const std::function<void()>& handler) {
    const std::shared_ptr<Window> keep = window.weak_from_this().lock();
    RuntimeDispatch(handler);
}

// The text as Qt shows it, the character at index `key` underlined as its
// access key (none when out of range); a literal '&' is doubled.
QString WithAccessKey(const QString& text, qsizetype key) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == key) {
            shown += '&';
        }
        shown += text[i] == '&' ? QStringLiteral("&&") : QString(text[i]);
    }
    return shown;
}

// The letter that Linux desktops underline in an editing item, or none.
QChar UsualAccessKey(MenuRole role) {
    switch (role) {
    case MenuRole::Undo:
        return 'U';
    case MenuRole::Cut:
        return 't';
    case MenuRole::Copy:
        return 'C';
    case MenuRole::Paste:
        return 'P';
    default:
        return {};
    }
}

// The index of the text's first letter or digit that is not taken (in lower
// case), at the start of a word if there is one; -1 when there is none.
qsizetype FreeLetter(const QString& text, const QString& taken) {
    for (const bool wordStartsOnly : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
            if (text[i].isLetterOrNumber() && (wordStart || !wordStartsOnly) &&
                !taken.contains(text[i].toLower())) {
                return i;
            }
        }
    }
    return -1;
}

// Where each item's access key stands in its text (-1: none), unique within
// the menu: the editing items keep their usual letters, the others take the
// first free letter, from the top.
std::vector<qsizetype> AccessKeys(const std::vector<std::shared_ptr<MenuItem>>& items) {
    std::vector<qsizetype> keys(items.size(), -1);
    QString taken;
    for (size_t i = 0; i < items.size(); ++i) {
        const QChar usual = UsualAccessKey(items[i]->Role);
        keys[i] = usual.isNull() ? -1 : ToQt(items[i]->Value).indexOf(usual);
        if (keys[i] >= 0) {
            taken += usual.toLower();
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const QString text = ToQt(items[i]->Value);
        if (keys[i] < 0) {
            keys[i] = FreeLetter(text, taken);
        }
        if (keys[i] >= 0) {
            taken += text[keys[i]].toLower();
        }
    }
    return keys;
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

Window::Impl::Frame::Frame(Window* owner) : owner(owner) {
    // For the title bar, the task bar and Alt+Tab.
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList({"*.png"})) {
        icon.addFile(file.filePath());
    }
    setWindowIcon(icon);
}

bool Window::Impl::Frame::event(QEvent* event) {
    if (owner && event->type() == QEvent::WindowActivate) {
        Raise(*owner, [this] { owner->Event_Activate(); });
    } else if (owner && event->type() == QEvent::ShortcutOverride) {
        // The override reaches the window when no control has claimed the
        // key, so the shortcut map is about to try it.
        const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
        if (owner->impl->IsMenuShortcut(keys)) {
            owner->impl->PrepareMenus();
        }
    }
    return QMainWindow::event(event);
}

void Window::Impl::Frame::closeEvent(QCloseEvent* event) {
    if (owner) {
        owner->Close();
    }
    event->accept();
}

void Window::Impl::Frame::keyPressEvent(QKeyEvent* event) {
    if (!owner || IsModifierKey(*event)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (QPushButton* button = IsReturn(*event) ? owner->impl->DefaultButton() : nullptr) {
        button->click();
        event->accept();
        return;
    }
    const String key = KeyText(*event);
    bool handled = false;
    Raise(*owner, [this, &key, &handled] { handled = owner->Event_KeyDown(key); });
    event->setAccepted(handled);
}

void Window::Impl::Frame::mousePressEvent(QMouseEvent* event) {
    if (!owner || !owner->impl->content) {
        QMainWindow::mousePressEvent(event);
        return;
    }
    const QPoint position = owner->impl->content->mapFrom(this, event->position().toPoint());
    bool handled = false;
    Raise(*owner, [this, position, &handled] {
        handled = owner->Event_MouseDown(position.x(), position.y());
    });
    event->setAccepted(handled);
}

// Escape in a menu of the menu bar closes the menu and leaves the bar, so that
// the next key goes to the control that had the focus. Qt's own Escape would
// leave the bar holding the keyboard with nothing highlighted.
bool Window::Impl::Frame::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress ||
        !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        return QMainWindow::eventFilter(watched, event);
    }
    menu->close();
    // A menu opened with Alt left the bar with the focus: the bar's own Escape
    // gives it back to the control it took it from.
    if (QWidget* bar = menuWidget(); bar && bar->hasFocus()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    }
    return true;
}

bool Window::Impl::SetProperty(const String& name, const PropertyValue& value) {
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
void Window::Impl::ApplyGeometry() {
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

void Window::Impl::ApplyFlags() {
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

void Window::Impl::ApplyBackground() {
    content->setAutoFillBackground(hasBackgroundColor);
    QPalette palette;
    if (hasBackgroundColor) {
        palette.setColor(QPalette::Window, backgroundColor);
    }
    content->setPalette(palette);
}

void Window::Impl::BuildMenuBar() {
    menuActions.clear();
    auto* bar = new QMenuBar;
    // Each window shows the menu bar in its own frame, whatever the desktop.
    bar->setNativeMenuBar(false);
    if (window.menuBar) {
        // Alt with a title's underlined letter opens its menu.
        const std::vector<std::shared_ptr<MenuItem>>& titles = window.menuBar->Children();
        const std::vector<qsizetype> keys = AccessKeys(titles);
        for (size_t i = 0; i < titles.size(); ++i) {
            const std::shared_ptr<MenuItem>& item = titles[i];
            QMenu* menu = bar->addMenu(WithAccessKey(ToQt(item->Value), keys[i]));
            menu->installEventFilter(frame);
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

void Window::Impl::AddMenuItems(QMenu& menu, const MenuItem& parent) {
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [target = window.weak_from_this()] {
        if (std::shared_ptr<Window> window = target.lock()) {
            window->impl->PrepareMenus();
        }
    });
    // An item's underlined letter chooses it while the menu is open.
    const std::vector<std::shared_ptr<MenuItem>>& items = parent.Children();
    const std::vector<qsizetype> keys = AccessKeys(items);
    for (size_t i = 0; i < items.size(); ++i) {
        const std::shared_ptr<MenuItem>& item = items[i];
        const QString text = WithAccessKey(ToQt(item->Value), keys[i]);
        if (item->Value == "-") {
            menu.addSeparator();
        } else if (!item->Children().empty()) {
            AddMenuItems(*menu.addMenu(text), *item);
        } else {
            QAction* action = menu.addAction(text);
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

bool Window::Impl::IsMenuShortcut(const QKeySequence& keys) const {
    return std::any_of(menuActions.begin(), menuActions.end(), [&keys](const auto& entry) {
        return entry.first && !entry.first->shortcut().isEmpty() && entry.first->shortcut() == keys;
    });
}

void Window::Impl::OpenFirstMenu() {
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
QPushButton* Window::Impl::DefaultButton() const {
    for (auto control = order.rbegin(); control != order.rend(); ++control) {
        auto* rect = dynamic_cast<RectControl*>(control->get());
        auto* button = qobject_cast<QPushButton*>(rect ? rect->Widget() : nullptr);
        if (button && button->isDefault() && button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

void Window::Impl::PrepareMenus() {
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
