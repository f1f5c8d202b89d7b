/*
 * Keeps the programme state of each guide row by channel id: rowShown records the row and calls
 * load, which stamps a fresh token and starts the run coroutine; run awaits the resolver and
 * writes its result only if the loader still exists and that token is still the row's newest.
 * rowHidden drops the token, so a running load is thrown away, and forgets the oldest hidden rows
 * beyond keptHiddenRows. retainOnly prunes all four maps to the listed channels. Each load that
 * lands also calls recordRefresh, which writes the refresh time on a worker thread.
 */
#include "EPGProgrammeLoader.h"

#include "shared/persistence/StorageService.h"
#include "shared/providers/EPGResolver.h"

#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

EPGProgrammeLoader::EPGProgrammeLoader(StorageService &storage, Resolve resolve, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_resolve(std::move(resolve))
{ }

EPGProgrammeLoader::EPGProgrammeLoader(QObject *parent)
    : EPGProgrammeLoader(
        StorageService::shared(),
        [](Channel channel) { return EPGResolver::shared().resolvePrograms(std::move(channel)); }, parent)
{ }

EPGProgrammeLoader::~EPGProgrammeLoader()
{
    // The worker holds a pointer to m_storage, so the destructor blocks until a running write has
    // ended.
    m_recording.waitForFinished();
}

void EPGProgrammeLoader::rowShown(const Channel &channel)
{
    // A row shown again leaves the hidden list, so it can't be evicted while on screen.
    m_hidden.removeOne(channel.id);
    m_shown.insert(channel.id, channel);
    load(channel);
}

void EPGProgrammeLoader::rowHidden(const QString &channelId)
{
    if (!m_shown.remove(channelId))
        return;
    // Without its token, a running load fails the check in run and never lands, so the loading
    // flag is cleared here because nothing else would clear it.
    m_tokens.remove(channelId);
    const auto row = m_rows.find(channelId);
    if (row == m_rows.end())
        return;
    if (row->isLoading) {
        row->isLoading = false;
        emit rowLoadingChanged(channelId);
    }
    m_hidden.append(channelId);
    // Only rows with a state enter m_hidden, the newest last; at 241 entries the front one, hidden
    // longest, loses its programmes.
    while (m_hidden.size() > keptHiddenRows)
        m_rows.remove(m_hidden.takeFirst());
}

void EPGProgrammeLoader::reloadShownRows()
{
    const QList<Channel> shown = m_shown.values();
    for (const Channel &channel : shown)
        load(channel);
}

void EPGProgrammeLoader::retainOnly(const QList<Channel> &channels)
{
    QSet<QString> listed;
    listed.reserve(channels.size());
    for (const Channel &channel : channels)
        listed.insert(channel.id);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (listed.contains(it.key())) {
            ++it;
        } else {
            m_tokens.remove(it.key());
            m_shown.remove(it.key());
            it = m_rows.erase(it);
        }
    }
    m_hidden.removeIf([&](const QString &channelId) { return !m_rows.contains(channelId); });
}

void EPGProgrammeLoader::load(const Channel &channel)
{
    RowState &row = m_rows[channel.id];
    // With automatic updates off, the row is emptied and marked not loading instead of loaded.
    if (!m_storage.isEPGAutoUpdateEnabled()) {
        m_tokens.remove(channel.id);
        row.items.clear();
        row.isLoading = false;
        emit rowChanged(channel.id);
        return;
    }
    const bool hadError = row.hasError;
    row.isLoading = true;
    row.hasError = false;
    const quint64 token = ++m_nextToken;
    m_tokens.insert(channel.id, token);
    // A row that had failed changes what its cells show (the warning goes), so it needs the full
    // rowChanged; otherwise only the loading flag changed.
    if (hadError)
        emit rowChanged(channel.id);
    else
        emit rowLoadingChanged(channel.id);
    QCoro::Task<> task = run(channel, token);
    Q_UNUSED(task);
}

QCoro::Task<> EPGProgrammeLoader::run(Channel channel, quint64 token)
{
    QPointer<EPGProgrammeLoader> self(this);
    // Nothing when the guide could not be loaded from any source: the row
    // then warns instead of showing an empty day.
    std::optional<QList<EPGItem>> items;
    try {
        QCoro::Task<QList<EPGItem>> resolve = m_resolve(channel);
        items = co_await resolve;
    } catch (...) {
    }
    // The QPointer catches a loader destroyed during the await; a different token means a newer
    // load started, or the row was hidden or dropped.
    if (!self || m_tokens.value(channel.id) != token)
        co_return;
    m_tokens.remove(channel.id);
    RowState &row = m_rows[channel.id];
    // A resolve that throws leaves items unset, which clears the list and sets hasError.
    row.items = items ? m_storage.filterEPGByRetention(*items) : QList<EPGItem>();
    row.hasError = !items;
    row.isLoading = false;
    recordRefresh();
    emit rowChanged(channel.id);
}

void EPGProgrammeLoader::recordRefresh()
{
    if (m_recording.isRunning())
        return;
    m_recording = QtConcurrent::run([storage = &m_storage] { storage->markEPGRefreshed(); });
}
