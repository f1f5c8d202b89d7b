/*
 * Works out the made-up people arithmetically from ids, with no stored table. Names, casts,
 * directors, roles, birthdays and birthplaces all come from modular arithmetic over the fixed word
 * lists below.
 */
#include "tools/demo-provider/DemoPeople.h"

#include <array>

namespace {

constexpr std::array kFirst { "Ayla", "Kerem", "Deniz", "Elif", "Mert", "Zeynep", "Emre", "Selin" };
constexpr std::array kLast { "Yıldız", "Kaya", "Demir", "Arslan", "Şahin" };
constexpr std::array kPlaces { "İstanbul, Türkiye", "İzmir, Türkiye", "Ankara, Türkiye", "London, UK",
    "Berlin, Germany" };
constexpr std::array kRoles { "Detective", "Teacher", "Captain", "Doctor", "Stranger", "Neighbour" };

// A step that visits every pool member before repeating (coprime with 40).
constexpr qint64 kStep = 7;

} // namespace

QString DemoPeople::name(qint64 personId)
{
    // Ids 1 to 40 map to i = 0 to 39. The first name is i % 8 and the last name i / 8 % 5. Since 8
    // × 5 = 40, every id in range gets its own name; e.g. id 10 → i 9 → "Kerem Kaya".
    const qint64 i = (personId - 1) % poolSize;
    return QString::fromUtf8(kFirst[size_t(i % qint64(kFirst.size()))]) + QLatin1Char(' ')
        + QString::fromUtf8(kLast[size_t(i / qint64(kFirst.size()) % qint64(kLast.size()))]);
}

QList<qint64> DemoPeople::castOf(qint64 titleId)
{
    QList<qint64> cast;
    // The cast walks the pool from `titleId % 40` in steps of 7 and shifts to ids from 1. E.g.
    // title 3 gives 4, 11, 18, 25 and 32. Because 7 and 40 are coprime, the five ids differ.
    const qint64 first = titleId % poolSize;
    for (int k = 0; k < castSize; ++k)
        cast.append((first + k * kStep) % poolSize + 1);
    return cast;
}

qint64 DemoPeople::directorOf(qint64 titleId)
{
    // The director is the sixth step of the same walk, so never one of the five cast members. E.g.
    // title 3 gives (3 + 35) % 40 + 1 = 39.
    return (titleId % poolSize + castSize * kStep) % poolSize + 1;
}

bool DemoPeople::playsIn(qint64 personId, qint64 titleId)
{
    return castOf(titleId).contains(personId);
}

QString DemoPeople::character(qint64 personId, qint64 titleId)
{
    return QString::fromUtf8(kRoles[size_t((personId + titleId) % qint64(kRoles.size()))]);
}

QString DemoPeople::biography(qint64 personId, const QString &language)
{
    const QString who = name(personId);
    const QString place = birthplace(personId);
    if (language.startsWith(QLatin1String("tr"), Qt::CaseInsensitive))
        return QStringLiteral("%1, %2 doğumlu bir oyuncudur. Demo kataloğunun pek çok filminde ve dizisinde "
                              "rol almıştır.")
            .arg(who, place);
    return QStringLiteral("%1 is an actor born in %2 who appears in many of the demo catalogue's films and "
                          "series.")
        .arg(who, place);
}

QString DemoPeople::birthday(qint64 personId)
{
    // Years run 1950–1999, months 1–12 and days 1–28, so every date exists; e.g. id 7 gives
    // 1957-08-08.
    return QStringLiteral("%1-%2-%3")
        .arg(1950 + personId % 50)
        .arg(1 + personId % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + personId % 28, 2, 10, QLatin1Char('0'));
}

QString DemoPeople::birthplace(qint64 personId)
{
    return QString::fromUtf8(kPlaces[size_t(personId % qint64(kPlaces.size()))]);
}
