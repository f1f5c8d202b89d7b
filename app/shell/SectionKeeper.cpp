/*
 * Tracks which section screens stay built, one slot per module and file, with the identity each
 * slot was built for. show() decides per route whether the slot is built afresh, reused, or reused
 * on another tab, and lists the slots to release.
 */
#include "SectionKeeper.h"

QString SectionKeeper::slotOf(const ScreenRoute &route)
{
    return route.module + QLatin1Char('/') + route.file;
}

bool SectionKeeper::keepsHidden(const ScreenRoute &route)
{
    return route.module != u"Guide";
}

SectionKeeper::Step SectionKeeper::show(const ScreenRoute &route)
{
    Step step;
    step.slot = slotOf(route);
    // Leaving another slot hides it, and a shown screen that is not kept (the guide) is released.
    if (m_shown != step.slot)
        step.released = cover();
    const auto built = m_built.constFind(step.slot);
    if (built == m_built.cend()) {
        step.fresh = true;
    } else if (*built != route.identity) {
        // Only tabbed routes reuse a screen built for another identity; any other identity
        // mismatch releases the slot and rebuilds it.
        step.newTab = route.properties.contains(QStringLiteral("tab"));
        if (!step.newTab) {
            step.released << step.slot;
            step.fresh = true;
        }
    }
    m_built.insert(step.slot, route.identity);
    m_shown = step.slot;
    m_shownKept = keepsHidden(route);
    return step;
}

QStringList SectionKeeper::cover()
{
    QStringList released;
    if (!m_shown.isEmpty() && !m_shownKept && m_built.remove(m_shown) > 0)
        released << m_shown;
    m_shown.clear();
    return released;
}

QStringList SectionKeeper::releaseHidden()
{
    QStringList released;
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (it.key() == m_shown) {
            ++it;
            continue;
        }
        released << it.key();
        it = m_built.erase(it);
    }
    released.sort();
    return released;
}
