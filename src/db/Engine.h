#pragma once
// Start-up of the embedded database engine. Must run before the first call into the
// Firebird client library (it is read once, when the library first starts).
#include <QString>

// Runs the in-process engine in its shared mode, so several program instances and the
// command line can open one database file at the same time: a private engine root whose
// firebird.conf selects ServerMode = Classic, and one lock folder for all of this user's
// instances. Leaves FIREBIRD alone when the environment already sets it.
void PrepareEmbeddedEngine();

// The folder holding the engine root and the lock files of this user.
QString EngineFolder();
