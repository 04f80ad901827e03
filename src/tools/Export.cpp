#include "tools/Export.h"

#include "common/AppError.h"
#include "common/SafeFile.h"
#include "input/Unit14.h"
#include "input/Unit3.h"
#include "input/Unit5.h"
#include "input/Unit8.h"
#include "input/uEnergy.h"
#include "platform/DropDownBox.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "reports/Unit15.h"
#include "reports/Unit19.h"
#include "reports/Unit9.h"
#include "reports/uNyukaNippouPrint.h"
#include "reports/uTsukiawase.h"

#include <QFileInfo>

#include <functional>
#include <map>

namespace {

bool Ends(const QString &out, const char *suffix)
{
    return out.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

// The text written whole or not at all, replacing an earlier export in one step.
void WriteText(const QString &out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    WriteWhole(out, [&bytes](QIODevice &file) { file.write(bytes); });
}

// A report: its text (the grid's, as a rule), the workbook "Excel保存" writes, or the
// pages "印刷" prints.
template <class Report>
void ExportReport(const QString &out)
{
    Report report;
    report.Refresh();
    if (Ends(out, ".tsv")) {
        WriteText(out, report.ReportText());
        return;
    }
    if (Ends(out, ".xlsx")) {
        report.SaveWorkbook(out);
        return;
    }
    TPrintDocument doc;
    report.BuildDocument(doc);
    doc.SavePdf(out); // written whole, replacing an earlier export in one step
}

// An input screen: its grid as it stands once the screen has opened. These screens print
// nothing.
template <class Screen>
void ExportInput(const QString &out)
{
    if (!Ends(out, ".tsv"))
        throw AppError(QStringLiteral("この画面は印刷しません。出力ファイルは .tsv にしてください: %1").arg(out));
    Screen screen;
    WriteText(out, screen.Grid()->GridText());
}

// The reconciliation sheets, with the supplier of "プラント仕入先" (--supplier for the run):
// its sheet as the grid shows it (text or workbook), or its printed sheet; without a
// supplier the printed sheets of every supplier of the month.
void ExportTsukiawase(const QString &out)
{
    TfTsukiawase screen;
    const bool oneSupplier = !screen.SupplierBox()->currentText().isEmpty();
    if (!Ends(out, ".pdf")) {
        if (!oneSupplier)
            throw AppError(QStringLiteral(".%1 には取引先の表を一つ書きます。--supplier NAME を指定してください。")
                               .arg(QFileInfo(out).suffix()));
        screen.RequireSupplier();
        if (Ends(out, ".xlsx"))
            screen.SaveWorkbook(out);
        else
            WriteText(out, screen.Grid()->GridText());
        return;
    }
    TPrintDocument doc;
    screen.BuildSheets(doc, oneSupplier ? TfTsukiawase::Sheets::Shown : TfTsukiawase::Sheets::Month);
    doc.SavePdf(out); // written whole, replacing an earlier export in one step
}

// The producer sheets ("産出者毎"), printed only.
void ExportSanshutsu(const QString &out)
{
    if (!Ends(out, ".pdf"))
        throw AppError(QStringLiteral("産出者毎の用紙は印刷だけです。出力ファイルは .pdf にしてください: %1").arg(out));
    TfTsukiawase screen;
    TPrintDocument doc;
    screen.BuildSheets(doc, TfTsukiawase::Sheets::Producers);
    doc.SavePdf(out); // written whole, replacing an earlier export in one step
}

const std::map<QString, std::function<void(const QString &)>> &Exports()
{
    static const std::map<QString, std::function<void(const QString &)>> exports = {
        {QStringLiteral("nippou"), ExportReport<TfNyukaNippouPrint>},
        {QStringLiteral("geppou"), ExportReport<TfNyukaGeppou>},
        {QStringLiteral("youyaku"), ExportReport<TForm15>},
        {QStringLiteral("gozai"), ExportReport<TForm9>},
        {QStringLiteral("uchiwake"), ExportReport<TForm19>},
        {QStringLiteral("tsukiawase"), ExportTsukiawase},
        {QStringLiteral("sanshutsu"), ExportSanshutsu},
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
    if (!Ends(out, ".tsv") && !Ends(out, ".pdf") && !Ends(out, ".xlsx"))
        throw AppError(QStringLiteral("出力ファイルは .tsv か .pdf か .xlsx にしてください: %1").arg(out));
    const auto found = Exports().find(report);
    if (found == Exports().end())
        throw AppError(QStringLiteral("REPORT は %1 のどれかです: %2")
                           .arg(ExportableReports().join(QStringLiteral(", ")), report));
    found->second(out);
}
