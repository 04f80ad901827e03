#pragma once
// The program's application object. Its one addition: an exception that escapes an event
// handler is shown in the error box instead of ending the program.
#include <QApplication>

class QSocketNotifier;

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // SIGTERM and SIGINT end the program: through the event loop (every loop is left, the
    // windows close and release what they hold) or, for a run without one, at once. The
    // database engine's client library takes both signals for itself when it attaches, so
    // they are taken back after every connection.
    void EndOnSignals(bool throughEventLoop);
};
