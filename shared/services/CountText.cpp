/*
 * Builds the numeric parts of interface texts by the given AppLanguage. grouped inserts a
 * separator every three digits. wordKey picks the word key that follows a count, looking up the
 * singular twin in wordForms only for English and a count of one. counted and plainCounted join a
 * count with that key's text. numbered and percent put the number before or after the word or sign
 * by language.
 */
#include "CountText.h"

#include "LocalizationManager.h"

QString CountText::grouped(qint64 count, AppLanguage language)
{
    const QChar separator = language == AppLanguage::turkish ? QChar(u'.') : QChar(u',');
    // The digits are grouped without the sign, which is put back in front at the end.
    QString digits = QString::number(count < 0 ? -count : count);
    // Inserting from the right keeps the earlier positions valid. For 1234567 the separator goes
    // in at 4, then at 1, giving "1,234,567". A number of three or fewer digits gets none.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return count < 0 ? u'-' + digits : digits;
}

const QList<CountText::WordForms> &CountText::wordForms()
{
    using K = LocalizedKey;
    static const QList<WordForms> forms {
        { K::categoryCountSuffix, K::categoryCountSuffixSingular },
        { K::episodeCount, K::episodeCountSingular },
        { K::recordsCaption, K::recordsCaptionSingular },
        { K::moviesCaption, K::moviesCaptionSingular },
        { K::genresCountCaption, K::genresCountCaptionSingular },
        { K::resultCountSuffix, K::resultCountSuffixSingular },
        { K::records, K::recordsSingular },
        { K::channelCount, K::channelCountSingular },
        { K::movieCount, K::movieCountSingular },
        { K::movieUnit, K::movieUnitSingular },
        { K::channelCountSuffix, K::channelCountSuffixSingular },
        { K::favoritesCountCaption, K::favoritesCountCaptionSingular },
        { K::seasonsCaption, K::seasonsCaptionSingular },
        { K::seasonsUnit, K::seasonUnit },
        { K::libraryTitlesUnit, K::libraryTitleUnit },
        { K::listCountSuffix, K::listCountSuffixSingular },
        { K::itemCountSuffix, K::itemCountSuffixSingular },
        { K::listItemsWillBeRemoved, K::listItemWillBeRemoved },
        { K::downloadsPerDay, K::downloadsPerDaySingular },
    };
    return forms;
}

LocalizedKey CountText::wordKey(qint64 count, LocalizedKey plural, AppLanguage language)
{
    // Turkish never takes a singular. English counts other than 1, including 0 and -1, keep the
    // plural.
    if (language == AppLanguage::turkish || count != 1)
        return plural;
    // A linear search over the table. A plural key with no entry is used after a count of one as
    // well.
    for (const WordForms &forms : wordForms()) {
        if (forms.plural == plural)
            return forms.singular;
    }
    return plural;
}

QString CountText::counted(qint64 count, LocalizedKey word, AppLanguage language)
{
    return grouped(count, language) + u' '
        + LocalizationManager::text(wordKey(count, word, language), language);
}

QString CountText::plainCounted(qint64 count, LocalizedKey word, AppLanguage language)
{
    return QString::number(count) + u' ' + LocalizationManager::text(wordKey(count, word, language), language);
}

QString CountText::numbered(LocalizedKey word, qint64 number, AppLanguage language)
{
    const QString text = LocalizationManager::text(word, language);
    // Turkish writes the number first with a period, as in "2. Sezon".
    if (language == AppLanguage::turkish)
        return QString::number(number) + QStringLiteral(". ") + text;
    return text + u' ' + QString::number(number);
}

QString CountText::percent(qint64 value, AppLanguage language)
{
    const QString number = QString::number(value);
    return language == AppLanguage::turkish ? u'%' + number : number + u'%';
}
