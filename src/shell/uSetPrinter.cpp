// The printer assignment dialog ("プリンタの設定").
#include "shell/uSetPrinter.h"

#include "common/Acelib.h"
#include "common/RegistryUtility.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

TfSetPrinter::TfSetPrinter(QWidget *parent) : QDialog(parent)
{
    BuildLayout();

    const QString stored = GetKeyValue(SettingName::Printer);
    // The stored value is printer TAB paper TAB source, the order Save writes. The printer is set
    // before paper and bin, so the stored paper and source are applied after whatever the printer
    // choice brings.
    m_setup.SetPrinterName(GetSeparatedStr(stored, kTab, 1));
    m_setup.SetPaperName(GetSeparatedStr(stored, kTab, 2));
    m_setup.SetBinName(GetSeparatedStr(stored, kTab, 3));
    // The boxes show the names as m_setup reports them, which can differ from the stored text.
    ShowNames();
}

void TfSetPrinter::BuildLayout()
{
    SetUpScreen(this, QStringLiteral("プリンタの設定"), {506, 283});

    struct Row {
        const char *caption;
        // A reference to the member pointer, so assigning row.box in the loop sets m_printerBox,
        // m_paperBox or m_binBox.
        TDropDownBox *&box;
        // Each list is fetched from m_setup through this callback, so it reflects the printer
        // chosen at that point.
        TDropDownBox::ListSource source;
        void (TfSetPrinter::*choose)(const QString &);
    };
    Row rows[] = {
        {"プリンタ名", m_printerBox, [this] { return m_setup.GetPrinterList(); }, &TfSetPrinter::ChoosePrinter},
        {"用紙名", m_paperBox, [this] { return m_setup.GetPaperList(); }, &TfSetPrinter::ChoosePaper},
        {"ビン名", m_binBox, [this] { return m_setup.GetBinList(); }, &TfSetPrinter::ChooseBin},
    };
    // The three rows sit at y = 32, 84 and 136, each label as the buddy of its box.
    int top = 32;
    for (Row &row : rows) {
        auto *label = new QLabel(QString::fromUtf8(row.caption), this);
        label->setGeometry(32, top, 90, 28);
        row.box = new TDropDownBox(row.source, this);
        row.box->setGeometry(128, top, 344, 28);
        label->setBuddy(row.box);
        // The member pointer is copied into the lambda because rows is a local array that ends
        // with BuildLayout.
        const auto choose = row.choose;
        connect(row.box, &TDropDownBox::Chosen, this,
                Guarded(this, [this, choose](const QString &entry) { (this->*choose)(entry); }));
        top += 52;
    }

    m_setButton = new QPushButton(QStringLiteral("設定"), this);
    m_setButton->setGeometry(264, 198, 100, 34);
    connect(m_setButton, &QPushButton::clicked, this, Guarded(this, [this] { Save(); }));

    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setGeometry(372, 198, 100, 34);
    connect(m_closeButton, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    PlaceAtBottom(MakeStatusBar(this, 3, 160));
}

void TfSetPrinter::ShowNames()
{
    m_printerBox->setEditText(m_setup.GetPrinterName());
    m_paperBox->setEditText(m_setup.GetPaperName());
    m_binBox->setEditText(m_setup.GetBinName());
}

void TfSetPrinter::ChoosePrinter(const QString &name)
{
    m_setup.SetPrinterName(name);
    // All three boxes are refreshed, because a printer change also changes the paper and source
    // that m_setup reports.
    ShowNames();
}

void TfSetPrinter::ChoosePaper(const QString &name)
{
    m_setup.SetPaperName(name);
    // Only this box is refreshed, showing the name m_setup accepted rather than the chosen text.
    m_paperBox->setEditText(m_setup.GetPaperName());
}

void TfSetPrinter::ChooseBin(const QString &name)
{
    m_setup.SetBinName(name);
    m_binBox->setEditText(m_setup.GetBinName());
}

void TfSetPrinter::Save()
{
    // The names come from m_setup, not the box text, joined with kTab in the order the constructor
    // reads them.
    PutKeyValue(SettingName::Printer, m_setup.GetPrinterName() + kTab + m_setup.GetPaperName() + kTab + m_setup.GetBinName());
    accept();
}
