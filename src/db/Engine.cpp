#include "db/Engine.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// A folder only this user may use; created when missing.
bool MakePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFileInfo info(path);
    if (!info.isDir() || info.ownerId() != ::getuid())
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

QString EngineFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString base = (!runtime.isEmpty() && QFileInfo(runtime).isDir())
                             ? runtime + QStringLiteral("/pMelsuto")
                             : QDir::tempPath() + QStringLiteral("/pMelsuto-%1").arg(::getuid());
    return base;
}

void PrepareEmbeddedEngine()
{
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return;
    const QString base = EngineFolder();
    const QString root = base + QStringLiteral("/engine");
    const QString lock = base + QStringLiteral("/lock");
    if (!MakePrivateFolder(base) || !MakePrivateFolder(root) || !MakePrivateFolder(lock))
        return; // the engine then runs with the system's own settings

    // The engine finds its plugins, messages and character sets in the system's
    // installation; only the server mode differs from the system's configuration.
    const QByteArray conf = "# Written by pMelsuto: share database files between processes.\n"
                            "ServerMode = Classic\n";
    const QString confPath = root + QStringLiteral("/firebird.conf");
    if (QFileInfo(confPath).size() != conf.size()) {
        QSaveFile file(confPath); // replaced whole, so another instance never reads half of it
        if (file.open(QIODevice::WriteOnly)) {
            file.write(conf);
            file.commit();
        }
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
}
