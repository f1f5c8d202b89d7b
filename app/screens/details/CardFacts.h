#pragma once

#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The cards' display values for views, one call per card (CardRules):
// `CardFacts.movie(movieVar)` gives name, poster, rating, year, duration;
// `CardFacts.channel(channelVar)` gives name, logo, initials, live.
// A value that holds no record gives empty texts.
class CardFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariantMap movie(const QVariant &movie) const;
    Q_INVOKABLE QVariantMap channel(const QVariant &channel) const;
};
