#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class StorageService;

// The favourite marks and watch progress that cards, tiles, banners and
// detail pages show, for views: records go in as the QVariants the models
// and the navigation hand out. `favoritesVersion` follows the store's
// counter so that marks can be read again when favourites change anywhere.
class FavoriteMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int favoritesVersion READ favoritesVersion NOTIFY favoritesVersionChanged)
    // The last add through the marks was refused: the favourites of its
    // kind are full. Until the next toggle or dismissFullNotice.
    Q_PROPERTY(bool favoritesFull READ favoritesFull NOTIFY favoritesFullChanged)

public:
    explicit FavoriteMarks(QObject *parent = nullptr);
    explicit FavoriteMarks(StorageService &storage, QObject *parent = nullptr);

    int favoritesVersion() const;
    bool favoritesFull() const { return m_full; }
    Q_INVOKABLE void dismissFullNotice() { setFull(false); }

    Q_INVOKABLE bool isFavoriteMovie(const QVariant &movie) const;
    Q_INVOKABLE bool isFavoriteChannel(const QVariant &channel) const;
    // Removes the record when `isFavorite`, adds it otherwise; gives the
    // flag the view shows next: what the store holds, so a refused add
    // leaves the heart empty (and favoritesFull set).
    Q_INVOKABLE bool toggleMovie(const QVariant &movie, bool isFavorite);
    Q_INVOKABLE bool toggleChannel(const QVariant &channel, bool isFavorite);
    // The stored watch fraction of the film when a bar shows for it
    // (CardRules::progressFraction); -1 otherwise.
    Q_INVOKABLE double movieProgress(const QVariant &movie) const;

signals:
    void favoritesVersionChanged();
    void favoritesFullChanged();

private:
    void setFull(bool full);

    StorageService &m_storage;
    bool m_full = false;
};
