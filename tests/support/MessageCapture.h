/*
 * Routes Qt's messages to a capturing object while it lives. The constructor records itself as the
 * one current instance and installs handle(), which appends each message text. The destructor
 * reinstalls the handler that was there before. A single static mutex guards both the instance
 * pointer and the list, since messages can come from any thread. Captured messages are not passed
 * on to the previous handler.
 */
#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the console messages (qDebug/qWarning/...) of the calling
// process for the object's lifetime, so a test can check what was reported.
class MessageCapture
{
public:
    MessageCapture()
    {
        QMutexLocker lock(&mutex());
        instance() = this;
        m_previous = qInstallMessageHandler(&MessageCapture::handle);
    }
    ~MessageCapture()
    {
        QMutexLocker lock(&mutex());
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    QStringList messages() const
    {
        QMutexLocker lock(&mutex());
        return m_messages;
    }
    // Number of messages that contain `text`.
    int count(const QString &text) const
    {
        QMutexLocker lock(&mutex());
        int n = 0;
        for (const QString &m : m_messages)
            n += m.contains(text) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&mutex());
        // A message that arrives after the destructor cleared the pointer is dropped.
        if (instance())
            instance()->m_messages << message;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static MessageCapture *&instance()
    {
        static MessageCapture *current = nullptr;
        return current;
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};
