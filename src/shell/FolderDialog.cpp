// The folder chooser (TFolderDialog, "フォルダーの選択").
#include "shell/FolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace {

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
    const std::optional<QString> chosen = CurrentChooser() ? CurrentChooser()(*this) : AskSystem();
    if (!chosen)
        return false;
    if (!chosen->isEmpty())
        FDirectory = *chosen;
    return true;
}

std::optional<QString> TFolderDialog::AskSystem() const
{
    QFileDialog dialog(m_owner, FTitle);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QString preset = QDir::fromNativeSeparators(FDirectory);
    dialog.setDirectory(!preset.isEmpty() && QFileInfo(preset).isDir() ? preset : QDir::rootPath());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty() || !urls.constFirst().isLocalFile())
        return QString();
    return QDir::toNativeSeparators(urls.constFirst().toLocalFile());
}
