// The program's entry: the main menu, or a command-line run when options are given.
#include "db/Engine.h"
#include "platform/ScreenRules.h"
#include "shell/Application.h"
#include "shell/uMain.h"
#include "tools/CommandLine.h"

int main(int argc, char **argv)
{
    PrepareEmbeddedEngine(); // before anything touches the database client library

    const bool commandLine = IsCommandLineRun(argc, argv);
    if (commandLine)
        QuietCommandLine();

    TApplication app(argc, argv);
    app.EndOnSignals(!commandLine);
    if (commandLine)
        return RunCommandLine(app.arguments());

    InstallScreenRules(app);
    TfMain window;
    window.show();
    return app.exec();
}
