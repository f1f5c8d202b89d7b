#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// The reading of one "#EXTINF:" line.
struct EXTINFAttributes
{
    std::optional<QString> tvgId; // "tvg-id"
    std::optional<QString> tvgName; // "tvg-name"
    std::optional<QString> tvgLogo; // "tvg-logo"
    std::optional<QString> groupTitle; // "group-title"
    QString displayName; // the title, else "tvg-name", else empty

    friend bool operator==(const EXTINFAttributes &, const EXTINFAttributes &) = default;
};

// Reads "#EXTINF:" and "#EXTM3U" lines. Attributes are written
// name="value": the name matches in any letter case, the value must be in
// double quotes, and the first match in the line counts (the title is
// searched too). The byte forms work on UTF-8 and return views into the
// line; values found empty count as absent.
class M3UExtinf
{
public:
    struct Fields
    {
        QByteArrayView tvgId, tvgName, tvgLogo, groupTitle; // empty: absent
        QByteArrayView title; // after the title comma, blanks trimmed; empty without a comma
    };

    // Where the title begins: after the first comma outside double quotes
    // that follows the last attribute value (name="..."), so a title keeps
    // its own commas and a stray comma between attributes is no title.
    // Without a comma after the last attribute, the first comma outside
    // quotes; with a quote left open, the last comma. -1: no comma.
    static qsizetype titleComma(QByteArrayView line);

    static Fields scan(QByteArrayView line);
    static EXTINFAttributes parseAttributes(QByteArrayView line);
    static EXTINFAttributes parseAttributes(QStringView line);

    // The value of the first name="value" of `lowerName`, or none.
    static std::optional<QByteArrayView> quotedAttribute(QByteArrayView line, QByteArrayView lowerName);

    // The guide address of a header line: the first comma-separated piece
    // of a non-empty "x-tvg-url", blanks trimmed (none when that is empty);
    // else a non-empty "url-tvg" value as it is; else none.
    static std::optional<QString> extractEPGURL(QByteArrayView line);
    static std::optional<QString> extractEPGURL(QStringView line);
};
