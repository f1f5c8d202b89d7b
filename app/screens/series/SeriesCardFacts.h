#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class StorageService;

// What a series card shows and does, for views that hold series records
// as QVariants (search results): `facts(series)` gives name, poster (an
// address or empty), rating ("7.0" or empty) and year (empty for none);
// the favourite mark is read and toggled in the store of the active
// playlist. A value that holds no series gives empty texts and no mark.
class SeriesCardFacts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SeriesCardFacts(QObject *parent = nullptr);
    explicit SeriesCardFacts(StorageService &storage, QObject *parent = nullptr);

    Q_INVOKABLE QVariantMap facts(const QVariant &series) const;
    Q_INVOKABLE bool isFavorite(const QVariant &series) const;
    // Removes the series when `isFavorite`, adds it otherwise (the store
    // call first); gives the mark the card shows next.
    Q_INVOKABLE bool toggleFavorite(const QVariant &series, bool isFavorite);

private:
    StorageService &m_storage;
};
