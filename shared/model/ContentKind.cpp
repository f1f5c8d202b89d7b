/*
 * Maps ContentKind to its raw text and back. The texts are also the JSON form. fromRaw accepts
 * only the three exact, case-sensitive spellings and gives nullopt for anything else.
 */
#include "shared/model/ContentKind.h"

using namespace Qt::StringLiterals;

QString toRaw(ContentKind kind)
{
    switch (kind) {
    case ContentKind::liveChannel:
        return u"liveChannel"_s;
    case ContentKind::movie:
        return u"movie"_s;
    case ContentKind::episode:
        return u"episode"_s;
    }
    return {};
}

template<> std::optional<ContentKind> fromRaw<ContentKind>(QStringView raw)
{
    if (raw == u"liveChannel")
        return ContentKind::liveChannel;
    if (raw == u"movie")
        return ContentKind::movie;
    if (raw == u"episode")
        return ContentKind::episode;
    return std::nullopt;
}
