#pragma once
// Files made whole or not at all: a file is made under a temporary name beside its target
// and moved into place in one step once it is complete and checked, so a program killed
// half-way, a full disk or a failing check never leaves a half-made file under the
// target's name.
#include <QString>

#include <functional>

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
