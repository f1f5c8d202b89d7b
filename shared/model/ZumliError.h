#pragma once

#include <QString>

#include <exception>

// The base of every error this program throws. `message()` is the text a
// screen shows (in the language the error's owner specifies).
class ZumliError : public std::exception
{
public:
    ZumliError() = default;
    explicit ZumliError(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }

    virtual QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

protected:
    void setMessage(QString message)
    {
        m_message = std::move(message);
        m_utf8 = m_message.toUtf8();
    }

private:
    QString m_message;
    QByteArray m_utf8;
};
