#include "shared/viewmodels/CategoryIconName.h"

#include <iterator>

namespace {

struct Rule
{
    const char16_t *keyword;
    const char *symbol;
};

// Tested in this order; the first keyword found decides.
constexpr Rule kRules[] = {
    { u"spor", "sportscourt.fill" },
    { u"haber", "newspaper.fill" },
    { u"film", "film.fill" },
    { u"sinema", "film.fill" },
    { u"çocuk", "figure.child" },
    { u"müzik", "music.note" },
    { u"belgesel", "globe.europe.africa.fill" },
    { u"ulusal", "flag.fill" },
};

// Full Unicode lower-casing: the capital dotted I becomes "i" followed by
// U+0307, as the language-neutral rules have it.
QString lowerCased(const QString &text)
{
    QString neutral = text;
    neutral.replace(QChar(0x0130), QStringLiteral(u"i\u0307"));
    return neutral.toLower();
}

} // namespace

QString categoryIconName(const QString &categoryName)
{
    const QString name = lowerCased(categoryName);
    for (const Rule &rule : kRules) {
        if (name.contains(QStringView(rule.keyword)))
            return QString::fromLatin1(rule.symbol);
    }
    return QStringLiteral("folder.fill");
}
