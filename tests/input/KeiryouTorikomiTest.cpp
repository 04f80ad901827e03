// The truck-scale import screen ("計量データ取込") and the arrivals screen's "取込" button on
// the small test plant: the preview of a file, what "取込" stores or refuses, the questions
// it asks, and the arrivals grid showing imported figures as it shows typed ones.
#include "Fixtures.h"
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "input/Unit3.h"
#include "input/uKeiryouTorikomi.h"
#include "platform/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

// Lets gtest print a QString in a failed check as its UTF-8 text in quotes instead of raw bytes.
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Encodes the text as UTF-8 before it is written, so the Japanese names reach the file in that
// encoding.
QString WriteFile(const QString &text)
{
    return Fixtures::WriteFile(text.toUtf8());
}

// date, slip, material, supplier, member, net weight in kg
TImportMapping Layout()
{
    // A six-column slip layout with a header line and scale 0.001, so a net weight of "12,345" kg
    // appears as 12.345.
    TImportMapping m = Fixtures::SlipMapping(6);
    m.header = true;
    m.scale = TImportScale::Parse("0.001");
    return m;
}

const QString kHeader = QStringLiteral("日付,伝票,品名,仕入先,構成員,正味\n");

// Cells without an item read as empty strings, so whole rows can be compared.
QList<QStringList> TableRows(const QTableWidget *table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c)
            row << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

// Ordered by every selected column, so two reads of the same rows compare equal.
QList<QStringList> Arrivals(const QString &db)
{
    return TestEnv::Select(db, "select * from Nyuka order by Hiduke, ZairyoID, KouseiID, ShiiresakiID, InValue",
                           {"Hiduke", "ZairyoID", "KouseiID", "ShiiresakiID", "InValue"});
}

// Answers the next question box with its button captioned answer, after checking its text.
bool AnswerQuestion(const std::function<void()> &run, const QString &answer, QString *text = nullptr)
{
    // If no button has the caption answer, nothing is clicked; the text is captured before the
    // click.
    return GuiTest::WhileModal<QMessageBox>(run, [&](QMessageBox *box) {
        if (text)
            *text = box->text();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
}

class KeiryouTorikomi : public ::testing::Test {
protected:
    // Each test gets fresh settings, no queued messages, a new small-plant database and Layout()
    // stored as the last import's choices.
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        db = TestEnv::NewDatabasePath(QStringLiteral("torikomi"));
        Fixtures::MakeSmallPlant(db);
        StoreImportMapping(Layout());
    }
    // Each message a test causes must be taken by that test.
    void TearDown() override { EXPECT_TRUE(TestEnv::TakeMessages().isEmpty()); }
    QString db;
};

} // namespace

TEST_F(KeiryouTorikomi, PreviewShowsEveryLineAndTheDaysTotals)
{
    TfKeiryouTorikomi dialog;
    EXPECT_EQ(dialog.Mapping(), Layout()); // the choices of the last import
    dialog.OpenFile(WriteFile(kHeader + "2024/04/02,1,6号砕石,山田砕石,東邦建設,\"12,345\"\n"
                                        "2024/04/02,2,6号砕石,山田砕石,東邦建設,\"1,000\"\n"
                                        "2024/04/02,3,6号砕石,山田砕石,南海舗装,\"5,000\"\n"));
    // Row 0 of the first-lines table is the header line, so row 1 is the first slip.
    EXPECT_EQ(TableRows(dialog.FirstLines()).value(1),
              QStringList({"2024/04/02", "1", "6号砕石", "山田砕石", "東邦建設", "12,345"}));
    EXPECT_EQ(dialog.ColumnBox(4)->currentText(), "6 列目: 正味");
    // Line numbers count the header; "1,000" kg becomes 1, and the line in error has no weight,
    // only its reason.
    EXPECT_EQ(TableRows(dialog.Lines()),
              (QList<QStringList>{{"2", "2024/04/02", "6号砕石", "山田砕石", "東邦建設", "12.345", "OK"},
                                  {"3", "2024/04/02", "6号砕石", "山田砕石", "東邦建設", "1", "OK"},
                                  {"4", "2024/04/02", "6号砕石", "山田砕石", "南海舗装", "",
                                   "仕入先「山田砕石」は構成員「南海舗装」に納入していません"}}));
    // Only OK lines are totalled per day and material: 12.345 + 1 = 13.345, without the 5,000 kg
    // line.
    EXPECT_EQ(TableRows(dialog.Totals()), (QList<QStringList>{{"2024/04/02", "6号砕石", "13.345"}}));
    EXPECT_EQ(dialog.Summary()->text(), "3 行: OK 2 行、エラー 1 行");

    // A choice changed shows at once and is kept for the next file.
    dialog.ScaleEdit()->setText("1");
    // setText does not emit textEdited, so the signal is sent by hand to make the dialog react as
    // it would to typing.
    emit dialog.ScaleEdit()->textEdited("1");
    // With scale 1 the total becomes 12345 + 1000 = 13345.
    EXPECT_EQ(TableRows(dialog.Totals()), (QList<QStringList>{{"2024/04/02", "6号砕石", "13345"}}));
    EXPECT_EQ(StoredImportMapping().scale, TImportScale::Parse("1"));
    // Index 0 leaves the quantity column unset, so no line is shown.
    dialog.ColumnBox(4)->setCurrentIndex(0);
    EXPECT_EQ(dialog.Summary()->text(), "quantity の列を指定してください。");
    EXPECT_TRUE(TableRows(dialog.Lines()).isEmpty());
}

TEST_F(KeiryouTorikomi, ImportStoresOnlyWhatTheUserAgreedTo)
{
    const QString path = WriteFile(kHeader + "2024/04/02,1,6号砕石,山田砕石,東邦建設,\"12,345\"\n"
                                             "2024/04/02,3,6号砕石,山田砕石,南海舗装,\"5,000\"\n");
    const QList<QStringList> before = Arrivals(db);
    {
        TfKeiryouTorikomi dialog;
        dialog.OpenFile(path);
        // A line in error: refused and said why.
        dialog.ImportButton()->click();
        EXPECT_TRUE(TestEnv::TakeOneError().contains("3 行目: 仕入先「山田砕石」は構成員「南海舗装」に納入していません"));
        EXPECT_EQ(Arrivals(db), before);

        // Skipping it: the line is listed once more; "いいえ" stores nothing.
        dialog.SkipErrorsBox()->setChecked(true);
        QString asked;
        EXPECT_TRUE(AnswerQuestion([&] { dialog.ImportButton()->click(); }, "いいえ", &asked));
        EXPECT_TRUE(asked.contains("3 行目: 仕入先「山田砕石」は構成員「南海舗装」に納入していません"));
        EXPECT_EQ(Arrivals(db), before);
        EXPECT_NE(dialog.result(), QDialog::Accepted);

        // After "はい" the dialog is accepted, and the summary counts only the OK line.
        EXPECT_TRUE(AnswerQuestion([&] { dialog.ImportButton()->click(); }, "はい"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const QList<TestEnv::Shown> shown = TestEnv::TakeMessages();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].text, "1 行を取り込みました（2024/04/02〜2024/04/02、1 件、合計 12.345）。"
                                 "エラーの 1 行は取り込んでいません。");
    }
    // Exactly one arrival row is added for the one OK line.
    EXPECT_EQ(Arrivals(db).size(), before.size() + 1);
}

TEST_F(KeiryouTorikomi, AFileImportedBeforeIsTakenOnlyWhenConfirmed)
{
    const QString path = WriteFile(kHeader + "2024/04/02,1,6号砕石,山田砕石,東邦建設,\"12,345\"\n");
    // Returns the question's text, or an empty string when no question came up.
    const auto import = [&](const QString &answer) {
        TfKeiryouTorikomi dialog;
        dialog.OpenFile(path);
        QString asked;
        const bool wasAsked = AnswerQuestion([&] { dialog.ImportButton()->click(); }, answer, &asked);
        return wasAsked ? asked : QString();
    };
    EXPECT_EQ(import("はい"), QString()); // the first time nothing is asked
    EXPECT_EQ(TestEnv::TakeMessages().size(), 1);
    const QList<QStringList> once = Arrivals(db);

    // A second import of the same file is named as already imported; "いいえ" leaves the rows
    // unchanged.
    const QString asked = import("いいえ");
    EXPECT_TRUE(asked.contains("weigh.csv（1 行）として取り込み済みです")) << asked.toStdString();
    EXPECT_EQ(Arrivals(db), once);

    EXPECT_FALSE(import("はい").isEmpty());
    EXPECT_EQ(TestEnv::TakeMessages().size(), 1);
    // Still one row for the date: the second import adds into it, 12.345 × 2 = 24.69.
    EXPECT_EQ(TestEnv::Select(db, "select InValue from Nyuka where Hiduke = '2024-04-02'", {"InValue"}).size(), 1);
    Fdc fdc = FdcCreate(db);
    fdc.Query().SetSql({"select InValue from Nyuka where Hiduke = '2024-04-02'"});
    fdc.Query().Open();
    EXPECT_EQ(fdc.Query().FieldByName("InValue").AsCurrency().ToString(), "24.69"); // added twice, as confirmed
}

TEST_F(KeiryouTorikomi, ArrivalsScreenShowsImportedFiguresAsTypedOnes)
{
    // A period of April 2024 gives the grid its day rows; the Ord update puts material 2 first.
    PutKeyValue("プラント期間", "2024/04/01\t2024/04/30");
    PutKeyValue("プラント年度", "2024/04/01\t2025/03/31");
    TestEnv::Execute(db, {"update Zairyo set Ord = 5 where ID <> 2"}); // opens on 6号砕石
    TForm3 form;
    GuiTest::Activate(form);
    TStringGrid *grid = form.Grid();
    // The second day row is 2 April, the file's date.
    const int day2 = TForm3::kFirstDayRow + 1;
    ASSERT_EQ(grid->Cells(1, TForm3::kMemberRow), "東邦建設");
    ASSERT_EQ(grid->Cells(2, TForm3::kMemberRow), "北陸道路");
    ASSERT_EQ(grid->Cells(2, TForm3::kSupplierRow), "山田砕石");

    // Typed and not saved: "取込" asks first, as a month step does; "はい" saves it.
    GuiTest::TypeInCell(grid, 2, day2, "12.345");
    const QString path = WriteFile(kHeader + "2024/04/02,1,6号砕石,山田砕石,東邦建設,\"12,345\"\n");
    bool opened = false;
    // One save prompt is answered "はい" while the import dialog opens, reads the file and imports
    // it.
    EXPECT_EQ(GuiTest::AnswerSavePrompts({true}, [&] {
                  opened = GuiTest::WhileModal<TfKeiryouTorikomi>([&] { form.ImportButton()->click(); },
                                                                  [&](TfKeiryouTorikomi *dialog) {
                                                                      dialog->OpenFile(path);
                                                                      dialog->ImportButton()->click();
                                                                  });
              }),
              1);
    EXPECT_TRUE(opened);
    // Only the import's summary is shown; saving the typed figure shows nothing.
    EXPECT_EQ(TestEnv::TakeMessages().size(), 1); // the summary

    // Imported and typed: the same text, the same total, and nothing left to save.
    EXPECT_EQ(grid->Cells(1, day2), "12.35");
    EXPECT_EQ(grid->Cells(1, day2), grid->Cells(2, day2));
    const int totalRow = grid->RowCount() - 1;
    // The total row adds the imported 12.345 to the 10.5 already in that column, formatted as the
    // grid formats it.
    EXPECT_EQ(grid->Cells(1, totalRow), Format("%1.2f", Currency::FromDouble(10.5 + 12.345)));
    EXPECT_FALSE(form.Changed());
    // Saving again stores both members' 2 April figures, which must be equal.
    form.SaveButton()->click();
    const QList<QStringList> stored =
        TestEnv::Select(db, "select InValue from Nyuka where Hiduke = '2024-04-02' order by KouseiID", {"InValue"});
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], stored[1]);
}
