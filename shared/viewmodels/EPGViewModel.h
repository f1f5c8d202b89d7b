#pragma once

#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/services/LocalizedKey.h"
#include "shared/viewmodels/LibraryContext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <exception>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// The channel rows of the programme guide, the live categories for its chips
// and the channel counts on them, for one query (a category or all, and a
// search text).
//
// Two modes, chosen afresh by every reload:
// - index mode: the active playlist's channel index has rows; channels are
//   read from it in pages of 80 in stored order, counts come from it too;
// - fallback mode: no usable index; the provider's live streams (all, or of
//   one category) are filtered by the search text in memory, without pages.
//
// Every reload starts a new generation; a page, count or provider answer of
// an older generation is dropped when it arrives, so the rows always belong
// to the query the screen shows. Work still running when the model goes
// writes nothing.
class EPGViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qint64 totalChannelCount READ totalChannelCount NOTIFY totalChannelCountChanged)
    Q_PROPERTY(int channelRowCount READ channelRowCount NOTIFY channelsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingNextPage READ isLoadingNextPage NOTIFY isLoadingNextPageChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)

public:
    static constexpr qint64 pageSize = 80;

    // Looks a text up in the interface language.
    using Localize = std::function<QString(LocalizedKey)>;

    explicit EPGViewModel(QObject *parent = nullptr);
    EPGViewModel(LibraryContext context, Localize localize, QObject *parent = nullptr);
    ~EPGViewModel() override;

    const QList<Channel> &channels() const { return m_channels; }
    int channelRowCount() const { return int(m_channels.size()); }
    const QList<Category> &categories() const { return m_categories; }
    qint64 totalChannelCount() const { return m_totalChannelCount; }
    const QHash<QString, qint64> &channelCountByCategory() const { return m_countByCategory; }
    bool isLoading() const { return m_isLoading; }
    bool isLoadingNextPage() const { return m_isLoadingNextPage; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }

    // The query the rows belong to.
    const std::optional<QString> &currentCategoryId() const { return m_categoryId; }
    const QString &currentSearchText() const { return m_searchText; }
    qint64 currentOffset() const { return m_offset; }
    bool canLoadMorePages() const { return m_canLoadMore; }

    // The cached categories, the counts and the provider's categories.
    void loadInitial();
    // A new query: empties the rows and reads the first page (or asks the
    // provider). The text is kept as given; the index and the filter trim it.
    void reload(const std::optional<QString> &categoryId, const QString &searchText);
    // Reads the next page when `channelId` is the last listed row and no
    // read is running.
    void loadMoreIfNeeded(const QString &channelId);
    // No category: the query's total; else the category's count, or the
    // number of listed rows of that category when no count is known.
    qint64 channelCount(const std::optional<QString> &categoryId) const;

signals:
    // The rows were replaced (a reset, a fallback answer).
    void channelsChanged();
    // Rows were added at the end, from `first` on.
    void channelsAppended(int first);
    void categoriesChanged();
    void totalChannelCountChanged();
    void channelCountByCategoryChanged();
    void isLoadingChanged();
    void isLoadingNextPageChanged();
    void errorMessageChanged();

private:
    struct Page
    {
        bool indexHasRows = false;
        qint64 count = 0;
        QList<Channel> channels;
    };
    struct Counts
    {
        bool hasRows = false;
        QHash<QString, qint64> byCategory;
        qint64 all = 0;
    };

    // True when there is an index file and a page read was started (which
    // asks the provider when the index turns out to have no rows).
    bool loadIndexedPage(bool reset);
    // Asks the provider for the query's channels (or says there is no
    // playlist).
    void startFallback();
    void refreshChannelCounts(const QString &searchText);
    void applyFallbackFilter();
    // The text of a failed read or request in the interface language (none
    // for no failure). Only while this view model lives: a coroutine checks
    // that first.
    std::optional<QString> describeFailure(const std::exception_ptr &error) const;

    QCoro::Task<> readPage(QString file, std::optional<QString> categoryId, QString searchText, qint64 offset,
        bool reset, quint64 generation);
    QCoro::Task<> readCounts(QString file, QString searchText, quint64 generation);
    QCoro::Task<> requestCategories();
    QCoro::Task<> requestFallback(std::optional<QString> categoryId, quint64 generation);

    void setChannels(QList<Channel> channels);
    void appendChannels(const QList<Channel> &channels);
    void setCategories(QList<Category> categories);
    void setTotalChannelCount(qint64 count);
    void setCountByCategory(QHash<QString, qint64> counts);
    void setLoading(bool loading);
    void setLoadingNextPage(bool loading);
    void setErrorMessage(std::optional<QString> message);

    LibraryContext m_context;
    Localize m_localize;

    QList<Channel> m_channels;
    QList<Category> m_categories;
    qint64 m_totalChannelCount = 0;
    QHash<QString, qint64> m_countByCategory;
    bool m_isLoading = false;
    bool m_isLoadingNextPage = false;
    std::optional<QString> m_errorMessage;

    std::optional<QString> m_categoryId;
    QString m_searchText;
    qint64 m_offset = 0;
    bool m_canLoadMore = false;
    QList<Channel> m_allFallbackChannels;
    // Bumped by every reload; results of older ones are dropped.
    quint64 m_generation = 0;
};
