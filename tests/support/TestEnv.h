#pragma once
// What every test program shares: private folders for settings, data and database files,
// and the messages the program showed (taken instead of message boxes).
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

namespace TestEnv {

// A new, not yet existing database file path in this program's temporary folder.
QString NewDatabasePath(const QString &stem = QStringLiteral("test"));

// A new database file with every table and the default classes, made the program's
// database; returns its path.
QString UseNewDatabase(const QString &stem = QStringLiteral("test"));

// A new empty folder in this program's temporary folder.
QString NewFolder(const QString &stem = QStringLiteral("dir"));

// A new file in this program's temporary folder holding bytes: not a database.
QString NewJunkFile(const QByteArray &bytes);

// Runs each statement on the database file and commits.
void Execute(const QString &file, const QStringList &statements);

// Removes every settings value.
void ResetSettings();

// Messages shown since the last call, oldest first; the list is emptied.
struct Shown {
    MessageKind kind;
    QString text;
};
QList<Shown> TakeMessages();

// Path of the program file, for tests that run it as a separate process.
QString ProgramPath();

// Runs the program with arguments and waits for it (two minutes at most).
struct Outcome {
    int exitCode; // -1 when it crashed or did not finish
    QString out;
    QString err;
};
Outcome RunProgram(const QStringList &arguments);

} // namespace TestEnv
