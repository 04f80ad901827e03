#pragma once
// The errors of the database engine that a user can meet, told in Japanese. The engine
// words its errors in English; a message puts what failed and a Japanese sentence on the
// cause before the engine's own text, which stays for whoever has to look deeper.
#include <QString>

enum class EngineCause {
    Other,             // not one a user can do something about
    FileMissing,       // no file at the path
    FolderMissing,     // a new file's folder does not exist
    IsFolder,          // the path names a folder
    NotADatabase,      // not a database file, or a damaged one
    OtherEngine,       // made by another engine version, or open in an incompatible one
    NoPermission,      // the operating system refuses access
    ServerUnreachable, // a host:path database whose server cannot be reached
    DiskFull,          // no space left
    WriteFailed,       // any other failed write
    Conflict,          // another PC or program changed the same rows at the same moment
};

// The cause of an engine error, from its message text as the client library words it
// (lines joined by line breaks or by " - ").
EngineCause RecogniseEngineError(const QString &engineText);

// The Japanese sentence for a cause; empty text for EngineCause::Other.
QString CauseSentence(EngineCause cause);

// The message for a failed action on a database: failure (what failed, naming the
// database file), then the sentence on the cause when it is recognised, then the
// engine's text, one per line.
QString EngineErrorMessage(const QString &failure, const QString &engineText);
