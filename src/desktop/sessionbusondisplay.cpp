/*
 * Reads the session bus address that an X server keeps for the current user. address() builds the
 * selection's name from the machine id and the user's name, asks which window owns that selection,
 * and reads the address from a property on that window. A failure on the way, such as no id, no
 * connection, no owner or no property, gives an empty string.
 */
#include "sessionbusondisplay.h"

#include "xcbatom.h"

#include <xcb/xcb.h>

#include <fstream>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace SessionBusOnDisplay {

namespace {

// The machine's id, where libdbus reads it.
std::string machineId()
{
    for (const char *file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        // Extraction stops at white space, so the newline stays out of the id; a missing or blank
        // file moves on to the next.
        if (in >> id && !id.empty())
            return id;
    }
    return {};
}

std::string userName()
{
    const passwd *user = getpwuid(getuid());
    return user && user->pw_name ? user->pw_name : std::string();
}

} // namespace

std::string address(const std::string &display)
{
    const std::string id = machineId();
    const std::string user = userName();
    if (id.empty() || user.empty())
        return {};
    xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
    std::string found;
    if (!xcb_connection_has_error(connection)) {
        const xcb_atom_t selection =
            xcbAtom(connection, "_DBUS_SESSION_BUS_SELECTION_" + user + "_" + id);
        const xcb_atom_t property = xcbAtom(connection, "_DBUS_SESSION_BUS_ADDRESS");
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
            xcb_get_selection_owner_reply(connection,
                                          xcb_get_selection_owner(connection, selection), nullptr),
            &free);
        if (owner && owner->owner != XCB_WINDOW_NONE && property != XCB_ATOM_NONE) {
            const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> value(
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, owner->owner, property,
                                                        XCB_ATOM_STRING, 0, 1024),
                                       nullptr),
                &free);
            // Format 8 means bytes. The request's limit of 1024 counts four-byte units, so up to
            // 4096 bytes are read.
            if (value && value->format == 8)
                found.assign(static_cast<const char *>(xcb_get_property_value(value.get())),
                             static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
        }
    }
    // xcb_connect returns an object even when connecting failed, so this runs on both paths.
    xcb_disconnect(connection);
    // dbus-launch stores it with its terminating zero.
    while (!found.empty() && found.back() == '\0')
        found.pop_back();
    return found;
}

} // namespace SessionBusOnDisplay
