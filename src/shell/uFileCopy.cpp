// The data copy dialog (TfFileCopy) and the copy of the database file it makes.
#include "shell/uFileCopy.h"

#include "common/AppError.h"
#include "common/SafeFile.h"
#include "common/RegistryUtility.h"
#include "db/uFDC.h"
#include "platform/MessageBox.h"
#include "platform/ScreenParts.h"
#include "shell/FolderDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// A table every database of the program has (the schema check creates it).
const QString kProbeTable = QStringLiteral("Zairyo");

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now; the error of close itself, or 0.
    int Close()
    {
        if (m_fd < 0)
            return 0;
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

QString SystemError(int error)
{
    return qt_error_string(error);
}

QString Shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Reads all of from and writes it to to; the errno of the first failure, or 0.
int CopyContents(int from, int to)
{
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(to, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// The copy (still under its temporary name) must be one of the program's databases; a
// connection on it says so.
void CheckCopyOpens(const QString &temporary, const QString &target)
{
    QString cause;
    try {
        Fdc fdc = FdcCreate(temporary);
        if (!TableExist(fdc, kProbeTable))
            cause = QStringLiteral("テーブル %1 がありません。").arg(kProbeTable);
    } catch (const std::exception &e) {
        cause = ErrorText(e);
    }
    if (cause.isEmpty())
        return;
    QFile::remove(temporary);
    throw AppError(QStringLiteral("コピー %1 はこのプログラムのデータベースとして開けないため、削除しました。\n%2")
                       .arg(Shown(target), cause));
}

} // namespace

void CopyDatabaseFile(const QString &sourceText, const QString &targetText)
{
    if (sourceText.isEmpty())
        throw AppError(QStringLiteral("コピー元ファイルを指定してください。"));
    if (targetText.isEmpty())
        throw AppError(QStringLiteral("コピー先を指定してください。"));
    if (IsServerPath(sourceText))
        throw AppError(QStringLiteral("%1 はデータベースサーバー上のデータベースです。ファイルとしてコピーすることはできません。")
                           .arg(sourceText));
    if (IsServerPath(targetText))
        throw AppError(QStringLiteral("コピー先 %1 はデータベースサーバーを指す形（名前:パス）のため、使えません。")
                           .arg(targetText));
    const QString source = QFileInfo(QDir::fromNativeSeparators(sourceText)).absoluteFilePath();
    const QString target = QFileInfo(QDir::fromNativeSeparators(targetText)).absoluteFilePath();
    const QString exists = QStringLiteral("コピー先 %1 は既にあります。上書きはしないので、別のコピー先を指定してください。")
                               .arg(Shown(target));
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw AppError(exists);

    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen())
        throw AppError(QStringLiteral("コピー元ファイル %1 を開けません。\n%2").arg(Shown(source), SystemError(errno)));
    struct stat info {};
    if (::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw AppError(QStringLiteral("コピー元 %1 はファイルではありません。").arg(Shown(source)));

    // The database engine keeps a shared lock on the file for as long as any process
    // (another instance of the program, the command line, a connection of this one) has
    // it open. An exclusive lock is granted only when nobody has; held through the copy,
    // it also keeps anyone from opening the file and writing to it half-way through.
    if (::flock(in.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            throw AppError(QStringLiteral("%1 は使用中です（このプログラムの別の画面、もう一つ起動している"
                                          "このプログラム、またはコマンドラインが開いています）。\n"
                                          "それらを終えてから、もう一度実行してください。")
                               .arg(Shown(source)));
        throw AppError(QStringLiteral("%1 が使用中かどうかを確かめられないため、コピーしません。\n%2")
                           .arg(Shown(source), SystemError(errno)));
    }

    // The copy is made under another name beside the target, checked, and only then put
    // at the target, which is never overwritten (also not by a file that appeared
    // meanwhile): a copy cut short leaves nothing under the target's name.
    const QString temporary = TemporaryBeside(target);
    Descriptor out(::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          info.st_mode & 0777));
    if (!out.IsOpen())
        throw AppError(QStringLiteral("コピー先 %1 を作成できません。\n%2").arg(Shown(target), SystemError(errno)));
    int error = CopyContents(in.Get(), out.Get());
    if (error == 0 && ::fsync(out.Get()) != 0)
        error = errno;
    if (const int closing = out.Close(); error == 0)
        error = closing;
    in.Close(); // the source is free again
    if (error != 0) {
        QFile::remove(temporary);
        throw AppError(QStringLiteral("%1 を %2 へコピーできませんでした。\n%3")
                           .arg(Shown(source), Shown(target), SystemError(error)));
    }
    CheckCopyOpens(temporary, target);
    try {
        MoveIntoPlace(temporary, target, false);
    } catch (const AppError &) {
        QFile::remove(temporary);
        throw AppError(exists);
    }
}

TfFileCopy::TfFileCopy(QWidget *parent) : QDialog(parent)
{
    SetUpScreen(this, QStringLiteral("fFileCopy"), {631, 270});

    m_backup = new QRadioButton(QStringLiteral("バックアップ"), this);
    m_backup->setGeometry(24, 14, 200, 28);
    m_backup->setChecked(true);

    auto *sourceLabel = new QLabel(QStringLiteral("コピー元ファイル"), this);
    sourceLabel->setGeometry(24, 52, 300, 24);
    m_source = new QLineEdit(this);
    m_source->setGeometry(24, 78, 532, 30);
    sourceLabel->setBuddy(m_source);
    m_sourceButton = new QPushButton(QStringLiteral("…"), this);
    m_sourceButton->setGeometry(564, 78, 43, 30);

    auto *targetLabel = new QLabel(QStringLiteral("コピー先フォルダ"), this);
    targetLabel->setGeometry(24, 120, 300, 24);
    m_target = new QLineEdit(this);
    m_target->setGeometry(24, 146, 532, 30);
    targetLabel->setBuddy(m_target);
    m_targetButton = new QPushButton(QStringLiteral("…"), this);
    m_targetButton->setGeometry(564, 146, 43, 30);
    connect(m_targetButton, &QPushButton::clicked, this, Guarded(this, [this] { ChooseTarget(); }));

    m_run = new QPushButton(QStringLiteral("実行"), this);
    m_run->setGeometry(399, 212, 100, 36);
    connect(m_run, &QPushButton::clicked, this, Guarded(this, [this] { Run(); }));

    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setGeometry(507, 212, 100, 36);
    connect(m_close, &QPushButton::clicked, this, Guarded(this, [this] { reject(); }));

    m_source->setText(DataPath());
    m_target->setText(GetKeyValue(SettingName::BackupPath));
}

void TfFileCopy::ChooseTarget()
{
    TFolderDialog chooser(this);
    const QString stored = GetKeyValue(SettingName::BackupPath);
    if (!stored.isEmpty())
        chooser.SetDirectory(stored);
    if (!chooser.Execute())
        return;
    QString target = chooser.Directory();
    if (!target.endsWith(QDir::separator()))
        target += QDir::separator();
    target += QFileInfo(QDir::fromNativeSeparators(m_source->text())).fileName();
    m_target->setText(target);
    PutKeyValue(SettingName::BackupPath, target);
}

void TfFileCopy::Run()
{
    try {
        CopyDatabaseFile(m_source->text(), m_target->text());
    } catch (const std::exception &e) {
        ShowErrorMessage(this, ErrorText(e));
        reject();
        return;
    }
    accept();
}
