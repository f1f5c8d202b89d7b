/*
 * Gives views the shared player time text and name initials by passing each call on unchanged.
 */
#include "DetailFormat.h"

#include "DetailText.h"

#include "app/screens/player/PlayerFormat.h"

QString DetailFormat::formatTime(double seconds) const
{
    return PlayerFormat::formatTime(seconds);
}

QString DetailFormat::initials(const QString &name) const
{
    return DetailText::initials(name);
}
