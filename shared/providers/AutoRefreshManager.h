#pragma once

#include "shared/model/Playlist.h"
#include "shared/services/LocalizedKey.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

class StorageService;
class XtreamAPIService;

// Downloads the active playlist's catalogue again when it is due: once per
// run (the launch check), or at once on request. A refresh runs three
// stages, live streams, films and series, each with its categories, saving
// each kind that downloaded with an index rebuild; a stage that fails is
// skipped. While it runs, `isRefreshing` is true and `currentTask` holds the
// stage's text, for the refreshing overlay.
//
// Lives on the main thread and publishes there. The requests run on the
// client's network thread and their decoding and the saves on worker
// threads, so the window never waits for a refresh.
//
// A refresh belongs to the playlist it started for: when the active
// playlist changes while it runs (another playlist, or the same one with
// another server or user), or the client's credentials are replaced by
// someone else, its results are dropped and it ends, so one playlist's
// catalogue never lands in another's cache. M3U playlists have no Xtream
// Codes catalogue to download and are not refreshed here.
class AutoRefreshManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged)
    Q_PROPERTY(QString currentTask READ currentTask NOTIFY currentTaskChanged)

public:
    // The text of a stage key in the current interface language.
    using TextLookup = std::function<QString(LocalizedKey)>;

    AutoRefreshManager(
        StorageService &storage, XtreamAPIService &api, TextLookup text, QObject *parent = nullptr);

    // The manager of the application (shared store, client and
    // localisation), created on first use on the main thread; never destroyed.
    static AutoRefreshManager &shared();

    bool isRefreshing() const { return m_isRefreshing; }
    QString currentTask() const { return m_currentTask; }
    bool hasRunOnLaunch() const { return m_hasRunOnLaunch; }

    // The launch check: only the first call of the process does anything.
    // Refreshes the active playlist when the interval is not "manual" and
    // the catalogue is due (no cache metadata, metadata of another playlist,
    // or at least one interval old).
    Q_INVOKABLE void refreshOnLaunchIfNeeded();
    // Refreshes the active playlist now, whatever its age; nothing without
    // one.
    Q_INVOKABLE void refreshNow();

    // The refresh of one playlist; returns at once when one is running.
    QCoro::Task<> performRefresh(Playlist playlist);

signals:
    void isRefreshingChanged();
    void currentTaskChanged();
    // After a refresh ended (whatever its stages did).
    void refreshFinished();

private:
    void setRefreshing(bool value);
    void setCurrentTask(const QString &text);
    // Whether results may still be saved for `playlist`.
    bool stillTarget(const Playlist &playlist) const;

    StorageService &m_storage;
    XtreamAPIService &m_api;
    TextLookup m_text;
    bool m_isRefreshing = false;
    QString m_currentTask;
    bool m_hasRunOnLaunch = false;
    bool m_targetLeft = false; // the active playlist moved away during this refresh
};
