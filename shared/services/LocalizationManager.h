#pragma once

#include "AppLanguage.h"
#include "LocalizedKey.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class NotificationCenter;
class Preferences;

// Owns the interface language: keeps it under "app_language" in the
// preferences, picks a default from the user's preferred languages while
// nothing valid is stored, posts "languageDidChange" (object: the new
// AppLanguage) when it changes, and answers text lookups. Reads and lookups
// may come from any thread; screens write the language on the main thread.
class LocalizationManager : public QObject
{
    Q_OBJECT
    // The raw value of the current language, "tr" or "en" (for QML).
    Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY currentLanguageChanged)

public:
    using LanguageSource = std::function<QStringList()>;

    static LocalizationManager &shared();

    // Settles the language at once (loadLanguage).
    LocalizationManager(Preferences &preferences, NotificationCenter &notifications,
        LanguageSource preferredLanguages, QObject *parent = nullptr);

    AppLanguage currentLanguage() const { return m_language.load(); }
    // Every assignment is announced through currentLanguageChanged; a real
    // change is then saved and posted, saving first.
    void setCurrentLanguage(AppLanguage language);

    QString languageCode() const { return toRaw(currentLanguage()); }
    // Ignores anything but "tr" and "en".
    void setLanguageCode(const QString &code);

    void loadLanguage();
    void saveLanguage();

    // The key's text in the current language.
    QString string(LocalizedKey key) const;
    // The text of the key whose raw value is `rawKey`; any other text comes
    // back unchanged.
    Q_INVOKABLE QString string(const QString &rawKey) const;

    // The table text of `key` in `language` (its raw value when the table has
    // no row for it).
    static QString text(LocalizedKey key, AppLanguage language);

    // Turkish when the first preferred language starts with "tr" (any case),
    // English otherwise, also for an empty list.
    static AppLanguage defaultLanguage(const QStringList &preferredLanguages);
    // The user's preferred interface languages, most preferred first.
    static QStringList systemPreferredLanguages();

    static constexpr const char *languageKey = "app_language";
    static constexpr const char *languageDidChangeNotification = "languageDidChange";

signals:
    void currentLanguageChanged();

private:
    Preferences &m_preferences;
    NotificationCenter &m_notifications;
    LanguageSource m_preferredLanguages;
    std::atomic<AppLanguage> m_language { AppLanguage::turkish };
};

// The shared manager's text for a raw key (see LocalizationManager::string).
QString localized(const QString &rawKey);
