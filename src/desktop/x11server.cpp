/*
 * Asks an X server about window frames, the work area, the user's session bus and whether it is
 * XWayland. askFraming() and sessionBusAddress() open and close a connection of their own, while
 * offersFraming() and isXWayland() borrow the caller's and leave it open. Underneath, atom() turns
 * names into atoms and values() reads 32-bit properties; both wait for the server's reply and turn
 * a failure into XCB_ATOM_NONE or an empty list, so callers test values instead of errors.
 */
#include "x11server.h"

#include <dbus/dbus.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace X11Server {

namespace {

template<typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&free)>;

// The 0 lets the server create a name it does not know, so NONE comes back only when the request
// itself fails. The length is sent along, so name needs no terminating zero.
xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()),
                                              name.data()),
                              nullptr),
        &free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Null for a missing or failed connection, which lets callers check the connection and fetch the
// screen in one step. It is the server's first screen, whatever screen number the display names.
const xcb_screen_t *firstScreen(xcb_connection_t *connection)
{
    return !connection || xcb_connection_has_error(connection)
               ? nullptr
               : xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// A property's 32-bit values; empty where it is not set.
std::vector<uint32_t> values(xcb_connection_t *connection, xcb_window_t window,
                             xcb_atom_t property, xcb_atom_t type)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, property, type, 0, 1024),
                               nullptr),
        &free);
    if (!reply || reply->format != 32)
        return {};
    const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: a work area of four values takes 16, and 16 / 4 puts the end at data
    // + 4.
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager that follows the EWMH conventions names a window of its
// own on the root, and lists what it supports there.
bool offersFrameExtents(xcb_connection_t *connection, xcb_window_t root)
{
    if (values(connection, root, atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW)
            .empty())
        return false;
    const std::vector<uint32_t> supported =
        values(connection, root, atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::ranges::count(supported, atom(connection, "_NET_REQUEST_FRAME_EXTENTS")) > 0;
}

} // namespace

bool offersFraming(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = firstScreen(connection);
    return screen && offersFrameExtents(connection, screen->root);
}

// Creates a one-pixel window that is never mapped, asks the window manager to announce the frame
// it would get, and waits for the answer to appear as a property on it. Without a frame there is
// no result, even where the work area is known.
std::optional<WindowPlacement::Framing> askFraming(const std::string &display,
                                                   std::chrono::milliseconds wait)
{
    // Set before connecting, so the time spent on connecting and on the first questions counts
    // against wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    std::optional<WindowPlacement::Extents> extents;
    WindowPlacement::Rect workArea;
    const xcb_screen_t *screen = firstScreen(connection);
    if (screen && offersFrameExtents(connection, screen->root)) {
        // The first desktop's, as Qt takes it; the whole screen where none is told.
        const std::vector<uint32_t> area = values(connection, screen->root,
                                                  atom(connection, "_NET_WORKAREA"),
                                                  XCB_ATOM_CARDINAL);
        // _NET_WORKAREA holds x, y, width and height for each desktop in turn: two desktops give
        // eight values, of which the first four are used.
        workArea = area.size() >= 4 ? WindowPlacement::Rect{static_cast<int>(area[0]),
                                                             static_cast<int>(area[1]),
                                                             static_cast<int>(area[2]),
                                                             static_cast<int>(area[3])}
                                    : WindowPlacement::Rect{0, 0, screen->width_in_pixels,
                                                            screen->height_in_pixels};
        const xcb_atom_t frameExtents = atom(connection, "_NET_FRAME_EXTENTS");
        const xcb_window_t probe = xcb_generate_id(connection);
        // Selected when the probe is created, before the request goes out, so the property change
        // that carries the answer cannot be missed.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                          &events);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = probe;
        request.type = atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&request));
        // Requests sit in xcb's buffer until flushed; without this the loop could wait for an
        // answer to a question not yet sent.
        xcb_flush(connection);
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        while (!extents) {
            // Empties xcb's own queue before poll(): waiting for a reply may have read events in
            // along with it, and poll() sees only what is still in the socket.
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
                // The top bit marks an event sent by another client, so it is masked out before
                // comparing: 0x9c becomes 0x1c, a PropertyNotify.
                if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && change->window == probe
                    && change->atom == frameExtents) {
                    const std::vector<uint32_t> sides =
                        values(connection, probe, frameExtents, XCB_ATOM_CARDINAL);
                    // The sides come as left, right, top, bottom; with another count the property
                    // is ignored and the wait goes on.
                    if (sides.size() == 4)
                        extents = WindowPlacement::Extents{
                            static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                            static_cast<int>(sides[2]), static_cast<int>(sides[3])};
                }
                free(event);
            }
            // Other events wake poll() too, so the time left is worked out anew each round: of
            // 3000 ms, an unrelated event after 200 leaves about 2800. A poll() that times out or
            // fails returns 0 or less and ends the wait.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (extents || left.count() <= 0 || xcb_connection_has_error(connection)
                || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                break;
        }
        xcb_destroy_window(connection, probe);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    if (!extents)
        return std::nullopt;
    return WindowPlacement::Framing{*extents, workArea};
}

std::string sessionBusAddress(const std::string &display)
{
    char *machine = dbus_try_get_local_machine_id(nullptr);
    const std::string id = machine ? machine : "";
    dbus_free(machine);
    const passwd *user = getpwuid(getuid());
    if (id.empty() || !user || !user->pw_name)
        return {};
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    std::string found;
    if (firstScreen(connection)) {
        const xcb_atom_t selection = atom(
            connection, "_DBUS_SESSION_BUS_SELECTION_" + std::string(user->pw_name) + "_" + id);
        const xcb_atom_t property = atom(connection, "_DBUS_SESSION_BUS_ADDRESS");
        const Owned<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection,
                                          xcb_get_selection_owner(connection, selection), nullptr),
            &free);
        if (owner && owner->owner != XCB_WINDOW_NONE && property != XCB_ATOM_NONE) {
            const Owned<xcb_get_property_reply_t> value(
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, owner->owner, property,
                                                        XCB_ATOM_STRING, 0, 1024),
                                       nullptr),
                &free);
            // The stored terminating zero is copied too; the return below drops it by building the
            // string only up to the first zero.
            if (value && value->format == 8)
                found.assign(static_cast<const char *>(xcb_get_property_value(value.get())),
                             static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
        }
    }
    xcb_disconnect(connection);
    // dbus-launch stores it with its terminating zero.
    return found.c_str();
}

bool isXWayland(xcb_connection_t *connection, std::string_view screenName)
{
    if (screenName.starts_with("XWAYLAND"))
        return true;
    if (!firstScreen(connection))
        return false;
    constexpr std::string_view name = "XWAYLAND";
    const Owned<xcb_query_extension_reply_t> reply(
        xcb_query_extension_reply(
            connection,
            xcb_query_extension(connection, static_cast<uint16_t>(name.size()), name.data()),
            nullptr),
        &free);
    // The server replies for extensions it lacks as well, so present has to be tested, not just
    // the reply.
    return reply && reply->present;
}

} // namespace X11Server
