/*
 * Implements the shared library state: the conversions of categories and counts for views, the
 * failure text shown to users, and protected setters that store a field and emit its signal. Every
 * setter except setCategories returns early on an equal value, so listeners hear only real
 * changes.
 */
#include "shared/viewmodels/LibraryViewModelBase.h"

#include "shared/services/LocalizationManager.h"

#include <QDebug>

QVariantList LibraryViewModelBase::categoriesForView() const
{
    QVariantList list;
    list.reserve(m_categories.size());
    for (const Category &category : m_categories) {
        // Each map carries the three keys the views read, and the list keeps the order of
        // m_categories.
        list.append(QVariantMap { { QStringLiteral("id"), category.id },
            { QStringLiteral("categoryId"), category.categoryId },
            { QStringLiteral("categoryName"), category.categoryName } });
    }
    return list;
}

QVariantMap LibraryViewModelBase::countByCategoryForView() const
{
    QVariantMap map;
    // QHash iterates in no fixed order, but QVariantMap keeps its keys sorted, so views get the
    // counts ordered by category id.
    for (auto it = m_countByCategory.cbegin(); it != m_countByCategory.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

QString LibraryViewModelBase::describe(
    const std::exception_ptr &error, ErrorText::Context context, std::optional<AppLanguage> language)
{
    // Without a language, the shared localisation manager's current language is read at call time.
    const QString shown = ErrorText::describe(
        error, language ? *language : LocalizationManager::shared().currentLanguage(), context);
    try {
        // Rethrowing recovers the exception's own message, and both texts are logged only when it
        // differs from the shown text. Exceptions not derived from std::exception are swallowed
        // without a log line.
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        const QString own = QString::fromUtf8(thrown.what());
        if (own != shown)
            qInfo().noquote() << "[Library] failure shown as" << shown << "-" << own;
    } catch (...) {
    }
    return shown;
}

void LibraryViewModelBase::setCategories(QList<Category> categories)
{
    // Unlike the other setters, this one emits even when the list is unchanged.
    m_categories = std::move(categories);
    emit categoriesChanged();
}

void LibraryViewModelBase::setLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

void LibraryViewModelBase::setErrorMessage(std::optional<QString> message)
{
    // An absent message equals only another absent one, so clearing twice emits once.
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void LibraryViewModelBase::setLoadingFromCache(bool value)
{
    if (m_isLoadingFromCache == value)
        return;
    m_isLoadingFromCache = value;
    emit isLoadingFromCacheChanged();
}

void LibraryViewModelBase::setLoadingStatus(const QString &text)
{
    if (m_loadingStatus == text)
        return;
    m_loadingStatus = text;
    emit loadingStatusChanged();
}

void LibraryViewModelBase::setTotalCount(qint64 value)
{
    if (m_totalCount == value)
        return;
    m_totalCount = value;
    emit totalCountChanged();
}

void LibraryViewModelBase::setCountByCategory(QHash<QString, qint64> counts)
{
    if (m_countByCategory == counts)
        return;
    m_countByCategory = std::move(counts);
    emit countByCategoryChanged();
}

void LibraryViewModelBase::setLoadingNextPage(bool value)
{
    if (m_isLoadingNextPage == value)
        return;
    m_isLoadingNextPage = value;
    emit isLoadingNextPageChanged();
}
