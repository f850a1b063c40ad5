#pragma once

#include "startupmessages.h"

class AccessibilityBusCheck;
class QObject;

// Qt's accessibility bridge joined to the accessibility bus after the
// window is up, where a bus was silent at start, or where none was named
// and the asking process finds the session bus the X server knows (the
// program then joins that too, as a bare Qt program would). Qt makes its bridge once,
// at the first widget, from what the environment then says, and never asks
// again: the program makes it first, unconnected, notes the object through
// which it connects (Qt's QObject hooks, the interface debugging tools use),
// and, once the asking process tells that the accessibility bus answers,
// connects it there and enables it, as Qt does for a bus that
// AT_SPI_BUS_ADDRESS names.
namespace AccessibilityBridgeJoin {

// After the application object, before the first widget; buses and
// context outlive the run of the event loop.
void joinWhenAnswered(AccessibilityBusCheck &buses, StartupMessages::Language language,
                      QObject *context);

} // namespace AccessibilityBridgeJoin
