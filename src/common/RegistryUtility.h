#pragma once
// The per-user settings store: named text values that outlive the program. On Linux one
// INI file, $XDG_CONFIG_HOME/vendaro.ini; on Windows the registry key
// HKEY_CURRENT_USER\Software\vendaro. Every call reads or writes the store itself.
#include <QString>

// Writes value under name, replacing any earlier value. A store that cannot be written
// is left as it was, silently.
void PutKeyValue(const QString &name, const QString &value);

// The value stored under name, or empty text when it was never written.
QString GetKeyValue(const QString &name);

// Where the store lives (the INI file on Linux, the registry key on Windows).
QString SettingsLocation();
