#include "shell/Application.h"

#include "platform/MessageBox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <Version.h>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("pMelsuto"));
    setApplicationVersion(QStringLiteral(MELSUTO_VERSION));
    // The toolkit's own dialogs (file and folder choosers, standard buttons) in Japanese,
    // like the rest of the program.
    auto *translator = new QTranslator(this);
    if (translator->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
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
