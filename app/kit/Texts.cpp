#include "Texts.h"

#include "shared/services/CountText.h"
#include "shared/services/LocalizationManager.h"

Texts::Texts(LocalizationManager &localization, QObject *parent)
    : QQmlPropertyMap(this, parent)
    , m_localization(localization)
{
    refresh();
    connect(&localization, &LocalizationManager::currentLanguageChanged, this, &Texts::refresh);
}

Texts *Texts::create(QQmlEngine *, QJSEngine *)
{
    return new Texts(LocalizationManager::shared());
}

QString Texts::counted(qint64 count, const QString &pluralKey, const QString &word) const
{
    Q_UNUSED(word)
    const AppLanguage language = m_localization.currentLanguage();
    const std::optional<LocalizedKey> key = fromRaw<LocalizedKey>(pluralKey);
    if (!key)
        return CountText::grouped(count, language);
    return CountText::counted(count, *key, language);
}

void Texts::refresh()
{
    // One insertion of every new or changed text: the map grows its
    // properties in one step, where one insertion per key would remake its
    // type for each of the many keys.
    QVariantHash changed;
    for (int i = 0; i < LocalizedKeyCount; ++i) {
        const auto key = LocalizedKey(i);
        const QString text = m_localization.string(key);
        const QString raw = toRaw(key);
        if (value(raw).toString() != text || !contains(raw))
            changed.insert(raw, text);
    }
    if (!changed.isEmpty())
        insert(changed);
}
