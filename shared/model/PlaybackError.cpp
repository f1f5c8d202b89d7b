/*
 * Builds playback errors. Each factory routes to one private constructor that stores the kind and
 * the optional payload. Only for unknown does it give the ZumliError base a message, the payload
 * itself. It also builds a UTF-8 description once, for what(). The name and detail accessors
 * expose the payload only for the kind it belongs to.
 */
#include "shared/model/PlaybackError.h"

using namespace Qt::StringLiterals;

namespace {

// Supplies the case name used in the what() text. The final empty return covers a value outside
// the enumeration.
QString caseName(PlaybackError::Kind kind)
{
    switch (kind) {
    case PlaybackError::Kind::codecUnsupported:
        return u"codecUnsupported"_s;
    case PlaybackError::Kind::networkFailed:
        return u"networkFailed"_s;
    case PlaybackError::Kind::unknown:
        return u"unknown"_s;
    case PlaybackError::Kind::formatUnsupported:
        return u"formatUnsupported"_s;
    case PlaybackError::Kind::startupTimeout:
        return u"startupTimeout"_s;
    }
    return {};
}

} // namespace

// m_description is kept as a member because what() returns a pointer into it. For example,
// codecUnsupported("hevc") gives "PlaybackError.codecUnsupported(hevc)" and startupTimeout gives
// "PlaybackError.startupTimeout". An empty payload still adds "()", because only absence is
// tested.
PlaybackError::PlaybackError(Kind kind, std::optional<QString> payload)
    : ZumliError(kind == Kind::unknown ? payload.value_or(QString()) : QString())
    , m_kind(kind)
    , m_payload(std::move(payload))
{
    QString description = u"PlaybackError."_s + caseName(kind);
    if (m_payload)
        description += u'(' + *m_payload + u')';
    m_description = description.toUtf8();
}

PlaybackError PlaybackError::codecUnsupported(std::optional<QString> name)
{
    return PlaybackError(Kind::codecUnsupported, std::move(name));
}

PlaybackError PlaybackError::networkFailed(std::optional<QString> detail)
{
    return PlaybackError(Kind::networkFailed, std::move(detail));
}

PlaybackError PlaybackError::unknown(QString message)
{
    return PlaybackError(Kind::unknown, std::move(message));
}

PlaybackError PlaybackError::formatUnsupported()
{
    return PlaybackError(Kind::formatUnsupported, std::nullopt);
}

PlaybackError PlaybackError::startupTimeout()
{
    return PlaybackError(Kind::startupTimeout, std::nullopt);
}

// The payload is returned only when the kind matches, so networkFailed("x").name() is none.
std::optional<QString> PlaybackError::name() const
{
    return m_kind == Kind::codecUnsupported ? m_payload : std::nullopt;
}

std::optional<QString> PlaybackError::detail() const
{
    return m_kind == Kind::networkFailed ? m_payload : std::nullopt;
}

bool PlaybackError::isEngineSpecific() const
{
    switch (m_kind) {
    case Kind::codecUnsupported:
    case Kind::formatUnsupported:
    case Kind::startupTimeout:
        return true;
    case Kind::networkFailed:
    case Kind::unknown:
        return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}
