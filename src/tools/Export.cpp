#include "tools/Export.h"

#include "common/AppError.h"
#include "platform/PrintDocument.h"
#include "platform/StringGrid.h"
#include "reports/uNyukaGeppou.h"
#include "reports/uNyukaNippouPrint.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

void WriteWhole(const QString &out, const QByteArray &bytes)
{
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AppError(QStringLiteral("%1 に書き込めません: %2").arg(out, file.errorString()));
}

template <class Report>
void Export(const QString &out)
{
    Report report;
    report.Refresh();
    if (out.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive)) {
        WriteWhole(out, report.Grid()->GridText().toUtf8());
        return;
    }
    TPrintDocument doc;
    report.BuildDocument(doc);
    // Written beside the target first, so a failure leaves no half-written PDF behind.
    QTemporaryFile temporary(QFileInfo(out).absolutePath() + QStringLiteral("/.export-XXXXXX.pdf"));
    if (!temporary.open())
        throw AppError(QStringLiteral("%1 に書き込めません: %2").arg(out, temporary.errorString()));
    temporary.close();
    doc.SavePdf(temporary.fileName());
    QFile::remove(out);
    if (!temporary.rename(out))
        throw AppError(QStringLiteral("%1 に書き込めません: %2").arg(out, temporary.errorString()));
    temporary.setAutoRemove(false);
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

QStringList ExportableReports()
{
    return {QStringLiteral("nippou"), QStringLiteral("geppou")};
}

void ExportReport(const QString &report, const QString &out)
{
    if (!out.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive)
        && !out.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        throw AppError(QStringLiteral("出力ファイルは .tsv か .pdf にしてください: %1").arg(out));
    if (report == QLatin1String("nippou"))
        Export<TfNyukaNippouPrint>(out);
    else if (report == QLatin1String("geppou"))
        Export<TfNyukaGeppou>(out);
    else
        throw AppError(QStringLiteral("REPORT は %1 のどれかです: %2")
                           .arg(ExportableReports().join(QStringLiteral(", ")), report));
}
