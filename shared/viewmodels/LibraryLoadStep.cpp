/*
 * Turns a load step and a record count into one kind's status text in a given language, appending
 * the count for the steps that carry one.
 */
#include "shared/viewmodels/LibraryLoadStep.h"

#include "shared/services/LocalizationManager.h"

QString LibraryStatusTexts::text(LibraryLoadStep step, qint64 count, AppLanguage language) const
{
    const auto words = [language](LocalizedKey key) { return LocalizationManager::text(key, language); };
    const QString n = QString::number(count);
    switch (step) {
    // This step and downloadingM3U use fixed keys shared by every kind rather than this struct's
    // fields.
    case LibraryLoadStep::checkingCache:
        return words(LocalizedKey::checkingCache);
    case LibraryLoadStep::readingIndex:
        return words(readingIndex);
    case LibraryLoadStep::refreshingIndex:
        return words(refreshingIndex);
    case LibraryLoadStep::preparing:
        return words(preparing) + QStringLiteral(" (") + n + QStringLiteral(")...");
    case LibraryLoadStep::buildingIndex:
        return words(buildingIndex) + QStringLiteral(" (") + n + QStringLiteral(")...");
    case LibraryLoadStep::downloading:
        return words(downloading);
    case LibraryLoadStep::downloadingM3U:
        return words(LocalizedKey::downloadingM3U);
    case LibraryLoadStep::processing:
        // For a count of 1200 this gives the processing word, " (1200 ", the unit word, then
        // ")...".
        return words(LocalizedKey::processingWord) + QStringLiteral(" (") + n + u' ' + words(unit)
            + QStringLiteral(")...");
    }
    // Reached only for a step value outside the named enumerators, which yields an empty text.
    return {};
}
