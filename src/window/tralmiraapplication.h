#pragma once

class QCoreApplication;

// The application around the window: its name and version, the toolkit's
// own texts in Bulgarian, and the two options every desktop program
// answers, --help and --version.
namespace TralmiraApplication {

// Names the application, loads Qt's Bulgarian texts and answers --help and
// --version, which end the process; an unknown option ends it too.
void prepare(QCoreApplication &application);

// For --help and --version, which need no display: answers them without
// starting the windowing system. Returns the exit status.
int answerCommandLine(int argc, char *argv[]);

} // namespace TralmiraApplication
