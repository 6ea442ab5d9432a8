// A window of the program: one live window per class, found by the class's
// full name; hidden is live, closed is gone (WindowRegistry.h says when its
// object goes).
#pragma once

#include "framework/Exceptions.h"
#include "framework/MenuHandlers.h"
#include "framework/Properties.h"
#include "framework/RectControl.h"
#include "framework/Text.h"
#include "framework/WindowRegistry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class MenuBar;
class QWidget;

class Window : public std::enable_shared_from_this<Window> {
public:
    // fullName: the class's full name, "Module.Class", by which the registry
    // finds the class's live window.
    explicit Window(String fullName);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    const String& FullName() const { return fullName; }

    // Makes the window live as its class's window, raises Layout,
    // CreateControls, AddMenuHandlers and then each control's Open. When its
    // Visible property is set the window counts as visible at once and comes
    // on screen when the event loop turns, unless hidden before then. On a
    // failure the window is closed again and the failure passes on.
    void Constructor();
    // Shows the window and brings it to the front.
    void Show();
    // Hides the window; it stays live.
    void Hide();
    // Raises the Close event, then closes the window: it is no longer live.
    void Close();
    // Shown, or about to be shown by its construction.
    bool Visible() const;

    std::shared_ptr<::MenuBar> MenuBar() const { return menuBar; }
    void SetMenuBar(std::shared_ptr<::MenuBar> bar);

    // A new control of class C for this window (not yet registered).
    template <typename C> std::shared_ptr<C> New() { return std::make_shared<C>(*this); }
    // Registers the control under its name; the window holds it.
    void AddControl(const String& name, std::shared_ptr<Control> control);
    // The control registered under the name, or null.
    std::shared_ptr<Control> ControlByName(const String& name) const;
    // The control registered under the name as its class C, the type-tested
    // cast: a missing control raises NilObjectException (where the program
    // would use nil), one of another class a RuntimeException.
    template <typename C> std::shared_ptr<C> ControlAs(const String& name) const {
        std::shared_ptr<Control> control = ControlByName(name);
        if (!control) {
            throw NilObjectException(fullName + " has no control " + name);
        }
        std::shared_ptr<C> typed = std::dynamic_pointer_cast<C>(control);
        if (!typed) {
            throw RuntimeException("the control " + name + " is of another class");
        }
        return typed;
    }

    // Registers the window's handler of the menu item of that name.
    void AddMenuHandler(const String& itemName, MenuHandler handler);
    MenuHandler MenuHandlerFor(const String& itemName) const;

    // Applies the window's properties by name; an unknown name raises a
    // RuntimeException.
    void SetProperties(const PropertyTable& properties);

    // A handler that calls the method on this window while the window lives
    // (and returns a default value once it is gone).
    template <typename W, typename R, typename... Args>
    std::function<R(Args...)> Bind(R (W::*method)(Args...)) {
        std::weak_ptr<W> target = std::static_pointer_cast<W>(shared_from_this());
        return [target, method](Args... args) -> R {
            if (std::shared_ptr<W> window = target.lock()) {
                return (window.get()->*method)(std::forward<Args>(args)...);
            }
            return R();
        };
    }

    // The window's events; a class implements those it overrides.
    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Event_Activate() {}
    virtual void Event_Close() {}
    virtual void Event_EnableMenuItems() {}
    // A key pressed in the window itself; True: handled.
    virtual bool Event_KeyDown(const String& key);
    // A press on the window itself, in window coordinates; True: handled.
    virtual bool Event_MouseDown(int64_t x, int64_t y);

    // The Qt window, for the framework and for tests; the program's own code
    // does not use it.
    QWidget* Widget() const;
    // The area the controls stand on.
    QWidget* ContentArea() const;
    // Whether one of its controls still runs for the closed window: a
    // single-shot timer about to fire.
    bool ControlsRunning() const;

private:
    struct Impl;
    // Sets the tab order of the controls by their TabIndex.
    void ApplyTabOrder();
    // Takes the window out of the live windows and destroys its Qt window; the
    // registry keeps the window object a while (see WindowRegistry.h).
    void Shut();

    String fullName;
    std::shared_ptr<::MenuBar> menuBar;
    std::map<String, std::shared_ptr<Control>> controls;
    MenuHandlers menuHandlers;
    std::unique_ptr<Impl> impl;
};
