#pragma once
// Files made whole or not at all: a file is made under a temporary name beside its target
// and moved into place in one step once it is complete and checked, so a program killed
// half-way, a full disk or a failing check never leaves a half-made file under the
// target's name.
#include <QString>

#include <functional>

class QIODevice;

// A new, unused name for a file being made beside target: hidden, in the same folder (so
// moving it into place is one step), ".NAME.part-XXXXXX".
QString TemporaryBeside(const QString &target);

// Puts the finished temporary file at target in one step. With replace, a file already at
// target is replaced (never removed first); without, nothing is replaced: a file already
// there (or one that appeared meanwhile) raises AppError and the temporary stays for the
// caller to remove.
void MoveIntoPlace(const QString &temporary, const QString &target, bool replace);

// Makes target whole or not at all: make writes the complete file under the temporary name
// it is given (beside target), which is then made readable to all and put in place in one
// step, replacing an earlier file. On any error the temporary file is removed, target is
// left as it was, and the error goes on to the caller.
void ReplaceWhole(const QString &target, const std::function<void(const QString &temporary)> &make);

// Writes the file at path whole or not at all: write makes the file's bytes (into a device
// in memory), they go into a temporary file beside path, and once every byte has reached
// the disk that file replaces whatever was at path. When write raises or the disk refuses
// bytes (a full disk takes part of a write and says so only by its count), the temporary
// is removed, the file at path stays as it was, and AppError names path.
void WriteWhole(const QString &path, const std::function<void(QIODevice &)> &write);
