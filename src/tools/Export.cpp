#include "tools/Export.h"

#include "common/AppError.h"
#include "common/SafeFile.h"
#include "input/Unit14.h"
#include "input/Unit3.h"
#include "input/Unit5.h"
#include "input/Unit8.h"
#include "input/uEnergy.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "reports/Unit15.h"
#include "reports/Unit19.h"
#include "reports/Unit9.h"
#include "reports/uNyukaNippouPrint.h"

#include <QFileInfo>
#include <QSaveFile>

#include <functional>
#include <map>

namespace {

bool Ends(const QString &out, const char *suffix)
{
    return out.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

void WriteWhole(const QString &out, const QByteArray &bytes)
{
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("%1 に書き込めません: %2").arg(out, file.errorString()));
}

void WritePdf(const TPrintDocument &doc, const QString &out)
{
    // Written beside the target first and put in place in one step (replacing an earlier
    // export), so a failure or a kill never leaves a half-written PDF, nor no PDF at all.
    const QString temporary = TemporaryBeside(out);
    try {
        doc.SavePdf(temporary);
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        MoveIntoPlace(temporary, out, true);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

// A report: its text (the grid's, as a rule), or the pages "印刷" prints.
template <class Report>
void ExportReport(const QString &out)
{
    Report report;
    report.Refresh();
    if (Ends(out, ".tsv")) {
        WriteWhole(out, report.ReportText().toUtf8());
        return;
    }
    TPrintDocument doc;
    report.BuildDocument(doc);
    WritePdf(doc, out);
}

// An input screen: its grid as it stands once the screen has opened. These screens print
// nothing.
template <class Screen>
void ExportInput(const QString &out)
{
    if (!Ends(out, ".tsv"))
        throw AppError(QStringLiteral("この画面は印刷しません。出力ファイルは .tsv にしてください: %1").arg(out));
    Screen screen;
    WriteWhole(out, screen.Grid()->GridText().toUtf8());
}

const std::map<QString, std::function<void(const QString &)>> &Exports()
{
    static const std::map<QString, std::function<void(const QString &)>> exports = {
        {QStringLiteral("nippou"), ExportReport<TfNyukaNippouPrint>},
        {QStringLiteral("geppou"), ExportReport<TfNyukaGeppou>},
        {QStringLiteral("youyaku"), ExportReport<TForm15>},
        {QStringLiteral("gozai"), ExportReport<TForm9>},
        {QStringLiteral("uchiwake"), ExportReport<TForm19>},
        {QStringLiteral("nyuka"), ExportInput<TForm3>},
        {QStringLiteral("shiyou"), ExportInput<TForm5>},
        {QStringLiteral("zaiko"), ExportInput<TForm8>},
        {QStringLiteral("zennendo"), ExportInput<TForm14>},
        {QStringLiteral("energy"), ExportInput<TfEnergy>},
    };
    return exports;
}

} // namespace

QStringList ExportableReports()
{
    QStringList names;
    for (const auto &[name, write] : Exports())
        names << name;
    return names;
}

void ExportReport(const QString &report, const QString &out)
{
    if (!Ends(out, ".tsv") && !Ends(out, ".pdf"))
        throw AppError(QStringLiteral("出力ファイルは .tsv か .pdf にしてください: %1").arg(out));
    const auto found = Exports().find(report);
    if (found == Exports().end())
        throw AppError(QStringLiteral("REPORT は %1 のどれかです: %2")
                           .arg(ExportableReports().join(QStringLiteral(", ")), report));
    found->second(out);
}
