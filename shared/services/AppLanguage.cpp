/*
 * Maps each AppLanguage to its raw code, display name, service tag and locale. Each mapping is a
 * two-way choice in which anything other than turkish takes the English form.
 */
#include "AppLanguage.h"

QString toRaw(AppLanguage language)
{
    return language == AppLanguage::turkish ? QStringLiteral("tr") : QStringLiteral("en");
}

template<> std::optional<AppLanguage> fromRaw<AppLanguage>(QStringView raw)
{
    if (raw == u"tr")
        return AppLanguage::turkish;
    if (raw == u"en")
        return AppLanguage::english;
    // Any other text, including "TR" or "en-US", gives no language.
    return std::nullopt;
}

QString displayName(AppLanguage language)
{
    return language == AppLanguage::turkish ? QStringLiteral("Türkçe") : QStringLiteral("English");
}

QString apiLanguageCode(AppLanguage language)
{
    return language == AppLanguage::turkish ? QStringLiteral("tr-TR") : QStringLiteral("en-US");
}

QLocale locale(AppLanguage language)
{
    return QLocale(toRaw(language));
}
