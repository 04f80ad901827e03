#pragma once
// The command line, for scripts and support staff: anything starting with "--" runs
// without the main menu and ends with an exit code.
#include <QStringList>

// True when the arguments ask for a command-line run rather than the main menu.
bool IsCommandLineRun(int argc, char **argv);

// Prepares a run without a window: no display needed, the toolkit's own notices kept off
// standard error, which carries only the program's one-line errors, and an error a screen
// would show in a box ending the run with that error.
void QuietCommandLine();

// Runs the command; messages go to standard output, errors to standard error as one line.
int RunCommandLine(const QStringList &arguments);
