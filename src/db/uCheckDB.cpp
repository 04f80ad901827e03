#include "db/uCheckDB.h"

#include "common/AppError.h"
#include "common/RegistryUtility.h"
#include "common/SafeFile.h"
#include "db/EngineErrors.h"
#include "db/uFDC.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

struct Column {
    const char *name;
    const char *type;
};

struct Table {
    const char *name;
    std::initializer_list<Column> columns; // in creation order, after the ID column
};

// Every table of the database, in creation order, with the type texts as created.
const Table kSchema[] = {
    {"GozaiSyukka", {{"Hiduke", "Date"}, {"KID", "Integer"}, {"Data", "varchar(128)"}}},
    {"Energy", {{"Hiduke", "Date"}, {"Data", "varchar(256)"}}},
    {"Kouseiin",
     {{"Kaisyamei", "varchar(32)"}, {"Invest", "Float"}, {"Prop", "Float"}, {"Ord", "Integer"}}},
    {"Mitsudo", {{"Hiduke", "Date"}, {"ZAIRYOID", "Integer"}, {"Density", "Float"}}},
    {"Nyuka",
     {{"Hiduke", "Date"},
      {"KouseiID", "Integer"},
      {"ShiiresakiID", "Integer"},
      {"ZairyoID", "Integer"},
      {"InValue", "Float"}}},
    {"Shiiresaki",
     {{"Kaisyamei", "varchar(32)"},
      {"Renrakusaki", "varchar(32)"},
      {"HinmokuList", "varchar(256)"},
      {"KouseiList", "varchar(256)"},
      {"Ord", "Integer"}}},
    // The ID column is named again here; it exists already and is left as it is.
    {"Syukkamei", {{"ID", "Integer"}, {"Zairyomei", "varchar(32)"}, {"ORD", "Integer"}}},
    {"Zaiko", {{"ZAIRYOID", "INTEGER"}, {"HIDUKE", "DATE"}, {"STOCK", "FLOAT"}}},
    {"Zairyo",
     {{"ZairyoKubun", "Integer"},
      {"Zairyomei", "varchar(32)"},
      {"Syukkamei", "varchar(32)"},
      {"Bunpai", "Integer"},
      {"UnitName", "varChar(16)"},
      {"Ord", "Integer"},
      {"MotoID", "Integer"}}},
    {"ZairyoKubun", {{"Kubunmei", "varchar(32)"}, {"Ord", "Integer"}}},
    {"ZAIRYOSHIYOU",
     {{"HIDUKE", "DATE"}, {"KID", "INTEGER"}, {"ZID", "INTEGER"}, {"VAL", "FLOAT"}}},
    // The truck-scale files taken into the arrivals: content hash (SHA-256, hex), file
    // name, when and how many lines.
    {"KeiryouTorikomi",
     {{"Hash", "varchar(64)"}, {"FileName", "varchar(256)"}, {"Nichiji", "Timestamp"}, {"Kensu", "Integer"}}},
};

const char *const kDefaultClasses[] = {"アスファルト", "石粉",   "骨材",     "砂",
                                       "再生骨材",     "重油",   "特殊資材", "改質アスファルト"};

void InsertDefaultClasses(Fdc &fdc)
{
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("insert into ZairyoKubun (ID, KUBUNMEI, ORD) values  (:A,:B,:C)")});
    int id = 1;
    for (const char *name : kDefaultClasses) {
        q.SetInteger(QStringLiteral("A"), id);
        q.SetText(QStringLiteral("B"), QString::fromUtf8(name));
        q.SetInteger(QStringLiteral("C"), id - 1);
        q.ExecSQL();
        ++id;
    }
    fdc.Commit();
}

// Every column of the schema that the database lacks, as "TABLE.COLUMN".
QStringList MissingColumns(Fdc &fdc)
{
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select trim(rdb$relation_name) as t, trim(rdb$field_name) as c"),
              QStringLiteral("from rdb$relation_fields where coalesce(rdb$system_flag, 0) = 0")});
    QSet<QString> present;
    for (q.Open(); !q.Eof(); q.Next())
        present.insert(q.FieldByName(QStringLiteral("t")).AsString() + QLatin1Char('.')
                       + q.FieldByName(QStringLiteral("c")).AsString());
    q.Close();
    QStringList missing;
    for (const Table &table : kSchema) {
        const QString name = QString::fromLatin1(table.name).toUpper();
        QStringList columns{QStringLiteral("ID")};
        for (const Column &column : table.columns)
            columns << QString::fromLatin1(column.name).toUpper();
        columns.removeDuplicates();
        for (const QString &column : columns)
            if (!present.contains(name + QLatin1Char('.') + column))
                missing << name + QLatin1Char('.') + column;
    }
    return missing;
}

} // namespace

void CheckDB()
{
    SetDataPath(StoredDataPath());
    CheckDatabaseFile(DataPath());
}

namespace {

// The file must be as long as the pages the database counts: a file cut short (a copy
// that stopped half-way) opens, and fails only where a page is missing.
void RequireWholeLength(Fdc &fdc, const QString &databaseFile)
{
    if (IsServerPath(databaseFile))
        return;
    FdcQuery &q = fdc.Query();
    q.SetSql({QStringLiteral("select MON$PAGES as PAGES, MON$PAGE_SIZE as PAGE_SIZE from MON$DATABASE")});
    q.Open();
    const qint64 expected = qint64(q.FieldByName(QStringLiteral("PAGES")).AsInteger())
                            * q.FieldByName(QStringLiteral("PAGE_SIZE")).AsInteger();
    q.Close();
    const qint64 size = QFileInfo(databaseFile).size();
    if (size < expected)
        throw AppError(QStringLiteral("データベース %1 は途中で切れています（%2 バイトあるはずが %3 バイトです）。"
                                      "バックアップから戻してください。")
                           .arg(databaseFile)
                           .arg(expected)
                           .arg(size));
}

void CompleteSchema(const QString &databaseFile)
{
    Fdc fdc = FdcCreate(databaseFile);
    RequireWholeLength(fdc, databaseFile);
    for (const Table &table : kSchema) {
        const QString name = QString::fromLatin1(table.name);
        if (TableExist(fdc, name))
            continue;
        MakeTable(fdc, name);
        for (const Column &column : table.columns)
            AddField(fdc, name, QString::fromLatin1(column.name), QString::fromLatin1(column.type));
        fdc.Commit(); // a table lands whole, with all its columns
        if (name == QLatin1String("ZairyoKubun"))
            InsertDefaultClasses(fdc);
    }
}

} // namespace

void CheckDatabaseFile(const QString &databaseFile)
{
    if (databaseFile.isEmpty())
        throw AppError(QStringLiteral("データベースファイルが設定されていません。"));
    if (!IsServerPath(databaseFile) && !QFileInfo::exists(databaseFile) && !QFileInfo(databaseFile).isSymLink()) {
        if (const QString cause = UnusablePathCause(databaseFile); !cause.isEmpty())
            throw AppError(QStringLiteral("データベース %1 を作成できません。\n%2").arg(databaseFile, cause));
        const QString folder = QFileInfo(databaseFile).absolutePath();
        if (!QFileInfo(folder).isDir())
            throw AppError(QStringLiteral("データベース %1 を作成できません。\n%2\n%3")
                               .arg(databaseFile, CauseSentence(EngineCause::FolderMissing), folder));
        // A new file is made whole under another name and only then put in place: a run
        // killed half-way or a full disk leaves nothing under the database's name.
        const QString temporary = TemporaryBeside(databaseFile);
        try {
            MakeDatabase(temporary);
            CompleteSchema(temporary);
            MoveIntoPlace(temporary, databaseFile, false);
        } catch (...) {
            QFile::remove(temporary);
            if (!QFileInfo::exists(databaseFile))
                throw;
            // Another program made the file meanwhile: check that one.
        }
    }
    CompleteSchema(databaseFile);
}

void ReadWholeDatabase(const QString &databaseFile)
{
    // Every row of every table read through: a file damaged inside fails here.
    Fdc fdc = FdcCreate(databaseFile);
    FdcQuery &q = fdc.Query();
    for (const Table &table : kSchema) {
        q.SetSql({QStringLiteral("select count(*) as N from ") + QString::fromLatin1(table.name)});
        q.Open();
        q.Close();
    }
    RequireWholeLength(fdc, databaseFile);
}

void PrepareDatabaseFile(const QString &databaseFile)
{
    const QFileInfo before(databaseFile);
    const bool isNew = !databaseFile.isEmpty() && !IsServerPath(databaseFile) && !before.exists()
                       && !before.isSymLink();
    try {
        CheckDatabaseFile(databaseFile);
        UpgradeSchema(databaseFile);
        Fdc fdc = FdcCreate(databaseFile);
        if (const QStringList missing = MissingColumns(fdc); !missing.isEmpty())
            throw AppError(QStringLiteral("データベース %1 はこのプログラムのデータベースではありません。\n"
                                          "次の列がありません: %2")
                               .arg(databaseFile, missing.join(QStringLiteral("、"))));
    } catch (...) {
        // A file half made by this attempt (a creation that ran out of disk space, say)
        // would fail the same way next time; a file that was there before stays.
        if (isNew)
            QFile::remove(databaseFile);
        throw;
    }
}

void UpgradeSchema(const QString &databaseFile)
{
    AddField(databaseFile, QStringLiteral("Zairyo"), QStringLiteral("MotoID"), QStringLiteral("Integer"));
}
