/*
 * Builds the person page's texts that follow fixed rules from TMDB details and the interface
 * language: initials, the department chip, whether the biography folds, the facts card rows, the
 * role line and the TMDB web address. Characters are cut and counted by grapheme boundaries, so an
 * accented letter or an emoji made of several code units counts as one. Labels come from
 * LocalizationManager, and dates and departments come from TMDBService with a two-letter language
 * code. None of the functions keeps state.
 */
#include "PersonText.h"

#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/metadata/TMDBService.h"
#include "shared/services/CountText.h"
#include "shared/services/LocalizationManager.h"

#include <QTextBoundaryFinder>

namespace PersonText {

namespace {

QString firstCharacter(const QString &word)
{
    // The first boundary after the start ends the first grapheme cluster; when the finder reports
    // none past the start, left(1) takes a single code unit instead.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : 1);
}

QString text(LocalizedKey key, AppLanguage language)
{
    return LocalizationManager::text(key, language);
}

QString languageCode(AppLanguage language)
{
    // Every language other than Turkish is asked for in English.
    return language == AppLanguage::turkish ? QStringLiteral("tr") : QStringLiteral("en");
}

} // namespace

QString initials(const QString &name)
{
    // Only plain spaces split words, and runs of spaces give no empty words, so "Ana  María López"
    // gives "AM" and a blank name gives "?".
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString letters;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        letters += firstCharacter(words.at(i));
    return letters.isEmpty() ? QStringLiteral("?") : letters.toUpper();
}

QString departmentChip(const std::optional<QString> &knownForDepartment, AppLanguage language)
{
    // Without a known department, or one that TMDBService cannot name, the chip is just "TMDB".
    const std::optional<QString> department
        = TMDBService::localizedDepartment(knownForDepartment, languageCode(language));
    if (!department)
        return QStringLiteral("TMDB");
    return QStringLiteral("TMDB · ") + department->toUpper();
}

qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    // Each step moves to the next cluster boundary until -1 ends the text, so the count is the
    // number of clusters rather than of UTF-16 units.
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool biographyFolds(const QString &biography)
{
    // Folding starts above 280 clusters: a biography of exactly 280 stays open and one of 281
    // folds.
    return characterCount(biography) > 280;
}

QList<Fact> facts(const std::optional<TMDBPersonDetail> &detail, qsizetype libraryCount, AppLanguage language)
{
    QList<Fact> rows;
    const auto add = [&](LocalizedKey label, const QString &value, bool accent) {
        rows.append(Fact { text(label, language).toUpper(), value, accent });
    };
    // Without details only the library row is produced.
    if (detail) {
        const QString code = languageCode(language);
        if (const auto born = TMDBService::formattedDate(detail->birthday, code))
            add(LocalizedKey::personBorn, *born, false);
        if (const auto died = TMDBService::formattedDate(detail->deathday, code))
            add(LocalizedKey::personDied, *died, false);
        if (detail->placeOfBirth && !detail->placeOfBirth->isEmpty())
            add(LocalizedKey::personBirthplace, *detail->placeOfBirth, false);
        // The credits row counts the cast entries of the combined credits, so 42 acting credits
        // give "42"; an empty list adds no row.
        const auto &cast = detail->combinedCredits ? detail->combinedCredits->cast : std::nullopt;
        if (cast && !cast->isEmpty())
            add(LocalizedKey::personCredits, QString::number(cast->size()), false);
    }
    // The accented library row is always last and is added even when the person has no details.
    const QString library = CountText::counted(
        libraryCount, LocalizedKey::libraryTitlesUnit, language);
    add(LocalizedKey::inLibrary, library, true);
    return rows;
}

QString roleLine(const std::optional<QString> &character, AppLanguage language)
{
    if (!character || character->isEmpty())
        return QString();
    // Gives "<role word> · <character>", or an empty string when the character is missing or
    // blank.
    return text(LocalizedKey::roleAs, language) + QStringLiteral(" · ") + *character;
}

QString tmdbPageAddress(qint64 personId)
{
    return QStringLiteral("https://www.themoviedb.org/person/") + QString::number(personId);
}

} // namespace PersonText
