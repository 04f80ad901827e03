// The settings store: text values by name, read and written through on every call.
#include "TestEnv.h"

#include "common/RegistryUtility.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

TEST(Settings, ValuesRoundTripAsText)
{
    // Each test starts from an empty store. The values cover tabs, commas, slashes, an empty text
    // and a literal "@Variant(" prefix, and each must come back unchanged as text.
    TestEnv::ResetSettings();
    const std::pair<QString, QString> values[] = {
        {"プラント期間", "2024/04/01\t2024/04/30"},
        {"プラントJV名", "東西舗装・南北建設JV"},
        {"プラント管理プリンタ", "Office Printer, 2F\tA4\tAUTO"},
        {"プラント印刷部数", "3"},
        {"RoundON", "TRUE"},
        {"プラントバックアップ先", "/home/office/backup/PLANTKANRI.FDB"},
        {"空", ""},
        {"@Variant(looks like Qt)", "@Variant(not really)"},
    };
    for (const auto &[name, value] : values)
        PutKeyValue(name, value);
    for (const auto &[name, value] : values)
        EXPECT_EQ(GetKeyValue(name), value) << name.toStdString();

    // Writing an existing name replaces its value.
    PutKeyValue("プラント印刷部数", "1");
    EXPECT_EQ(GetKeyValue("プラント印刷部数"), "1");
}

TEST(Settings, NeverWrittenNamesReadEmpty)
{
    TestEnv::ResetSettings();
    EXPECT_EQ(GetKeyValue("プラント仕入先"), QString());
    PutKeyValue("プラント仕入先", "北陸砕石");
    // Names match exactly, so a trailing space makes a different name. A name never written reads
    // as a null QString.
    EXPECT_EQ(GetKeyValue("プラント仕入先 "), QString());
}

TEST(Settings, ChangesMadeOutsideTheProgramAreSeenAtOnce)
{
    TestEnv::ResetSettings();
    PutKeyValue("RoundON", "FALSE");
    EXPECT_EQ(GetKeyValue("RoundON"), "FALSE");
    {
        // Another program (or another instance) edits the store in between.
        QSettings other(SettingsLocation(), QSettings::IniFormat);
        // A separate QSettings on the same INI file writes these values. Its destructor at the end
        // of the block saves them to the file, and GetKeyValue then rereads the file.
        other.setValue("RoundON", "TRUE");
        other.setValue("プラントJV名", "新JV");
    }
    EXPECT_EQ(GetKeyValue("RoundON"), "TRUE");
    EXPECT_EQ(GetKeyValue("プラントJV名"), "新JV");
    EXPECT_TRUE(SettingsLocation().endsWith("/vendaro.ini"));
    EXPECT_TRUE(QFile::exists(SettingsLocation()));
}

TEST(Settings, AnOverlayKeepsItsWritesToItselfAndSeesTheStoreBeneath)
{
    // This test does not reset the store. It writes its own values and snapshots the file bytes to
    // compare afterwards.
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラントJV名", "本社JV");
    const QByteArray storedFile = [] {
        QFile file(SettingsLocation());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    {
        // While the overlay lives, writes go to it and leave the file alone, and names it lacks
        // are read from the store.
        const TSettingsOverlay overlay;
        PutKeyValue("プラント期間", "2024/06/01\t2024/06/30");
        EXPECT_EQ(GetKeyValue("プラント期間"), "2024/06/01\t2024/06/30");
        EXPECT_EQ(GetKeyValue("プラントJV名"), "本社JV");
    }
    // After the overlay is destroyed, the stored value returns and the file is byte-for-byte
    // unchanged.
    EXPECT_EQ(GetKeyValue("プラント期間"), "2024/04/01\t2024/04/30");
    QFile file(SettingsLocation());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), storedFile);
}
