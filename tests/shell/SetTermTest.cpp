// Tests of the period dialog (TfSetTerm) and its two date controls: the date field
// (TEditDate) and the date picker (TfCalendar). What the fields show and give back, how
// the picker steps through months, the end dates set with a new start, what "登録" stores
// (asking first for a field that is not a date), and the main menu's month buttons
// keeping a start day set here.
#include "GuiTest.h"
#include "TestEnv.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "shell/EditDate.h"
#include "platform/Unit6.h"
#include "shell/uCalendar.h"
#include "shell/uMain.h"
#include "shell/uSetTerm.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Both keys hold a start and an end date as "yyyy/MM/dd" joined by a tab, as the stored texts
// below show.
const QString kPeriod = "プラント期間";
const QString kYear = "プラント年度";
using Field = TfSetTerm::Field;


// The texts come in the order year start, year end, period start, period end, the same order every
// expected list in these tests uses.
QStringList Texts(const TfSetTerm &dialog)
{
    return {dialog.Edit(Field::YearStart)->text(), dialog.Edit(Field::YearEnd)->text(),
            dialog.Edit(Field::PeriodStart)->text(), dialog.Edit(Field::PeriodEnd)->text()};
}

// Settings cleared, messages and questions recorded; questions answered with m_answer.
class SetTerm : public ::testing::Test {
protected:
    // Questions are recorded and answered with m_answer instead of being shown, and the handler in
    // place before is kept so TearDown can put it back.
    void SetUp() override
    {
        TestEnv::ResetSettings();
        TestEnv::TakeMessages();
        m_savedHandler = SetQuestionHandler([this](const QString &text) {
            m_questions << text;
            return m_answer;
        });
    }
    void TearDown() override
    {
        // The saved handler is restored before the message check, so later tests get the handler
        // they had before this one.
        SetQuestionHandler(m_savedHandler);
        EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
    }

    QStringList m_questions;
    // Starts as false, so a question a test does not expect is answered no.
    bool m_answer = false;
    QuestionHandler m_savedHandler;
};

} // namespace

// ---- The date field ---------------------------------------------------------------------

TEST(EditDate, ShowsTheDateAndReadsItBackFromTheText)
{
    // The field tests use no fixture and touch neither the settings nor the question handler.
    TEditDate field;
    // Each date is paired with the text the field must show. EmptyDate(), an invalid QDate and
    // 1899/12/29 all show empty text, while 1899/12/31 is shown as a date.
    struct Given {
        QDate date;
        const char *text;
    } given[] = {
        {QDate(2024, 4, 1), "2024/04/01"},
        {QDate(1899, 12, 31), "1899/12/31"},
        {EmptyDate(), ""},
        {QDate(1899, 12, 29), ""},
        {QDate(), ""},
    };
    for (const Given &g : given) {
        field.SetDate(g.date);
        EXPECT_EQ(field.text(), g.text) << g.date.toString().toStdString();
    }

    // Each text is paired with the date read from it. Single-digit months and days are accepted,
    // surrounding spaces and a trailing time are ignored, and empty text, an impossible day such
    // as 30 February, and text that is not a date all read as EmptyDate().
    struct Read {
        const char *text;
        QDate date;
    } reads[] = {
        {"2024/04/01", QDate(2024, 4, 1)},
        {"2024/4/1", QDate(2024, 4, 1)},
        {" 2024/04/01 13:45 ", QDate(2024, 4, 1)},
        {"", EmptyDate()},
        {"2024/02/30", EmptyDate()},
        {"来月", EmptyDate()},
    };
    for (const Read &r : reads) {
        field.setText(r.text);
        EXPECT_EQ(field.GetDate(), r.date) << r.text;
        // GetDate and Date must give the same result for text set directly.
        EXPECT_EQ(field.Date(), r.date) << r.text;
    }
}

TEST(EditDate, TypingChangesTheDate)
{
    TEditDate field;
    field.SetDate(QDate(2024, 4, 1));
    field.selectAll();
    QTest::keyClicks(&field, "2025/1/15");
    EXPECT_EQ(field.GetDate(), QDate(2025, 1, 15));
    // GivenDate keeps the date last passed to SetDate, while GetDate follows the text typed since.
    EXPECT_EQ(field.GivenDate(), QDate(2024, 4, 1));
}

// ---- The date picker --------------------------------------------------------------------

TEST(Calendar, ShowsTheMonthTheDayAndTheTime)
{
    TfCalendar calendar;
    EXPECT_EQ(calendar.windowTitle(), "日付・時刻の設定");
    EXPECT_EQ(calendar.size(), QSize(389, 400));
    // Button looks up a button by its caption, and each of the seven captions must find one.
    for (const char *caption : {"<<", "<", "今日", ">", ">>", "登録", "閉じる"})
        EXPECT_TRUE(calendar.Button(caption)) << caption;

    calendar.SetDateTime(QDateTime(QDate(2024, 5, 21), QTime(7, 5)));
    // The title shows the year and a zero-padded month of the date set, e.g. "2024年05月" for 21
    // May.
    EXPECT_EQ(calendar.Title(), "2024年05月");
    EXPECT_EQ(calendar.Calendar()->selectedDate(), QDate(2024, 5, 21));
    EXPECT_EQ(calendar.Calendar()->monthShown(), 5);
    EXPECT_EQ(calendar.TimeField()->text(), "07:05");
    EXPECT_EQ(calendar.ReadDateTime(), QDateTime(QDate(2024, 5, 21), QTime(7, 5)));

    // A date at the start of the day shows the time as "00:00".
    calendar.SetDateTime(QDate(2024, 12, 1).startOfDay());
    EXPECT_EQ(calendar.TimeField()->text(), "00:00");
    EXPECT_EQ(calendar.Title(), "2024年12月");
}

TEST(Calendar, StepsByMonthsAndYearsKeepingDayAndTime)
{
    // Each case starts at 13:45 on the from date, presses one button and expects the day, the
    // shown month, the title and an unchanged time. One step moves a month or a year. A day the
    // target month lacks clamps to its last day: 31 January 2024 steps to 29 February in a leap
    // year but to 28 February in 2023, and 29 February 2024 steps a year to 28 February 2025.
    struct Case {
        QDate from;
        const char *button;
        QDate to;
        const char *title;
    } cases[] = {
        {QDate(2024, 12, 15), ">", QDate(2025, 1, 15), "2025年01月"},
        {QDate(2025, 1, 15), "<", QDate(2024, 12, 15), "2024年12月"},
        {QDate(2024, 5, 10), "<<", QDate(2023, 5, 10), "2023年05月"},
        {QDate(2024, 5, 10), ">>", QDate(2025, 5, 10), "2025年05月"},
        // A day the target month lacks becomes its last day.
        {QDate(2024, 1, 31), ">", QDate(2024, 2, 29), "2024年02月"},
        {QDate(2023, 1, 31), ">", QDate(2023, 2, 28), "2023年02月"},
        {QDate(2024, 3, 31), "<", QDate(2024, 2, 29), "2024年02月"},
        {QDate(2024, 5, 31), ">", QDate(2024, 6, 30), "2024年06月"},
        {QDate(2024, 2, 29), ">>", QDate(2025, 2, 28), "2025年02月"},
    };
    for (const Case &c : cases) {
        TfCalendar calendar;
        calendar.SetDateTime(QDateTime(c.from, QTime(13, 45)));
        calendar.Button(c.button)->click();
        // The case name is the ISO start date plus the button caption.
        const std::string name = c.from.toString(Qt::ISODate).toStdString() + " " + c.button;
        EXPECT_EQ(calendar.Calendar()->selectedDate(), c.to) << name;
        EXPECT_EQ(calendar.Calendar()->monthShown(), c.to.month()) << name;
        EXPECT_EQ(calendar.Title(), c.title) << name;
        EXPECT_EQ(calendar.TimeField()->text(), "13:45") << name;
    }
    // Without a fixture this test checks the message record itself: stepping must record nothing.
    EXPECT_TRUE(TestEnv::TakeMessages().isEmpty());
}

TEST(Calendar, TodayAndTheTitleFollowTheShownMonth)
{
    TfCalendar calendar;
    calendar.SetDateTime(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    // The day is read before and after the click, so a day change during the click still passes.
    const QDate before = QDate::currentDate();
    calendar.Button("今日")->click();
    const QDate picked = calendar.Calendar()->selectedDate();
    EXPECT_TRUE(picked == before || picked == QDate::currentDate());
    // The title must match the picked date formatted with FormatDateTime and the same year-month
    // pattern.
    EXPECT_EQ(calendar.Title(), FormatDateTime("yyyy年mm月", picked));

    // Moving the selection by keyboard into the next month turns the page and the title.
    calendar.SetDateTime(QDateTime(QDate(2024, 1, 31), QTime(9, 0)));
    calendar.show();
    // The calendar is shown and made active so the key press reaches its day view.
    QApplication::setActiveWindow(&calendar);
    auto *view = calendar.Calendar()->findChild<QAbstractItemView *>();
    ASSERT_TRUE(view);
    view->setFocus();
    // Right arrow from 31 January selects 1 February, the title turns to February, and
    // ReadDateTime joins the new day with the unchanged 9:00.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(calendar.Calendar()->selectedDate(), QDate(2024, 2, 1));
    EXPECT_EQ(calendar.Title(), "2024年02月");
    EXPECT_EQ(calendar.ReadDateTime(), QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
}

TEST(Calendar, TimeThatIsNotATimeFailsAndNothingMoves)
{
    // Without a fixture, earlier messages are dropped here so the count below sees only this
    // test's.
    TestEnv::TakeMessages();
    TfCalendar calendar;
    calendar.SetDateTime(QDateTime(QDate(2024, 5, 21), QTime(10, 30)));
    // An hour out of range, extra text, empty text and a bad minute each make ReadDateTime throw
    // AppError, while a one-digit hour such as "7:30" is read.
    for (const char *text : {"25:00", "10時", "", "10:5x"}) {
        calendar.TimeField()->setText(text);
        EXPECT_THROW(calendar.ReadDateTime(), AppError) << text;
    }
    calendar.TimeField()->setText("7:30");
    EXPECT_EQ(calendar.ReadDateTime().time(), QTime(7, 30));

    calendar.TimeField()->setText("おひる");
    // Stepping with an unreadable time records exactly one error that quotes the text, and leaves
    // the selected day and the title where they were.
    calendar.Button(">")->click();
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_TRUE(messages[0].text.contains("おひる")) << messages[0].text.toStdString();
    EXPECT_EQ(calendar.Calendar()->selectedDate(), QDate(2024, 5, 21));
    EXPECT_EQ(calendar.Title(), "2024年05月");
}

TEST(Calendar, RegisterAcceptsAndCloseRejects)
{
    // Each caption is paired with the dialog result it must give, and both captions hide the
    // calendar.
    for (const auto &[caption, result] : {std::pair{"登録", QDialog::Accepted}, std::pair{"閉じる", QDialog::Rejected}}) {
        TfCalendar calendar;
        calendar.SetDateTime(QDate(2024, 5, 21).startOfDay());
        calendar.show();
        calendar.Button(caption)->click();
        EXPECT_FALSE(calendar.isVisible()) << caption;
        EXPECT_EQ(calendar.result(), result) << caption;
    }
}

// ---- The period dialog ------------------------------------------------------------------

TEST_F(SetTerm, OpensWithTheStoredYearAndPeriod)
{
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    PutKeyValue(kPeriod, "2024/05/21\t2024/06/20");
    TfSetTerm dialog;
    EXPECT_EQ(dialog.windowTitle(), "期間の確認");
    EXPECT_EQ(dialog.size(), QSize(532, 216));
    EXPECT_EQ(Texts(dialog), (QStringList{"2024/04/01", "2025/03/31", "2024/05/21", "2024/06/20"}));
}

TEST_F(SetTerm, UnreadableStoredDatesLeaveTheirFieldsEmpty)
{
    // A plant year that was never written (or was damaged by hand) must not keep the
    // dialog that sets it from opening.
    PutKeyValue(kPeriod, "2024/05/01\tgarbage");
    TfSetTerm dialog;
    // The unreadable end and the absent year leave their fields empty, while the readable start of
    // the period is still shown.
    EXPECT_EQ(Texts(dialog), (QStringList{"", "", "2024/05/01", ""}));
}

TEST_F(SetTerm, PickedStartSetsItsEnd)
{
    // Every case starts from the year 2023/04/01–2024/03/31 and the period 2023/11/01–2023/11/30
    // and lists the four texts after one pick. A year start brings an end a year on less a day
    // (2024/04/01 gives 2025/03/31, 2024/01/01 gives 2024/12/31), and a period start brings an end
    // a month on less a day (2024/05/21 gives 2024/06/20, 2024/12/01 gives 2024/12/31, 2024/01/31
    // gives 2024/02/28). A picked end changes only its own field, and the time of day is dropped.
    struct Case {
        Field field;
        QDateTime picked;
        QStringList texts;
    } cases[] = {
        {Field::YearStart, QDateTime(QDate(2024, 4, 1), QTime(13, 45)),
         {"2024/04/01", "2025/03/31", "2023/11/01", "2023/11/30"}},
        {Field::YearStart, QDate(2024, 1, 1).startOfDay(), {"2024/01/01", "2024/12/31", "2023/11/01", "2023/11/30"}},
        {Field::PeriodStart, QDate(2024, 5, 21).startOfDay(), {"2023/04/01", "2024/03/31", "2024/05/21", "2024/06/20"}},
        {Field::PeriodStart, QDate(2024, 1, 31).startOfDay(), {"2023/04/01", "2024/03/31", "2024/01/31", "2024/02/28"}},
        {Field::PeriodStart, QDate(2024, 12, 1).startOfDay(), {"2023/04/01", "2024/03/31", "2024/12/01", "2024/12/31"}},
        {Field::YearEnd, QDateTime(QDate(2024, 2, 29), QTime(23, 59)),
         {"2023/04/01", "2024/02/29", "2023/11/01", "2023/11/30"}},
        {Field::PeriodEnd, QDate(2023, 12, 20).startOfDay(), {"2023/04/01", "2024/03/31", "2023/11/01", "2023/12/20"}},
    };
    for (const Case &c : cases) {
        PutKeyValue(kYear, "2023/04/01\t2024/03/31");
        PutKeyValue(kPeriod, "2023/11/01\t2023/11/30");
        TfSetTerm dialog;
        // Picked applies a date to a field directly, without the picker being opened.
        dialog.Picked(c.field, c.picked);
        EXPECT_EQ(Texts(dialog), c.texts) << c.picked.toString(Qt::ISODate).toStdString();
    }
    // Nothing is stored before "登録".
    EXPECT_EQ(GetKeyValue(kPeriod), "2023/11/01\t2023/11/30");
}

TEST_F(SetTerm, YearStartWithoutAnEndDayChangesNothing)
{
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    TfSetTerm dialog;
    // 31 May: eleven months on there is no 31 April.
    EXPECT_THROW(dialog.Picked(Field::YearStart, QDate(2024, 5, 31).startOfDay()), AppError);
    // After the throw both year fields keep the texts they had.
    EXPECT_EQ(dialog.Edit(Field::YearStart)->text(), "2024/04/01");
    EXPECT_EQ(dialog.Edit(Field::YearEnd)->text(), "2025/03/31");
}

TEST_F(SetTerm, CalendarButtonOpensThePickerOnItsFieldsDate)
{
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
    TfSetTerm dialog;
    dialog.show();

    // "閉じる" in the picker changes nothing, even after stepping.
    QDate opened;
    // The picker must open on the field's own date, here the period end 2024/04/30.
    EXPECT_TRUE(GuiTest::WhileModal<TfCalendar>([&] { dialog.CalendarButton(Field::PeriodEnd)->click(); },
                                       [&](TfCalendar *calendar) {
                                           opened = calendar->Calendar()->selectedDate();
                                           calendar->Button(">")->click();
                                           calendar->Button("閉じる")->click();
                                       }));
    EXPECT_EQ(opened, QDate(2024, 4, 30));
    // All four fields are unchanged, although the picker had stepped a month before closing.
    EXPECT_EQ(Texts(dialog), (QStringList{"2024/04/01", "2025/03/31", "2024/04/01", "2024/04/30"}));

    // "登録" takes the picked day, and a new period start brings its end.
    EXPECT_TRUE(GuiTest::WhileModal<TfCalendar>([&] { dialog.CalendarButton(Field::PeriodStart)->click(); },
                                       [&](TfCalendar *calendar) {
                                           opened = calendar->Calendar()->selectedDate();
                                           // Selecting 21 April and stepping gives 21 May; the
                                           // typed time has no effect on the field, and the period
                                           // end becomes 2024/06/20.
                                           calendar->Calendar()->setSelectedDate(QDate(2024, 4, 21));
                                           calendar->Button(">")->click();
                                           calendar->TimeField()->setText("18:30");
                                           calendar->Button("登録")->click();
                                       }));
    EXPECT_EQ(opened, QDate(2024, 4, 1));
    EXPECT_EQ(Texts(dialog), (QStringList{"2024/04/01", "2025/03/31", "2024/05/21", "2024/06/20"}));

    // A time that is not a time: the error is shown and the pick is not applied.
    EXPECT_TRUE(GuiTest::WhileModal<TfCalendar>([&] { dialog.CalendarButton(Field::YearStart)->click(); },
                                       [&](TfCalendar *calendar) {
                                           calendar->Calendar()->setSelectedDate(QDate(2024, 4, 2));
                                           calendar->TimeField()->setText("夕方");
                                           calendar->Button("登録")->click();
                                       }));
    // The unreadable time gives exactly one error, taken here so TearDown does not count it; the
    // year start stays 2024/04/01 and the period dialog stays open.
    const auto messages = TestEnv::TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, MessageKind::Error);
    EXPECT_EQ(dialog.Edit(Field::YearStart)->text(), "2024/04/01");
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SetTerm, RegisterStoresTheFieldsAsShownAndCloses)
{
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
    TfSetTerm dialog;
    dialog.show();
    // Picking 2024/05/21 as the period start sets its end to 2024/06/20 before the year fields are
    // typed over.
    dialog.Picked(Field::PeriodStart, QDate(2024, 5, 21).startOfDay());
    // Typed dates count as they read; an end before its start is not checked.
    dialog.Edit(Field::YearStart)->setText("2025/4/1");
    dialog.Edit(Field::YearEnd)->setText("2025/03/31 08:00");
    dialog.RegisterButton()->click();
    // "2025/4/1" is stored zero-padded and the time on the year end is dropped, so the end stored,
    // 2025/03/31, lies before the start.
    EXPECT_EQ(GetKeyValue(kYear), "2025/04/01\t2025/03/31");
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/05/21\t2024/06/20");
    // No question is asked because every field reads as a date.
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SetTerm, FieldThatIsNotADateIsStoredOnlyWhenConfirmed)
{
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
    // The test runs once answering no and once answering yes, each time with a fresh dialog, and
    // the no run must store nothing, so both runs start from the same stored values.
    for (const bool answer : {false, true}) {
        m_answer = answer;
        m_questions.clear();
        TfSetTerm dialog;
        dialog.show();
        dialog.Edit(Field::PeriodStart)->setText("四月");
        dialog.Edit(Field::YearEnd)->clear();
        dialog.RegisterButton()->click();

        // One question covers every field that is not a date: unreadable text is quoted in 「」, an
        // empty field is marked （空欄）, and the question names 1899/12/30.
        ASSERT_EQ(m_questions.size(), 1) << answer;
        EXPECT_TRUE(m_questions[0].contains("月度の開始日「四月」")) << m_questions[0].toStdString();
        EXPECT_TRUE(m_questions[0].contains("年度の終了日（空欄）")) << m_questions[0].toStdString();
        EXPECT_TRUE(m_questions[0].contains("1899/12/30")) << m_questions[0].toStdString();
        // Answered yes, each field that is not a date is stored as 1899/12/30 beside the readable
        // ones and the dialog closes; answered no, nothing is stored and it stays open.
        if (answer) {
            EXPECT_EQ(GetKeyValue(kYear), "2024/04/01\t1899/12/30");
            EXPECT_EQ(GetKeyValue(kPeriod), "1899/12/30\t2024/04/30");
            EXPECT_FALSE(dialog.isVisible());
        } else {
            EXPECT_EQ(GetKeyValue(kYear), "2024/04/01\t2025/03/31");
            EXPECT_EQ(GetKeyValue(kPeriod), "2024/04/01\t2024/04/30");
            EXPECT_TRUE(dialog.isVisible());
        }
    }
}

TEST_F(SetTerm, QuestionBoxAnswersYesOnlyForYes)
{
    // An empty handler brings back the real message box, so AskYesNo shows one that the handler
    // below answers.
    SetQuestionHandler({}); // the real message box
    QWidget owner;
    owner.show();
    // Only a click on はい must give true; Return and Escape both give false.
    struct Case {
        const char *name;
        std::function<void(QMessageBox *)> answer;
        bool yes;
    } cases[] = {
        {"はい", [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); }, true},
        {"いいえ", [](QMessageBox *box) { box->button(QMessageBox::No)->click(); }, false},
        {"Enter", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
    };
    for (const Case &c : cases) {
        // The result starts as the opposite of the expected answer, so a call that never set it
        // fails.
        bool yes = !c.yes;
        QString text, yesText, noText;
        EXPECT_TRUE(GuiTest::WhileModal<QMessageBox>([&] { yes = AskYesNo(&owner, "登録しますか？"); },
                                            [&](QMessageBox *box) {
                                                text = box->text();
                                                yesText = box->button(QMessageBox::Yes)->text();
                                                noText = box->button(QMessageBox::No)->text();
                                                c.answer(box);
                                            }))
            << c.name;
        EXPECT_EQ(yes, c.yes) << c.name;
        EXPECT_EQ(text, "登録しますか？");
        EXPECT_EQ(yesText, "はい");
        EXPECT_EQ(noText, "いいえ");
    }
}

TEST_F(SetTerm, CloseStoresNothing)
{
    PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
    TfSetTerm dialog;
    dialog.show();
    // The picked period start is not stored when the dialog is closed, and the year, never set,
    // still reads as empty.
    dialog.Picked(Field::PeriodStart, QDate(2024, 5, 21).startOfDay());
    dialog.CloseButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/04/01\t2024/04/30");
    EXPECT_EQ(GetKeyValue(kYear), "");
}

TEST_F(SetTerm, MainMenuMonthButtonsKeepTheStartDaySetHere)
{
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(TestEnv::NewFolder("data")));
    PutKeyValue("プラントデータ", TestEnv::NewDatabasePath());
    PutKeyValue(kPeriod, "2024/04/01\t2024/04/30");
    PutKeyValue(kYear, "2024/04/01\t2025/03/31");
    // The main window opens on 15 April 2024, inside the stored period.
    TfMain window(QDate(2024, 4, 15));
    window.show();
    TestEnv::TakeMessages();

    QAction *item = window.MenuItem("期間の設定");
    ASSERT_TRUE(item && item->isEnabled());
    QWidget *owner = nullptr;
    EXPECT_TRUE(GuiTest::WhileModal<TfSetTerm>([&] { item->trigger(); },
                                      [&](TfSetTerm *dialog) {
                                          owner = dialog->parentWidget();
                                          dialog->Picked(Field::PeriodStart, QDate(2024, 5, 21).startOfDay());
                                          dialog->RegisterButton()->click();
                                      }));
    EXPECT_EQ(owner, &window);
    // Registering the start 2024/05/21 stores the period with its end, 2024/06/20.
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/05/21\t2024/06/20");
    // The main menu still shows the month it showed; its buttons step from the new period.
    EXPECT_EQ(window.Frame()->Caption(), "2024年04月");

    // Stepping forward moves the stored period a month on, keeping day 21 (2024/06/21–2024/07/20),
    // and the caption then shows June.
    window.Frame()->StepNext();
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/06/21\t2024/07/20");
    EXPECT_EQ(window.Frame()->Caption(), "2024年06月");
    // Two steps back from 21 June give 2024/04/21–2024/05/20, and stepping leaves the stored year
    // untouched.
    window.Frame()->StepPrevious();
    window.Frame()->StepPrevious();
    EXPECT_EQ(GetKeyValue(kPeriod), "2024/04/21\t2024/05/20");
    EXPECT_EQ(GetKeyValue(kYear), "2024/04/01\t2025/03/31");

    // The next visit shows what is stored now.
    EXPECT_TRUE(GuiTest::WhileModal<TfSetTerm>([&] { item->trigger(); },
                                      [&](TfSetTerm *dialog) {
                                          // The reopened dialog shows the period as the steps left
                                          // it, not the one registered earlier.
                                          EXPECT_EQ(Texts(*dialog), (QStringList{"2024/04/01", "2025/03/31",
                                                                                "2024/04/21", "2024/05/20"}));
                                          dialog->CloseButton()->click();
                                      }));
    // XDG_DATA_HOME is put back as it was before the test.
    qputenv("XDG_DATA_HOME", savedDataHome);
}
