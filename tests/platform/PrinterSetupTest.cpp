// Tests of the printer set-up (TPrinterSetup).
// The lists it offers, its defaults and what an unavailable name falls back to. They hold
// with or without printers installed; the built-in "PDF" printer gives the fixed values.
#include "platform/PrinterSetup.h"

#include <QPageSize>

#include <gtest/gtest.h>

namespace {

// The name the built-in printer is listed under; selecting it gives fixed papers and sources
// whether or not real printers are installed.
const QString kPdf = "PDF";

} // namespace

TEST(PrinterSetup, StartsOnTheDefaultPrinterWithItsDefaults)
{
    const TPrinterSetup setup;
    const QStringList printers = setup.GetPrinterList();
    ASSERT_FALSE(printers.isEmpty());
    // Installed printers come first and the built-in one is appended once, so it is the list's
    // last entry.
    EXPECT_EQ(printers.last(), kPdf);
    EXPECT_EQ(printers.count(kPdf), 1);
    EXPECT_TRUE(printers.contains(TPrinterSetup::DefaultPrinterName()));
    EXPECT_EQ(setup.GetPrinterName(), TPrinterSetup::DefaultPrinterName());
    // Whatever the printer, its current paper and source are entries of its own lists.
    EXPECT_TRUE(setup.GetPaperList().contains(setup.GetPaperName()));
    EXPECT_TRUE(setup.GetBinList().contains(setup.GetBinName()));
    // Only when the built-in printer is the sole entry is the default printer known, so only then
    // can exact paper and source names be checked.
    if (printers.size() == 1) {
        EXPECT_EQ(setup.GetPrinterName(), kPdf);
        EXPECT_EQ(setup.GetPaperName(), "A4");
        EXPECT_EQ(setup.GetBinName(), "AUTO");
    }
}

TEST(PrinterSetup, PdfPrinterOffersCommonPapersAndAutomaticSource)
{
    TPrinterSetup setup;
    setup.SetPrinterName(kPdf);
    ASSERT_EQ(setup.GetPrinterName(), kPdf);
    EXPECT_TRUE(setup.IsPdf());
    const QStringList papers = setup.GetPaperList();
    for (const char *paper : {"A4", "A3", "B4", "B5", "Letter", "Legal"})
        EXPECT_TRUE(papers.contains(paper)) << paper;
    EXPECT_EQ(setup.GetBinList(), QStringList{"AUTO"});
    EXPECT_EQ(setup.GetPaperName(), "A4");
    EXPECT_EQ(setup.GetBinName(), "AUTO");
}

TEST(PrinterSetup, UnavailableNamesFallBackToDefaults)
{
    struct Case {
        // Every case expects the built-in printer to stay selected; only paper and source fall
        // back.
        const char *printer, *paper, *bin;
        const char *wantPaper, *wantBin;
    } cases[] = {
        {"PDF", "B5", "AUTO", "B5", "AUTO"},
        {"pdf", "letter", "auto", "Letter", "AUTO"}, // reported as the lists spell them
        {"PDF", "Tabloid", "Tray 9", "A4", "AUTO"},
        {"PDF", "", "", "A4", "AUTO"},
        {"PDF", " A3", "AUTO ", "A4", "AUTO"},
    };
    for (const Case &c : cases) {
        // A fresh setup per case keeps an earlier case's choices from leaking in.
        TPrinterSetup setup;
        // The printer is set first because choosing one resets paper and source; setting it last
        // would undo the other two.
        setup.SetPrinterName(c.printer);
        setup.SetPaperName(c.paper);
        setup.SetBinName(c.bin);
        // Joined with '|' so a failure names its case; an empty paper and bin show as "PDF||".
        SCOPED_TRACE(QStringLiteral("%1|%2|%3").arg(c.printer, c.paper, c.bin).toStdString());
        // The lowercase "pdf" still selects the built-in printer, so names match
        // case-insensitively. The padded names " A3" and "AUTO " fall back, so names are not
        // trimmed.
        EXPECT_EQ(setup.GetPrinterName(), kPdf);
        EXPECT_EQ(setup.GetPaperName(), c.wantPaper);
        EXPECT_EQ(setup.GetBinName(), c.wantBin);
    }

    // An unknown or empty printer name selects the default printer with its defaults.
    for (const char *name : {"No Such Printer", "", "PDF2"}) {
        TPrinterSetup setup;
        setup.SetPrinterName(kPdf);
        setup.SetPaperName("B4");
        setup.SetPrinterName(name);
        // Built after the switch so its paper and bin are the default printer's own defaults,
        // which vary with the installed printers.
        const TPrinterSetup fresh;
        EXPECT_EQ(setup.GetPrinterName(), TPrinterSetup::DefaultPrinterName()) << name;
        EXPECT_EQ(setup.GetPaperName(), fresh.GetPaperName()) << name;
        EXPECT_EQ(setup.GetBinName(), fresh.GetBinName()) << name;
    }
}

TEST(PrinterSetup, ChoosingAPrinterResetsPaperAndSource)
{
    TPrinterSetup setup;
    setup.SetPrinterName(kPdf);
    setup.SetPaperName("B4");
    ASSERT_EQ(setup.GetPaperName(), "B4");
    // Choosing the printer that is already selected still resets, turning B4 back to A4.
    setup.SetPrinterName(kPdf);
    EXPECT_EQ(setup.GetPaperName(), "A4");
    EXPECT_EQ(setup.GetBinName(), "AUTO");
}

TEST(PrinterSetup, PageSizeFollowsThePaper)
{
    struct Case {
        const char *paper;
        QSizeF millimetres;
    } cases[] = {
        {"A4", {210, 297}}, {"A3", {297, 420}}, {"B4", {257, 364}}, {"B5", {182, 257}}, {"Letter", {215.9, 279.4}},
    };
    TPrinterSetup setup;
    setup.SetPrinterName(kPdf);
    for (const Case &c : cases) {
        setup.SetPaperName(c.paper);
        const QSizeF size = setup.GetPageSize().size(QPageSize::Millimeter);
        // The 0.5 mm tolerance covers Letter, which is 8.5 x 11 inches (215.9 x 279.4 mm), and any
        // rounding in the conversion to millimetres.
        EXPECT_NEAR(size.width(), c.millimetres.width(), 0.5) << c.paper;
        EXPECT_NEAR(size.height(), c.millimetres.height(), 0.5) << c.paper;
    }
}
