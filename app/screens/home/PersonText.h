#pragma once

#include "shared/services/AppLanguage.h"

#include <QList>
#include <QString>

#include <optional>

struct TMDBPersonDetail;

// The texts of the person page that follow a rule.
namespace PersonText {

// One line of the facts card.
struct Fact
{
    QString label; // upper case
    QString value;
    bool accent = false;

    friend bool operator==(const Fact &, const Fact &) = default;
};

// The first characters of the first two words, upper-cased; "?" for none.
QString initials(const QString &name);

// "TMDB · <DEPARTMENT>" with the department in the interface language, or
// "TMDB" without one.
QString departmentChip(const std::optional<QString> &knownForDepartment, AppLanguage language);

// User-perceived characters of a text.
qsizetype characterCount(const QString &text);

// Whether the biography is long enough to fold (more than 280 characters).
bool biographyFolds(const QString &biography);

// Birth, death, birthplace, number of acting credits (each when known) and
// the number of the playlist's titles (always), in this order.
QList<Fact> facts(
    const std::optional<TMDBPersonDetail> &detail, qsizetype libraryCount, AppLanguage language);

// "as · <character>" / "rol · <character>"; empty without a character.
QString roleLine(const std::optional<QString> &character, AppLanguage language);

// The person's page on the TMDB web site.
QString tmdbPageAddress(qint64 personId);

} // namespace PersonText
