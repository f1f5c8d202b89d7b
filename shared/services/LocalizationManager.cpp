/*
 * Holds the interface language and answers text lookups from two key-indexed tables built from the
 * Turkish and English rows. The constructor runs loadLanguage, which prefers a valid stored raw
 * value and otherwise derives a default from the preferred-language source. setCurrentLanguage
 * always signals, and on a real change it saves to the preferences and posts the notification. The
 * language sits in an atomic, so reads and lookups take no lock, and the tables are function-local
 * statics built on first use.
 */
#include "LocalizationManager.h"

#include "LocalizedTextTable.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/Preferences.h"
#include "shared/platform/PreferredLanguages.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>

#include <array>

namespace {

using TextArray = std::array<QString, LocalizedKeyCount>;

// Builds the key-indexed texts of one table. A key listed twice is a defect
// of the table data and stops the program here rather than hiding a text.
TextArray buildTexts(std::span<const LocalizedTextRow> rows, const char *tableName)
{
    TextArray texts;
    // Tracks which keys already have a row, so a duplicate is caught. A key with no row keeps a
    // null QString, which the lookups below test for.
    std::array<bool, LocalizedKeyCount> seen {};
    for (const LocalizedTextRow &row : rows) {
        const auto index = static_cast<int>(row.key);
        if (index < 0 || index >= LocalizedKeyCount)
            qFatal("%s text table: key out of range", tableName);
        if (seen[index])
            qFatal("%s text table: key %s listed twice", tableName, qPrintable(toRaw(row.key)));
        seen[index] = true;
        texts[index] = QString::fromUtf8(row.text);
    }
    return texts;
}

const TextArray &textsFor(AppLanguage language)
{
    // Both tables are built on the first lookup of either language, and the language makes this
    // first-time initialisation thread-safe.
    static const TextArray turkish = buildTexts(LocalizedTextTable::turkishRows(), "Turkish");
    static const TextArray english = buildTexts(LocalizedTextTable::englishRows(), "English");
    return language == AppLanguage::turkish ? turkish : english;
}

} // namespace

LocalizationManager &LocalizationManager::shared()
{
    // The manager is created once and never deleted, so the reference handed out stays valid until
    // exit.
    static LocalizationManager *instance = [] {
        auto *manager = new LocalizationManager(Preferences::shared(), NotificationCenter::shared(),
            &LocalizationManager::systemPreferredLanguages);
        // If the manager is first used off the main thread, it is moved to the application's
        // thread, so its signal and event handling belong there. With no application object it
        // stays on the thread that made it.
        if (auto *app = QCoreApplication::instance(); app && manager->thread() != app->thread())
            manager->moveToThread(app->thread());
        return manager;
    }();
    return *instance;
}

LocalizationManager::LocalizationManager(Preferences &preferences, NotificationCenter &notifications,
    LanguageSource preferredLanguages, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_notifications(notifications)
    , m_preferredLanguages(std::move(preferredLanguages))
{
    loadLanguage();
}

void LocalizationManager::setCurrentLanguage(AppLanguage language)
{
    // exchange reads the old value and stores the new one in one atomic step.
    const AppLanguage previous = m_language.exchange(language);
    // Emitted even when the language is unchanged, so a QML write of the same value still
    // notifies.
    emit currentLanguageChanged();
    if (previous == language)
        return;
    saveLanguage();
    m_notifications.post(QString::fromLatin1(languageDidChangeNotification), QVariant::fromValue(language));
}

void LocalizationManager::setLanguageCode(const QString &code)
{
    if (const auto language = fromRaw<AppLanguage>(code))
        setCurrentLanguage(*language);
}

void LocalizationManager::loadLanguage()
{
    std::optional<AppLanguage> language;
    if (const auto stored = m_preferences.string(QString::fromLatin1(languageKey)))
        language = fromRaw<AppLanguage>(*stored);
    // An absent or unrecognised stored value falls back to the default. A missing source counts as
    // an empty list and yields English.
    if (!language)
        language = defaultLanguage(m_preferredLanguages ? m_preferredLanguages() : QStringList());
    // The atomic starts as turkish, so only a loaded english counts as a change here and is saved
    // and posted. A turkish result is not written back.
    setCurrentLanguage(*language);
}

void LocalizationManager::saveLanguage()
{
    m_preferences.setString(QString::fromLatin1(languageKey), toRaw(currentLanguage()));
}

QString LocalizationManager::string(LocalizedKey key) const
{
    return text(key, currentLanguage());
}

QString LocalizationManager::string(const QString &rawKey) const
{
    const auto key = fromRaw<LocalizedKey>(rawKey);
    // Text that names no key is returned as is.
    if (!key)
        return rawKey;
    const QString &found = textsFor(currentLanguage())[static_cast<int>(*key)];
    // A key with no row in the current table also returns the raw text passed in.
    return found.isNull() ? rawKey : found;
}

QString LocalizationManager::text(LocalizedKey key, AppLanguage language)
{
    const auto index = static_cast<int>(key);
    // Guards against a key value cast from outside the enum's range.
    if (index < 0 || index >= LocalizedKeyCount)
        return QString();
    const QString &found = textsFor(language)[index];
    // A key with no row shows its raw name instead of an empty text.
    return found.isNull() ? toRaw(key) : found;
}

AppLanguage LocalizationManager::defaultLanguage(const QStringList &preferredLanguages)
{
    if (preferredLanguages.isEmpty())
        return AppLanguage::english;
    // Only the first two characters count, lowercased: "tr-TR" and "TR_tr" give Turkish, while
    // "en-US" and "de" give English.
    const QString prefix = preferredLanguages.first().left(2).toLower();
    return prefix == u"tr" ? AppLanguage::turkish : AppLanguage::english;
}

QStringList LocalizationManager::systemPreferredLanguages()
{
    return PreferredLanguages::current();
}

QString localized(const QString &rawKey)
{
    return LocalizationManager::shared().string(rawKey);
}
