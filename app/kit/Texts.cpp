#include "Texts.h"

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

void Texts::refresh()
{
    for (int i = 0; i < LocalizedKeyCount; ++i) {
        const auto key = LocalizedKey(i);
        const QString text = m_localization.string(key);
        const QString raw = toRaw(key);
        if (value(raw).toString() != text || !contains(raw))
            insert(raw, text);
    }
}
