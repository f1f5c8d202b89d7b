#pragma once

#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

class StorageService;

// The programmes of the guide's rows, one load per row: a row that comes on
// screen (or is on screen when the day changes) asks the resolver for its
// channel's whole list, keeps what the retention setting keeps and records
// the refresh. Only the newest load of a row lands, and only while the row
// is on screen: a row scrolled away drops its running load (its delegate
// may already show another channel) and keeps what it had loaded before.
// Of the rows off screen only the most recently hidden keep their lists
// (keptHiddenRows of them); the others are forgotten and load afresh when
// they come back, so that scrolling through a long guide holds no more than
// a few pages of programmes.
class EPGProgrammeLoader : public QObject
{
    Q_OBJECT

public:
    using Resolve = std::function<QCoro::Task<QList<EPGItem>>(Channel)>;

    struct RowState
    {
        QList<EPGItem> items;
        bool isLoading = false;
        bool hasError = false;
    };

    // How many rows off screen keep their programmes.
    static constexpr int keptHiddenRows = 240;

    EPGProgrammeLoader(StorageService &storage, Resolve resolve, QObject *parent = nullptr);
    // Over the shared store and the shared resolver.
    explicit EPGProgrammeLoader(QObject *parent = nullptr);
    // Waits for the refresh time being written.
    ~EPGProgrammeLoader() override;

    // The row's state; an unknown row has none of each.
    RowState state(const QString &channelId) const { return m_rows.value(channelId); }
    bool isShown(const QString &channelId) const { return m_shown.contains(channelId); }

    void rowShown(const Channel &channel);
    void rowHidden(const QString &channelId);
    // The selected day changed: every row on screen loads again.
    void reloadShownRows();
    // Forgets the rows whose channels are no longer listed.
    void retainOnly(const QList<Channel> &channels);

signals:
    // The row's programmes (and flags) changed / only its loading flag did.
    void rowChanged(const QString &channelId);
    void rowLoadingChanged(const QString &channelId);

private:
    void load(const Channel &channel);
    QCoro::Task<> run(Channel channel, quint64 token);
    // Writes the time of the last programme load off the main thread (a
    // write of the preferences file); loads landing while one is being
    // written share it.
    void recordRefresh();

    StorageService &m_storage;
    Resolve m_resolve;
    QHash<QString, RowState> m_rows;
    // Rows on screen and the channel each shows.
    QHash<QString, Channel> m_shown;
    // Rows off screen that still have a state, the most recently hidden last.
    QList<QString> m_hidden;
    // The token of each row's newest load; a load lands only with its own.
    QHash<QString, quint64> m_tokens;
    quint64 m_nextToken = 0;
    QFuture<void> m_recording;
};
