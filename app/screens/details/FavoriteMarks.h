#pragma once

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class StorageService;

// The favourite marks and watch progress that cards, tiles, banners and
// detail pages show, for views: records go in as the QVariants the models
// and the navigation hand out. `favoritesVersion` follows the store's
// counter so that marks can be read again when favourites change anywhere.
//
// It also decides which heart says "Favorites are full…": every heart runs
// its screen's toggle through change(), and the heart during whose toggle
// the store refused an add (the favourites of that kind being full) becomes
// `noticeHeart`, whatever screen or controller made the add.
class FavoriteMarks : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int favoritesVersion READ favoritesVersion NOTIFY favoritesVersionChanged)
    // The heart whose last add was refused, until dismissNotice or the
    // next change; none otherwise.
    Q_PROPERTY(QObject *noticeHeart READ noticeHeart NOTIFY noticeHeartChanged)

public:
    explicit FavoriteMarks(QObject *parent = nullptr);
    explicit FavoriteMarks(StorageService &storage, QObject *parent = nullptr);

    int favoritesVersion() const;
    QObject *noticeHeart() const { return m_noticeHeart; }

    // Calls `toggle` (the heart's own change, giving the flag the heart
    // shows next) and gives its result; `heart` becomes the notice heart
    // when the store refused an add meanwhile, and no heart does otherwise.
    Q_INVOKABLE QJSValue change(QObject *heart, QJSValue toggle);
    QVariant change(QObject *heart, const std::function<QVariant()> &toggle);
    // The notice of `heart` is gone (the user pressed elsewhere).
    Q_INVOKABLE void dismissNotice(QObject *heart);

    Q_INVOKABLE bool isFavoriteMovie(const QVariant &movie) const;
    Q_INVOKABLE bool isFavoriteChannel(const QVariant &channel) const;
    // Removes the record when `isFavorite`, adds it otherwise; gives the
    // flag the view shows next: what the store holds, so a refused add
    // leaves the heart empty.
    Q_INVOKABLE bool toggleMovie(const QVariant &movie, bool isFavorite);
    Q_INVOKABLE bool toggleChannel(const QVariant &channel, bool isFavorite);
    // The stored watch fraction of the film when a bar shows for it
    // (CardRules::progressFraction); -1 otherwise.
    Q_INVOKABLE double movieProgress(const QVariant &movie) const;

signals:
    void favoritesVersionChanged();
    void noticeHeartChanged();

private:
    void setNoticeHeart(QObject *heart);

    StorageService &m_storage;
    QPointer<QObject> m_noticeHeart;
    // The store refused an add since the current change began.
    bool m_refused = false;
};
