#pragma once
// The schema check: creates the database file when it is missing and every missing
// table with its columns; a new ZairyoKubun table receives the eight default classes.
#include <QString>

// Loads the settings value "プラントデータ" into DataPath() and checks that file.
void CheckDB();

// The check proper, on the given file; reads and writes no setting. A missing file is made
// under a temporary name beside it, completed and only then put in its place.
void CheckDatabaseFile(const QString &databaseFile);

// Reads every table through, so a file cut short or damaged is reported (AppError) and
// not called sound.
void ReadWholeDatabase(const QString &databaseFile);

// Makes sure the file can become the program's database, before it does: the check
// proper (creating the file when missing), the one upgrade, and then every table and
// column of the schema must be there. Reads and writes no setting and leaves DataPath()
// alone. On failure throws AppError naming the file and the cause; a file this call
// created is removed again, a file that was there before never is.
void PrepareDatabaseFile(const QString &databaseFile);

// The one schema upgrade: Zairyo gains the column MotoID when it lacks it.
void UpgradeSchema(const QString &databaseFile);
