// The period dialog (TfSetTerm, "期間の確認").
#include "shell/uSetTerm.h"

#include "common/Acelib.h"
#include "common/PlantPeriod.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"
#include "shell/EditDate.h"
#include "shell/uCalendar.h"

#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>

namespace {


// A single process-wide handler, empty until SetQuestionHandler installs one.
QuestionHandler &Handler()
{
    static QuestionHandler handler;
    return handler;
}

int Index(TfSetTerm::Field field)
{
    return static_cast<int>(field);
}

// How the question names each field.
const char *const kFieldNames[] = {"年度の開始日", "年度の終了日", "月度の開始日", "月度の終了日"};

} // namespace

QuestionHandler SetQuestionHandler(QuestionHandler handler)
{
    // Returns the previous handler, so a caller can put it back.
    return std::exchange(Handler(), std::move(handler));
}

bool AskYesNo(QWidget *parent, const QString &text)
{
    // When a handler is installed, it answers and parent is not used.
    if (Handler())
        return Handler()(text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ"));
    // いいえ is the default, so pressing Enter does not confirm.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

TfSetTerm::TfSetTerm(QWidget *parent) : QDialog(parent)
{
    // The edits must exist before the stored dates are put into them.
    BuildLayout();
    // Read leniently: a damaged value shows as an empty field instead of keeping the
    // dialog that repairs it from opening.
    const TDateRange year = PlantYear(DateReading::Lenient);
    Edit(Field::YearStart)->SetDate(year.start);
    Edit(Field::YearEnd)->SetDate(year.end);
    const TDateRange period = PlantPeriod(DateReading::Lenient);
    Edit(Field::PeriodStart)->SetDate(period.start);
    Edit(Field::PeriodEnd)->SetDate(period.end);
}

void TfSetTerm::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("期間の確認"), {532, 216});

    const char *const groups[] = {"年度", "月度"};
    for (int g = 0; g < 2; ++g) {
        auto *box = new QGroupBox(QString::fromUtf8(groups[g]), this);
        box->setGeometry(12 + g * 260, 8, 248, 122);
        for (int row = 0; row < 2; ++row) {
            // Index g * 2 + row follows the Field order (YearStart 0, YearEnd 1, PeriodStart 2,
            // PeriodEnd 3), which kFieldNames also follows.
            const int i = g * 2 + row;
            const int top = 34 + row * 44;
            m_edits[i] = new TEditDate(box);
            m_edits[i]->setGeometry(16, top, 170, 30);
            m_edits[i]->setAccessibleName(QString::fromUtf8(kFieldNames[i]));
            m_buttons[i] = new QPushButton(QStringLiteral("…"), box);
            m_buttons[i]->setGeometry(194, top, 38, 30);
            m_buttons[i]->setToolTip(QStringLiteral("カレンダー"));
            // Each button's lambda captures its own field by value.
            const Field field = static_cast<Field>(i);
            connect(m_buttons[i], &QPushButton::clicked, this, Guarded(this, [this, field] { OpenCalendar(field); }));
        }
    }

    m_register = new QPushButton(QStringLiteral("登録"), this);
    m_register->setGeometry(318, 140, 96, 34);
    connect(m_register, &QPushButton::clicked, this, Guarded(this, [this] { Register(); }));

    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setGeometry(424, 140, 96, 34);
    connect(m_close, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    PlaceAtBottom(MakeStatusBar(this, 3, 170));
}

TEditDate *TfSetTerm::Edit(Field field) const
{
    return m_edits[Index(field)];
}

QPushButton *TfSetTerm::CalendarButton(Field field) const
{
    return m_buttons[Index(field)];
}

void TfSetTerm::OpenCalendar(Field field)
{
    TfCalendar calendar(this);
    // The calendar opens at the start of the field's date; the result is used only when the
    // calendar is accepted.
    calendar.SetDateTime(Edit(field)->GetDate().startOfDay());
    if (calendar.exec() != QDialog::Accepted)
        return;
    Picked(field, calendar.ReadDateTime());
}

void TfSetTerm::Picked(Field field, const QDateTime &picked)
{
    const QDate date = picked.date();
    // The end is computed first: a year start whose day is missing eleven months on
    // (the 31st of May) raises here, and both fields stay as they were.
    if (field == Field::YearStart) {
        const QDate end = NendoSimebi(date);
        Edit(Field::YearStart)->SetDate(date);
        Edit(Field::YearEnd)->SetDate(end);
    } else if (field == Field::PeriodStart) {
        const QDate end = NextSimebi(date);
        Edit(Field::PeriodStart)->SetDate(date);
        Edit(Field::PeriodEnd)->SetDate(end);
    } else {
        // An end field changes alone; its start is not adjusted.
        Edit(field)->SetDate(date);
    }
}

void TfSetTerm::Register()
{
    QStringList unreadable;
    for (int i = 0; i < 4; ++i) {
        // A field whose date equals EmptyDate counts as unreadable. It is listed as 空欄 when its
        // text is empty, otherwise with its text quoted, for example 年度の終了日「abc」.
        if (m_edits[i]->GetDate() == EmptyDate())
            unreadable << (m_edits[i]->text().isEmpty()
                               ? QStringLiteral("%1（空欄）").arg(QString::fromUtf8(kFieldNames[i]))
                               : QStringLiteral("%1「%2」").arg(QString::fromUtf8(kFieldNames[i]), m_edits[i]->text()));
    }
    // Such a value moves every screen to December 1899, so it is stored only when meant.
    if (!unreadable.isEmpty()
        && !AskYesNo(this, QStringLiteral("次の日付が読み取れません。\n%1\n\n%2 として登録しますか？")
                               .arg(unreadable.join(QLatin1Char('\n')), DateToStr(EmptyDate()))))
        return;

    // Reached only when every field is readable or the user confirmed; the stored values are
    // whatever the fields hold.
    PutPlantYear(Edit(Field::YearStart)->GetDate(), Edit(Field::YearEnd)->GetDate());
    PutPlantPeriod(Edit(Field::PeriodStart)->GetDate(), Edit(Field::PeriodEnd)->GetDate());
    accept();
}
