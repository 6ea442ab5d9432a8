// A window's controls as design data: one row a control, in the order of
// creation, which is also the tab order and the stacking order (first at the
// back). MakeControls builds each control completely before the next:
// create, construct, register under its name, then fetch it back by that
// name for each later step: a picture control's backdrop, the properties, the
// event binding.
#pragma once

#include "framework/Canvas.h"
#include "framework/Properties.h"
#include "framework/Window.h"

#include <memory>
#include <span>

class Picture;

struct ControlRow {
    const char* name;
    // The control's class: MakeControl<TextField>, say.
    void (*make)(Window& window, const ControlRow& row);
    PropertyTable properties;
    // A picture control's backdrop accessor, or null.
    std::shared_ptr<Picture> (*backdrop)() = nullptr;
    // The control's event binding: BindEvent<...>, or null.
    void (*bind)(Window& window, const char* name) = nullptr;
};

template <typename C> void MakeControl(Window& window, const ControlRow& row) {
    std::shared_ptr<C> control = window.New<C>();
    control->Constructor();
    window.AddControl(row.name, control);
    if (row.backdrop) {
        window.ControlAs<Canvas>(row.name)->SetBackdrop(row.backdrop());
    }
    window.ControlAs<C>(row.name)->SetProperties(row.properties);
    if (row.bind) {
        row.bind(window, row.name);
    }
}

inline void MakeControls(Window& window, std::span<const ControlRow> rows) {
    for (const ControlRow& row : rows) {
        row.make(window, row);
    }
}

// The class that declares a member: a control class, for its event.
template <typename Member> struct MemberOwner;
template <typename C, typename T> struct MemberOwner<T C::*> { using type = C; };

// Binds the control's event to the window's method:
// BindEvent<&PushButton::Action, &MyWindow::OkBtn_Action>. The method's class
// must be the window's own.
template <auto event, auto method> void BindEvent(Window& window, const char* name) {
    using Owner = typename MemberOwner<decltype(event)>::type;
    window.ControlAs<Owner>(name).get()->*event = window.Bind(method);
}
