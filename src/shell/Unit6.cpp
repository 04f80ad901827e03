/*
 * Drives a month stepper: a caption with the month, and one button each to step back and forward.
 * The current period and the plant year are held in stored key values as two dates joined by a
 * tab, so they outlast the frame. Step starts from the stored period rather than the frame's own
 * date, moves it by a number of months, stores the new period, rolls the plant year when the new
 * date has left it, and then emits Stepped. BeforeStep, when set, runs before anything is read.
 */
#include "shell/Unit6.h"

#include "common/Acelib.h"
#include "common/Formats.h"
#include "common/RegistryUtility.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString kPeriod = QStringLiteral("プラント期間");
const QString kYear = QStringLiteral("プラント年度");
const QString kTab = QStringLiteral("\t");

// Start and end joined by a tab; GetSeparatedStr reads them back as fields 1 and 2.
QString Range(const QDate &start, const QDate &end)
{
    return DateToStr(start) + kTab + DateToStr(end);
}

} // namespace

TFrame6::TFrame6(QWidget *parent) : QFrame(parent)
{
    setFixedSize(200, 60);
    auto *panel = new QFrame(this);
    panel->setGeometry(4, 4, 192, 51);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);

    m_caption = new QLabel(panel);
    m_caption->setGeometry(28, 0, 136, 51);
    m_caption->setAlignment(Qt::AlignCenter);
    QFont font = m_caption->font();
    font.setPixelSize(20);
    font.setBold(true);
    m_caption->setFont(font);

    m_previous = new QPushButton(QStringLiteral("◀"), panel);
    m_previous->setGeometry(2, 4, 26, 44);
    m_next = new QPushButton(QStringLiteral("▶"), panel);
    m_next->setGeometry(164, 4, 26, 44);

    connect(m_previous, &QPushButton::clicked, this, Guarded(this, [this] { StepPrevious(); }));
    connect(m_next, &QPushButton::clicked, this, Guarded(this, [this] { StepNext(); }));
}

QString TFrame6::Caption() const
{
    return m_caption->text();
}

void TFrame6::SetDate(const QDate &value)
{
    // The frame's date is always the first of the month, and the period stored here runs from that
    // first day.
    fDate = QDate(value.year(), value.month(), 1);
    PutKeyValue(kPeriod, Range(fDate, NextSimebi(fDate)));
    m_caption->setText(FormatDateTime(QStringLiteral("yyyy年mm月"), fDate));
}

// The plant year moves by at most one year per call. Going back, stored start 2024/04/01 and next
// 2024/03/21 give 2023/04/01 to 2024/03/31. Zero or more months go forward: end 2025/03/31 and
// next 2025/04/21 give 2025/04/01 to 2026/03/31.
void TFrame6::RollPlantYear(int months, const QDate &next)
{
    const QString year = GetKeyValue(kYear);
    if (months < 0) {
        const QDate start = StrToDate(GetSeparatedStr(year, kTab, 1));
        if (start > next) {
            PutKeyValue(kYear, Range(EncodeDate(start.year() - 1, start.month(), start.day()),
                                     EncodeDate(start.year(), start.month(), start.day()).addDays(-1)));
        }
    } else {
        const QDate end = StrToDate(GetSeparatedStr(year, kTab, 2));
        if (end < next) {
            const QDate start = StrToDate(GetSeparatedStr(year, kTab, 1));
            PutKeyValue(kYear, Range(EncodeDate(start.year() + 1, start.month(), start.day()),
                                     EncodeDate(start.year() + 2, start.month(), start.day()).addDays(-1)));
        }
    }
}

void TFrame6::Step(int months)
{
    // An exception from BeforeStep leaves the stored period and the caption unmoved.
    if (BeforeStep)
        BeforeStep();
    // The stored period keeps its start day (a closing-day cycle such as the 21st). A day
    // that the new month lacks (the 31st into April) becomes that month's last day.
    const QDate current = VbDateValue(GetSeparatedStr(GetKeyValue(kPeriod), kTab, 1));
    // Stored start 2024/01/21 and one month back: first becomes 2023/12/01 and next 2023/12/21.
    const QDate first = MonthAdd(QDate(current.year(), current.month(), 1), months);
    const QDate next(first.year(), first.month(), qMin(current.day(), first.daysInMonth()));

    SetDate(next);
    // Must follow SetDate, which stores a period from the first of the month; this overwrites it
    // with the period from the kept start day.
    PutKeyValue(kPeriod, Range(next, NextSimebi(next)));

    // The month has moved: screens refresh for it even when the stored plant year is
    // damaged and cannot be rolled (that error is shown afterwards).
    std::exception_ptr yearError;
    // The error is held so Stepped is still emitted for the new month, and only then rethrown.
    try {
        RollPlantYear(months, next);
    } catch (...) {
        yearError = std::current_exception();
    }
    emit Stepped();
    if (yearError)
        std::rethrow_exception(yearError);
}
