#pragma once

#include "ScreenRoute.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Which built section screens the app shell keeps while they are hidden.
// A section screen is built the first time it is shown and then kept,
// hidden, while another section or a page is on screen: coming back to it
// shows it as the user left it (category, search, sort, mode, scroll) and
// costs no rebuild. Each screen file has one slot: the favourites screen
// kept there is shown on another tab when a section of another tab comes;
// a section with another identity of any other kind is built anew.
// Live TV is kept too: its screen stops its channel while it is hidden and
// starts it again when it comes back. The programme guide is not kept: it
// starts fresh on each visit. Main thread.
class SectionKeeper
{
public:
    struct Step
    {
        QString slot; // where the section is shown
        bool fresh = false; // its screen is (re)built for this showing
        bool newTab = false; // the kept screen is shown on the route's other tab
        QStringList released; // slots whose screens go now
    };

    // The shell shows the section of `route` now.
    Step show(const ScreenRoute &route);
    // A page covers the shell: a shown section that is not kept goes.
    QStringList cover();
    // What every hidden screen was built on (the active playlist, its
    // catalogue) is gone: they all go. The section on screen stays; it
    // follows the change itself.
    QStringList releaseHidden();

    bool isBuilt(const QString &slot) const { return m_built.contains(slot); }

    static QString slotOf(const ScreenRoute &route);
    static bool keepsHidden(const ScreenRoute &route);

private:
    QHash<QString, QString> m_built; // slot -> identity of the screen built there
    QString m_shown; // the slot on screen (empty while a page covers the shell)
    bool m_shownKept = false; // whether it stays built once hidden
};
