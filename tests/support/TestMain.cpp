// Start-up of every test program: private folders, the shared-mode database engine, an
// offscreen QApplication, and messages recorded instead of shown.
#include "TestEnv.h"

#include "db/Engine.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace TestEnv {
void RecordMessage(MessageKind kind, const QString &text);
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    const QString config = root.path() + QStringLiteral("/config");
    const QString data = root.path() + QStringLiteral("/data");
    QDir().mkpath(config);
    QDir().mkpath(data);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("MELSUTO_TEST_ROOT", QFile::encodeName(root.path()));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    SetMessageHandler(&TestEnv::RecordMessage);
    return RUN_ALL_TESTS();
}
