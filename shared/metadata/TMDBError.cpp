/*
 * Maps each TMDBError kind to its fixed English text, which the constructor hands to ZumliError.
 */
#include "TMDBError.h"

QString TMDBError::description(Kind kind)
{
    switch (kind) {
    case Kind::invalidURL:
        return QStringLiteral("Invalid URL");
    case Kind::requestFailed:
        return QStringLiteral("Request failed");
    case Kind::decodingFailed:
        return QStringLiteral("Decoding failed");
    case Kind::notFound:
        return QStringLiteral("Not found");
    }
    // Reached only for a value outside the enum, giving the empty text.
    return QString();
}
