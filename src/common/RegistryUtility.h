#pragma once
// The per-user settings store: named text values that outlive the program. On Linux one
// INI file, $XDG_CONFIG_HOME/vendaro.ini; on Windows the registry key
// HKEY_CURRENT_USER\Software\vendaro. Every call reads or writes the store itself.
#include <QString>

// Names of the settings values.
namespace SettingName {
inline const QString PlantPeriod = QStringLiteral("プラント期間");
inline const QString PlantYear = QStringLiteral("プラント年度");
inline const QString DataPath = QStringLiteral("プラントデータ");
inline const QString JvName = QStringLiteral("プラントJV名");
inline const QString StartMonth = QStringLiteral("プラント開始月");
inline const QString Printer = QStringLiteral("プラント管理プリンタ");
inline const QString Copies = QStringLiteral("プラント印刷部数");
inline const QString Distribution = QStringLiteral("プラント材料分配");
inline const QString Supplier = QStringLiteral("プラント仕入先");
inline const QString LastKubun = QStringLiteral("プラント最終材料区分");
inline const QString BackupPath = QStringLiteral("プラントバックアップ先");
inline const QString RoundOn = QStringLiteral("RoundON");
} // namespace SettingName

// Writes value under name, replacing any earlier value. A store that cannot be written
// is left as it was, silently.
void PutKeyValue(const QString &name, const QString &value);

// The value stored under name, or empty text when it was never written.
QString GetKeyValue(const QString &name);

// Where the store lives (the INI file on Linux, the registry key on Windows).
QString SettingsLocation();

// While one lives, the settings of this process are its own: every write is kept in
// memory and every read sees those writes first, then the store. The store is neither
// written nor locked, so a command-line run (an export for another month, say) never
// moves the month of a program open beside it, and two runs never disturb each other.
class TSettingsOverlay {
public:
    TSettingsOverlay();
    ~TSettingsOverlay();
    TSettingsOverlay(const TSettingsOverlay &) = delete;
    TSettingsOverlay &operator=(const TSettingsOverlay &) = delete;
};
