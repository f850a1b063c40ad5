#pragma once

#include "startupmessages.h"

#include <chrono>

// Qt's accessibility bridge, through which screen readers read the window,
// asks the session bus and the accessibility bus (AT-SPI) on the window's
// thread before the window is first shown, with calls that wait 25 seconds
// each, or for good where a bus's daemon is stopped.
namespace AccessibilityBuses {

// Before the application object, while the program has no thread but its
// own: asks the buses what Qt's bridge will ask, in its order, within the
// budget. Where one is silent, Qt is kept off the buses, so that nothing
// waits, and one line in the user's language says that the window comes
// without screen reader support and that starting Tralmira again brings it.
// Where no session bus is named, the one the X server knows is named to Qt
// where it answers; otherwise none, so that libdbus starts no bus daemon
// that would outlive the program. Qt's GTK platform theme is kept from
// putting the program on the accessibility bus a second time, through GTK.
void settle(StartupMessages::Language language, std::chrono::milliseconds budget);

} // namespace AccessibilityBuses
