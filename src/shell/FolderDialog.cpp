// The folder chooser (TFolderDialog, "フォルダーの選択") and what the program's choosers share.
#include "shell/FolderDialog.h"

#include "db/uFDC.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QUrl>

namespace {

// The columns of the file system model behind a chooser.
enum FileColumn { NameColumn, SizeColumn, TypeColumn, DateColumn, FileColumns };

// The file system model's rows with the size, type and date worded as the program words
// them: sizes in whole kilobytes, "フォルダー" or the file's extension and "ファイル",
// dates as "yyyy/mm/dd hh:mm".
class JapaneseFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of the size, type and date columns is reworded; every other role and
    // the name column pass through from the source.
    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == NameColumn)
            return QIdentityProxyModel::data(index, role);
        // The proxy's index must be mapped to the source's before the source can give the file's
        // information.
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case SizeColumn:
            if (info.isDir())
                return QString();
            // Kilobytes begun, as file lists usually count them: 1 byte is 1 KB.
            return QLocale(QLocale::Japanese, QLocale::Japan).toString((info.size() + 1023) / 1024)
                   + QStringLiteral(" KB");
        case TypeColumn:
            if (info.isDir())
                return QStringLiteral("フォルダー");
            if (info.suffix().isEmpty())
                return QStringLiteral("ファイル");
            // Only the last suffix counts: "report.pdf" gives "PDF ファイル".
            return info.suffix().toUpper() + QStringLiteral(" ファイル");
        case DateColumn: {
            const QDateTime modified = files->lastModified(source);
            return modified.isValid() ? modified.toString(QStringLiteral("yyyy/MM/dd HH:mm")) : QString();
        }
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// A function-local static made on first use and shared by every TFolderDialog, so an installed
// chooser affects all of them until it is replaced.
TFolderDialog::Chooser &CurrentChooser()
{
    static TFolderDialog::Chooser chooser;
    return chooser;
}

} // namespace

TFolderDialog::TFolderDialog(QWidget *owner) : m_owner(owner), FTitle(QStringLiteral("フォルダーの選択"))
{
}

TFolderDialog::Chooser TFolderDialog::SetChooser(Chooser chooser)
{
    return std::exchange(CurrentChooser(), std::move(chooser));
}

bool TFolderDialog::Execute()
{
    // An empty std::function tests false, so the system dialog asks unless a chooser is installed.
    const std::optional<QString> chosen = CurrentChooser() ? CurrentChooser()(*this) : AskSystem();
    if (!chosen)
        return false;
    // Empty text is a confirmation without a file-system path: true is returned but FDirectory
    // keeps its value.
    if (!chosen->isEmpty())
        FDirectory = *chosen;
    return true;
}

std::optional<QString> TFolderDialog::AskSystem() const
{
    QFileDialog dialog(m_owner);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    PrepareChooser(dialog, FTitle, ChooserStartFolder(FDirectory));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> urls = dialog.selectedUrls();
    // A selection that is not a local file gives empty text, which Execute treats as confirmed
    // without a path.
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return QString();
    return QDir::toNativeSeparators(urls.constFirst().toLocalFile());
}

QString ChooserStartFolder(const QString &preset)
{
    // The database's folder is a candidate only for a local file; a server path has no folder
    // here.
    const QString database = DataPath();
    const QString candidates[] = {
        QDir::fromNativeSeparators(preset),
        database.isEmpty() || IsServerPath(database)
            ? QString()
            : QFileInfo(QDir::fromNativeSeparators(database)).absolutePath(),
    };
    // The preset comes first, then the database's folder, each skipped when it is empty or not an
    // existing folder: preset "/gone" missing and database "/data/books" give "/data".
    for (const QString &folder : candidates)
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

void PrepareChooser(QFileDialog &dialog, const QString &title, const QString &startFolder)
{
    dialog.setWindowTitle(title);
    // The proxy model and the detail tree view exist only in the widget dialog, so the native one
    // is turned off before they are set.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Parented to the dialog, so the proxy is deleted with it.
    dialog.setProxyModel(new JapaneseFileColumns(&dialog));
    dialog.setDirectory(startFolder);
    // Without a detail view the column sizing is skipped and the dialog keeps its defaults.
    if (auto *details = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
        for (int column = SizeColumn; column < FileColumns; ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    dialog.resize(820, 500);
}
