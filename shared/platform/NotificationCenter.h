#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// The in-process notification centre. A post from any thread reaches the
// observers on the main thread through the `posted` signal.
class NotificationCenter : public QObject
{
    Q_OBJECT
public:
    static NotificationCenter &shared();

    explicit NotificationCenter(QObject *parent = nullptr);

    // Delivers `posted(name, value)` on the thread this centre lives in (the
    // main thread for the shared one): at once when called there, else
    // queued.
    void post(const QString &name, const QVariant &value = {});

    // Calls `handler(value)` for every post of `name` while `context` lives.
    template<typename Handler>
    QMetaObject::Connection observe(const QString &name, const QObject *context, Handler handler)
    {
        return connect(this, &NotificationCenter::posted, context,
            [name, handler](const QString &posted, const QVariant &value) {
                if (posted == name)
                    handler(value);
            });
    }

signals:
    void posted(const QString &name, const QVariant &value);
};
