#include "db/EngineErrors.h"

#include <QStringList>

namespace {

// A cause, its sentence, and the texts that mark it: the engine's message contains every
// text of one of the cause's alternatives. Checked in this order, so that for instance a
// create that fails for a missing folder is told as such and not as a missing file.
struct Rule {
    EngineCause cause;
    const char *sentence;
    std::initializer_list<std::initializer_list<const char *>> alternatives;
};

const Rule kRules[] = {
    {EngineCause::DiskFull, "ディスクがいっぱいで書き込めません。",
     {{"No space left on device"}, {"Disk quota exceeded"}}},
    {EngineCause::OtherEngine, "このデータベースは別の種類のデータベースエンジンで作られたか、使用中です。",
     {{"unsupported on-disk structure"}, {"incompatible with current"}, {"another engine instance"}}},
    {EngineCause::ServerUnreachable, "データベースサーバーに接続できません。",
     {{"Unable to complete network request"}}},
    {EngineCause::NoPermission, "データベースファイルを開く権限がありません。",
     {{"Permission denied"}, {"Operation not permitted"}, {"is denied by server administrator"}}},
    {EngineCause::IsFolder, "指定されたのはファイルではなくフォルダーです。", {{"Is a directory"}}},
    {EngineCause::FolderMissing, "データベースファイルを作るフォルダーがありません。",
     {{"trying to create file", "No such file or directory"}}},
    {EngineCause::FileMissing, "データベースファイルが見つかりません。", {{"No such file or directory"}}},
    {EngineCause::NotADatabase, "このファイルはデータベースではないか、壊れています。",
     {{"is not a valid database"}, {"File size is less than expected"}}},
    {EngineCause::WriteFailed, "データベースファイルに書き込めません。", {{"trying to write to file"}}},
    {EngineCause::Conflict, "同じデータが別の PC またはプログラムで同時に変更されました。もう一度やり直してください。",
     {{"update conflicts with concurrent update"}}},
};

bool ContainsAll(const QString &text, std::initializer_list<const char *> marks)
{
    for (const char *mark : marks)
        if (!text.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

EngineCause RecogniseEngineError(const QString &engineText)
{
    for (const Rule &rule : kRules)
        for (const auto &marks : rule.alternatives)
            if (ContainsAll(engineText, marks))
                return rule.cause;
    return EngineCause::Other;
}

QString CauseSentence(EngineCause cause)
{
    for (const Rule &rule : kRules)
        if (rule.cause == cause)
            return QString::fromUtf8(rule.sentence);
    return QString();
}

QString EngineErrorMessage(const QString &failure, const QString &engineText)
{
    QStringList lines{failure};
    if (const QString sentence = CauseSentence(RecogniseEngineError(engineText)); !sentence.isEmpty())
        lines << sentence;
    if (!engineText.isEmpty())
        lines << engineText;
    return lines.join(QLatin1Char('\n'));
}
