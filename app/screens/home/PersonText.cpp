#include "PersonText.h"

#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/metadata/TMDBService.h"

#include <QTextBoundaryFinder>

namespace PersonText {

namespace {

QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : 1);
}

QString pick(AppLanguage language, const char *turkish, const char *english)
{
    return QString::fromUtf8(language == AppLanguage::turkish ? turkish : english);
}

QString languageCode(AppLanguage language)
{
    return language == AppLanguage::turkish ? QStringLiteral("tr") : QStringLiteral("en");
}

} // namespace

QString initials(const QString &name)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString letters;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        letters += firstCharacter(words.at(i));
    return letters.isEmpty() ? QStringLiteral("?") : letters.toUpper();
}

QString departmentChip(const std::optional<QString> &knownForDepartment, AppLanguage language)
{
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
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool biographyFolds(const QString &biography)
{
    return characterCount(biography) > 280;
}

QList<Fact> facts(const std::optional<TMDBPersonDetail> &detail, qsizetype libraryCount, AppLanguage language)
{
    QList<Fact> rows;
    const auto add = [&](const char *turkish, const char *english, const QString &value, bool accent) {
        rows.append(Fact { pick(language, turkish, english).toUpper(), value, accent });
    };
    if (detail) {
        const QString code = languageCode(language);
        if (const auto born = TMDBService::formattedDate(detail->birthday, code))
            add("Doğum", "Born", *born, false);
        if (const auto died = TMDBService::formattedDate(detail->deathday, code))
            add("Vefat", "Died", *died, false);
        if (detail->placeOfBirth && !detail->placeOfBirth->isEmpty())
            add("Doğum Yeri", "Birthplace", *detail->placeOfBirth, false);
        const auto &cast = detail->combinedCredits ? detail->combinedCredits->cast : std::nullopt;
        if (cast && !cast->isEmpty())
            add("Yapım", "Credits", QString::number(cast->size()), false);
    }
    QString library = QString::number(libraryCount) + u' ';
    if (language == AppLanguage::turkish)
        library += QStringLiteral("içerik");
    else
        library += libraryCount == 1 ? QStringLiteral("title") : QStringLiteral("titles");
    add("Kütüphanende", "In Library", library, true);
    return rows;
}

QString roleLine(const std::optional<QString> &character, AppLanguage language)
{
    if (!character || character->isEmpty())
        return QString();
    return pick(language, "rol", "as") + QStringLiteral(" · ") + *character;
}

QString tmdbPageAddress(qint64 personId)
{
    return QStringLiteral("https://www.themoviedb.org/person/") + QString::number(personId);
}

} // namespace PersonText
