#pragma once

class QCoreApplication;

// The application around the window: its name and version, the toolkit's
// own texts in Bulgarian, and the options every desktop program answers.
namespace TralmiraApplication {

// Names the application and loads Qt's Bulgarian texts; answers --help
// (-h, and -? as on Windows), --help-all and --version, which end the
// process. Returns false for an unknown option, which it names in one line
// in the user's language: the program is to end with status 1, its objects
// released.
bool prepare(QCoreApplication &application);

// Qt's own texts (the text box's context menu, the help of the command
// line) in Bulgarian, as the window is, whatever the system's language;
// without Qt's translations installed they stay as Qt has them.
void translateToolkit(QCoreApplication &application);

// For --help and --version, which need no display: answers them without
// starting the windowing system. Returns the exit status.
int answerCommandLine(int argc, char *argv[]);

} // namespace TralmiraApplication
