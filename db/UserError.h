#pragma once

#include <QString>

#include <stdexcept>

// A refusal meant for the user: the action stops and the general error report shows
// the text. Database failures are one kind of it (DbError); the rules of the pages
// raise it for input they cannot take (a due date that is not a date, a count that
// is too large).
class UserError : public std::runtime_error
{
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
