/*
 * Makes files whole or not at all by writing under a temporary name in the target's folder and
 * renaming that file over the target. WriteWhole builds the bytes in memory and hands ReplaceWhole
 * a writer. ReplaceWhole takes a name from TemporaryBeside, runs the writer, sets the permissions
 * and calls MoveIntoPlace. If any exception is thrown, it removes the temporary file.
 */
#include "common/SafeFile.h"

#include "common/AppError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

QString TemporaryBeside(const QString &target)
{
    const QFileInfo info(target);
    QTemporaryFile probe(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part-XXXXXX"));
    probe.setAutoRemove(true);
    if (!probe.open())
        throw AppError(QStringLiteral("%1 のある場所に書き込めません: %2")
                           .arg(QDir::toNativeSeparators(target), probe.errorString()));
    return probe.fileName(); // removed again when probe goes: the name is free to make
}

void MoveIntoPlace(const QString &temporary, const QString &target, bool replace)
{
    const QByteArray from = QFile::encodeName(temporary);
    const QByteArray to = QFile::encodeName(target);
#ifdef Q_OS_UNIX
    // rename replaces in one step; link puts a name only where there is none.
    const bool moved = replace ? std::rename(from.constData(), to.constData()) == 0
                               : ::link(from.constData(), to.constData()) == 0 && ::unlink(from.constData()) == 0;
#else
    const bool moved = replace ? (QFile::remove(target) || !QFile::exists(target)) && QFile::rename(temporary, target)
                               : QFile::rename(temporary, target);
#endif
    if (!moved)
        throw AppError(QStringLiteral("%1 を作れません: %2")
                           .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(errno))));
}

void ReplaceWhole(const QString &target, const std::function<void(const QString &temporary)> &make)
{
    const QString temporary = TemporaryBeside(target);
    try {
        make(temporary);
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        // Permissions are set on the temporary file, so the file appears at target already
        // readable to all and writable only by its owner.
        MoveIntoPlace(temporary, target, true);
    } catch (...) {
        // Runs for any exception, not only AppError, and then rethrows it unchanged.
        QFile::remove(temporary);
        throw;
    }
}

void WriteWhole(const QString &path, const std::function<void(QIODevice &)> &write)
{
    // Made in memory first, so that every byte can be counted onto the disk: a disk that
    // takes only part of a write says so by its count alone.
    QBuffer made;
    made.open(QIODevice::WriteOnly);
    write(made);
    const QByteArray &bytes = made.data();

    ReplaceWhole(path, [&](const QString &temporary) {
        QFile file(temporary);
        const auto fail = [&](const QString &reason) {
            throw AppError(QStringLiteral("ファイル「%1」に書き込めません。\n%2").arg(QDir::toNativeSeparators(path), reason));
        };
        // NewOnly fails if something has taken the name since TemporaryBeside freed it. Unbuffered
        // sends each write straight to the file, so its count is what the disk took.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            fail(file.errorString());
        // A short write is resumed where it stopped: for 10 bytes of which 6 were written, the
        // next write starts at offset 6 with 4 bytes. A count of 0 or -1 fails.
        for (qsizetype done = 0; done < bytes.size();) {
            const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
            if (written <= 0)
                fail(file.errorString());
            done += written;
        }
#ifdef Q_OS_UNIX
        // The data is synced before the rename, so the bytes are on disk before the target's name
        // points at them.
        if (::fsync(file.handle()) != 0)
            fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
        file.close();
        // close can report an error of its own, so it is checked as well.
        if (file.error() != QFileDevice::NoError)
            fail(file.errorString());
    });
}
