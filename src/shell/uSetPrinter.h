#pragma once
// The printer assignment dialog ("プリンタの設定"): printer, paper and paper source that every
// report prints on, stored in "プラント管理プリンタ".
#include "platform/DropDownBox.h"
#include "platform/PrinterSetup.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TfSetPrinter : public QDialog {
    Q_OBJECT
public:
    // Reads "プラント管理プリンタ" and shows what the printer set-up makes of it.
    explicit TfSetPrinter(QWidget *parent = nullptr);

    TDropDownBox *PrinterBox() const { return m_printerBox; }
    TDropDownBox *PaperBox() const { return m_paperBox; }
    TDropDownBox *BinBox() const { return m_binBox; }
    QPushButton *SetButton() const { return m_setButton; }
    QPushButton *CloseButton() const { return m_closeButton; }
    const TPrinterSetup &Setup() const { return m_setup; }

    // What choosing an entry of each list does. A new printer brings its own default
    // paper and source, which the other two boxes then show.
    void ChoosePrinter(const QString &name);
    void ChoosePaper(const QString &name);
    void ChooseBin(const QString &name);

    // "設定": stores printer TAB paper TAB source as the printer set-up reports them.
    void Save();

private:
    void BuildLayout();
    void ShowNames();

    TPrinterSetup m_setup;
    TDropDownBox *m_printerBox = nullptr;
    TDropDownBox *m_paperBox = nullptr;
    TDropDownBox *m_binBox = nullptr;
    QPushButton *m_setButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
