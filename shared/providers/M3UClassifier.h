#pragma once

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The kind of one playlist entry.
enum class M3UContentType {
    channel,
    movie, // a film
    series, // an episode of a series
};

// Show, season and episode read from an episode's title.
struct M3USeriesEpisode
{
    QString showName;
    int season = 0;
    int episode = 0;

    friend bool operator==(const M3USeriesEpisode &, const M3USeriesEpisode &) = default;
};

// Decides whether a playlist entry is a channel, a film or a series episode
// from its title, group and address, and splits episode titles into show,
// season and episode.
//
// The title rules are the regular expressions of seriesTitlePatterns() and
// seriesCapturePatterns(), matched ignoring case with Unicode character
// properties (\d is any decimal digit, \w any letter or number or "_", \s
// any Unicode space). The per-entry tests do not run the expressions: they
// are hand-written scanners that give the same first match (the tests hold
// them to the expressions over many generated titles), because a playlist
// of 300,000 entries would otherwise spend most of its time in the regular
// expression engine. The expressions are compiled once and kept as the
// reference.
//
// Every function is thread-safe.
class M3UClassifier
{
public:
    // The series title patterns, in order (compiled once).
    static const QList<QRegularExpression> &seriesTitlePatterns();
    // The series capture patterns (show, season, episode), in order.
    static const QList<QRegularExpression> &seriesCapturePatterns();
    // The keyword lists and the film file extensions.
    static const QStringList &seriesGroupKeywords();
    static const QStringList &movieGroupKeywords();
    static const QSet<QString> &movieFileExtensions();

    // Whether any series title pattern matches anywhere in the title.
    static bool titleMatchesSeriesPattern(QStringView title);

    // The show, season and episode of a title: the first capture pattern
    // whose first match gives readable numbers and a show name that is not
    // empty once blanks, "-", ":", "|" and tabs are trimmed from its ends.
    static std::optional<M3USeriesEpisode> parseSeriesEpisode(QStringView title);
    // The same split, with the show given as its place in the title (in
    // UTF-16 units): the show is that slice of the title when the title
    // holds no unpaired surrogate (decoded text never does).
    struct EpisodeSpan
    {
        qsizetype showStart = 0;
        qsizetype showLength = 0;
        int season = 0;
        int episode = 0;
    };
    static std::optional<EpisodeSpan> findSeriesEpisode(QStringView title);

    // What the group alone says (rules on the lower-cased group).
    enum class GroupHint { none, series, movie };
    static GroupHint groupHint(QStringView group);

    // The kind of an entry, first rule that applies: a series title pattern;
    // a series group keyword; a film group keyword; "/series/", then
    // "/movie/" or "/vod/", then "/live/" in the lower-cased address; a film
    // file extension; else a channel.
    static M3UContentType detectContentType(
        const std::optional<QString> &group, QStringView title, QStringView address);
    // The same with the group already judged (the parser judges each group
    // once).
    static M3UContentType detectContentType(GroupHint group, QStringView title, QStringView address);

    // The path extension of the address parsed as a URL, lower-cased; none
    // when the address does not parse or its last path component has no
    // extension. Common extensions come back as shared strings.
    static std::optional<QString> fileExtension(QStringView address);
    // The same, always through QUrl (the reference of the quick path).
    static std::optional<QString> fileExtensionByUrlParser(QStringView address);
};
