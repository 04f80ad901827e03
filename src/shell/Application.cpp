#include "shell/Application.h"

#include "platform/MessageBox.h"

#include <Version.h>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("pMelsuto"));
    setApplicationVersion(QStringLiteral(MELSUTO_VERSION));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ShowErrorMessage(activeWindow(), ErrorText(e));
    }
    return false;
}
