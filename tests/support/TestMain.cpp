// Start-up of every test program: private folders, the shared-mode database engine, an
// offscreen QApplication, and messages recorded instead of shown.
#include "TestEnv.h"

#include "db/Engine.h"
#include "platform/ScreenRules.h"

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
    // Nothing a test does reaches the real home folder: settings, data, caches and the
    // documents folder (where the "PDF" printer writes) all live under the root.
    const auto folder = [&root](const char *name) {
        const QString path = root.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return QFile::encodeName(path);
    };
    qputenv("HOME", folder("home"));
    qputenv("XDG_CONFIG_HOME", folder("config"));
    qputenv("XDG_DATA_HOME", folder("data"));
    qputenv("XDG_CACHE_HOME", folder("cache"));
    qputenv("MELSUTO_TEST_ROOT", QFile::encodeName(root.path()));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    PrepareEmbeddedEngine();
    QApplication app(argc, argv);
    InstallScreenRules(app);
    SetMessageHandler(&TestEnv::RecordMessage);
    return RUN_ALL_TESTS();
}
