#pragma once

#include <memory>

class QApplication;
class QCoreApplication;
class QWidget;

// The application around the window: its name and version, the toolkit's
// own texts in Bulgarian, and the two options every desktop program
// answers, --help and --version.
namespace TralmiraApplication {

// The application object, at the platform's scale where the window, with the
// frame an X window manager puts around it, fits the primary screen's
// available area; where it would not, made once more at the largest scale at
// which it fits whole, as Qt settles its scale only when an application is
// made. argc and argv as main got them.
std::unique_ptr<QApplication> createApplication(int &argc, char **argv);

// Before the window is first shown: where a window manager frames it, the
// window goes where its whole frame lies in the available area, centred;
// without one, it stays where it put itself.
void place(QWidget &window);

// Names the application, loads Qt's Bulgarian texts and answers --help
// (-h, and -? as on Windows) and --version, which end the process. Returns
// false for an unknown option, which it names in one line in the user's
// language: the program is to end with status 1, its objects released.
bool prepare(QCoreApplication &application);

// Qt's own texts (the text box's context menu, the help of the command
// line) in Bulgarian, as the window is, whatever the system's language;
// without Qt's translations installed they stay as Qt has them. Returns
// whether they are in Bulgarian.
bool translateToolkit(QCoreApplication &application);

// For --help and --version, which need no display: answers them without
// starting the windowing system. Returns the exit status.
int answerCommandLine(int argc, char *argv[]);

} // namespace TralmiraApplication
