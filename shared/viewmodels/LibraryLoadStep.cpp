#include "shared/viewmodels/LibraryLoadStep.h"

QString LibraryStatusTexts::text(LibraryLoadStep step, qint64 count) const
{
    const QString n = QString::number(count);
    switch (step) {
    case LibraryLoadStep::checkingCache:
        return QStringLiteral("Cache kontrol ediliyor...");
    case LibraryLoadStep::readingIndex:
        return QString::fromUtf8(readingIndex);
    case LibraryLoadStep::refreshingIndex:
        return QString::fromUtf8(refreshingIndex);
    case LibraryLoadStep::preparing:
        return QString::fromUtf8(preparing) + QStringLiteral(" (") + n + QStringLiteral(")...");
    case LibraryLoadStep::buildingIndex:
        return QString::fromUtf8(buildingIndex) + QStringLiteral(" (") + n + QStringLiteral(")...");
    case LibraryLoadStep::downloading:
        return QString::fromUtf8(downloading);
    case LibraryLoadStep::downloadingM3U:
        return QStringLiteral("M3U playlist indiriliyor...");
    case LibraryLoadStep::processing:
        return QStringLiteral("İşleniyor (") + n + u' ' + QString::fromUtf8(unit) + QStringLiteral(")...");
    }
    return {};
}
