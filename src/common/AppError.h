#pragma once
// The one error type the program raises on purpose: a failing statement, a text that is
// not a date, a file that cannot be used. Handlers let it travel up to the error display,
// which shows message() in a message box.
#include <QString>
#include <stdexcept>

class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The text of any exception, for the user.
inline QString ErrorText(const std::exception &e)
{
    if (auto *app = dynamic_cast<const AppError *>(&e))
        return app->message();
    return QString::fromUtf8(e.what());
}
