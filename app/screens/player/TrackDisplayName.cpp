/*
 * Turns libvlc track names and language tags into display text in the interface language. One
 * table pairs each language's English and Turkish names with its codes. languageName scans that
 * table, and language wraps it for an optional detected value. name matches the engine's two name
 * shapes with regular expressions and passes the bracketed part through languageName. Apart from
 * the table and the compiled expressions, nothing is kept between calls.
 */
#include "TrackDisplayName.h"

#include "shared/services/LocalizationManager.h"

#include <QRegularExpression>

namespace {

struct LanguageRow
{
    const char *english;
    const char *turkish;
    // Two- and three-letter codes. A row with fewer than three fills the rest with nullptr, which
    // the lookup skips.
    const char *codes[3];
};

// Searched top to bottom, and the first row whose name or code matches wins.
constexpr LanguageRow kLanguages[] = {
    { "English", "İngilizce", { "en", "eng", nullptr } },
    { "Turkish", "Türkçe", { "tr", "tur", nullptr } },
    { "German", "Almanca", { "de", "deu", "ger" } },
    { "French", "Fransızca", { "fr", "fra", "fre" } },
    { "Spanish", "İspanyolca", { "es", "spa", nullptr } },
    { "Italian", "İtalyanca", { "it", "ita", nullptr } },
    { "Russian", "Rusça", { "ru", "rus", nullptr } },
    { "Arabic", "Arapça", { "ar", "ara", nullptr } },
    { "Japanese", "Japonca", { "ja", "jpn", nullptr } },
    { "Korean", "Korece", { "ko", "kor", nullptr } },
    { "Chinese", "Çince", { "zh", "zho", "chi" } },
    { "Portuguese", "Portekizce", { "pt", "por", nullptr } },
    { "Dutch", "Felemenkçe", { "nl", "nld", "dut" } },
    { "Polish", "Lehçe", { "pl", "pol", nullptr } },
    { "Greek", "Yunanca", { "el", "ell", "gre" } },
    { "Persian", "Farsça", { "fa", "fas", "per" } },
    { "Hindi", "Hintçe", { "hi", "hin", nullptr } },
    { "Swedish", "İsveççe", { "sv", "swe", nullptr } },
    { "Danish", "Danca", { "da", "dan", nullptr } },
    { "Norwegian", "Norveççe", { "no", "nor", nullptr } },
    { "Finnish", "Fince", { "fi", "fin", nullptr } },
    { "Hungarian", "Macarca", { "hu", "hun", nullptr } },
    { "Czech", "Çekçe", { "cs", "ces", "cze" } },
    { "Romanian", "Rumence", { "ro", "ron", "rum" } },
    { "Bulgarian", "Bulgarca", { "bg", "bul", nullptr } },
    { "Ukrainian", "Ukraynaca", { "uk", "ukr", nullptr } },
    { "Hebrew", "İbranice", { "he", "heb", nullptr } },
    { "Azerbaijani", "Azerbaycanca", { "az", "aze", nullptr } },
    { "Kurdish", "Kürtçe", { "ku", "kur", nullptr } },
    { "Albanian", "Arnavutça", { "sq", "sqi", "alb" } },
    { "Serbian", "Sırpça", { "sr", "srp", nullptr } },
    { "Croatian", "Hırvatça", { "hr", "hrv", nullptr } },
    { "Bosnian", "Boşnakça", { "bs", "bos", nullptr } },
};

bool sameWord(const QString &text, const char *word)
{
    // The table is UTF-8, so each word is decoded before the case-insensitive whole-string
    // comparison.
    return QString::compare(text, QString::fromUtf8(word), Qt::CaseInsensitive) == 0;
}

} // namespace

std::optional<QString> TrackDisplayName::languageName(const QString &nameOrCode, AppLanguage language)
{
    // Trimmed first, so " ENG " matches the code "eng" and gives "English", or "İngilizce" in
    // Turkish.
    const QString text = nameOrCode.trimmed();
    for (const LanguageRow &row : kLanguages) {
        bool matches = sameWord(text, row.english) || sameWord(text, row.turkish);
        for (const char *code : row.codes)
            matches = matches || (code && sameWord(text, code));
        if (matches)
            return QString::fromUtf8(language == AppLanguage::turkish ? row.turkish : row.english);
    }
    // A name or code in no row, such as "xyz", has no translation here; callers decide whether to
    // keep the raw text.
    return std::nullopt;
}

std::optional<QString> TrackDisplayName::language(const std::optional<QString> &detected, AppLanguage language)
{
    if (!detected)
        return std::nullopt;
    // A detected value outside the table is shown as detected, so "xyz" stays "xyz".
    return languageName(*detected, language).value_or(*detected);
}

QString TrackDisplayName::name(const QString &engineName, AppLanguage language)
{
    // "Track 2", "Track 2 - [English]", "Title - [English]".
    static const QRegularExpression untitled(QStringLiteral("^Track (\\d+)(?: - \\[([^\\]]+)\\])?$"));
    // Any title followed by a bracketed language at the very end. With "A - [x] - [y]" the greedy
    // title takes "A - [x]" and the language is "y".
    static const QRegularExpression titled(QStringLiteral("^(.+) - \\[([^\\]]+)\\]$"));
    const auto bracket = [language](const QString &spoken) {
        // An unknown language keeps the engine's spelling inside the rebuilt brackets, so "[xyz]"
        // stays "[xyz]".
        return QStringLiteral(" - [") + languageName(spoken, language).value_or(spoken) + QLatin1Char(']');
    };
    // The untitled form is tried first because the titled form would also match "Track 2 -
    // [English]" and keep the untranslated "Track 2".
    if (const QRegularExpressionMatch match = untitled.match(engineName); match.hasMatch()) {
        const QString number
            = LocalizationManager::text(LocalizedKey::trackLabel, language) + QLatin1Char(' ') + match.captured(1);
        // Group 2 is captured only when the bracket is present, so "Track 3" gives just the
        // localised track label, a space and 3.
        return match.hasCaptured(2) ? number + bracket(match.captured(2)) : number;
    }
    if (const QRegularExpressionMatch match = titled.match(engineName); match.hasMatch())
        return match.captured(1) + bracket(match.captured(2));
    // Any other shape is shown exactly as the engine wrote it, for example a bare title or "Track
    // 2 [English]" without the dash.
    return engineName;
}
