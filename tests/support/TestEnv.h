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

// Makes the database file refuse every insert into table whose new row meets condition
// (e.g. "new.KID = 3") with an exception carrying message, through a trigger named
// table + "Refuse" (drop it to let the inserts in again).
void RefuseInserts(const QString &file, const QString &table, const QString &condition, const QString &message);

// The rows a select on the database file gives, each as the texts of the given columns in
// that order (dates "yyyy/mm/dd"), a TAB-joined text giving one text per item.
QList<QStringList> Select(const QString &file, const QString &sql, const QStringList &columns);

// Removes every settings value.
void ResetSettings();

// Messages shown since the last call, oldest first; the list is emptied.
struct Shown {
    MessageKind kind;
    QString text;
};
QList<Shown> TakeMessages();
// The text of the one message shown since the last call, an error; the test fails when
// there was any other number of messages or the one was no error.
QString TakeOneError();

// Path of the program file, for tests that run it as a separate process.
QString ProgramPath();

// Runs the program with arguments and waits for it (two minutes at most).
struct Outcome {
    int exitCode; // -1 when it crashed or did not finish
    QString out;
    QString err;
};
Outcome RunProgram(const QStringList &arguments);

// Runs the program with arguments and "--out" a new .tsv file, and gives the text it wrote;
// the test fails (and the text is empty) when the run fails.
QString RunExport(const QStringList &arguments);

} // namespace TestEnv
