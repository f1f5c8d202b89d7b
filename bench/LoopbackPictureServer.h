#pragma once

#include <QBuffer>
#include <QColor>
#include <QHostAddress>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// Answers every GET on 127.0.0.1 with one small picture (a panel on a plain
// ground, `size` pixels, in `format` such as "PNG" or "JPG"), on a thread of
// its own, so the screens under test download and decode real pictures.
class LoopbackPictureServer
{
public:
    explicit LoopbackPictureServer(QSize size = QSize(200, 300), const char *format = "PNG")
        : m_suffix(QString::fromLatin1(format).toLower())
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 120));
        QPainter painter(&image);
        painter.fillRect(QRect(size.width() / 10, size.height() / 7, size.width() * 4 / 5, size.height() * 2 / 5),
            QColor(200, 120, 60));
        painter.end();
        QBuffer buffer(&m_picture);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, 85);
        const QByteArray type = m_suffix == QLatin1String("png") ? "image/png" : "image/jpeg";

        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this, type] {
                m_server = new QTcpServer;
                m_server->listen(QHostAddress::LocalHost, 0);
                m_port = m_server->serverPort();
                QObject::connect(m_server, &QTcpServer::newConnection, m_server, [this, type] {
                    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, type] {
                            if (!socket->readAll().contains("\r\n\r\n"))
                                return;
                            socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: "
                                + QByteArray::number(m_picture.size()) + "\r\nConnection: close\r\n\r\n"
                                + m_picture);
                            socket->disconnectFromHost();
                        });
                        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    }
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~LoopbackPictureServer()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    LoopbackPictureServer(const LoopbackPictureServer &) = delete;
    LoopbackPictureServer &operator=(const LoopbackPictureServer &) = delete;

    // The address of the picture called `name` (every name gets the same
    // picture, and each is a picture of its own to an image cache).
    QString url(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2.%3").arg(m_port).arg(name, m_suffix);
    }

private:
    QString m_suffix;
    QByteArray m_picture;
    QThread m_thread;
    QObject m_context; // lives on m_thread; the server's calls run there
    QTcpServer *m_server = nullptr;
    quint16 m_port = 0;
};
