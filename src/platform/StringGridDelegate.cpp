#include "platform/StringGridDelegate.h"

#include "platform/StringGridModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

TStringGridDelegate::TStringGridDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

void TStringGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The current cell is drawn unselected inside its frame, as spreadsheets do; its own
    // background covers the highlight the table has already laid under selected cells.
    const bool current = opt.state & QStyle::State_HasFocus;
    opt.state &= ~QStyle::State_HasFocus;
    if (current) {
        opt.state &= ~QStyle::State_Selected;
        if (!index.data(Qt::BackgroundRole).isValid())
            opt.backgroundBrush = opt.palette.base();
    }
    if (index.data(TStringGridModel::FixedRole).toBool()) {
        opt.state &= ~QStyle::State_Selected;
        if (!index.data(Qt::BackgroundRole).isValid())
            opt.backgroundBrush = opt.palette.button();
        if (!index.data(Qt::ForegroundRole).isValid())
            opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::ButtonText));
    }
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    if (current) {
        painter->save();
        QPen pen(opt.palette.color(QPalette::Highlight).darker(140), 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(opt.rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
}

QWidget *TStringGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(option.font);
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    // While an input method composes, the keyboard focus stays with the view: moving it
    // would end the composition. The view hands the focus over once it is done.
    if (m_start == Start::Compose)
        editor->setFocusProxy(m_view);
    m_editor = editor;
    m_editorStart = m_start;
    m_editorFilled = false;
    return editor;
}

void TStringGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TStringGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Filled once when it opens; after that the text is the user's, whatever the program
    // writes into the grid meanwhile.
    if (editor != m_editor || m_editorFilled)
        return;
    m_editorFilled = true;
    const QString text =
        m_editorStart == Start::Keep ? index.data(Qt::EditRole).toString() : QString();
    static_cast<QLineEdit *>(editor)->setText(text);
}

void TStringGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                       const QModelIndex &index) const
{
    model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
}

bool TStringGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_editor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (EndsEdit(*key)) {
            QLineEdit *editor = m_editor;
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            QCoreApplication::sendEvent(m_view, key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

bool TStringGridDelegate::EndsEdit(const QKeyEvent &key) const
{
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // After F2 or a double click the arrows move within the text.
        return m_editorStart != Start::Keep;
    default:
        return false;
    }
}
