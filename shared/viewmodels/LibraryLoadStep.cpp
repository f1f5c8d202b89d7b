#include "shared/viewmodels/LibraryLoadStep.h"

QString LibraryStatusTexts::text(LibraryLoadStep step, qint64 count, AppLanguage language) const
{
    const bool tr = language == AppLanguage::turkish;
    const LibraryStatusWords &words = tr ? turkish : english;
    const QString n = QString::number(count);
    switch (step) {
    case LibraryLoadStep::checkingCache:
        return tr ? QStringLiteral("Cache kontrol ediliyor...") : QStringLiteral("Checking the cache...");
    case LibraryLoadStep::readingIndex:
        return QString::fromUtf8(words.readingIndex);
    case LibraryLoadStep::refreshingIndex:
        return QString::fromUtf8(words.refreshingIndex);
    case LibraryLoadStep::preparing:
        return QString::fromUtf8(words.preparing) + QStringLiteral(" (") + n + QStringLiteral(")...");
    case LibraryLoadStep::buildingIndex:
        return QString::fromUtf8(words.buildingIndex) + QStringLiteral(" (") + n + QStringLiteral(")...");
    case LibraryLoadStep::downloading:
        return QString::fromUtf8(words.downloading);
    case LibraryLoadStep::downloadingM3U:
        return tr ? QStringLiteral("M3U playlist indiriliyor...")
                  : QStringLiteral("Downloading the M3U playlist...");
    case LibraryLoadStep::processing:
        return (tr ? QStringLiteral("İşleniyor (") : QStringLiteral("Processing (")) + n + u' '
            + QString::fromUtf8(words.unit) + QStringLiteral(")...");
    }
    return {};
}
