// Classification of playlist entries and the splitting of episode titles.

#include "shared/providers/M3UClassifier.h"
#include "shared/providers/M3UParserService.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Turns a kind into text for the failure messages below; "?" is returned only for a value outside
// the three enumerators, since every listed one returns inside the switch.
const char *kindName(M3UContentType type)
{
    switch (type) {
    case M3UContentType::channel:
        return "channel";
    case M3UContentType::movie:
        return "movie";
    case M3UContentType::series:
        return "series";
    }
    return "?";
}

// The capture rule written with the regular expressions themselves: the
// reference the hand-written scanner must equal.
std::optional<M3USeriesEpisode> splitByRegex(const QString &title)
{
    // Patterns are tried in list order and the first one giving a usable show, season and episode
    // wins. So a later pattern never overrides an earlier one, even when it matches nearer the
    // start ("A 1x02 B S03E04" yields 3/4).
    for (const QRegularExpression &re : M3UClassifier::seriesCapturePatterns()) {
        const QRegularExpressionMatch match = re.match(title);
        // A match whose third group did not take part reports a last captured index below 3; it is
        // skipped and the next pattern is tried rather than the whole title failing.
        if (!match.hasMatch() || match.lastCapturedIndex() < 3)
            continue;
        bool seasonOk = false;
        bool episodeOk = false;
        // A plain integer reader: ASCII digits only.
        const auto asciiNumber = [](const QString &digits, bool *ok) {
            // Rejects anything outside '0'-'9' before toInt sees it, because \d also matches other
            // Unicode digits (as in "Show S٠١E٠٢"). An empty capture passes this loop, but toInt
            // then clears ok, so it fails too.
            for (const QChar c : digits) {
                if (c < u'0' || c > u'9') {
                    *ok = false;
                    return 0;
                }
            }
            return digits.toInt(ok);
        };
        // Either number failing to read, including a value too large for int, drops this pattern
        // and moves on to the next one.
        const int season = asciiNumber(match.captured(2), &seasonOk);
        const int episode = asciiNumber(match.captured(3), &episodeOk);
        if (!seasonOk || !episodeOk)
            continue;
        QString show = match.captured(1);
        // Only these five separators are stripped from both ends of the show. "Deniz Feneri - "
        // becomes "Deniz Feneri", while a non-breaking space at the edge stays part of the name.
        const auto trims
            = [](QChar c) { return c == u' ' || c == u'-' || c == u':' || c == u'|' || c == u'\t'; };
        while (!show.isEmpty() && trims(show.front()))
            show.remove(0, 1);
        while (!show.isEmpty() && trims(show.back()))
            show.chop(1);
        // A show made only of separators, as in "- S01E02", ends up empty, and that pattern is not
        // accepted.
        if (show.isEmpty())
            continue;
        return M3USeriesEpisode { show, season, episode };
    }
    return std::nullopt;
}

// Reference for the title test: true as soon as any title pattern matches anywhere in the title,
// so the list order does not change the answer.
bool titleByRegex(const QString &title)
{
    for (const QRegularExpression &re : M3UClassifier::seriesTitlePatterns()) {
        if (re.match(title).hasMatch())
            return true;
    }
    return false;
}

} // namespace

// Pins the exact pattern counts, keyword lists and extensions. The keyword lists compare as
// QStringList, so their order matters; the extensions compare as a QSet, so theirs does not.
TEST(M3UClassifierTest, FixedListsAreThoseOfThePlaylistRules)
{
    EXPECT_EQ(M3UClassifier::seriesTitlePatterns().size(), 8);
    EXPECT_EQ(M3UClassifier::seriesCapturePatterns().size(), 4);
    for (const auto &re : M3UClassifier::seriesTitlePatterns())
        EXPECT_TRUE(re.isValid()) << re.pattern().toStdString();
    for (const auto &re : M3UClassifier::seriesCapturePatterns()) {
        EXPECT_TRUE(re.isValid()) << re.pattern().toStdString();
        // Three groups (show, season, episode) is what splitByRegex reads through captured(1) to
        // captured(3).
        EXPECT_EQ(re.captureCount(), 3);
    }
    EXPECT_EQ(M3UClassifier::seriesGroupKeywords(),
        (QStringList { u"series"_s, u"show"_s, u"shows"_s, u"dizi"_s, u"diziler"_s, u"sezon"_s, u"season"_s,
            u"yabanci dizi"_s, u"yabancı dizi"_s, u"turkce dizi"_s, u"türkçe dizi"_s }));
    EXPECT_EQ(M3UClassifier::movieGroupKeywords(),
        (QStringList { u"vod"_s, u"movie"_s, u"movies"_s, u"film"_s, u"filmler"_s, u"cinema"_s, u"sinema"_s,
            u"yabanci film"_s, u"yabancı film"_s, u"turkce film"_s, u"türkçe film"_s }));
    EXPECT_EQ(M3UClassifier::movieFileExtensions(),
        (QSet<QString> { u"mp4"_s, u"mkv"_s, u"avi"_s, u"mov"_s, u"m4v"_s, u"wmv"_s }));
}

// The cases follow the numbered rules in order. Each case pairs a lower rule's evidence with a
// higher rule's, so that the expected kind shows which rule fired first.
TEST(M3UClassifierTest, KindOfAnEntryFollowsTheRulesInOrder)
{
    struct Case
    {
        std::optional<QString> group;
        QString title;
        QString address;
        M3UContentType expected;
    };
    // An address with no telling path part and no film extension, so the group and title alone
    // decide the kind.
    const QString plain = u"http://h.example.com/stream/1"_s;
    const Case cases[] = {
        // 1. a series title pattern wins over everything
        { u"Filmler"_s, u"Deniz Feneri S01E02"_s, u"http://h/movie/1.mp4"_s, M3UContentType::series },
        { std::nullopt, u"Show 1x02"_s, u"http://h/live/1.ts"_s, M3UContentType::series },
        { std::nullopt, u"Dizi 2. Sezon"_s, plain, M3UContentType::series },
        { std::nullopt, u"Dizi Sezon 2"_s, plain, M3UContentType::series },
        { std::nullopt, u"Dizi 12. Bölüm"_s, plain, M3UContentType::series },
        { std::nullopt, u"Dizi BÖLÜM 7"_s, plain, M3UContentType::series },
        { std::nullopt, u"Anything episode 104"_s, plain, M3UContentType::series },
        { std::nullopt, u"Anything Season 3"_s, plain, M3UContentType::series },
        // three digits after S..E end no word boundary after two digits
        { std::nullopt, u"Show S01E123"_s, plain, M3UContentType::channel },
        { std::nullopt, u"Show S01E12x"_s, plain, M3UContentType::channel },
        // 2. series keywords in the lower-cased group (substring), before film keywords
        { u"Yabancı Diziler"_s, u"Some Title"_s, plain, M3UContentType::series },
        { u"TV SHOWS"_s, u"Some Title"_s, u"http://h/movie/1.mp4"_s, M3UContentType::series },
        { u"Film ve Dizi"_s, u"Some Title"_s, plain, M3UContentType::series },
        // 3. film keywords
        { u"Sinema Kanalları"_s, u"Some Channel"_s, u"http://h/live/1.ts"_s, M3UContentType::movie },
        { u"VOD | Action"_s, u"Heat (1995)"_s, plain, M3UContentType::movie },
        // the Turkish dotted capital does not lower-case to "diziler"
        { u"DİZİLER"_s, u"Some Title"_s, plain, M3UContentType::channel },
        { u"DİZİLER"_s, u"Some Title"_s, u"http://h/series/u/p/1.mkv"_s, M3UContentType::series },
        // an empty group says nothing
        { u""_s, u"Some Title"_s, plain, M3UContentType::channel },
        // 4.-6. telling path parts, in this order
        { std::nullopt, u"X"_s, u"http://h/SERIES/u/p/1.ts"_s, M3UContentType::series },
        { std::nullopt, u"X"_s, u"http://h/series/movie/1"_s, M3UContentType::series },
        { std::nullopt, u"X"_s, u"http://h/Movie/u/p/1"_s, M3UContentType::movie },
        { std::nullopt, u"X"_s, u"http://h/vod/1.ts"_s, M3UContentType::movie },
        { std::nullopt, u"X"_s, u"http://h/live/u/p/1.mp4"_s, M3UContentType::channel },
        // 7. film extensions, in any case
        { std::nullopt, u"X"_s, u"http://h/files/film.MKV"_s, M3UContentType::movie },
        { std::nullopt, u"X"_s, u"http://h/files/film.avi?token=1"_s, M3UContentType::movie },
        { std::nullopt, u"X"_s, u"http://h/files/film.wmv#t=10"_s, M3UContentType::movie },
        // 8. everything else
        { std::nullopt, u"X"_s, u"http://h/files/stream.ts"_s, M3UContentType::channel },
        { std::nullopt, u"X"_s, u"http://h/files/playlist.m3u8"_s, M3UContentType::channel },
        { std::nullopt, u"X"_s, u"http://h/files/mp4"_s, M3UContentType::channel },
        { std::nullopt, u"X"_s, u"not an address"_s, M3UContentType::channel },
    };
    for (const Case &c : cases) {
        const M3UContentType kind = M3UParserService::detectContentType(c.group, c.title, c.address);
        EXPECT_EQ(kind, c.expected) << "group " << c.group.value_or(u"<none>"_s).toStdString() << ", title "
                                    << c.title.toStdString() << ", address " << c.address.toStdString()
                                    << ": got " << kindName(kind);
    }
}

// Each title is checked twice: once against the written answer and once against the regex
// reference.
TEST(M3UClassifierTest, EpisodeTitlesSplitIntoShowSeasonAndEpisode)
{
    struct Case
    {
        QString title;
        std::optional<M3USeriesEpisode> expected;
    };
    const Case cases[] = {
        { u"Deniz Feneri S01E02"_s, M3USeriesEpisode { u"Deniz Feneri"_s, 1, 2 } },
        { u"Deniz Feneri - 2x05"_s, M3USeriesEpisode { u"Deniz Feneri"_s, 2, 5 } },
        { u"Deniz Feneri: 1. Sezon 3. Bölüm"_s, M3USeriesEpisode { u"Deniz Feneri"_s, 1, 3 } },
        { u"Deniz Feneri | Season 1 Episode 12"_s, M3USeriesEpisode { u"Deniz Feneri"_s, 1, 12 } },
        { u"deniz feneri s01e03"_s, M3USeriesEpisode { u"deniz feneri"_s, 1, 3 } },
        { u"Show S01 E02"_s, M3USeriesEpisode { u"Show"_s, 1, 2 } },
        { u"The Show: S3E4 - Title"_s, M3USeriesEpisode { u"The Show"_s, 3, 4 } },
        { u"Dizi 2. Sezon 104. Bölüm"_s, M3USeriesEpisode { u"Dizi"_s, 2, 104 } },
        // the first pattern in order decides, not the first position
        { u"A 1x02 B S03E04"_s, M3USeriesEpisode { u"A 1x02 B"_s, 3, 4 } },
        // lazy show group: the earliest possible end
        { u"X S01E01 S02E02"_s, M3USeriesEpisode { u"X"_s, 1, 1 } },
        // no show before the pattern
        { u"S01E02"_s, std::nullopt },
        { u"- S01E02"_s, std::nullopt },
        // a season without an episode, a Bölüm without a season
        { u"Deniz Feneri Sezon 2"_s, std::nullopt },
        { u"Deniz Feneri Bölüm 4"_s, std::nullopt },
        // three-digit episode in the first form
        { u"Show S01E123"_s, std::nullopt },
        // digits that are not ASCII match \d but are no readable number
        { u"Show S٠١E٠٢"_s, std::nullopt },
        { u"Plain title"_s, std::nullopt },
        { u""_s, std::nullopt },
    };
    for (const Case &c : cases) {
        const auto split = M3UParserService::parseSeriesEpisode(c.title);
        EXPECT_EQ(split, c.expected) << c.title.toStdString() << " -> "
                                     << (split ? split->showName.toStdString() + " "
                                                    + std::to_string(split->season) + "/"
                                                    + std::to_string(split->episode)
                                               : std::string("none"));
        // Ties the service's splitting to the regex reference for every fixed case, including
        // those expected to give nothing.
        EXPECT_EQ(split, splitByRegex(c.title)) << c.title.toStdString();
    }
}

// The scanners stand in for the regular expressions in the per-entry path;
// they must give the same answers on anything, including the characters
// where Unicode rules differ from ASCII ones (long s, other digits, spaces,
// letters outside ASCII, surrogate pairs).
TEST(M3UClassifierTest, ScannersAnswerAsTheRegularExpressionsOnGeneratedTitles)
{
    // Pieces are glued at random, so pattern parts can meet their neighbours without a separator.
    // Case variants, the long s, the dotted and dotless i, and non-ASCII digits and spaces probe
    // where Unicode-aware matching and ASCII scanning would part ways.
    const QStringList pieces {
        u"S"_s,
        u"s"_s,
        u"ſ"_s,
        u"E"_s,
        u"e"_s,
        u"x"_s,
        u"X"_s,
        u"0"_s,
        u"1"_s,
        u"2"_s,
        u"12"_s,
        u"123"_s,
        u"٣"_s,
        u"５"_s,
        u"²"_s,
        u"."_s,
        u" "_s,
        u"  "_s,
        u"\t"_s,
        u"\u00A0"_s,
        u"\u2003"_s,
        u"-"_s,
        u":"_s,
        u"|"_s,
        u"_"_s,
        u"Sezon"_s,
        u"SEZON"_s,
        u"sezon"_s,
        u"Bölüm"_s,
        u"BÖLÜM"_s,
        u"bolum"_s,
        u"Episode"_s,
        u"EPİSODE"_s,
        u"Season"_s,
        u"ſeason"_s,
        u"Show"_s,
        u"é"_s,
        u"ı"_s,
        u"İ"_s,
        u"ş"_s,
        u"\U0001D400"_s,
        u"\u0301"_s,
        u"\n"_s,
        u"("_s,
        u")"_s,
        u"a"_s,
        u"Z"_s,
    };
    // Forms close to the patterns, with random pieces around and inside.
    const QStringList forms { u"S%1%2E%3"_s, u"%1x%3"_s, u"%1.%2Sezon%2%3.%2Bölüm"_s,
        u"Season%2%1%2Episode%2%3"_s, u"%1.%2Sezon"_s, u"Bölüm%2%3"_s, u"Episode%2%3"_s, u"%1.%2BÖLÜM"_s };
    // Numbers include empty, "1a", a three-digit value and a non-ASCII digit, so reads that fail
    // are hit as often as good ones; the gaps add a non-breaking space and a newline.
    const QStringList numbers { u"1"_s, u"01"_s, u"12"_s, u"123"_s, u"٣"_s, u"0"_s, u""_s, u"1a"_s };
    const QStringList gaps { u""_s, u" "_s, u"\t"_s, u"\u00A0"_s, u"  "_s, u"-"_s, u"\n"_s };
    // A fixed seed makes the sequence repeatable, so a title printed by a failing assertion can be
    // reproduced exactly.
    QRandomGenerator random(20240611);
    int seriesTitles = 0;
    int splits = 0;
    for (int round = 0; round < 20000; ++round) {
        // bounded(n) gives an index in [0, n), so every element of the list can be picked.
        const auto pick
            = [&](const QStringList &list) { return list.at(int(random.bounded(qsizetype(list.size())))); };
        QString title;
        // bounded(6) yields 0 to 5, so a title starts with 1 to 6 pieces.
        const int parts = 1 + int(random.bounded(6));
        for (int k = 0; k < parts; ++k)
            title += pick(pieces);
        // Only even rounds append a near-pattern form; odd rounds are pure noise. Example:
        // "S%1%2E%3" with "01", " " and "123" becomes "S01 E123", which tests the two-digit
        // episode limit.
        if (round % 2 == 0) {
            QString form = pick(forms);
            // Every %2 in a form takes the same gap, while %1 and %3 draw separate numbers, so
            // season and episode can differ.
            form.replace(u"%1"_s, pick(numbers)).replace(u"%2"_s, pick(gaps)).replace(u"%3"_s, pick(numbers));
            title += pick(gaps) + form;
            // Zero to two trailing pieces, so a form can be followed directly by letters or
            // digits, which tests what counts as the end of a match.
            for (int k = int(random.bounded(3)); k > 0; --k)
                title += pick(pieces);
        }
        const bool byScanner = M3UClassifier::titleMatchesSeriesPattern(title);
        // ASSERT stops the test at the first mismatch, so the output names a single title to
        // reproduce.
        ASSERT_EQ(byScanner, titleByRegex(title)) << "title [" << title.toStdString() << "]";
        const auto split = M3UClassifier::parseSeriesEpisode(title);
        ASSERT_EQ(split, splitByRegex(title)) << "title [" << title.toStdString() << "]";
        // The span form names the same show as a slice of the title (in
        // UTF-16 units, past any surrogate pair).
        const auto span = M3UClassifier::findSeriesEpisode(title);
        ASSERT_EQ(span.has_value(), split.has_value()) << "title [" << title.toStdString() << "]";
        if (span) {
            // Offsets count UTF-16 units; a piece such as U+1D400 takes two units, so a show after
            // it starts two positions further on, not one.
            EXPECT_EQ(title.sliced(span->showStart, span->showLength), split->showName)
                << "title [" << title.toStdString() << "]";
            EXPECT_EQ(span->season, split->season);
            EXPECT_EQ(span->episode, split->episode);
        }
        // Counters showing that both answers actually occur.
        seriesTitles += byScanner ? 1 : 0;
        splits += split ? 1 : 0;
    }
    // The generator reaches both answers often.
    EXPECT_GT(seriesTitles, 1000);
    // Without these floors the equality checks could pass trivially if the generated titles
    // stopped reaching the match paths.
    EXPECT_GT(splits, 300);
}

// The extension is lower-cased and taken from the last path segment, ignoring the query and
// fragment ("12.MP4?token=a.b#frag.c" gives "mp4"). A percent-encoded dot counts ("a%2Ewmv" gives
// "wmv"), and a trailing slash still gives "avi". A name that is only a leading dot, or that ends
// in a dot, gives none, and so does an address the URL parser rejects.
TEST(M3UClassifierTest, ExtensionOfAnAddress)
{
    struct Case
    {
        QString address;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        { u"http://h.example.com:8080/movie/u/p/12.mkv"_s, u"mkv"_s },
        { u"http://h/movie/12.MP4?token=a.b#frag.c"_s, u"mp4"_s },
        { u"https://h/dir.avi/"_s, u"avi"_s },
        { u"http://h/a.b.c.Mov"_s, u"mov"_s },
        { u"http://h/a%2Ewmv"_s, u"wmv"_s },
        { u"http://h/noext"_s, std::nullopt },
        { u"http://h/.hidden"_s, std::nullopt },
        { u"http://h/name."_s, std::nullopt },
        { u"http://h"_s, std::nullopt },
        { u"http://h:99999/a.mp4"_s, std::nullopt }, // not a URL: bad port
        { u"http://a..b/a.mp4"_s, std::nullopt }, // not a URL: empty label
        { u"rtmp://h/live/stream.flv"_s, u"flv"_s },
        { u"/relative/path/file.mkv"_s, u"mkv"_s },
        { u""_s, std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(M3UParserService::fileExtension(c.address), c.expected) << c.address.toStdString();
        // The quick reader and the URL-parser reader must agree on every fixed case as well.
        EXPECT_EQ(M3UClassifier::fileExtension(c.address), M3UClassifier::fileExtensionByUrlParser(c.address))
            << c.address.toStdString();
    }
}

// The quick extension reader must agree with QUrl wherever it answers.
TEST(M3UClassifierTest, QuickExtensionAgreesWithTheUrlParserOnGeneratedAddresses)
{
    // Schemes, hosts and ports deliberately include malformed forms (bad port, empty label,
    // missing slashes), where the URL parser gives up and the quick reader must give up too.
    const QStringList schemes { u"http://"_s, u"https://"_s, u"HTTP://"_s, u"rtsp://"_s, u"x+y.z://"_s,
        u"1http://"_s, u"http:/"_s, u"http:"_s, u""_s };
    const QStringList hosts { u"h"_s, u"host.example.com"_s, u"my_host"_s, u"-bad"_s, u"bad-"_s, u"a..b"_s,
        u"127.0.0.1"_s, u"999.1.1.1"_s, u"xn--abc"_s, u"[::1]"_s, u"user@h"_s, u""_s, u"ÿhost"_s,
        u"h.example.com."_s };
    const QStringList ports { u""_s, u":80"_s, u":8080"_s, u":65535"_s, u":65536"_s, u":"_s, u":x"_s,
        u":0080"_s };
    const QStringList paths { u""_s, u"/"_s, u"/a.mp4"_s, u"/a.MKV/"_s, u"/dir/.x"_s, u"/a."_s, u"/a b.mp4"_s,
        u"/a%20b.ts"_s, u"/ä.mp4"_s, u"/a|b.avi"_s, u"/a\\b.mov"_s, u"/a.m3u8"_s, u"//x.ts"_s,
        u"/a.mp4/b"_s };
    const QStringList tails { u""_s, u"?x=1.mkv"_s, u"#f.avi"_s, u"?a=<b>"_s, u"?q=1#z"_s };
    QRandomGenerator random(77);
    // Five independent picks give 9·14·8·14·5 = 70560 combinations; the 5000 rounds sample part of
    // them, and the fixed seed keeps that sample the same on every run.
    for (int round = 0; round < 5000; ++round) {
        const auto pick
            = [&](const QStringList &list) { return list.at(int(random.bounded(qsizetype(list.size())))); };
        const QString address = pick(schemes) + pick(hosts) + pick(ports) + pick(paths) + pick(tails);
        ASSERT_EQ(M3UClassifier::fileExtension(address), M3UClassifier::fileExtensionByUrlParser(address))
            << address.toStdString();
    }
}
