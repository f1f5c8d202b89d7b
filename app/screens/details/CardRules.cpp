/*
 * Makes card decisions from a single Movie or Channel record; addresses go through
 * ListTileText::posterAddress and ratings through TitleSummary.
 */
#include "CardRules.h"

#include "app/screens/lists/ListTileText.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/services/TitleSummary.h"

#include <QStringList>
#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;

namespace CardRules {

QString moviePosterAddress(const Movie &movie)
{
    return ListTileText::posterAddress(movie.cover, movie.streamIcon);
}

QString channelLogoAddress(const Channel &channel)
{
    return ListTileText::posterAddress(channel.streamIcon, std::nullopt);
}

QString ratingText(const std::optional<double> &rating)
{
    // The negated comparison also rejects NaN.
    if (!rating || !(*rating > 0))
        return {};
    return TitleSummary::ratingStarLabel(*rating).text;
}

QString yearText(const Movie &movie)
{
    return movie.releaseDate ? movie.releaseDate->left(4) : QString();
}

std::optional<double> progressFraction(
    const std::optional<double> &position, const std::optional<double> &duration)
{
    if (!position || !duration || !(*duration > 0))
        return std::nullopt;
    const double fraction = *position / *duration;
    // Example: 30 of 120 gives 0.25 and is kept; 119 of 120 gives about 0.99 and is dropped, as is
    // exactly 0.01 or 0.95.
    if (std::isnan(fraction) || !(fraction > 0.01 && fraction < 0.95))
        return std::nullopt;
    return fraction;
}

QString channelInitials(const QString &name)
{
    // KeepEmptyParts keeps a leading blank's empty first word, so " BBC" gives empty initials.
    const QStringList pieces = name.split(u' ', Qt::KeepEmptyParts);
    if (pieces.isEmpty())
        return name.toUpper();
    return pieces.first().left(8).toUpper();
}

bool isLive(const Channel &channel)
{
    return channel.streamType == u"live"_s;
}

} // namespace CardRules
