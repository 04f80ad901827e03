#pragma once
// The program's application object. Its one addition: an exception that escapes an event
// handler is shown in the error box instead of ending the program.
#include <QApplication>

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
