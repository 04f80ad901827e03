// The date picker dialog (TfCalendar, "日付・時刻の設定").
#include "shell/uCalendar.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "common/Formats.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>

namespace {

// Shows the month of date in the program's "yyyy年mm月" form; only the year and month matter.
QString MonthTitle(const QDate &date)
{
    return FormatDateTime(QStringLiteral("yyyy年mm月"), date);
}

} // namespace

// Until SetDateTime is called, the dialog holds the empty date at midnight.
TfCalendar::TfCalendar(QWidget *parent)
    : QDialog(parent), fDateTime(EmptyDate().startOfDay())
{
    BuildLayout();
}

void TfCalendar::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("日付・時刻の設定"), {389, 400});

    m_title = new QLabel(this);
    m_title->setGeometry(1, 0, 387, 33);
    m_title->setAlignment(Qt::AlignCenter);
    QFont titleFont = ScreenFont();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setGeometry(1, 33, 387, 263);
    m_calendar->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setNavigationBarVisible(false); // the title and the step buttons stand for it
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setGridVisible(true);
    // Days before the empty date cannot be selected, while the empty date itself, which an invalid
    // SetDateTime gives, still can.
    m_calendar->setMinimumDate(EmptyDate());
    QTextCharFormat sunday = m_calendar->weekdayTextFormat(Qt::Sunday);
    sunday.setForeground(Qt::red);
    m_calendar->setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday = m_calendar->weekdayTextFormat(Qt::Saturday);
    saturday.setForeground(Qt::blue);
    m_calendar->setWeekdayTextFormat(Qt::Saturday, saturday);
    // A click on a day of a neighbouring month shown in the grid turns the page; the
    // title follows the month shown.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            [this](int year, int month) { m_title->setText(MonthTitle(QDate(year, month, 1))); });

    struct Step {
        const char *caption;
        int months;
    };
    // A month count of 0 marks the "今日" button; the buttons sit 74 pixels apart, 65 wide with a
    // 9-pixel gap, at 12, 86, 160, 234 and 308.
    const Step steps[] = {{"<<", -12}, {"<", -1}, {"今日", 0}, {">", +1}, {">>", +12}};
    int left = 12;
    for (const Step &step : steps) {
        auto *button = new QPushButton(QString::fromUtf8(step.caption), this);
        button->setGeometry(left, 304, 65, 32);
        // Copied so the lambda keeps its own count after the loop variable is gone.
        const int months = step.months;
        connect(button, &QPushButton::clicked, this, Guarded(this, [this, months] {
                    if (months == 0)
                        ShowToday();
                    else
                        StepMonths(months);
                }));
        // Every button, including 登録 and 閉じる added below, goes into m_buttons so Button can find
        // it by caption.
        m_buttons.append(button);
        left += 74;
    }

    auto *timeLabel = new QLabel(QStringLiteral("時刻"), this);
    timeLabel->setGeometry(12, 352, 40, 30);
    m_time = new QLineEdit(this);
    m_time->setGeometry(56, 352, 70, 30);
    // Eight characters fit the longest accepted form, "HH:mm:ss".
    m_time->setMaxLength(8);
    timeLabel->setBuddy(m_time);

    auto *ok = new QPushButton(QStringLiteral("登録"), this);
    ok->setGeometry(197, 350, 85, 34);
    // The time field is not read on accept; a caller's DateTime() reads it afterwards and throws
    // when it holds no time.
    connect(ok, &QPushButton::clicked, this, Guarded(this, [this] { accept(); }));
    m_buttons.append(ok);

    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setGeometry(291, 350, 85, 34);
    connect(close, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));
    m_buttons.append(close);
}

void TfCalendar::SetDateTime(const QDateTime &dt)
{
    // Any invalid value, a default QDateTime included, becomes the empty date at midnight.
    fDateTime = dt.isValid() ? dt : EmptyDate().startOfDay();
    const QDate date = fDateTime.date();
    m_calendar->setSelectedDate(date);
    m_calendar->setCurrentPage(date.year(), date.month());
    // Seconds are not shown, so 09:05:30 appears as "09:05", and ReadDateTime gives 09:05:00
    // unless seconds are typed.
    m_time->setText(fDateTime.time().toString(QStringLiteral("HH:mm")));
    // Set directly, since currentPageChanged may not fire when the page shown stays the same.
    m_title->setText(MonthTitle(date));
}

QDateTime TfCalendar::ReadDateTime() const
{
    const QString text = m_time->text().trimmed();
    QTime time;
    // The forms are tried in order on the trimmed text: "9:05" and "09:05" match the first,
    // "9:05:30" the second; "9.05" matches neither.
    for (const char *form : {"H:mm", "H:mm:ss"}) {
        time = QTime::fromString(text, QString::fromLatin1(form));
        if (time.isValid())
            break;
    }
    if (!time.isValid())
        throw AppError(QStringLiteral("'%1' は正しい時刻ではありません").arg(m_time->text()));
    // The day comes from the grid's selection, not from fDateTime, so a day the user clicked
    // counts.
    return QDateTime(m_calendar->selectedDate(), time);
}

void TfCalendar::StepMonths(int months)
{
    const QDateTime current = ReadDateTime(); // throws before anything moves
    // addMonths keeps the day, or takes the target month's last day when it is shorter.
    fDateTime = QDateTime(current.date().addMonths(months), current.time());
    SetDateTime(fDateTime);
}

void TfCalendar::ShowToday()
{
    // The field then shows only hours and minutes, so the seconds of the current time are lost on
    // the next read.
    SetDateTime(QDateTime::currentDateTime());
}

void TfCalendar::showEvent(QShowEvent *event)
{
    // Every showing restores fDateTime, the last value set or stepped to; days clicked and times
    // typed before an earlier close are not kept.
    SetDateTime(fDateTime);
    QDialog::showEvent(event);
}

QString TfCalendar::Title() const
{
    return m_title->text();
}

QPushButton *TfCalendar::Button(const QString &caption) const
{
    // The first exact caption match wins; an unknown caption such as "OK" gives nullptr.
    for (QPushButton *button : m_buttons)
        if (button->text() == caption)
            return button;
    return nullptr;
}
