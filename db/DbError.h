#pragma once

#include <QString>

#include <stdexcept>

// Every failure of the database layer: a text meant for the user, shown by the
// general error report of the action that met it.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
