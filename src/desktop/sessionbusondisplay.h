#pragma once

#include <string>

// The session bus that dbus-launch --autolaunch keeps on an X server for
// the user, as libdbus finds it where no address is named (after su, or
// with display managers that start the bus so): the owner of the selection
// _DBUS_SESSION_BUS_SELECTION_<user>_<machine id> holds its address in the
// property _DBUS_SESSION_BUS_ADDRESS. Only read, never started: where none
// is there, libdbus would start a bus that outlives the program.
namespace SessionBusOnDisplay {

// The bus's address; empty where the X server keeps none, or cannot be
// reached.
std::string address(const std::string &display);

} // namespace SessionBusOnDisplay
