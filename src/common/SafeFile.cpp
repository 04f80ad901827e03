#include "common/SafeFile.h"

#include "common/AppError.h"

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

void WriteWhole(const QString &path, const std::function<void(QIODevice &)> &write)
{
    const QString temporary = TemporaryBeside(path);
    QFile file(temporary);
    const auto fail = [&](const QString &reason) {
        file.close();
        QFile::remove(temporary);
        throw AppError(QStringLiteral("ファイル「%1」に書き込めません。\n%2").arg(QDir::toNativeSeparators(path), reason));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        fail(file.errorString());
    try {
        write(file);
    } catch (...) {
        file.close();
        QFile::remove(temporary);
        throw;
    }
    // The last bytes leave the buffer only now: a refusal here is a failure like any other.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        fail(file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    file.close();
    if (file.error() != QFileDevice::NoError)
        fail(file.errorString());
    try {
        MoveIntoPlace(temporary, path, true);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}
