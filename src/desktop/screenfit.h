#pragma once

#include <memory>

class QApplication;
class QWidget;

// The window at the largest scale at which it and the frame around it fit
// the primary screen's work area, on X11, XWayland and Wayland alike: as
// designed where it fits at the platform's scale; where not, the design
// shrunk (WindowDesign::setShrink), or, where its rows would no longer hold
// the style's radio circles, the application made once more at a lower
// scale, as Qt settles its scale only when the application is made.
namespace ScreenFit {

// The application object, with the design's scale set. argc and argv as
// main got them.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv);

// Before the window is first shown: where an X window manager frames it,
// the whole frame in the work area, centred; elsewhere the window stays
// where the platform puts it.
void place(QWidget &window);

} // namespace ScreenFit
