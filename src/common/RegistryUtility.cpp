#include "common/RegistryUtility.h"

#include <QSettings>
#include <QStandardPaths>
#include <QDir>

namespace {

// A fresh handle on every call, so nothing read earlier is served from memory.
std::unique_ptr<QSettings> OpenStore()
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(SettingsLocation(), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(SettingsLocation(), QSettings::IniFormat);
#endif
}

} // namespace

QString SettingsLocation()
{
#ifdef Q_OS_WIN
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\vendaro");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/vendaro.ini");
#endif
}

void PutKeyValue(const QString &name, const QString &value)
{
    auto store = OpenStore();
    if (!store->isWritable())
        return;
    store->setValue(name, value);
    store->sync();
}

QString GetKeyValue(const QString &name)
{
    auto store = OpenStore();
    return store->value(name).toString();
}
