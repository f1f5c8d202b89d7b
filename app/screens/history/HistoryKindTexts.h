#pragma once

#include "shared/persistence/WatchHistoryItem.h"

#include <QString>

// The texts and symbols of the history screen of one kind (live channels,
// films or series) in one language.
struct HistoryKindTexts
{
    QString eyebrow; // follows the count directly: " CHANNEL HISTORY"
    QString title;
    QString subtitle;
    QString searchPlaceholder;
    QString sectionTitle;
    QString noHistoryTitle;
    QString noHistoryMessage;
    QString noMatchTitle;
    QString noMatchMessage;
    QString libraryButton;
    QString symbol; // the eyebrow's and the empty panel's
    QString librarySymbol; // the empty panel's button

    static HistoryKindTexts of(WatchHistoryItem::ItemType kind, bool turkish);
};
