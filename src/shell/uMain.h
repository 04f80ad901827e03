#pragma once
// The main menu ("メインメニュー"): the start-up sequence, the plant month, and the buttons
// and menu items that open every other screen.
#include "common/PlantPeriod.h" // DispPlantDate
#include "platform/ScreenParts.h" // ExchangeItem

#include <QDate>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class TFrame6;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // today stands for the current date in the first-start defaults.
    explicit TfMain(const QDate &today = QDate::currentDate(), QWidget *parent = nullptr);

    TFrame6 *Frame() const { return m_frame; }
    QString Heading() const;
    QString VersionPanel() const;
    bool HasLogo() const;
    QPushButton *Button(const QString &caption) const;
    QAction *MenuItem(const QString &caption) const;

    // "データ格納場所の設定": asks for a database file, then UseDataPath.
    void ChooseDataPath();
    // Checks file (creating it when missing) and only then makes it the program's
    // database and stores it in "プラントデータ". When file cannot be used, one error
    // message names it and the cause, and the database in use and the stored path stay as
    // they were; false then.
    bool UseDataPath(const QString &file);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildLayout();
    // Connects the buttons of the screens that exist.
    void ConnectScreens();
    // Enables a menu item or button whose screen exists; handler runs when it is used.
    void ConnectMenuItem(const QString &caption, const std::function<void()> &handler);
    void ConnectButton(const QString &caption, const std::function<void()> &handler);

    // What the main menu's month becomes after a screen closes.
    enum class MonthAfter { TakenFromFrame, Restored, Unchanged };
    // Opens Screen modally with the main window as owner and destroys it when it closes.
    template <class Screen, class Prepare>
    void OpenScreen(MonthAfter month, Prepare prepare);
    template <class Screen>
    void OpenScreen(MonthAfter month)
    {
        OpenScreen<Screen>(month, [](Screen &) {});
    }
    void Startup(const QDate &today);
    void WriteFirstStartDefaults(const QDate &today);
    void SettleDataPath();

    QLabel *m_heading = nullptr;
    QLabel *m_logo = nullptr;
    QLabel *m_version = nullptr;
    TFrame6 *m_frame = nullptr;
    QList<QPushButton *> m_buttons;
    QList<QAction *> m_menuItems;
    // The error the start-up showed; showing the window does not tell it a second time.
    QString m_startError;
};
