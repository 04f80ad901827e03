#include "platform/MessageBox.h"

#include <QMessageBox>

namespace {

MessageHandler &Handler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

MessageHandler SetMessageHandler(MessageHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

void ShowMessage(QWidget *parent, const QString &text)
{
    if (Handler())
        return Handler()(MessageKind::Information, text);
    QMessageBox::information(parent, QStringLiteral("pMelsuto"), text);
}

void ShowErrorMessage(QWidget *parent, const QString &text)
{
    if (Handler())
        return Handler()(MessageKind::Error, text);
    QMessageBox::critical(parent, QStringLiteral("エラー"), text);
}
