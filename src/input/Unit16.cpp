// The unsaved-changes prompt ("確認").
#include "input/Unit16.h"

#include "platform/ScreenParts.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// The outermost window above w (the main menu when w is one of its screens).
QWidget *OutermostWindow(QWidget *w)
{
    // Starts from w's own top-level window; a null w gives null, so the constructor then skips the
    // centring.
    QWidget *top = w ? w->window() : nullptr;
    // A dialog's window() is the dialog itself, so the loop steps to each parent's window in turn
    // and stops at the first window without a parent, passing through nested dialogs.
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

} // namespace

TForm16::TForm16(QWidget *parent) : QDialog(parent)
{
    // Only a close box; closing counts as "いいえ" (QDialog rejects on close).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetUpScreen(this, QStringLiteral("確認"), {500, 132});

    m_picture = new QLabel(this);
    m_picture->setGeometry(20, 30, 48, 48);
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(48, 48));

    QFont large = ScreenFont();
    large.setPixelSize(21);
    m_line1 = new QLabel(QStringLiteral("データが変更されています"), this);
    m_line1->setFont(large);
    m_line1->setGeometry(84, 22, 280, 32);
    m_line2 = new QLabel(QStringLiteral("登録をしてから閉じますか？"), this);
    m_line2->setFont(large);
    m_line2->setGeometry(84, 62, 280, 32);

    m_yes = new QPushButton(QStringLiteral("はい"), this);
    m_yes->setGeometry(380, 20, 100, 36);
    m_yes->setDefault(true);
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);

    m_no = new QPushButton(QStringLiteral("いいえ"), this);
    m_no->setGeometry(380, 66, 100, 36);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);

    // The prompt is centred on the outermost window's frame, not on the screen that asked, so it
    // appears in the same place whichever screen raised it; without a parent it keeps its default
    // position.
    if (QWidget *main = OutermostWindow(parent)) {
        const QRect area = main->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Focus starts on "はい", so Enter or Space answers yes at once.
    m_yes->setFocus();
}

QString TForm16::Line1() const
{
    return m_line1->text();
}

QString TForm16::Line2() const
{
    return m_line2->text();
}

bool AskToSave(QWidget *parent)
{
    TForm16 dialog(parent);
    // Only "はい" accepts; "いいえ", the close box and Escape all reject, and each of those counts as
    // false.
    return dialog.exec() == QDialog::Accepted;
}
