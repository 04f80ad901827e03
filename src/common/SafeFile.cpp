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

void ReplaceWhole(const QString &target, const std::function<void(const QString &temporary)> &make)
{
    const QString temporary = TemporaryBeside(target);
    try {
        make(temporary);
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        MoveIntoPlace(temporary, target, true);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}
