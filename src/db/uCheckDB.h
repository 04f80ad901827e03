#pragma once
// The schema check: creates the database file when it is missing and every missing
// table with its columns; a new ZairyoKubun table receives the eight default classes.
#include <QString>

// Loads the settings value "プラントデータ" into DataPath() and checks that file.
void CheckDB();

// The check proper, on the given file; reads and writes no setting.
void CheckDatabaseFile(const QString &databaseFile);

// The one schema upgrade: Zairyo gains the column MotoID when it lacks it.
void UpgradeSchema(const QString &databaseFile);
