#include "DetailFormat.h"

#include "DetailText.h"

QString DetailFormat::formatTime(double seconds) const
{
    return DetailText::formatTime(seconds);
}

QString DetailFormat::initials(const QString &name) const
{
    return DetailText::initials(name);
}
