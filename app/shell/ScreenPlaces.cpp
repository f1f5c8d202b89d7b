/*
 * Keeps one process-wide table of screen places by name, and take() removes what it returns, so
 * each place comes back once.
 */
#include "ScreenPlaces.h"

ScreenPlaces &ScreenPlaces::shared()
{
    static ScreenPlaces instance;
    return instance;
}

std::optional<ScreenPlace> ScreenPlaces::take(const QString &screen)
{
    const auto found = m_places.constFind(screen);
    if (found == m_places.cend())
        return std::nullopt;
    ScreenPlace place = *found;
    m_places.erase(found);
    return place;
}
