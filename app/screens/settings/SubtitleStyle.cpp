/*
 * Turns the raw strings used by the stored subtitle and buffer settings into what the settings
 * card draws: colours, point sizes, preview slots, opacity text, localised names, symbol names and
 * menu lists. Each lookup parses its string with fromRaw. Where a lookup switches on the result,
 * value_or puts a fixed enum value in place of a string it cannot parse, so an unknown string is
 * handled like that value. The name lookups instead return an empty string.
 */
#include "SubtitleStyle.h"

#include "shared/persistence/AppSettings.h"
#include "shared/services/LocalizationManager.h"

#include <cmath>

namespace {

using Color = SubtitleSettings::SubtitleColor;
using FontSize = SubtitleSettings::SubtitleFontSize;

AppLanguage languageOf(const QString &code)
{
    // Only the exact code "tr" selects Turkish; "tr-TR" or an empty code gives English.
    return code == QLatin1String("tr") ? AppLanguage::turkish : AppLanguage::english;
}

template<typename Enum> QString nameOf(const QString &raw, const QString &language)
{
    const std::optional<Enum> value = fromRaw<Enum>(raw);
    // An unparsable raw value yields an empty string instead of a localisation lookup.
    return value ? LocalizationManager::text(displayKey(*value), languageOf(language)) : QString();
}

template<typename Enum, std::size_t N> QStringList rawList(const std::array<Enum, N> &values)
{
    QStringList list;
    // Keeps the array's order, which is the order the menus list.
    for (Enum value : values)
        list.append(toRaw(value));
    return list;
}

} // namespace

QColor SubtitleStyle::drawnColor(const QString &color)
{
    switch (fromRaw<Color>(color).value_or(Color::transparent)) {
    case Color::white:
        return QColor(255, 255, 255);
    case Color::yellow:
        return QColor(255, 204, 0);
    case Color::green:
        return QColor(52, 199, 89);
    case Color::cyan:
        return QColor(50, 173, 230);
    case Color::black:
    // Both map to opaque black, so this colour alone does not tell them apart.
    case Color::transparentBlack:
        return QColor(0, 0, 0);
    case Color::transparent:
        break;
    }
    return QColor(0, 0, 0, 0);
}

int SubtitleStyle::previewPointSize(const QString &size)
{
    switch (fromRaw<FontSize>(size).value_or(FontSize::medium)) {
    case FontSize::small:
        return 9;
    case FontSize::medium:
        return 12;
    case FontSize::large:
        return 16;
    case FontSize::extraLarge:
        return 21;
    }
    // Reached only for an enum value not listed in the switch, and gives the medium size too.
    return 12;
}

int SubtitleStyle::buttonGlyphSize(const QString &size)
{
    switch (fromRaw<FontSize>(size).value_or(FontSize::medium)) {
    case FontSize::small:
        return 12;
    case FontSize::medium:
        return 16;
    case FontSize::large:
        return 20;
    case FontSize::extraLarge:
        return 24;
    }
    return 16;
}

double SubtitleStyle::captionBackgroundOpacity(const QString &background, double opacity)
{
    // An unparsable background compares unequal to transparent, so it keeps the given opacity
    // instead of dropping to 0.
    return fromRaw<Color>(background) == Color::transparent ? 0.0 : opacity;
}

QString SubtitleStyle::percentText(double opacity)
{
    // Scales to percent, truncates toward zero, then appends the sign: 0.5 gives "50%" and 0.999
    // gives "99%".
    return QString::number(static_cast<qint64>(std::trunc(opacity * 100.0))) + u'%';
}

int SubtitleStyle::captionSlot(const QString &position)
{
    // An unparsable position falls to bottom, which is slot 2.
    switch (fromRaw<SubtitleSettings::SubtitlePosition>(position).value_or(
        SubtitleSettings::SubtitlePosition::bottom)) {
    case SubtitleSettings::SubtitlePosition::top:
        return 0;
    case SubtitleSettings::SubtitlePosition::center:
        return 1;
    case SubtitleSettings::SubtitlePosition::bottom:
        break;
    }
    return 2;
}

QString SubtitleStyle::colorName(const QString &color, const QString &language)
{
    return nameOf<Color>(color, language);
}

QString SubtitleStyle::fontSizeName(const QString &size, const QString &language)
{
    return nameOf<FontSize>(size, language);
}

QString SubtitleStyle::bufferLevelName(const QString &level, const QString &language)
{
    return nameOf<AppSettings::BufferLevel>(level, language);
}

QString SubtitleStyle::refreshIntervalName(const QString &interval, const QString &language)
{
    return nameOf<AppSettings::AutoRefreshInterval>(interval, language);
}

QString SubtitleStyle::bufferLevelSymbol(const QString &level)
{
    // An unparsable level shows the symbol of off.
    switch (fromRaw<AppSettings::BufferLevel>(level).value_or(AppSettings::BufferLevel::off)) {
    case AppSettings::BufferLevel::off:
        return QStringLiteral("xmark.circle");
    case AppSettings::BufferLevel::low:
        return QStringLiteral("gauge.with.dots.needle.0percent");
    case AppSettings::BufferLevel::medium:
        return QStringLiteral("gauge.with.dots.needle.50percent");
    case AppSettings::BufferLevel::high:
        return QStringLiteral("gauge.with.dots.needle.100percent");
    }
    return QString();
}

QStringList SubtitleStyle::fontSizes()
{
    return rawList(SubtitleSettings::allFontSizes);
}

QStringList SubtitleStyle::bufferLevels()
{
    return rawList(AppSettings::allBufferLevels);
}

QStringList SubtitleStyle::textColors()
{
    // Text colours leave out black and both transparent values; outline colours are only black and
    // white.
    return rawList(std::array { Color::white, Color::yellow, Color::green, Color::cyan });
}

QStringList SubtitleStyle::backgroundColors()
{
    return rawList(std::array { Color::transparent, Color::transparentBlack, Color::black });
}

QStringList SubtitleStyle::outlineColors()
{
    return rawList(std::array { Color::black, Color::white });
}

QStringList SubtitleStyle::refreshIntervals()
{
    return rawList(AppSettings::allAutoRefreshIntervals);
}
