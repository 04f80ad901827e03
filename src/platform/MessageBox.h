#pragma once
// Every message the program shows goes through here: information boxes, and the general
// error display that handlers fall back on. A test installs a handler that takes the
// messages instead of a person.
#include "common/AppError.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>

enum class MessageKind { Information, Error };

using MessageHandler = std::function<void(MessageKind, const QString &)>;

// Replaces the handler (an empty one restores the real message boxes); returns the old one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Lines longer than a person reads (a damaged setting may hold megabytes) are cut, saying
// how much was left out.
void ShowMessage(QWidget *parent, const QString &text);
void ShowErrorMessage(QWidget *parent, const QString &text);

// The text with every line cut to at most limit characters.
QString Readable(const QString &text, int limit = 300);

// Wraps an event handler so that any exception it raises is shown in the error box and
// the program goes on: connect(button, &QPushButton::clicked, this, Guarded(this, [this] {…}));
template <class F>
auto Guarded(QWidget *parent, F handler)
{
    return [owner = QPointer<QWidget>(parent), handler](auto &&...args) {
        try {
            // Signals may carry more arguments than the handler takes (clicked(bool)).
            if constexpr (std::is_invocable_v<F, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (const std::exception &e) {
            ShowErrorMessage(owner.data(), ErrorText(e));
        }
    };
}
