/*
 * A dialog that imports a weighing CSV file. The user picks a file and an encoding, then sets
 * which column holds the date, material, supplier, member and quantity, whether a header line is
 * present, a unit factor, and whether values are added or replaced. Reread loads the file into
 * m_file, ShowFirstLines shows its first records and rebuilds the column boxes, and Refresh builds
 * m_preview, which ShowPreview lists line by line with errors and per date-and-material totals.
 * m_filling stops signals fired while boxes are filled programmatically from starting a Refresh or
 * Reread. Import stores the preview from the last Refresh after the user has confirmed any error
 * lines and any earlier import of the same file.
 */
#include "input/uKeiryouTorikomi.h"

#include "common/Acelib.h"
#include "common/AppError.h"
#include "platform/MessageBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The file's first records shown as they are.
constexpr int kFirstLineCount = 5;
// Lines in error listed in a message at most.
constexpr int kListedErrors = 20;

// Entry i here and in kColumns belong to the same column box, so both must keep the same order.
const char *const kColumnCaptions[] = {"日付", "材料名", "仕入先", "構成員", "数量"};
// Member pointers let Mapping and SetMapping fill and read the five column fields in a single
// loop.
int TImportMapping::*const kColumns[] = {&TImportMapping::date, &TImportMapping::material, &TImportMapping::supplier,
                                         &TImportMapping::member, &TImportMapping::quantity};

// Read-only tables selected by whole rows, without row numbers, and with 22-pixel rows. The height
// of m_firstLines is worked out from those rows.
QTableWidget *NewTable(const QStringList &captions, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(captions.size()), parent);
    table->setHorizontalHeaderLabels(captions);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(22);
    return table;
}

QTableWidgetItem *Item(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    return item;
}

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

TfKeiryouTorikomi::TfKeiryouTorikomi(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("計量データ取込"));
    resize(1280, 720);
    auto *layout = new QVBoxLayout(this);

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("ファイル"), this));
    m_fileEdit = new QLineEdit(this);
    m_fileEdit->setReadOnly(true);
    fileRow->addWidget(m_fileEdit, 1);
    auto *browse = new QPushButton(QStringLiteral("参照..."), this);
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    // Guarded wraps every handler, so an error thrown in a handler (from Reread or Import, for
    // example) is handled there.
    connect(browse, &QPushButton::clicked, this, Guarded(this, [this] { ChooseFile(); }));

    // The choices: which column holds what, and how the file is read and stored.
    auto *choices = new QGroupBox(QStringLiteral("読み方"), this);
    auto *choiceRow = new QHBoxLayout(choices);
    auto *columnsForm = new QFormLayout;
    for (int i = 0; i < 5; ++i) {
        m_columnBoxes[i] = new QComboBox(choices);
        m_columnBoxes[i]->setMinimumWidth(200);
        columnsForm->addRow(QString::fromUtf8(kColumnCaptions[i]), m_columnBoxes[i]);
        // Changing a column only recomputes the preview; the file is not read again.
        connect(m_columnBoxes[i], &QComboBox::currentIndexChanged, this, Guarded(this, [this] { Refresh(); }));
    }
    choiceRow->addLayout(columnsForm);
    auto *readForm = new QFormLayout;
    m_header = new QCheckBox(QStringLiteral("1 行目は見出し"), choices);
    readForm->addRow(QString(), m_header);
    m_encoding = new QComboBox(choices);
    m_encoding->setMaximumWidth(200);
    m_encoding->addItem(QStringLiteral("自動"), int(TCsvEncoding::Auto));
    m_encoding->addItem(QStringLiteral("UTF-8"), int(TCsvEncoding::Utf8));
    m_encoding->addItem(QStringLiteral("CP932 (Shift_JIS)"), int(TCsvEncoding::Cp932));
    readForm->addRow(QStringLiteral("文字コード"), m_encoding);
    m_scale = new QLineEdit(choices);
    m_scale->setMaximumWidth(120);
    readForm->addRow(QStringLiteral("単位の倍率"), m_scale);
    auto *modeRow = new QHBoxLayout;
    m_add = new QRadioButton(QStringLiteral("加算"), choices);
    m_replace = new QRadioButton(QStringLiteral("置換"), choices);
    auto *modes = new QButtonGroup(this);
    modes->addButton(m_add);
    modes->addButton(m_replace);
    modeRow->addWidget(m_add);
    modeRow->addWidget(m_replace);
    modeRow->addStretch();
    readForm->addRow(QStringLiteral("入力済みの値に"), modeRow);
    choiceRow->addLayout(readForm);
    choiceRow->addStretch();
    layout->addWidget(choices);
    connect(m_header, &QCheckBox::toggled, this, Guarded(this, [this] { Refresh(); }));
    // A different encoding needs the file to be read again, not just previewed again.
    connect(m_encoding, &QComboBox::currentIndexChanged, this, Guarded(this, [this] { Reread(); }));
    // textEdited fires only on user edits, not on SetMapping's setText.
    connect(m_scale, &QLineEdit::textEdited, this, Guarded(this, [this] { Refresh(); }));
    // The two buttons are exclusive, so any mode change toggles m_add, and one connection covers
    // both.
    connect(m_add, &QRadioButton::toggled, this, Guarded(this, [this] { Refresh(); }));

    m_firstLines = NewTable({}, this);
    // Room for the header plus five 22-pixel rows, plus 8 pixels: 22 × 6 + 8 = 140.
    m_firstLines->setMaximumHeight(22 * (kFirstLineCount + 1) + 8);
    layout->addWidget(new QLabel(QStringLiteral("ファイルの先頭"), this));
    layout->addWidget(m_firstLines);

    auto *split = new QSplitter(this);
    m_lines = NewTable({QStringLiteral("行"), QStringLiteral("日付"), QStringLiteral("材料名"), QStringLiteral("仕入先"),
                        QStringLiteral("構成員"), QStringLiteral("数量"), QStringLiteral("状態")},
                       split);
    m_lines->horizontalHeader()->setStretchLastSection(true);
    m_totals = NewTable({QStringLiteral("日付"), QStringLiteral("材料名"), QStringLiteral("合計")}, split);
    split->addWidget(m_lines);
    split->addWidget(m_totals);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    m_summary = new QLabel(this);
    bottom->addWidget(m_summary, 1);
    m_skipErrors = new QCheckBox(QStringLiteral("エラーの行を除いて取り込む"), this);
    bottom->addWidget(m_skipErrors);
    m_importButton = new QPushButton(QStringLiteral("取込"), this);
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    bottom->addWidget(m_importButton);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    connect(m_importButton, &QPushButton::clicked, this, Guarded(this, [this] { Import(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // With no file yet, Refresh shows the request to choose one.
    SetMapping(StoredImportMapping());
    Refresh();
}

// A box whose data is 0 is "（未指定）". Refresh catches an AppError thrown from here and shows it.
TImportMapping TfKeiryouTorikomi::Mapping() const
{
    TImportMapping mapping;
    for (int i = 0; i < 5; ++i)
        mapping.*kColumns[i] = m_columnBoxes[i]->currentData().toInt();
    mapping.header = m_header->isChecked();
    mapping.encoding = TCsvEncoding(m_encoding->currentData().toInt());
    mapping.scale = TImportScale::Parse(m_scale->text());
    mapping.mode = m_replace->isChecked() ? TImportMode::Replace : TImportMode::Add;
    return mapping;
}

void TfKeiryouTorikomi::SetMapping(const TImportMapping &mapping)
{
    // m_filling keeps the signals fired by the setters below from starting Reread or Refresh.
    m_filling = true;
    m_header->setChecked(mapping.header);
    m_encoding->setCurrentIndex(m_encoding->findData(int(mapping.encoding)));
    m_scale->setText(mapping.scale.ToString());
    (mapping.mode == TImportMode::Replace ? m_replace : m_add)->setChecked(true);
    // The column boxes list at least the columns chosen, before any file shows more.
    const int columns = std::max({mapping.date, mapping.material, mapping.supplier, mapping.member, mapping.quantity});
    for (int i = 0; i < 5; ++i) {
        QComboBox *box = m_columnBoxes[i];
        box->clear();
        box->addItem(QStringLiteral("（未指定）"), 0);
        for (int c = 1; c <= columns; ++c)
            box->addItem(QStringLiteral("%1 列目").arg(c), c);
        box->setCurrentIndex(box->findData(mapping.*kColumns[i]));
    }
    m_filling = false;
}

void TfKeiryouTorikomi::ChooseFile()
{
    // The dialog opens in the folder of the last file chosen, if there was one.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("計量データの選択"),
                                                      m_path.isEmpty() ? QString() : QFileInfo(m_path).absolutePath(),
                                                      QStringLiteral("CSV (*.csv *.CSV *.txt);;すべてのファイル (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

void TfKeiryouTorikomi::OpenFile(const QString &path)
{
    m_path = path;
    m_fileEdit->setText(QDir::toNativeSeparators(path));
    Reread();
}

void TfKeiryouTorikomi::Reread()
{
    // Nothing is read while boxes are being filled, or before a file is chosen.
    if (m_filling || m_path.isEmpty())
        return;
    // The previous file is dropped first. After a failed read the tables then empty, the summary
    // asks for a file, and the error is passed on.
    m_file.reset();
    try {
        m_file = ReadCsvFile(m_path, TCsvEncoding(m_encoding->currentData().toInt()));
    } catch (...) {
        ShowFirstLines();
        Refresh();
        throw;
    }
    // Item 0 ("自動") is relabelled with the encoding detected, without changing the current choice.
    m_encoding->setItemText(0, QStringLiteral("自動（%1）")
                                   .arg(m_file->detected == TCsvEncoding::Cp932 ? QStringLiteral("CP932")
                                                                                 : QStringLiteral("UTF-8")));
    ShowFirstLines();
    Refresh();
}

void TfKeiryouTorikomi::ShowFirstLines()
{
    m_firstLines->clear();
    m_firstLines->setRowCount(0);
    m_firstLines->setColumnCount(0);
    if (!m_file)
        return;
    // The column count comes from at most the first five records. Columns that only appear in
    // later records are offered only when already chosen.
    const auto shown = std::min<qsizetype>(kFirstLineCount, m_file->records.size());
    int columns = 0;
    for (qsizetype r = 0; r < shown; ++r)
        columns = std::max(columns, int(m_file->records[r].fields.size()));
    m_firstLines->setColumnCount(columns);
    m_firstLines->setRowCount(int(shown));
    QStringList captions;
    for (int c = 1; c <= columns; ++c)
        captions << QStringLiteral("%1 列目").arg(c);
    m_firstLines->setHorizontalHeaderLabels(captions);
    for (qsizetype r = 0; r < shown; ++r) {
        const QStringList &fields = m_file->records[r].fields;
        for (int c = 0; c < fields.size(); ++c)
            m_firstLines->setItem(int(r), c, Item(fields[c]));
    }
    m_firstLines->resizeColumnsToContents();

    // Each column box offers every column, named by its first line's text.
    int chosen[5];
    for (int i = 0; i < 5; ++i)
        chosen[i] = m_columnBoxes[i]->currentData().toInt();
    // The first record labels each column, passed through Readable with 16.
    const QStringList first = m_file->records.isEmpty() ? QStringList() : m_file->records.first().fields;
    m_filling = true;
    for (int i = 0; i < 5; ++i) {
        QComboBox *box = m_columnBoxes[i];
        box->clear();
        box->addItem(QStringLiteral("（未指定）"), 0);
        // A chosen column beyond the file's width is still listed, so the current choice survives
        // a narrower file.
        for (int c = 1; c <= std::max(columns, chosen[i]); ++c)
            box->addItem(QStringLiteral("%1 列目: %2").arg(c).arg(Readable(first.value(c - 1), 16)), c);
        // If the choice is not found, the box falls back to "（未指定）".
        box->setCurrentIndex(std::max(0, box->findData(chosen[i])));
    }
    m_filling = false;
}

void TfKeiryouTorikomi::Refresh()
{
    if (m_filling)
        return;
    // A failed preview leaves an empty preview, so Import never sees lines from earlier choices.
    m_preview = TImportPreview();
    QString problem;
    if (!m_file) {
        problem = QStringLiteral("取り込むファイルを選んでください。");
    } else {
        try {
            const TImportMapping mapping = Mapping();
            m_preview = PreviewImport(*m_file, mapping);
            // Choices are stored only once they give a preview.
            StoreImportMapping(mapping);
        } catch (const AppError &e) {
            // A choice still to be made (a column, the factor): said below the tables.
            problem = e.message();
        }
    }
    ShowPreview();
    if (!problem.isEmpty()) {
        // The problem replaces the line counts ShowPreview wrote, shown in red.
        m_summary->setText(problem);
        m_summary->setStyleSheet(QStringLiteral("color: #b00000;"));
    }
}

void TfKeiryouTorikomi::ShowPreview()
{
    const QList<TImportLine> &lines = m_preview.lines;
    m_lines->setRowCount(int(lines.size()));
    const QBrush errorBrush(QColor(255, 220, 220));
    for (int r = 0; r < lines.size(); ++r) {
        const TImportLine &line = lines[r];
        // Error lines show their error in place of "OK" and leave the quantity blank.
        const QStringList texts{QString::number(line.line),
                                line.date.isValid() ? DateToStr(line.date) : QString(),
                                line.material,
                                line.supplier,
                                line.member,
                                line.Ok() ? line.quantity.ToString() : QString(),
                                line.Ok() ? QStringLiteral("OK") : line.error};
        for (int c = 0; c < texts.size(); ++c) {
            QTableWidgetItem *item = Item(texts[c], c == 0 || c == 5 ? kRight : Qt::AlignLeft | Qt::AlignVCenter);
            if (!line.Ok())
                item->setBackground(errorBrush);
            m_lines->setItem(r, c, item);
        }
    }
    m_lines->resizeColumnsToContents();

    m_totals->setRowCount(int(m_preview.totals.size()));
    int r = 0;
    for (auto it = m_preview.totals.cbegin(); it != m_preview.totals.cend(); ++it, ++r) {
        m_totals->setItem(r, 0, Item(DateToStr(it.key().first)));
        m_totals->setItem(r, 1, Item(it.key().second));
        m_totals->setItem(r, 2, Item(it.value().ToString(), kRight));
    }
    m_totals->resizeColumnsToContents();

    const int errors = m_preview.ErrorCount();
    // For example, 120 lines with 3 errors read "120 行: OK 117 行、エラー 3 行".
    m_summary->setText(QStringLiteral("%1 行: OK %2 行、エラー %3 行")
                           .arg(lines.size())
                           .arg(lines.size() - errors)
                           .arg(errors));
    m_summary->setStyleSheet(errors > 0 ? QStringLiteral("color: #b00000;") : QString());
}

bool TfKeiryouTorikomi::Ask(const QString &text)
{
    // Japanese yes and no buttons. Closing the box without clicking "はい" counts as no.
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), Readable(text), QMessageBox::NoButton, this);
    QPushButton *yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole);
    box.exec();
    return box.clickedButton() == yes;
}

void TfKeiryouTorikomi::Import()
{
    // The mapping is taken again and checked, but the error count comes from the preview built at
    // the last Refresh.
    if (!m_file)
        throw AppError(QStringLiteral("取り込むファイルを選んでください。"));
    const TImportMapping mapping = Mapping();
    mapping.Check();
    TImportOptions options;
    options.skipErrors = m_skipErrors->isChecked();
    const int errors = m_preview.ErrorCount();
    // Error lines block the import unless the user chose to skip them; at most 20 of them are
    // listed.
    if (errors > 0 && !options.skipErrors)
        throw AppError(QStringLiteral("エラーの行が %1 行あるため取り込めません。直すか、「エラーの行を除いて取り込む」を選んでください。\n%2")
                           .arg(errors)
                           .arg(m_preview.ErrorListText(kListedErrors)));
    if (errors > 0
        && !Ask(QStringLiteral("次の %1 行はエラーのため取り込みません。\n%2\n\n残りの行を取り込みますか？")
                    .arg(errors)
                    .arg(m_preview.ErrorListText(kListedErrors))))
        return;
    // A file with the same hash as an earlier import asks again, because in "加算" mode the same
    // weighings would be added twice. Agreeing sets options.again.
    if (const std::optional<TImportRecord> earlier = PreviousImport(m_file->hash)) {
        if (!Ask(PreviousImportText(*earlier)
                 + QStringLiteral("\nもう一度取り込みますか？（「加算」では同じ計量が二重に加わります）")))
            return;
        options.again = true;
    }
    const TImportResult result = StoreImport(*m_file, m_preview, mapping.mode, options);
    // The mapping is stored again after a successful import, and the dialog closes with accept.
    StoreImportMapping(mapping);
    ShowMessage(this, ImportSummary(result));
    accept();
}
