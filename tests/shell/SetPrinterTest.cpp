// Tests of the printer assignment dialog (TfSetPrinter).
// What it shows for the stored value, what choosing from the lists does, that typed text
// is never applied, what "設定" and "閉じる" store, and how the main menu opens it.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/RegistryUtility.h"
#include "shell/uMain.h"
#include "shell/uSetPrinter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The stored value holds three tab-separated names in the order printer, paper, bin, as the joins
// below show.
const QString kValue = "プラント管理プリンタ";

class SetPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
    }
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
};

using GuiTest::Activate;
using GuiTest::ChooseFromList;

// The whole text is selected first so the typed text replaces what the box showed rather than
// adding to it.
void TypeInto(TDropDownBox *box, const QString &text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Gives the three boxes' current texts in the stored order, so they compare directly with a split
// stored value or a list of expected names.
QStringList Shown(const TfSetPrinter &dialog)
{
    return {dialog.PrinterBox()->currentText(), dialog.PaperBox()->currentText(), dialog.BinBox()->currentText()};
}

} // namespace

TEST_F(SetPrinter, WithoutStoredValueShowsDefaultsAndSetStoresThem)
{
    TfSetPrinter dialog;
    EXPECT_EQ(dialog.windowTitle(), "プリンタの設定");
    EXPECT_EQ(dialog.size(), QSize(506, 283));

    // A freshly made TPrinterSetup supplies the defaults the dialog is expected to show when
    // nothing is stored.
    const TPrinterSetup fresh;
    const QStringList defaults{fresh.GetPrinterName(), fresh.GetPaperName(), fresh.GetBinName()};
    EXPECT_EQ(Shown(dialog), defaults);
    // The exact names are checked only when "PDF" is the one printer listed; otherwise the test
    // checks only that the dialog agrees with TPrinterSetup.
    if (fresh.GetPrinterList() == QStringList{"PDF"}) {
        EXPECT_EQ(defaults, (QStringList{"PDF", "A4", "AUTO"}));
    }

    dialog.SetButton()->click();
    // Set writes the shown names joined by tabs, for example "PDF\tA4\tAUTO" when only the PDF
    // printer exists.
    EXPECT_EQ(GetKeyValue(kValue), defaults.join('\t'));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(SetPrinter, ShowsWhatTheStoredNamesComeTo)
{
    // Each stored text is paired with the names the dialog must show. Names match regardless of
    // case and are shown in the list's spelling ("pdf" gives "PDF", "letter" gives "Letter"), an
    // unknown paper and bin fall back to "A4" and "AUTO", and a missing bin gives "AUTO".
    struct Case {
        const char *stored;
        QStringList shown;
    } cases[] = {
        {"PDF\tB5\tAUTO", {"PDF", "B5", "AUTO"}},
        {"pdf\tletter\tauto", {"PDF", "Letter", "AUTO"}},
        {"PDF\tTabloid\tTray 9", {"PDF", "A4", "AUTO"}},
        {"PDF\tB4", {"PDF", "B4", "AUTO"}},
    };
    for (const Case &c : cases) {
        PutKeyValue(kValue, c.stored);
        TfSetPrinter dialog;
        EXPECT_EQ(Shown(dialog), c.shown) << c.stored;
        // Set stores the names as shown, so the stored text is rewritten in the shown form, e.g.
        // "PDF\tLetter\tAUTO".
        dialog.SetButton()->click();
        EXPECT_EQ(GetKeyValue(kValue), c.shown.join('\t')) << c.stored;
    }
}

TEST_F(SetPrinter, ListsAreFilledWhenOpenedAndChoosingApplies)
{
    PutKeyValue(kValue, "PDF\tB5\tAUTO");
    TfSetPrinter dialog;
    Activate(dialog);
    // After activation the paper box is still empty; choosing from it fills it with the setup's
    // whole paper list.
    EXPECT_EQ(dialog.PaperBox()->count(), 0);

    ChooseFromList(dialog.PaperBox(), "A3");
    EXPECT_EQ(dialog.PaperBox()->count(), dialog.Setup().GetPaperList().size());
    EXPECT_EQ(dialog.PaperBox()->currentText(), "A3");
    // Choosing from the list applies the choice to the setup at once, not only to the box.
    EXPECT_EQ(dialog.Setup().GetPaperName(), "A3");

    ChooseFromList(dialog.BinBox(), "AUTO");
    EXPECT_EQ(dialog.BinBox()->count(), 1);

    // A printer chosen anew brings its own default paper, and the paper box says so.
    ChooseFromList(dialog.PrinterBox(), "PDF");
    EXPECT_EQ(dialog.PrinterBox()->itemText(dialog.PrinterBox()->count() - 1), "PDF");
    // Choosing the printer that is already current still resets the paper from "A3" to that
    // printer's default "A4".
    EXPECT_EQ(Shown(dialog), (QStringList{"PDF", "A4", "AUTO"}));

    ChooseFromList(dialog.PaperBox(), "Legal");
    dialog.SetButton()->click();
    // The stored value carries the last paper chosen, and Set closes the dialog.
    EXPECT_EQ(GetKeyValue(kValue), "PDF\tLegal\tAUTO");
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SetPrinter, TypedTextIsNeitherAppliedNorStored)
{
    PutKeyValue(kValue, "PDF\tB5\tAUTO");
    TfSetPrinter dialog;
    Activate(dialog);
    // Open and close the list once so that "A3" is an entry the typed text could match.
    dialog.PaperBox()->showPopup();
    QTest::keyClick(dialog.PaperBox()->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    // Typed "A3" followed by Return must leave the setup's paper at the stored "B5", and so must
    // moving focus out of the box.
    TypeInto(dialog.PaperBox(), "A3");
    QTest::keyClick(dialog.PaperBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.Setup().GetPaperName(), "B5");
    dialog.BinBox()->setFocus(); // leaving the box
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.Setup().GetPaperName(), "B5");

    // Typed text that is still in the box when its list is opened and closed again.
    TypeInto(dialog.PaperBox(), "Letter");
    dialog.PaperBox()->showPopup();
    QTest::keyClick(dialog.PaperBox()->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.Setup().GetPaperName(), "B5");

    TypeInto(dialog.PrinterBox(), "Some Printer");
    QTest::keyClick(dialog.PrinterBox()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.Setup().GetPrinterName(), "PDF");
    // Return after typing a printer name must neither apply it nor add it to the printer list.
    EXPECT_EQ(dialog.PrinterBox()->findText("Some Printer"), -1);

    dialog.SetButton()->click();
    // Set stores the setup's names, so none of the typed texts reach the stored value.
    EXPECT_EQ(GetKeyValue(kValue), "PDF\tB5\tAUTO");
}

TEST_F(SetPrinter, CloseStoresNothing)
{
    // Tried with an empty and with a set value; the "A3" chosen before closing must not be written
    // over either.
    for (const char *stored : {"", "PDF\tB5\tAUTO"}) {
        PutKeyValue(kValue, stored);
        TfSetPrinter dialog;
        Activate(dialog);
        ChooseFromList(dialog.PaperBox(), "A3");
        dialog.CloseButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(GetKeyValue(kValue), stored);
    }
}

TEST_F(SetPrinter, MainMenuItemOpensTheDialogModally)
{
    // XDG_DATA_HOME is pointed at a new folder for the main window and restored at the end.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(TestEnv::NewFolder("data")));
    PutKeyValue("プラントデータ", TestEnv::NewDatabasePath());
    TfMain window(QDate(2024, 2, 15));
    window.show();
    TestEnv::TakeMessages();

    QAction *item = window.MenuItem("プリンタの設定");
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());

    // A QPointer becomes null once the dialog is deleted, which lets the test check afterwards
    // that the dialog did not outlive its closing.
    QPointer<QDialog> seen;
    QString title;
    QWidget *owner = nullptr;
    bool modal = false;
    // Closes the dialog once it is up.
    GuiTest::WhileModal<QDialog>([&] { item->trigger(); },
                                 [&](QDialog *dialog) {
                                     seen = dialog;
                                     title = dialog->windowTitle();
                                     owner = dialog->parentWidget();
                                     // Modality and visibility are captured inside the handler,
                                     // while the dialog is running, since both are gone once it is
                                     // rejected.
                                     modal = dialog->isModal() && dialog->isVisible();
                                     dialog->reject();
                                 });
    // Processing events gives a deferred deletion of the dialog the chance to run before seen is
    // checked.
    QCoreApplication::processEvents();

    EXPECT_EQ(title, "プリンタの設定");
    EXPECT_EQ(owner, &window);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(seen.isNull()) << "the dialog outlived its closing";
    // The dialog was rejected, so the key stays as the fixture's reset left it and reads as empty.
    EXPECT_EQ(GetKeyValue(kValue), "");
    qputenv("XDG_DATA_HOME", savedDataHome);
}
