// The pieces every report screen shares: copies, printer assignment, printing.
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "platform/PrintDocument.h"
#include "reports/ReportCommon.h"

#include <QFileInfo>
#include <QSpinBox>
#include <QStatusBar>

#include <gtest/gtest.h>

// Empty, zero, non-numeric and negative text all read as 1; a fraction is cut down, so "2.9" gives
// 2.
TEST(ReportCommon, StoredCopiesReadLeniently)
{
    const std::pair<const char *, int> cases[] = {{"", 1}, {"0", 1}, {"abc", 1}, {"3", 3}, {"2.9", 2}, {"-4", 1}};
    for (const auto &[text, copies] : cases) {
        PutKeyValue("プラント印刷部数", text);
        EXPECT_EQ(StoredCopies(), copies) << text;
    }
}

TEST(ReportCommon, CopiesBoxShowsAndStoresEveryChange)
{
    // Starting from a stored "0" shows that connecting the box shows 1 in its place and that each
    // later change is written back as text.
    PutKeyValue("プラント印刷部数", "0");
    QSpinBox box;
    ConnectCopiesBox(&box);
    EXPECT_EQ(box.value(), 1);
    box.setValue(4);
    EXPECT_EQ(GetKeyValue("プラント印刷部数"), "4");
}

TEST(ReportCommon, PrinterAssignmentAppliesOnlyStoredFields)
{
    QSpinBox copies;
    copies.setValue(2);
    TPrintDocument doc;
    doc.SetPaperName("A3");
    // Printer, paper and bin are tab-separated; the empty paper field leaves the document's "A3"
    // alone, and the copies come from the box.
    PutKeyValue("プラント管理プリンタ", "PDF\t\tAUTO");
    ApplyPrinterSettings(doc, &copies);
    EXPECT_EQ(doc.PrinterName(), "PDF");
    EXPECT_EQ(doc.PaperName(), "A3");
    EXPECT_EQ(doc.BinName(), "AUTO");
    EXPECT_EQ(doc.Copies(), 2);
}

TEST(ReportCommon, PrintingToThePdfPrinterSaysWhereTheFileIs)
{
    TPrintDocument doc;
    doc.SetTitle("入荷量日報");
    doc.SetPrinterName("PDF");
    doc.BeginDoc();
    doc.TextOut(100, 100, "テスト");
    doc.EndDoc();
    QStatusBar status;
    PrintAndTell(doc, &status);
    const QString message = status.currentMessage();
    ASSERT_TRUE(message.startsWith("印刷しました: ")) << message.toStdString();
    // The path is the message text after the fixed prefix, and a file must exist there.
    EXPECT_TRUE(QFileInfo::exists(message.mid(QString("印刷しました: ").size())));
}
