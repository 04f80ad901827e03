/*
 * Reads and writes named text values in the per-user store, opening it afresh on each call. While
 * a TSettingsOverlay lives, an in-memory overlay takes every write and answers reads before the
 * store does.
 */
#include "common/RegistryUtility.h"

#include <QSettings>
#include <QStandardPaths>
#include <QDir>
#include <QHash>

namespace {

// The writes of the live overlay, or null when none lives.
QHash<QString, QString> *g_overlay = nullptr;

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
    if (g_overlay) {
        g_overlay->insert(name, value);
        return;
    }
    auto store = OpenStore();
    if (!store->isWritable())
        return;
    store->setValue(name, value);
    // Flushed before returning, so another process reading the store sees the value at once.
    store->sync();
}

QString GetKeyValue(const QString &name)
{
    if (g_overlay) {
        const auto written = g_overlay->constFind(name);
        if (written != g_overlay->cend())
            return *written;
    }
    auto store = OpenStore();
    return store->value(name).toString();
}

TSettingsOverlay::TSettingsOverlay()
{
    // Only one overlay may live at a time, because a second would replace the first one's map of
    // writes.
    Q_ASSERT(!g_overlay);
    g_overlay = new QHash<QString, QString>;
}

TSettingsOverlay::~TSettingsOverlay()
{
    // The overlay's writes end with it; none of them is copied to the store.
    delete g_overlay;
    g_overlay = nullptr;
}
