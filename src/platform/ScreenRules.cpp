/*
 * Sets the application-wide screen rules. InstallScreenRules sets the screen font, wraps the
 * Fusion style in TScreenStyle and puts a TButtonKeys filter on the whole application. As each
 * push button is polished, the style strips auto-default from it unless it is already a default
 * button, and it draws a highlight ring over the bevel of the focused button. The filter turns an
 * unmodified Return or Enter on a focused, enabled button into a click.
 */
#include "platform/ScreenRules.h"

#include "platform/ScreenParts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>

namespace {

// The toolkit's look, with a ring on the focused button, and buttons that never become a
// dialog's default by taking the focus.
class TScreenStyle : public QProxyStyle {
public:
    explicit TScreenStyle(QStyle *base) : QProxyStyle(base) {}

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        // Only a button already made default keeps its auto-default, so gaining the focus never
        // makes any other button the dialog's default.
        if (auto *button = qobject_cast<QPushButton *>(widget); button && !button->isDefault())
            button->setAutoDefault(false);
    }
    using QProxyStyle::polish;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // A clear ring round the face of the focused button.
        if (element == CE_PushButtonBevel && (option->state & State_HasFocus)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(QRectF(option->rect).adjusted(2, 2, -2, -2), 3, 3);
            painter->restore();
        }
    }
};

// Return or Enter on a focused button clicks it.
class TButtonKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any modifier besides the keypad one, such as Shift+Return or Ctrl+Enter, passes through
        // unhandled. Enter on the numeric keypad carries KeypadModifier and still counts.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        // Returning true consumes the key, so it goes no further than this click.
        button->click();
        return true;
    }
};

} // namespace

void InstallScreenRules(QApplication &app)
{
    QApplication::setFont(ScreenFont());
    QStyle *base = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(new TScreenStyle(base));
    // The filter sits on the application object, so it sees key presses for every widget of the
    // program; it is parented to app and lives as long as it does.
    app.installEventFilter(new TButtonKeys(&app));
}
