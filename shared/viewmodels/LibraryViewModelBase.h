#pragma once

#include "shared/model/Category.h"
#include "shared/viewmodels/ErrorText.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <optional>

// The state that the channel, film and series view models publish alike:
// the categories, the loading flags and status text, the last error, the
// total of the current query and its counts per category. The kinds publish
// it under their own property names (e.g. `totalMovieCount`) and add their
// lists. Every change is made on the main thread and announced once.
class LibraryViewModelBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList categories READ categoriesForView NOTIFY categoriesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isLoadingFromCache READ isLoadingFromCache NOTIFY isLoadingFromCacheChanged)
    Q_PROPERTY(QString loadingStatus READ loadingStatus NOTIFY loadingStatusChanged)
    Q_PROPERTY(bool isLoadingNextPage READ isLoadingNextPage NOTIFY isLoadingNextPageChanged)

public:
    using QObject::QObject;

    const QList<Category> &categories() const { return m_categories; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isLoadingFromCache() const { return m_isLoadingFromCache; }
    const QString &loadingStatus() const { return m_loadingStatus; }
    qint64 totalCount() const { return m_totalCount; }
    const QHash<QString, qint64> &countByCategory() const { return m_countByCategory; }
    bool isLoadingNextPage() const { return m_isLoadingNextPage; }

    // For views: categories as maps of "id", "categoryId" and "categoryName";
    // counts as a map of category id to number; the error as a text (empty
    // when there is none).
    QVariantList categoriesForView() const;
    QVariantMap countByCategoryForView() const;
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }

    // The text shown for a failure, in the interface language (see
    // ErrorText); the error's own message goes to the log.
    // Without a language, the shared localisation manager's.
    static QString describe(const std::exception_ptr &error,
        ErrorText::Context context = ErrorText::Context::provider,
        std::optional<AppLanguage> language = std::nullopt);

signals:
    void categoriesChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void isLoadingFromCacheChanged();
    void loadingStatusChanged();
    void totalCountChanged();
    void countByCategoryChanged();
    void isLoadingNextPageChanged();
    void previewsChanged();
    void heroCandidatesChanged();
    // The whole catalogue held in list mode (and its groups) changed.
    void catalogueChanged();

protected:
    void setCategories(QList<Category> categories);
    void setLoading(bool value);
    void setErrorMessage(std::optional<QString> message);
    void setLoadingFromCache(bool value);
    void setLoadingStatus(const QString &text);
    void setTotalCount(qint64 value);
    void setCountByCategory(QHash<QString, qint64> counts);
    void setLoadingNextPage(bool value);

private:
    QList<Category> m_categories;
    bool m_isLoading = true;
    std::optional<QString> m_errorMessage;
    bool m_isLoadingFromCache = false;
    QString m_loadingStatus;
    qint64 m_totalCount = 0;
    QHash<QString, qint64> m_countByCategory;
    bool m_isLoadingNextPage = false;
};
