/*
 * Sorts M3U playlist entries into series, films and live channels, and splits episode titles into
 * show, season and episode. detectContentType decides in a fixed order: a series pattern in the
 * title, then keywords in the group name, then folder names in the address, then a film file
 * extension, and otherwise a channel. Title matching and splitting run through Scanner, a
 * hand-written walker over code points that follows the PCRE2 rules described below. fileExtension
 * first scans plain ASCII addresses itself and passes every other address to QUrl.
 */
#include "shared/providers/M3UClassifier.h"

#include "shared/providers/M3UText.h"

#include <QChar>
#include <QUrl>
#include <QVarLengthArray>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Constants

const QList<QRegularExpression> &M3UClassifier::seriesTitlePatterns()
{
    // Built once, on the first call. The eight sources are the same eight patterns that
    // Scanner::titlePatternAt checks by hand; optimize() compiles each one now rather than on its
    // first match.
    static const QList<QRegularExpression> patterns = [] {
        const auto options
            = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
        QList<QRegularExpression> list;
        for (const QString &source : {
                 u"\\bS\\d{1,2}\\s*E\\d{1,2}\\b"_s,
                 u"\\b\\d{1,2}x\\d{1,2}\\b"_s,
                 u"\\b\\d{1,2}\\.\\s*Sezon\\b"_s,
                 u"\\bSezon\\s*\\d{1,2}\\b"_s,
                 u"\\b\\d{1,3}\\.\\s*Bölüm\\b"_s,
                 u"\\bBölüm\\s*\\d{1,3}\\b"_s,
                 u"\\bEpisode\\s*\\d{1,3}\\b"_s,
                 u"\\bSeason\\s*\\d{1,2}\\b"_s,
             }) {
            QRegularExpression re(source, options);
            re.optimize();
            list.append(re);
        }
        return list;
    }();
    return patterns;
}

const QList<QRegularExpression> &M3UClassifier::seriesCapturePatterns()
{
    static const QList<QRegularExpression> patterns = [] {
        const auto options
            = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
        QList<QRegularExpression> list;
        for (const QString &source : {
                 // Each capture pattern has three groups: the show (lazy, at least one character),
                 // then the season, then the episode. splitEpisode rebuilds these four by hand as
                 // patterns 0 to 3, in this order, and the first one that matches with readable
                 // numbers wins. The Turkish form allows three episode digits.
                 u"^(.+?)[\\s\\-:]*\\bS(\\d{1,2})\\s*E(\\d{1,2})\\b"_s,
                 u"^(.+?)[\\s\\-:]*\\b(\\d{1,2})x(\\d{1,2})\\b"_s,
                 u"^(.+?)[\\s\\-:]*\\b(\\d{1,2})\\.\\s*Sezon\\s*(\\d{1,3})\\.\\s*Bölüm\\b"_s,
                 u"^(.+?)[\\s\\-:]*\\bSeason\\s*(\\d{1,2})\\s*Episode\\s*(\\d{1,3})\\b"_s,
             }) {
            QRegularExpression re(source, options);
            re.optimize();
            list.append(re);
        }
        return list;
    }();
    return patterns;
}

const QStringList &M3UClassifier::seriesGroupKeywords()
{
    // groupHint looks for these as substrings of the lower-cased group name, and checks the series
    // list before the films list. For example, "Türkçe Diziler" lowers to "türkçe diziler", which
    // contains "dizi", so it is series; "Film Series" is also series.
    static const QStringList keywords {
        u"series"_s,
        u"show"_s,
        u"shows"_s,
        u"dizi"_s,
        u"diziler"_s,
        u"sezon"_s,
        u"season"_s,
        u"yabanci dizi"_s,
        u"yabancı dizi"_s,
        u"turkce dizi"_s,
        u"türkçe dizi"_s,
    };
    return keywords;
}

const QStringList &M3UClassifier::movieGroupKeywords()
{
    static const QStringList keywords {
        u"vod"_s,
        u"movie"_s,
        u"movies"_s,
        u"film"_s,
        u"filmler"_s,
        u"cinema"_s,
        u"sinema"_s,
        u"yabanci film"_s,
        u"yabancı film"_s,
        u"turkce film"_s,
        u"türkçe film"_s,
    };
    return keywords;
}

const QSet<QString> &M3UClassifier::movieFileExtensions()
{
    // Lower case and without the dot, because fileExtension returns the extension lower-cased:
    // "Film.MKV" gives "mkv", which is found here.
    static const QSet<QString> extensions { u"mp4"_s, u"mkv"_s, u"avi"_s, u"mov"_s, u"m4v"_s, u"wmv"_s };
    return extensions;
}

// ---------------------------------------------------------------------------
// The title scanners
//
// They work on code points and follow PCRE2's rules with Unicode
// properties: \w is a letter, a number or "_"; \d a decimal digit (Nd); \s
// a space separator or one of the horizontal and vertical spaces; \b lies
// between a \w and a non-\w (the ends of the text count as non-\w); caseless
// "s" also matches U+017F (long s); "." matches anything but a line feed.

namespace {

using CodePoints = QVarLengthArray<char32_t, 160>;

// Overwrites whatever `out` held. A lone surrogate that is not part of a valid pair is kept as a
// code point of its own value, so every unit still produces exactly one entry.
void toCodePoints(QStringView text, CodePoints &out)
{
    // Never more code points than units: written in place, then cut to size.
    const char16_t *s = text.utf16();
    const qsizetype size = text.size();
    out.resize(size);
    char32_t *to = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = s[i];
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(s[i + 1])) {
            *to++ = QChar::surrogateToUcs4(c, s[i + 1]);
            ++i;
        } else {
            *to++ = c;
        }
    }
    out.resize(to - out.data());
}

inline bool isWordChar(char32_t c)
{
    // ASCII is answered directly; above it, QChar::isLetterOrNumber gives the letter-or-number
    // half of the \w rule.
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return QChar::isLetterOrNumber(c);
}

inline bool isDigitChar(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return QChar::isDigit(c);
}

inline bool isSpaceChar(char32_t c)
{
    // In ASCII: space, and tab through carriage return. Above ASCII: the code points listed below
    // plus the range 0x2000 to 0x200A.
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// Caseless equality with a pattern letter given in lower case.
inline bool letterIs(char32_t c, char32_t lower)
{
    // Only lower-case pattern letters get a caseless match; every other character must be equal.
    // 'S' is 's' - 32, so letterIs('S', 's') holds, and so does long s. For ö and ü, the
    // upper-case letter also lies 32 below in Latin-1.
    if (c == lower)
        return true;
    if (lower >= 'a' && lower <= 'z')
        return c == lower - 32 || (lower == 's' && c == 0x17F);
    if (lower == 0xF6 || lower == 0xFC) // ö, ü
        return c == lower - 32;
    return false;
}

struct DigitGroups
{
    // Start and length, in code-point indexes into the scanner's array, of the season digit run
    // and the episode digit run.
    qsizetype first = 0, firstLength = 0, second = 0, secondLength = 0;
};

// A read-only view over a code-point array that must outlive it. Each matcher starts at q and
// returns the end index, a DigitGroups, or -1/nullopt. The callers check the leading \b with
// wordStart.
class Scanner
{
public:
    Scanner(const char32_t *a, qsizetype n)
        : a(a)
        , n(n)
    { }

    bool wordStart(qsizetype q) const
    {
        // The \b before a word: a word character at q, with the start of the text or a non-word
        // character before it.
        return q < n && isWordChar(a[q]) && (q == 0 || !isWordChar(a[q - 1]));
    }
    // The \b after a word, for use after digits, which are word characters.
    bool endsWord(qsizetype q) const { return q >= n || !isWordChar(a[q]); }
    qsizetype digitRun(qsizetype q) const
    {
        qsizetype k = q;
        while (k < n && isDigitChar(a[k]))
            ++k;
        return k - q;
    }
    qsizetype skipSpaces(qsizetype q) const
    {
        while (q < n && isSpaceChar(a[q]))
            ++q;
        return q;
    }
    // End of the caseless word at q, or -1.
    qsizetype word(qsizetype q, std::u32string_view lower) const
    {
        // Stops reads past n when the word would run off the end of the text.
        if (q + qsizetype(lower.size()) > n)
            return -1;
        for (size_t k = 0; k < lower.size(); ++k) {
            if (!letterIs(a[q + qsizetype(k)], lower[k]))
                return -1;
        }
        return q + qsizetype(lower.size());
    }
    // A digit run of min..max digits at q (the whole run: a longer run
    // leaves a digit where the pattern wants something else). End or -1.
    qsizetype digits(qsizetype q, qsizetype max) const
    {
        // The whole digit run must fit. For "S123E4", the run at the season is 3 digits against a
        // maximum of 2, so there is no match, just as the regex would find "3" where it wants
        // \s*E.
        const qsizetype run = digitRun(q);
        return (run >= 1 && run <= max) ? q + run : -1;
    }

    // S\d{1,2}\s*E\d{1,2}\b
    std::optional<DigitGroups> seasonEpisode(qsizetype q) const
    {
        // For "S01 E02" at q: the season digits are q+1..q+3, one space is skipped, 'E' follows,
        // and the episode digits q+5..q+7 end the word. The result is {q+1, 2, q+5, 2}.
        if (q >= n || !letterIs(a[q], 's'))
            return std::nullopt;
        const qsizetype d1 = q + 1;
        const qsizetype e1 = digits(d1, 2);
        if (e1 < 0)
            return std::nullopt;
        qsizetype k = skipSpaces(e1);
        if (k >= n || !letterIs(a[k], 'e'))
            return std::nullopt;
        const qsizetype d2 = k + 1;
        const qsizetype e2 = digits(d2, 2);
        if (e2 < 0 || !endsWord(e2))
            return std::nullopt;
        return DigitGroups { d1, e1 - d1, d2, e2 - d2 };
    }
    // \d{1,2}x\d{1,2}\b
    std::optional<DigitGroups> crossForm(qsizetype q) const
    {
        // For "1x05" the result is {0, 1, 2, 2}; "1X05" matches too, because x is caseless.
        const qsizetype e1 = digits(q, 2);
        if (e1 < 0 || e1 >= n || !letterIs(a[e1], 'x'))
            return std::nullopt;
        const qsizetype d2 = e1 + 1;
        const qsizetype e2 = digits(d2, 2);
        if (e2 < 0 || !endsWord(e2))
            return std::nullopt;
        return DigitGroups { q, e1 - q, d2, e2 - d2 };
    }
    // \d{1,max}\.\s*<word>  -> end of the word or -1
    qsizetype numberDotWord(qsizetype q, qsizetype max, std::u32string_view lower) const
    {
        // No space is allowed between the digits and the dot. No \b is checked after the word;
        // callers add endsWord where the pattern ends with \b.
        const qsizetype e = digits(q, max);
        if (e < 0 || e >= n || a[e] != '.')
            return -1;
        return word(skipSpaces(e + 1), lower);
    }
    // <word>\s*\d{1,max}\b
    bool wordNumber(qsizetype q, std::u32string_view lower, qsizetype max) const
    {
        const qsizetype w = word(q, lower);
        if (w < 0)
            return false;
        // Spaces between the word and the number are optional, so "Sezon2" and "Sezon 2" both
        // match.
        const qsizetype e = digits(skipSpaces(w), max);
        return e >= 0 && endsWord(e);
    }
    // \d{1,2}\.\s*Sezon\s*\d{1,3}\.\s*Bölüm\b
    std::optional<DigitGroups> sezonBolum(qsizetype q) const
    {
        // For "2. Sezon 10. Bölüm" the season run at q is 1 digit and the episode run at d2 is 2.
        // digitRun gives those lengths again, because digits() accepted the whole run.
        const qsizetype w = numberDotWord(q, 2, U"sezon");
        if (w < 0)
            return std::nullopt;
        const qsizetype d2 = skipSpaces(w);
        const qsizetype end = numberDotWord(d2, 3, U"bölüm");
        if (end < 0 || !endsWord(end))
            return std::nullopt;
        return DigitGroups { q, digitRun(q), d2, digitRun(d2) };
    }
    // Season\s*\d{1,2}\s*Episode\s*\d{1,3}\b
    std::optional<DigitGroups> seasonWordEpisodeWord(qsizetype q) const
    {
        const qsizetype w = word(q, U"season");
        if (w < 0)
            return std::nullopt;
        const qsizetype d1 = skipSpaces(w);
        const qsizetype e1 = digits(d1, 2);
        if (e1 < 0)
            return std::nullopt;
        const qsizetype w2 = word(skipSpaces(e1), U"episode");
        if (w2 < 0)
            return std::nullopt;
        const qsizetype d2 = skipSpaces(w2);
        const qsizetype e2 = digits(d2, 3);
        if (e2 < 0 || !endsWord(e2))
            return std::nullopt;
        return DigitGroups { d1, e1 - d1, d2, e2 - d2 };
    }

    // Any of the eight title patterns starting at the word start q.
    bool titlePatternAt(qsizetype q) const
    {
        // q is a word start, so q < n. The check dispatches on the first character, and only
        // patterns that can begin with that character are tried; 's' covers long s as well.
        const char32_t c = a[q];
        if (isDigitChar(c)) {
            if (crossForm(q))
                return true;
            const qsizetype sezon = numberDotWord(q, 2, U"sezon");
            if (sezon >= 0 && endsWord(sezon))
                return true;
            const qsizetype bolum = numberDotWord(q, 3, U"bölüm");
            return bolum >= 0 && endsWord(bolum);
        }
        if (letterIs(c, 's'))
            return seasonEpisode(q) || wordNumber(q, U"sezon", 2) || wordNumber(q, U"season", 2);
        if (letterIs(c, 'b'))
            return wordNumber(q, U"bölüm", 3);
        if (letterIs(c, 'e'))
            return wordNumber(q, U"episode", 3);
        return false;
    }

    const char32_t *a;
    qsizetype n;
};

inline bool isShowSeparator(char32_t c)
{
    // The [\s\-:] class that the capture patterns allow between the show group and the episode
    // marker.
    return isSpaceChar(c) || c == '-' || c == ':';
}

inline bool isShowTrim(char32_t c)
{
    // Characters stripped from both ends of the show name. This set includes "|" and, of the
    // spaces, only space and tab.
    return c == ' ' || c == '-' || c == ':' || c == '|' || c == '\t';
}

// The digits as a decimal number (ASCII digits only, as a plain integer
// reader takes them).
std::optional<int> readNumber(const char32_t *a, qsizetype from, qsizetype length)
{
    // A digit outside ASCII, which the scanner accepts as \d, makes this return nothing, and
    // splitEpisode then tries the next pattern. At most three digits reach this function, so int
    // does not overflow.
    if (length <= 0)
        return std::nullopt;
    int value = 0;
    for (qsizetype k = from; k < from + length; ++k) {
        if (a[k] < '0' || a[k] > '9')
            return std::nullopt;
        value = value * 10 + int(a[k] - '0');
    }
    return value;
}

} // namespace

bool M3UClassifier::titleMatchesSeriesPattern(QStringView title)
{
    // Every pattern needs a digit; most film and channel titles without one
    // are answered here.
    bool candidate = false;
    for (const QChar ch : title) {
        const char16_t c = ch.unicode();
        // Any unit above ASCII also makes the title a candidate, since non-ASCII digits count as
        // \d.
        if ((c >= u'0' && c <= u'9') || c >= 0x80) {
            candidate = true;
            break;
        }
    }
    if (!candidate)
        return false;
    CodePoints points;
    toCodePoints(title, points);
    const Scanner scan(points.constData(), points.size());
    // A pattern is tried only at a word start, because each one begins with \b.
    for (qsizetype q = 0; q < scan.n; ++q) {
        if (scan.wordStart(q) && scan.titlePatternAt(q))
            return true;
    }
    return false;
}

namespace {

// The split of a title as code points: the show's code points [begin, end).
struct CodePointSplit
{
    qsizetype begin = 0, end = 0;
    int season = 0, episode = 0;
};

std::optional<CodePointSplit> splitEpisode(const CodePoints &points)
{
    const Scanner scan(points.constData(), points.size());
    const qsizetype n = scan.n;
    // The show group's "." cannot cross a line feed, so the group may end at the first line feed
    // at the latest; the separators after it may include that feed.
    qsizetype newline = n;
    for (qsizetype k = 0; k < n; ++k) {
        if (points[k] == '\n') {
            newline = k;
            break;
        }
    }

    for (int pattern = 0; pattern < 4; ++pattern) {
        // The lazy show group ends at i (1 or more characters, no line
        // feed); the separators after it run to e, where the rest must match.
        std::optional<DigitGroups> groups;
        qsizetype showEnd = -1;
        // i starts at 1 because the show group needs at least one character. For "Show - S01E02":
        // i = 1..3 reach no word start, i = 4 skips " - " to e = 7, and seasonEpisode matches
        // there, so showEnd = 4.
        for (qsizetype i = 1; i < n && i <= newline;) {
            qsizetype e = i;
            while (e < n && isShowSeparator(points[e]))
                ++e;
            if (scan.wordStart(e)) {
                switch (pattern) {
                case 0:
                    groups = scan.seasonEpisode(e);
                    break;
                case 1:
                    groups = scan.crossForm(e);
                    break;
                case 2:
                    groups = scan.sezonBolum(e);
                    break;
                default:
                    groups = scan.seasonWordEpisodeWord(e);
                    break;
                }
            }
            if (groups) {
                showEnd = i;
                break;
            }
            // Every i up to e reaches the same e.
            i = e > i ? e + 1 : i + 1;
        }
        if (!groups)
            continue;
        const std::optional<int> season = readNumber(points.constData(), groups->first, groups->firstLength);
        const std::optional<int> episode
            = readNumber(points.constData(), groups->second, groups->secondLength);
        if (!season || !episode)
            continue;
        // Trims the show name at both ends. For "- S01E02" the show is "-", which trims to
        // nothing, so the next pattern is tried.
        qsizetype begin = 0;
        qsizetype end = showEnd;
        while (begin < end && isShowTrim(points[begin]))
            ++begin;
        while (end > begin && isShowTrim(points[end - 1]))
            --end;
        if (begin == end)
            continue;
        return CodePointSplit { begin, end, *season, *episode };
    }
    return std::nullopt;
}

// UTF-16 units taken by the first `count` code points.
qsizetype utf16Length(const CodePoints &points, qsizetype count)
{
    // Each code point above 0xFFFF takes two UTF-16 units. For example, one emoji followed by "A"
    // makes count 2 give 3 units.
    qsizetype units = count;
    for (qsizetype k = 0; k < count; ++k)
        units += points[k] > 0xFFFF ? 1 : 0;
    return units;
}

} // namespace

std::optional<M3USeriesEpisode> M3UClassifier::parseSeriesEpisode(QStringView title)
{
    CodePoints points;
    toCodePoints(title, points);
    const std::optional<CodePointSplit> split = splitEpisode(points);
    if (!split)
        return std::nullopt;
    // fromUcs4 rebuilds the show text from its code points, so a lone surrogate comes back as it
    // was read.
    return M3USeriesEpisode { QString::fromUcs4(points.constData() + split->begin, split->end - split->begin),
        split->season, split->episode };
}

std::optional<M3UClassifier::EpisodeSpan> M3UClassifier::findSeriesEpisode(QStringView title)
{
    CodePoints points;
    toCodePoints(title, points);
    const std::optional<CodePointSplit> split = splitEpisode(points);
    if (!split)
        return std::nullopt;
    const qsizetype start = utf16Length(points, split->begin);
    const qsizetype end = utf16Length(points, split->end);
    // The start and length, in UTF-16 units, of the show within `title`, together with the season
    // and episode numbers.
    return EpisodeSpan { start, end - start, split->season, split->episode };
}

// ---------------------------------------------------------------------------
// Groups and addresses

M3UClassifier::GroupHint M3UClassifier::groupHint(QStringView group)
{
    // Full Unicode lower-casing, to match the lower-case keyword lists; an empty group has no
    // hint.
    const QString lower = group.toString().toLower();
    if (lower.isEmpty())
        return GroupHint::none;
    for (const QString &keyword : seriesGroupKeywords()) {
        if (lower.contains(keyword))
            return GroupHint::series;
    }
    for (const QString &keyword : movieGroupKeywords()) {
        if (lower.contains(keyword))
            return GroupHint::movie;
    }
    return GroupHint::none;
}

namespace {

// The folders of an address that tell its kind: "/series/", "/movie/" or
// "/vod/", "/live/". Lower-casing can turn no other character into these
// ASCII names, so an ASCII caseless search answers the same as searching
// the lower-cased address. Each name starts with "/": one walk over the
// slashes finds them all.
struct Folders
{
    bool series = false;
    bool movie = false;
    bool live = false;
};

Folders foldersOf(QStringView address)
{
    Folders folders;
    const auto at = [&](qsizetype i, QLatin1StringView name) {
        return M3UText::startsWithAsciiCaseless(address.sliced(i), name);
    };
    for (qsizetype i = address.indexOf(u'/'); i >= 0; i = address.indexOf(u'/', i + 1)) {
        folders.series = folders.series || at(i, "/series/"_L1);
        folders.movie = folders.movie || at(i, "/movie/"_L1) || at(i, "/vod/"_L1);
        folders.live = folders.live || at(i, "/live/"_L1);
    }
    return folders;
}

} // namespace

M3UContentType M3UClassifier::detectContentType(
    const std::optional<QString> &group, QStringView title, QStringView address)
{
    // An absent group name is treated as no hint.
    return detectContentType(group ? groupHint(*group) : GroupHint::none, title, address);
}

M3UContentType M3UClassifier::detectContentType(GroupHint group, QStringView title, QStringView address)
{
    // The title wins over everything else: "Show S01E02" in a group named "Movies" is series. The
    // group in turn comes before the address folders, and the folders come before the file
    // extension.
    if (titleMatchesSeriesPattern(title))
        return M3UContentType::series;
    if (group == GroupHint::series)
        return M3UContentType::series;
    if (group == GroupHint::movie)
        return M3UContentType::movie;
    const Folders folders = foldersOf(address);
    if (folders.series)
        return M3UContentType::series;
    if (folders.movie)
        return M3UContentType::movie;
    if (folders.live)
        return M3UContentType::channel;
    const std::optional<QString> extension = fileExtension(address);
    if (extension && movieFileExtensions().contains(*extension))
        return M3UContentType::movie;
    return M3UContentType::channel;
}

// ---------------------------------------------------------------------------
// Extensions

namespace {

// The extension lower-cased: a shared text for the extensions met in
// nearly every playlist (found without making a text when the extension is
// ASCII, whose lower case is plain ASCII lower case), else a new one.
QString loweredExtension(QStringView extension)
{
    // Returns one of these shared texts when the extension matches, so repeated extensions share
    // their storage. The ASCII path compares the view directly and allocates only when no entry
    // matches.
    static const QString common[] = { u"mp4"_s, u"mkv"_s, u"avi"_s, u"mov"_s, u"m4v"_s, u"wmv"_s, u"ts"_s,
        u"m3u8"_s, u"flv"_s, u"webm"_s };
    bool ascii = true;
    for (const QChar c : extension)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        for (const QString &known : common) {
            if (known.size() == extension.size() && known.compare(extension, Qt::CaseInsensitive) == 0)
                return known;
        }
        return extension.toString().toLower();
    }
    const QString lowered = extension.toString().toLower();
    for (const QString &known : common) {
        if (known == lowered)
            return known;
    }
    return lowered;
}

std::optional<QString> extensionOfPath(QStringView path)
{
    // Trailing slashes are dropped before the last component is taken. "/a/b.MP4/" gives "mp4". A
    // dot in first place (".mkv") or in last place ("file.") gives no extension.
    while (path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView last = path.sliced(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    if (dot <= 0 || dot == last.size() - 1)
        return std::nullopt;
    return loweredExtension(last.sliced(dot + 1));
}

enum class Quick { handled, fallback };

inline bool isAsciiAlpha(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

inline bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Plain "scheme://host[:port]/path[?query][#fragment]" addresses in printable
// ASCII, which QUrl accepts unchanged; anything else goes to QUrl.
Quick quickExtension(QStringView s, std::optional<QString> &result)
{
    // The scheme must start with a letter and continue with letters, digits, "+", "." or "-", and
    // be followed by "://". Without "//", as in "mailto:", the address goes to QUrl.
    const qsizetype n = s.size();
    qsizetype i = 0;
    if (n == 0 || !isAsciiAlpha(s[0].unicode()))
        return Quick::fallback;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (isAsciiAlpha(c) || isAsciiDigit(c) || c == u'+' || c == u'.' || c == u'-')
            ++i;
        else
            break;
    }
    if (i + 3 > n || s[i] != u':' || s[i + 1] != u'/' || s[i + 2] != u'/')
        return Quick::fallback;
    i += 3;

    // Host: labels of letters, digits, "_" and inner "-", split by single dots.
    const qsizetype hostStart = i;
    // Empty, over-long or dash-edged labels, "xn--" labels, all-digit hosts and hosts over 253
    // characters all go to QUrl's parser.
    qsizetype labelStart = i;
    bool allDigits = true;
    while (i < n) {
        const char16_t c = s[i].unicode();
        if (isAsciiAlpha(c) || c == u'_' || c == u'-') {
            allDigits = false;
            ++i;
        } else if (isAsciiDigit(c)) {
            ++i;
        } else if (c == u'.') {
            const qsizetype length = i - labelStart;
            if (length == 0 || length > 63 || s[labelStart] == u'-' || s[i - 1] == u'-')
                return Quick::fallback;
            if (length >= 4 && s.sliced(labelStart, 4).compare(u"xn--", Qt::CaseInsensitive) == 0)
                return Quick::fallback;
            labelStart = ++i;
        } else {
            break;
        }
    }
    {
        const qsizetype length = i - labelStart;
        if (length == 0 || length > 63 || s[labelStart] == u'-' || s[i - 1] == u'-')
            return Quick::fallback;
        if (length >= 4 && s.sliced(labelStart, 4).compare(u"xn--", Qt::CaseInsensitive) == 0)
            return Quick::fallback;
    }
    if (allDigits || i - hostStart > 253)
        return Quick::fallback;
    if (i < n && s[i] == u':') {
        ++i;
        const qsizetype portStart = i;
        int port = 0;
        // At most five port digits are read. A sixth digit then fails the check that what follows
        // the host is "/", "?", "#" or the end. An empty port, or a value above 65535, goes to
        // QUrl.
        while (i < n && isAsciiDigit(s[i].unicode()) && i - portStart < 5) {
            port = port * 10 + (s[i].unicode() - u'0');
            ++i;
        }
        if (i == portStart || port > 65535)
            return Quick::fallback;
    }
    if (i < n && s[i] != u'/' && s[i] != u'?' && s[i] != u'#')
        return Quick::fallback;

    const qsizetype pathStart = i;
    qsizetype pathEnd = -1;
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c <= 0x20 || c >= 0x7F)
            return Quick::fallback;
        switch (c) {
        case u'%':
        case u'\\':
        case u'"':
        case u'<':
        case u'>':
        case u'[':
        case u']':
        case u'^':
        case u'`':
        case u'{':
        case u'|':
        case u'}':
            return Quick::fallback;
        case u'?':
        case u'#':
            if (pathEnd < 0)
                pathEnd = i;
            break;
        default:
            break;
        }
    }
    if (pathEnd < 0)
        pathEnd = n;
    result = extensionOfPath(s.sliced(pathStart, pathEnd - pathStart));
    return Quick::handled;
}

} // namespace

std::optional<QString> M3UClassifier::fileExtension(QStringView address)
{
    std::optional<QString> result;
    if (quickExtension(address, result) == Quick::handled)
        return result;
    return fileExtensionByUrlParser(address);
}

std::optional<QString> M3UClassifier::fileExtensionByUrlParser(QStringView address)
{
    // The path QUrl returns is decoded, so escaped characters in the last component are read as
    // the characters they stand for.
    const QUrl url(address.toString(), QUrl::TolerantMode);
    if (!url.isValid())
        return std::nullopt;
    return extensionOfPath(url.path());
}
