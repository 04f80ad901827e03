#pragma once
// Paints the string grid's cells (fixed cells as headers, the current cell with a frame)
// and runs its in-place editor, a plain QLineEdit.
//
// Keys that end an edit (Enter, Tab, Shift+Tab, Up, Down, PageUp, PageDown, and Left or
// Right when the edit began by typing) commit the text, close the editor and then go on to
// the view as if no editor had been open, so the view moves the current cell. Escape
// closes the editor without keeping the text; leaving the editor keeps it.
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QLineEdit;

class TStringGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // How the next editor starts: with the cell's text (F2, double click), empty for what
    // is typed (a character key), or empty and without the keyboard focus while an input
    // method composes the first characters in the view.
    enum class Start { Keep, Replace, Compose };

    explicit TStringGridDelegate(QAbstractItemView *view);

    void PrepareEditor(Start start) { m_start = start; }
    // The open editor, if any.
    QLineEdit *Editor() const { return m_editor; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    bool EndsEdit(const QKeyEvent &key) const;

    QAbstractItemView *m_view;
    Start m_start = Start::Keep;
    // Editing state lives in the one editor a grid has open at a time.
    mutable QPointer<QLineEdit> m_editor;
    mutable Start m_editorStart = Start::Keep;
    mutable bool m_editorFilled = false;
};
