/*
 * Builds the main menu window and runs the program's start-up on it. BuildLayout creates every
 * widget with all screen buttons and settings items disabled; ConnectButton and ConnectMenuItem
 * then find them again by caption, enable them and attach handlers through Guarded. Startup runs
 * only after the layout exists. If it throws, its message is kept in m_startError so that
 * showEvent does not show the same text a second time. Each screen opens through OpenScreen, which
 * runs it modally and then sets the frame's month according to MonthAfter.
 */
#include "shell/uMain.h"

#include "common/Acelib.h"
#include "common/PlantPeriod.h"
#include "common/RegistryUtility.h"
#include "db/uCheckDB.h"
#include "db/uFDC.h"
#include "input/Unit14.h"
#include "input/Unit3.h"
#include "input/Unit5.h"
#include "input/Unit8.h"
#include "input/uEnergy.h"
#include "input/uKeiryouTorikomi.h"
#include "master/uEditKouseiin.h"
#include "master/uEditZairyo.h"
#include "master/uMitsudo.h"
#include "master/uShiiresaki.h"
#include "master/uZairyoKubun.h"
#include "platform/MessageBox.h"
#include "reports/Unit15.h"
#include "reports/Unit19.h"
#include "reports/Unit9.h"
#include "reports/uNyukaGeppou.h"
#include "reports/uNyukaNippouPrint.h"
#include "reports/uTsukiawase.h"
#include "platform/Unit6.h"
#include "shell/FolderDialog.h"
#include "shell/uFileCopy.h"
#include "shell/uSetBunpai.h"
#include "shell/uSetPrinter.h"
#include "shell/uSetTerm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// One column of the main menu: a group box caption and its button captions, both UTF-8 literals
// read with QString::fromUtf8.
struct Group {
    const char *caption;
    std::initializer_list<const char *> buttons;
};

// The three groups of buttons, left to right. Each button is enabled when its screen is
// connected to it.
const Group kGroups[] = {
    {"入荷業務", {"材料入力", "期首在庫入力", "入荷量日報出力", "月報出力"}},
    {"材料集計", {"使用材料入力", "重油・電力", "材料突合せ", "使用量内訳", "合材出荷状況", "要約月報"}},
    {"データ", {"材料区分名", "材料名", "単位体積質量", "JV構成員", "仕入先", "前年度出荷量"}},
};

// The 環境設定 menu in order. Every item starts disabled and is enabled by a ConnectMenuItem call that
// finds it by caption, so each caption must match such a call exactly.
const char *const kSettingsItems[] = {"データ格納場所の設定", "データベースチェック", "データのコピー",
                                      "プリンタの設定",       "期間の設定",           "材料分配方法"};

} // namespace

TfMain::TfMain(const QDate &today, QWidget *parent) : QMainWindow(parent)
{
    // The layout must exist first, because Startup writes into m_logo, m_heading, m_version and
    // m_frame.
    BuildLayout();
    try {
        Startup(today);
    } catch (const std::exception &e) {
        // The remaining start-up steps are skipped; the main menu still opens.
        m_startError = ErrorText(e);
        ShowErrorMessage(this, m_startError);
    }
}

void TfMain::BuildLayout()
{
    setWindowTitle(QStringLiteral("メインメニュー"));
    const QFont font = ScreenFont();
    setFont(font);

    auto *client = new QWidget(this);
    client->setFixedSize(794, 551);
    setCentralWidget(client);

    m_heading = new QLabel(QStringLiteral("業務ツール"), client);
    QFont headingFont = font;
    headingFont.setPixelSize(30);
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_heading->setGeometry(0, 4, 794, 48);
    // adjustSize fits the label's width to its text, then the height is pinned back to 48. The
    // label is centred horizontally in showEvent, once the window's width is known.
    m_heading->adjustSize();
    m_heading->setFixedHeight(48);

    m_frame = new TFrame6(client);
    m_frame->move(297, 58);

    // Three boxes 242 wide with 14-pixel gaps start at x = 20, 276 and 532. The last ends at 774,
    // leaving 20 pixels to the 794-wide client. Buttons sit 50 apart from y = 30, so six buttons
    // reach 320 within the 350 height.
    const int groupTop = 128, groupWidth = 242, groupHeight = 350;
    int left = 20;
    for (const Group &group : kGroups) {
        auto *box = new QGroupBox(QString::fromUtf8(group.caption), client);
        box->setGeometry(left, groupTop, groupWidth, groupHeight);
        // The データ group is recognised by its title; its buttons are narrowed to 116 so the logo
        // fits in the box's bottom-right corner.
        const bool data = box->title() == QStringLiteral("データ");
        int top = 30;
        for (const char *caption : group.buttons) {
            auto *button = new QPushButton(QString::fromUtf8(caption), box);
            button->setGeometry(16, top, data ? 116 : 210, 40);
            button->setEnabled(false);
            // Every button goes into m_buttons, the list that Button searches by caption.
            m_buttons.append(button);
            top += 50;
        }
        if (data) {
            m_logo = new QLabel(box);
            // The logo is 105 by 81, placed 10 pixels in from the right and bottom edges: x = 242
            // − 115 = 127, y = 350 − 91 = 259.
            m_logo->setGeometry(groupWidth - 105 - 10, groupHeight - 81 - 10, 105, 81);
            m_logo->setScaledContents(true);
        }
        left += groupWidth + 14;
    }

    auto *quit = new QPushButton(QStringLiteral("終了"), client);
    // 終了 sits at the client's right margin (x = 654), 16 pixels below the groups (y = 494).
    quit->setGeometry(794 - 20 - 120, groupTop + groupHeight + 16, 120, 40);
    // Connected directly rather than through ConnectButton, so it stays enabled. It is still
    // appended so that Button can find it.
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    m_buttons.append(quit);

    QMenu *file = menuBar()->addMenu(QStringLiteral("ファイル"));
    QAction *import = file->addAction(QStringLiteral("計量データ取込"));
    connect(import, &QAction::triggered, this, Guarded(this, [this] { OpenScreen<TfKeiryouTorikomi>(MonthAfter::Unchanged); }));
    m_menuItems.append(import);
    file->addSeparator();
    QAction *close = file->addAction(QStringLiteral("閉じる"));
    connect(close, &QAction::triggered, this, &QWidget::close);
    m_menuItems.append(close);

    QMenu *settings = menuBar()->addMenu(QStringLiteral("環境設定"));
    for (const char *caption : kSettingsItems) {
        QAction *item = settings->addAction(QString::fromUtf8(caption));
        item->setEnabled(false);
        m_menuItems.append(item);
    }
    // These calls must come after the loop above, because MenuItem searches m_menuItems and would
    // find nothing earlier.
    ConnectMenuItem(QStringLiteral("データ格納場所の設定"), [this] { ChooseDataPath(); });
    ConnectMenuItem(QStringLiteral("データベースチェック"), [] {
        // The database check runs CheckDB, then reads the whole database at the current DataPath.
        CheckDB();
        ReadWholeDatabase(DataPath());
    });
    ConnectMenuItem(QStringLiteral("プリンタの設定"), [this] {
        TfSetPrinter dialog(this);
        dialog.exec();
    });
    ConnectMenuItem(QStringLiteral("データのコピー"), [this] {
        TfFileCopy dialog(this);
        dialog.exec();
    });
    ConnectMenuItem(QStringLiteral("期間の設定"), [this] {
        TfSetTerm dialog(this);
        dialog.exec();
    });
    ConnectMenuItem(QStringLiteral("材料分配方法"), [this] {
        TfSetBunpai dialog(this);
        dialog.exec();
    });

    // Runs after all buttons are appended, since ConnectButton looks each one up by caption.
    ConnectScreens();

    m_version = new QLabel(QStringLiteral("Ver."));
    m_version->setFixedWidth(150);
    m_version->setAlignment(Qt::AlignCenter);
    statusBar()->addWidget(m_version);
    // Two empty 50-pixel panels follow the version panel in the status bar.
    for (int i = 0; i < 2; ++i) {
        auto *panel = new QLabel;
        panel->setFixedWidth(50);
        statusBar()->addWidget(panel);
    }
    statusBar()->setSizeGripEnabled(false);

    // Done last, so the fixed size includes the menu bar, the client and the status bar; the
    // window cannot be resized.
    setFixedSize(sizeHint());
}

void TfMain::ConnectMenuItem(const QString &caption, const std::function<void()> &handler)
{
    // The first action whose text equals caption.
    QAction *item = MenuItem(caption);
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, Guarded(this, handler));
}

void TfMain::ConnectButton(const QString &caption, const std::function<void()> &handler)
{
    QPushButton *button = Button(caption);
    button->setEnabled(true);
    connect(button, &QPushButton::clicked, this, Guarded(this, handler));
}

// Screen lives on the stack, so it is destroyed when this returns. prepare runs on it before exec.
template <class Screen, class Prepare>
void TfMain::OpenScreen(MonthAfter month, Prepare prepare)
{
    const QDate before = m_frame->PlantDate();
    Screen screen(this);
    prepare(screen);
    screen.exec();
    // Restored puts back the month held before the screen opened, whatever the screen did to the
    // frame. TakenFromFrame copies the screen's own frame date, but only for screen types that
    // have Frame(), which is checked at compile time. Unchanged leaves the frame alone.
    if (month == MonthAfter::Restored) {
        m_frame->SetDate(before);
    } else if constexpr (requires { screen.Frame(); }) {
        if (month == MonthAfter::TakenFromFrame)
            m_frame->SetDate(screen.Frame()->PlantDate());
    }
}

void TfMain::ConnectScreens()
{
    ConnectButton(QStringLiteral("材料入力"), [this] { OpenScreen<TForm3>(MonthAfter::TakenFromFrame); });
    ConnectButton(QStringLiteral("期首在庫入力"), [this] { OpenScreen<TForm8>(MonthAfter::Restored); });
    ConnectButton(QStringLiteral("使用材料入力"), [this] { OpenScreen<TForm5>(MonthAfter::TakenFromFrame); });
    ConnectButton(QStringLiteral("入荷量日報出力"), [this] { OpenScreen<TfNyukaNippouPrint>(MonthAfter::TakenFromFrame); });
    ConnectButton(QStringLiteral("月報出力"), [this] { OpenScreen<TfNyukaGeppou>(MonthAfter::TakenFromFrame); });
    ConnectButton(QStringLiteral("材料突合せ"), [this] { OpenScreen<TfTsukiawase>(MonthAfter::TakenFromFrame); });
    ConnectButton(QStringLiteral("要約月報"), [this] { OpenScreen<TForm15>(MonthAfter::Unchanged); });
    ConnectButton(QStringLiteral("合材出荷状況"), [this] { OpenScreen<TForm9>(MonthAfter::TakenFromFrame); });
    ConnectButton(QStringLiteral("使用量内訳"), [this] { OpenScreen<TForm19>(MonthAfter::Unchanged); });
    ConnectButton(QStringLiteral("重油・電力"), [this] { OpenScreen<TfEnergy>(MonthAfter::Restored); });
    ConnectButton(QStringLiteral("材料区分名"), [this] { OpenScreen<TfZairyoKubun>(MonthAfter::Unchanged); });
    ConnectButton(QStringLiteral("材料名"), [this] {
        // The prepare hook is applied before the screen is shown.
        OpenScreen<TfEditZairyo>(MonthAfter::Unchanged, [](TfEditZairyo &screen) { screen.SetCloseOnRegister(false); });
    });
    ConnectButton(QStringLiteral("単位体積質量"), [this] { OpenScreen<TfMitsudo>(MonthAfter::Unchanged); });
    ConnectButton(QStringLiteral("JV構成員"), [this] {
        OpenScreen<TfEditKouseiin>(MonthAfter::Unchanged, [](TfEditKouseiin &screen) { screen.SetCloseOnRegister(false); });
    });
    ConnectButton(QStringLiteral("仕入先"), [this] {
        OpenScreen<TfShiiresaki>(MonthAfter::Unchanged, [](TfShiiresaki &screen) { screen.SetCloseOnRegister(false); });
    });
    ConnectButton(QStringLiteral("前年度出荷量"), [this] { OpenScreen<TForm14>(MonthAfter::Unchanged); });
}

void TfMain::Startup(const QDate &today)
{
    // The logo is loaded from logo.bmp, a path relative to the working directory; when the file is
    // absent, no pixmap is set and HasLogo is false.
    if (QFileInfo::exists(QStringLiteral("logo.bmp")))
        m_logo->setPixmap(QPixmap(QStringLiteral("logo.bmp")));

    // An empty plant period marks a first start; the defaults are written before anything below
    // reads the settings.
    if (GetKeyValue(SettingName::PlantPeriod).isEmpty())
        WriteFirstStartDefaults(today);

    m_heading->setText(GetKeyValue(SettingName::JvName) + QStringLiteral("業務ツール"));
    m_heading->adjustSize();
    m_heading->setFixedHeight(48);

    // The data path is settled before CheckDB, so the check works on the file this start will use.
    SettleDataPath();
    CheckDB();

    m_version->setText(QStringLiteral("Ver.")
                       + GetVerInfo(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion")));

    m_frame->SetDate(PlantPeriodStart());

    UpgradeSchema(DataPath());
}

// The plant month is set to today, and the plant year runs from April 1 to the next March 31.
void TfMain::WriteFirstStartDefaults(const QDate &today)
{
    PutPlantMonth(today);
    // January to March belong to the year that began the previous April. A February day in year Y
    // gives April 1 of Y−1 to March 31 of Y; an October day in Y gives April 1 of Y to March 31 of
    // Y+1.
    const int year = today.month() <= 3 ? today.year() - 1 : today.year();
    PutPlantYear(QDate(year, 4, 1), QDate(year + 1, 4, 1).addDays(-1));
}

void TfMain::SettleDataPath()
{
    // A non-empty stored path is used as it is; only an empty one falls through to the default
    // below.
    SetDataPath(StoredDataPath());
    if (!DataPath().isEmpty())
        return;
    // The default is a fixed subfolder of the common application-data folder. mkpath also succeeds
    // when the folder already exists.
    const QString folder = GetSpecialFolder(SpecialFolder::CommonAppData) + QStringLiteral("/VENDARO");
    if (!QDir().mkpath(folder))
        throw AppError(QStringLiteral("フォルダー %1 を作成できません。").arg(QDir::toNativeSeparators(folder)));
    // The default path is written to the settings and shown to the user.
    SetDataPath(QDir::toNativeSeparators(folder + QStringLiteral("/PLANTKANRI.FDB")));
    PutKeyValue(SettingName::DataPath, DataPath());
    ShowMessage(this, QStringLiteral("使用するファイルは") + DataPath() + QStringLiteral("です"));
}

void TfMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The heading is centred here, after the base event, because the window's final width is known
    // only now.
    m_heading->move((width() - m_heading->width()) / 2, m_heading->y());
    // Focus goes to 材料入力 only when its screen was connected.
    if (QPushButton *first = Button(QStringLiteral("材料入力")); first && first->isEnabled())
        first->setFocus();
    try {
        // The frame's month is reset from the stored period each time the window is shown.
        m_frame->SetDate(PlantPeriodStart());
    } catch (const std::exception &e) {
        // An error identical to the one Startup already showed is not shown again.
        if (ErrorText(e) != m_startError)
            ShowErrorMessage(this, ErrorText(e));
    }
}

void TfMain::ChooseDataPath()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile together with AcceptOpen lets the user name a file that does not exist yet. A name
    // typed without a suffix gets .FDB.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("FDB"));
    dialog.setNameFilters({QStringLiteral("データベース (*.FDB *.fdb)"), QStringLiteral("すべてのファイル (*)")});
    PrepareChooser(dialog, QStringLiteral("データ格納場所の設定"), ChooserStartFolder());
    // Cancel, or a dialog with no selection, leaves the path unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    UseDataPath(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

bool TfMain::UseDataPath(const QString &file)
{
    try {
        // The file is prepared before anything is switched, so a failure leaves DataPath and the
        // stored setting as they were.
        PrepareDatabaseFile(file);
    } catch (const std::exception &e) {
        QString text = ErrorText(e);
        // The note about the database still in use is added only when there is one.
        if (!DataPath().isEmpty())
            text += QStringLiteral("\n\nデータベースは今までどおり %1 を使います。").arg(DataPath());
        ShowErrorMessage(this, text);
        return false;
    }
    SetDataPath(file);
    PutKeyValue(SettingName::DataPath, file);
    return true;
}

QString TfMain::Heading() const
{
    return m_heading->text();
}

QString TfMain::VersionPanel() const
{
    return m_version->text();
}

bool TfMain::HasLogo() const
{
    // True once the logo pixmap has been loaded in Startup.
    return !m_logo->pixmap().isNull();
}

QPushButton *TfMain::Button(const QString &caption) const
{
    // A linear search that returns the first button whose text matches; nullptr when none does.
    for (QPushButton *button : m_buttons)
        if (button->text() == caption)
            return button;
    return nullptr;
}

QAction *TfMain::MenuItem(const QString &caption) const
{
    for (QAction *item : m_menuItems)
        if (item->text() == caption)
            return item;
    return nullptr;
}
