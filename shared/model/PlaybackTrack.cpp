/*
 * Builds a track's label from its name and language.
 */
#include "shared/model/PlaybackTrack.h"

QString PlaybackTrack::displayName() const
{
    if (language && !language->isEmpty())
        return name + QStringLiteral(" (") + *language + QLatin1Char(')');
    return name;
}
