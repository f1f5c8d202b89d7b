#pragma once

#include "shared/model/ZumliError.h"

#include <QString>

#include <optional>

// A playback failure. A value (kind + payload), equal when the kind and the
// payload are equal (an absent payload equals only an absent one). It has
// no descriptive text of its own: message() is the payload of `unknown` and
// empty for the other kinds.
class PlaybackError : public ZumliError
{
public:
    enum class Kind {
        codecUnsupported, // payload: optional codec name
        networkFailed, // payload: optional detail
        unknown, // payload: message
        formatUnsupported, // no payload
        startupTimeout, // no payload
    };

    static PlaybackError codecUnsupported(std::optional<QString> name = std::nullopt);
    static PlaybackError networkFailed(std::optional<QString> detail = std::nullopt);
    static PlaybackError unknown(QString message);
    static PlaybackError formatUnsupported();
    static PlaybackError startupTimeout();

    Kind kind() const { return m_kind; }
    // The codec name of codecUnsupported; none for other kinds.
    std::optional<QString> name() const;
    // The detail of networkFailed; none for other kinds.
    std::optional<QString> detail() const;

    // True for failures another engine may overcome: codecUnsupported,
    // formatUnsupported and startupTimeout.
    bool isEngineSpecific() const;

    // A diagnostic description such as "codecUnsupported(hevc)".
    const char *what() const noexcept override { return m_description.constData(); }

    friend bool operator==(const PlaybackError &a, const PlaybackError &b)
    {
        return a.m_kind == b.m_kind && a.m_payload == b.m_payload;
    }

private:
    PlaybackError(Kind kind, std::optional<QString> payload);

    Kind m_kind;
    std::optional<QString> m_payload;
    QByteArray m_description;
};
