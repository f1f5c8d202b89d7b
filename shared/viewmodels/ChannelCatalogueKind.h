#pragma once

#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/providers/M3UPlaylistData.h"
#include "shared/viewmodels/LibraryLoadStep.h"
#include "shared/viewmodels/ErrorText.h"

#include <QHash>
#include <QList>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

class CatalogueProvider;
class StorageService;
struct Playlist;

// What the shared library engine needs to know of live channels: their
// index, files, provider requests, page size and list-mode preparation.
struct ChannelCatalogueKind
{
    using Record = Channel;
    using Store = ChannelIndexStore;
    using Sort = ChannelQuerySort;

    struct Cached
    {
        QList<Channel> items;
        QList<Category> categories;
    };
    // List mode: all channels and their counts per category (channels
    // without a category are not counted).
    struct ListCatalogue
    {
        QList<Channel> channels;
        QHash<QString, qint64> countByCategory;
    };

    static constexpr qint64 pageSize = 240;
    static constexpr qsizetype nearEndWindow = 48;
    static constexpr int sortCount = 3;
    static constexpr Sort defaultSort = Sort::position;
    static constexpr bool hasHeroCandidates = false;
    static QString indexFileName();
    // Words an index that does not open.
    static constexpr ErrorText::Context errorContext = ErrorText::Context::channelIndex;

    // The channel list shows no status texts.
    static std::optional<QString> status(LibraryLoadStep step, qint64 count, AppLanguage language);

    static std::optional<Cached> loadCached(StorageService &storage);
    static std::optional<QList<Category>> loadCachedCategories(StorageService &storage);
    // The saves after a download: the channels (with or without their index
    // rebuilt); for an M3U download, then the films and series, whose
    // indexes are always rebuilt.
    static void save(StorageService &storage, const QList<Channel> &channels,
        const QList<Category> &categories, const Playlist &playlist, bool rebuildIndex);
    static void saveM3U(
        StorageService &storage, const M3UPlaylistData &data, const Playlist &playlist, bool rebuildOwnIndex);

    static QCoro::Task<QList<Channel>> fetchItems(CatalogueProvider &provider, std::stop_token stop);
    static QCoro::Task<QList<Category>> fetchCategories(CatalogueProvider &provider, std::stop_token stop);
    // The parsed records, made once: the playlist data keeps them for its save.
    static QList<Channel> m3uItems(M3UPlaylistData &data)
    {
        data.channels = data.channels.toList();
        return data.channels;
    }
    static const QList<Category> &m3uCategories(const M3UPlaylistData &data)
    {
        return data.channelCategories;
    }

    // What the index is written with.
    static QList<Channel> forIndex(QList<Channel> channels) { return channels; }
    static ListCatalogue prepareList(QList<Channel> channels);
};
