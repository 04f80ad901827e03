/*
 * Names the application and loads Japanese translations for the toolkit's dialogs, shows any
 * std::exception escaping an event handler as an error message, and handles SIGTERM and SIGINT.
 * When asked to go through the event loop, the handler writes the signal number into a pipe, and a
 * socket notifier reads it and ends the loop. Otherwise, or when that write fails, the signal
 * takes its default action. The handlers are also registered as the after-connect hook.
 */
#include "shell/Application.h"

#include "db/uFDC.h"
#include "platform/MessageBox.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QSocketNotifier>
#include <QTranslator>

#include <csignal>
#include <unistd.h>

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
    // After an exception the event counts as unhandled, and the loop keeps running.
    return false;
}

namespace {

int g_signalPipe[2] = {-1, -1};

// Async-signal-safe: hands the signal to the event loop, or ends the process when nobody
// listens.
void OnEndSignal(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    // With no pipe, or a failed write, the default action is restored and the signal raised again,
    // so the process still ends.
    if (g_signalPipe[1] < 0 || write(g_signalPipe[1], &number, 1) != 1) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

void TakeEndSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal restart instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT})
        sigaction(signal, &action, nullptr);
}

} // namespace

void TApplication::EndOnSignals(bool throughEventLoop)
{
    // The pipe is made only once; if pipe() fails, g_signalPipe stays -1 and signals end the
    // process directly.
    if (throughEventLoop && g_signalPipe[0] < 0 && pipe(g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [] {
            unsigned char number = 0;
            // For example, SIGTERM (15) exits the loop with code 143.
            if (read(g_signalPipe[0], &number, 1) == 1)
                QCoreApplication::exit(128 + number);
        });
    }
    TakeEndSignals();
    SetAfterConnectHook(TakeEndSignals);
}
