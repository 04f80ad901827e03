#include "platform/Unit6.h"

#include "common/Formats.h"
#include "common/PlantPeriod.h"
#include "platform/MessageBox.h"

#include <QLabel>
#include <QPushButton>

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
    // The Japanese face draws the triangles small; a Latin face draws them to the size.
    QFont arrows = m_next->font();
    arrows.setFamilies({QStringLiteral("DejaVu Sans"), arrows.family()});
    arrows.setPixelSize(16);
    m_previous->setFont(arrows);
    m_next->setFont(arrows);

    connect(m_previous, &QPushButton::clicked, this, Guarded(this, [this] { StepPrevious(); }));
    connect(m_next, &QPushButton::clicked, this, Guarded(this, [this] { StepNext(); }));
}

QString TFrame6::Caption() const
{
    return m_caption->text();
}

void TFrame6::SetDate(const QDate &value)
{
    ShowMonth(PutPlantMonth(value));
}

void TFrame6::ShowMonth(const QDate &day)
{
    fDate = QDate(day.year(), day.month(), 1);
    m_caption->setText(FormatDateTime(QStringLiteral("yyyy年mm月"), fDate));
}

void TFrame6::Step(int months)
{
    if (BeforeStep)
        BeforeStep();
    // The stored period keeps its start day (a closing-day cycle such as the 21st); the
    // frame shows the month of it.
    const QDate next = StepPlantPeriod(months);
    ShowMonth(next);

    // The month has moved: screens refresh for it even when the stored plant year is
    // damaged and cannot be rolled (that error is shown afterwards).
    std::exception_ptr yearError;
    try {
        RollPlantYear(months, next);
    } catch (...) {
        yearError = std::current_exception();
    }
    emit Stepped();
    if (yearError)
        std::rethrow_exception(yearError);
}
