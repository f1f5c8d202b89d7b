/*
 * Builds the map a card view reads for one record: the variant is unpacked and each field goes
 * through CardRules, and the map's keys are the names views bind to.
 */
#include "CardFacts.h"

#include "CardRules.h"

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"

using namespace Qt::StringLiterals;

QVariantMap CardFacts::movie(const QVariant &value) const
{
    // A variant that holds no Movie yields a default-constructed one, hence the empty texts.
    const Movie movie = value.value<Movie>();
    return {
        { u"name"_s, movie.name },
        { u"poster"_s, CardRules::moviePosterAddress(movie) },
        { u"rating"_s, CardRules::ratingText(movie.rating5based) },
        { u"year"_s, CardRules::yearText(movie) },
        { u"duration"_s, movie.duration.value_or(QString()) },
    };
}

QVariantMap CardFacts::channel(const QVariant &value) const
{
    const Channel channel = value.value<Channel>();
    return {
        { u"name"_s, channel.name },
        { u"logo"_s, CardRules::channelLogoAddress(channel) },
        { u"initials"_s, CardRules::channelInitials(channel.name) },
        { u"live"_s, CardRules::isLive(channel) },
    };
}
