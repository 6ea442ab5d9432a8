// A stand-in for a desktop's clipboard manager, for the desktop tests. It owns
// the CLIPBOARD_MANAGER selection and writes "ready" on standard output. When a
// program that quits asks it to save the clipboard (the SAVE_TARGETS request),
// it takes the clipboard's text from the program as a manager does, writes
// that text on standard output after "saved:", tells the program that the
// save is done, and ends.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

xcb_connection_t* connection;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The next event of that type; the events before it are dropped. Null when
// the display has gone.
Reply<xcb_generic_event_t> Next(uint8_t type) {
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7f) == type) {
            return {event, &std::free};
        }
        std::free(event);
    }
    return {nullptr, &std::free};
}

// Answers a selection request; property none refuses it.
void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    // Events go over the wire as 32 bytes.
    char event[32] = {};
    auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(event);
    notify->response_type = XCB_SELECTION_NOTIFY;
    notify->time = request.time;
    notify->requestor = request.requestor;
    notify->selection = request.selection;
    notify->target = request.target;
    notify->property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, event);
    xcb_flush(connection);
}

} // namespace

int main() {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("ClipboardManagerStandIn: no X display\n", stderr);
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const xcb_atom_t manager = Atom("CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = Atom("SAVE_TARGETS");
    const xcb_atom_t clipboard = Atom("CLIPBOARD");
    const xcb_atom_t utf8 = Atom("UTF8_STRING");
    const xcb_atom_t saved = Atom("SAVED_CLIPBOARD");
    xcb_set_selection_owner(connection, window, manager, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, manager),
                                      nullptr),
        &std::free);
    if (!owner || owner->owner != window) {
        std::fputs("ClipboardManagerStandIn: another program manages the clipboard\n", stderr);
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);

    while (Reply<xcb_generic_event_t> event = Next(XCB_SELECTION_REQUEST)) {
        const auto request = *reinterpret_cast<xcb_selection_request_event_t*>(event.get());
        if (request.selection != manager || request.target != saveTargets) {
            Notify(request, XCB_ATOM_NONE);
            continue;
        }
        // The program answers while it waits for the save to be done.
        xcb_convert_selection(connection, window, clipboard, utf8, saved, XCB_CURRENT_TIME);
        xcb_flush(connection);
        const Reply<xcb_generic_event_t> answer = Next(XCB_SELECTION_NOTIFY);
        if (!answer ||
            reinterpret_cast<xcb_selection_notify_event_t*>(answer.get())->property == XCB_NONE) {
            std::fputs("ClipboardManagerStandIn: the program gave no text\n", stderr);
            Notify(request, XCB_ATOM_NONE);
            return 1;
        }
        Reply<xcb_get_property_reply_t> text(
            xcb_get_property_reply(connection,
                                   xcb_get_property(connection, 1, window, saved, utf8, 0, 1 << 20),
                                   nullptr),
            &std::free);
        std::printf("saved:%.*s", text ? xcb_get_property_value_length(text.get()) : 0,
                    text ? static_cast<const char*>(xcb_get_property_value(text.get())) : "");
        std::fflush(stdout);
        Notify(request, request.property);
        return 0;
    }
    return 1;
}
