#include "MacSearchScope.h"

namespace MacSearchScopes {

QList<MacSearchScope> allCases()
{
    return { MacSearchScope::all, MacSearchScope::movies, MacSearchScope::series, MacSearchScope::channels };
}

QString rawValue(MacSearchScope scope)
{
    switch (scope) {
    case MacSearchScope::all:
        return QStringLiteral("all");
    case MacSearchScope::movies:
        return QStringLiteral("movies");
    case MacSearchScope::series:
        return QStringLiteral("series");
    case MacSearchScope::channels:
        return QStringLiteral("channels");
    }
    return QStringLiteral("all");
}

std::optional<MacSearchScope> fromRawValue(const QString &raw)
{
    for (MacSearchScope scope : allCases()) {
        if (rawValue(scope) == raw)
            return scope;
    }
    return std::nullopt;
}

QString title(MacSearchScope scope, bool turkish)
{
    switch (scope) {
    case MacSearchScope::all:
        return turkish ? QStringLiteral("Tümü") : QStringLiteral("All");
    case MacSearchScope::movies:
        return turkish ? QStringLiteral("Filmler") : QStringLiteral("Movies");
    case MacSearchScope::series:
        return turkish ? QStringLiteral("Diziler") : QStringLiteral("Series");
    case MacSearchScope::channels:
        return turkish ? QStringLiteral("Kanallar") : QStringLiteral("Channels");
    }
    return {};
}

} // namespace MacSearchScopes
