/*
 * Routes every message through one static handler. When a handler is installed, it receives the
 * kind and the trimmed text; otherwise a Qt message box is shown. Both paths trim the text with
 * Readable first.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>

namespace {

MessageHandler &Handler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

QString Readable(const QString &text, int limit)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.size() > limit)
            line = line.left(limit) + QStringLiteral("…（ほか %1 文字）").arg(line.size() - limit);
    return lines.join(QLatin1Char('\n'));
}

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

void ShowMessage(QWidget *parent, const QString &text)
{
    if (Handler())
        return Handler()(MessageKind::Information, Readable(text));
    QMessageBox::information(parent, QStringLiteral("pMelsuto"), Readable(text));
}

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    if (Handler())
        return Handler()(MessageKind::Error, Readable(text));
    QMessageBox::critical(parent, QStringLiteral("エラー"), Readable(text));
}
