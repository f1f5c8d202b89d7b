/*
 * Writes synthetic catalogue files for the benches: M3U playlists, JSON lists of live streams,
 * films, series and categories shaped the way panels send them, and an XMLTV guide, plain or gzip.
 * Each writer seeds its own Random and draws every choice from it, so a given seed and count
 * repeat the same choices. All bytes go through Output, which buffers them and throws
 * std::runtime_error naming the path when a file cannot be created, written or finished.
 * channelName and channelEpgId derive names and guide ids from the index alone, so the playlist,
 * the live streams and the guide agree on them. writeCatalogue runs every writer into one folder.
 */
#include "BenchGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <zlib.h>

#include <array>
#include <random>
#include <stdexcept>

namespace BenchGenerator {
namespace {

// Buffered output to a plain or a gzip file.
class Output
{
public:
    // With gzip set, the file is opened through zlib at compression level 6 (the "wb6" mode) with
    // a 1 MiB internal buffer; otherwise a QFile is truncated or created.
    Output(const QString &path, bool gzip)
        : m_path(path)
    {
        if (gzip) {
            m_gz = gzopen(QFile::encodeName(path).constData(), "wb6");
            if (!m_gz)
                fail("cannot create");
            gzbuffer(m_gz, 1 << 20);
        } else {
            m_file.setFileName(path);
            if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                fail("cannot create");
        }
        // Room for one full chunk plus a small overshoot, because append only flushes after the
        // buffer has passed kChunk.
        m_buffer.reserve(kChunk + 4096);
    }
    // Only the gzip handle needs releasing here, which happens when close() was never reached, for
    // example after a throw. close() sets m_gz to null, so a normal run does not close it twice.
    // Bytes still in m_buffer are not written by the destructor.
    ~Output()
    {
        if (m_gz)
            gzclose(m_gz);
    }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // Every overload ends in append. QString is written as UTF-8, and numbers are written as
    // decimal text.
    Output &operator<<(const QByteArray &bytes) { return append(bytes.constData(), bytes.size()); }
    Output &operator<<(const char *text) { return append(text, qsizetype(qstrlen(text))); }
    Output &operator<<(const QString &text) { return *this << text.toUtf8(); }
    Output &operator<<(qint64 n) { return *this << QByteArray::number(n); }
    Output &operator<<(int n) { return *this << QByteArray::number(n); }
    Output &operator<<(char c) { return append(&c, 1); }

    // Must be called to finish a file: it writes the rest of the buffer and then checks the result
    // of closing. A failed gzclose or a QFile error at this point throws.
    void close()
    {
        flush();
        if (m_gz) {
            const int rc = gzclose(m_gz);
            m_gz = nullptr;
            if (rc != Z_OK)
                fail("cannot finish");
        } else if (m_file.isOpen()) {
            m_file.close();
            if (m_file.error() != QFileDevice::NoError)
                fail("cannot finish");
        }
    }

private:
    // 1 MiB: the size of one write to the file or to zlib.
    static constexpr qsizetype kChunk = 1 << 20;

    // Writes only once the buffer holds at least kChunk bytes, so small pieces such as single
    // commas never cost a write of their own.
    Output &append(const char *data, qsizetype size)
    {
        m_buffer.append(data, size);
        if (m_buffer.size() >= kChunk)
            flush();
        return *this;
    }
    // A short write counts as a failure. For gzip, gzwrite returns the number of uncompressed
    // bytes it accepted, and this must equal the buffer size.
    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        bool ok;
        if (m_gz)
            ok = gzwrite(m_gz, m_buffer.constData(), unsigned(m_buffer.size())) == int(m_buffer.size());
        else
            ok = m_file.write(m_buffer) == m_buffer.size();
        if (!ok)
            fail("cannot write");
        m_buffer.clear();
    }
    // Tells the caller which step failed ("cannot create", "cannot write" or "cannot finish") and
    // on which path.
    [[noreturn]] void fail(const char *what) const
    {
        throw std::runtime_error(std::string("BenchGenerator: ") + what + " " + m_path.toStdString());
    }

    QString m_path;
    QFile m_file;
    gzFile m_gz = nullptr;
    QByteArray m_buffer;
};

// Deterministic choices (std::mt19937 is the same everywhere; the
// distributions of the standard library are not, so they are not used).
class Random
{
public:
    // The seed fully fixes the sequence. Every writer builds its own Random, so the files do not
    // depend on the order they are written in.
    explicit Random(quint32 seed)
        : m_engine(seed)
    { }
    quint32 next() { return quint32(m_engine()); }
    // Reduces a raw draw modulo n. For n of 1 or less it returns 0 without drawing at all, so a
    // call like below(1) does not advance the sequence.
    int below(int n) { return n <= 1 ? 0 : int(next() % quint32(n)); }
    // Both ends are included: between(8, 13) is 8 + below(6), which gives 8 to 13.
    int between(int low, int high) { return low + below(high - low + 1); }
    // chance(25) is true when below(100) falls on 0 to 24, so it holds a quarter of the time.
    bool chance(int percent) { return below(100) < percent; }
    template<typename T, size_t N> const T &pick(const std::array<T, N> &items)
    {
        return items[size_t(below(int(N)))];
    }

private:
    std::mt19937 m_engine;
};

// JSON text: quotes, backslashes and control characters escaped, and "/"
// written as "\/" the way the panels' PHP does.
QByteArray json(const QString &text)
{
    // Works on UTF-8 bytes. A byte of 0x80 or more is a negative char, and uchar makes it at least
    // 0x80, so multibyte letters are copied through unchanged.
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 8);
    out += '"';
    for (const char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '/':
            out += "\\/";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (uchar(c) < 0x20)
                out += "\\u00" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
    return out;
}

// The ampersand is replaced first. Otherwise the ampersands inside the "&lt;", "&gt;" and "&quot;"
// just inserted would be escaped again.
QByteArray xml(const QString &text)
{
    QByteArray out = text.toUtf8();
    out.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
    return out;
}

const std::array<const char *, 48> kBrands { "TRT 1", "Kanal D", "Show TV", "ATV", "Star TV", "FOX", "TV8",
    "NOW", "Halk TV", "Habertürk", "CNN Türk", "NTV", "TRT Spor", "beIN SPORTS 1", "beIN SPORTS 2", "S Sport",
    "TRT Çocuk", "Cartoon Network", "Disney Channel", "National Geographic", "Discovery Channel", "BBC One",
    "BBC Two", "ITV", "Channel 4", "Sky News", "Sky Sports Main Event", "Eurosport 1", "HBO", "Cinemax",
    "AMC", "Comedy Central", "MTV", "VH1", "Das Erste", "ZDF", "RTL", "ProSieben", "TF1", "France 2", "Rai 1",
    "Canale 5", "La 1", "Antena 3", "Al Jazeera", "Euronews", "DMAX", "TLC" };
const std::array<const char *, 8> kCountries { "tr", "uk", "de", "fr", "it", "es", "us", "ar" };
const std::array<const char *, 8> kCountryGroups { "TR | Ulusal", "UK | General", "DE | Allgemein",
    "FR | Général", "IT | Generale", "ES | General", "US | Entertainment", "AR | عام" };
// The empty first entry leaves a name without a quality suffix.
const std::array<const char *, 6> kQualities { "", " HD", " FHD", " 4K", " HEVC", " SD" };

const std::array<const char *, 24> kTitleFirst { "The Silent", "Dark", "Last", "Broken", "Golden", "Hidden",
    "Lost", "Crimson", "Midnight", "Eternal", "Wild", "Frozen", "Burning", "Secret", "Iron", "Distant",
    "Sultan's", "İstanbul", "Kara", "Yeşil", "Çılgın", "Son", "Büyük", "Küçük" };
const std::array<const char *, 24> kTitleSecond { "River", "Empire", "Road", "Kingdom", "Promise", "Garden",
    "City", "Storm", "Letter", "Shadow", "Harbour", "Winter", "Mountain", "Legacy", "Heart", "Ocean", "Aşk",
    "Sokak", "Yol", "Gece", "Şehir", "Rüya", "Sevda", "Dağ" };
const std::array<const char *, 12> kGenres { "Action", "Drama", "Comedy", "Thriller", "Horror", "Sci-Fi",
    "Animation", "Documentary", "Romance", "Crime", "Family", "Adventure" };
const std::array<const char *, 16> kPeople { "Kemal Sunal", "Türkan Şoray", "Haluk Bilginer", "Beren Saat",
    "Tom Hanks", "Meryl Streep", "Cate Blanchett", "Denzel Washington", "Penélope Cruz", "Mads Mikkelsen",
    "Song Kang-ho", "Kıvanç Tatlıtuğ", "Nurgül Yeşilçay", "Ethan Hawke", "Viola Davis", "Nuri Bilge Ceylan" };
const std::array<const char *, 4> kFilmExtensions { "mp4", "mkv", "mkv", "avi" };

const QString kServer = QStringLiteral("http://panel.example.com:8080");
const QString kUser = QStringLiteral("benchuser");
const QString kPass = QStringLiteral("benchpass");

// The index picks the brand (index % 48), the country (index / 48 % 8) and a serial (index / 384).
// For example, index 50 gives country "UK", the third brand and quality (350 + 0) % 6 = 2, " FHD".
// Index 400 gives "TR", brand 16, serial 1 (so " 2" is added) and quality 2801 % 6 = 5, " SD".
QString channelName(int index)
{
    const int b = int(kBrands.size());
    const int c = int(kCountries.size());
    const QString country = QString::fromLatin1(kCountries[size_t((index / b) % c)]).toUpper();
    const int serial = index / (b * c);
    QString name = country + QStringLiteral(": ") + QString::fromUtf8(kBrands[size_t(index % b)]);
    if (serial > 0)
        name += QLatin1Char(' ') + QString::number(serial + 1);
    return name + QString::fromLatin1(kQualities[size_t((index * 7 + serial) % int(kQualities.size()))]);
}

// Two word lists give 576 base titles. A quarter of them get a sequel number from 2 to 4, so
// titles repeat across a large catalogue.
QString filmTitle(Random &r)
{
    QString title
        = QString::fromUtf8(r.pick(kTitleFirst)) + QLatin1Char(' ') + QString::fromUtf8(r.pick(kTitleSecond));
    if (r.chance(25))
        title += QStringLiteral(" %1").arg(r.between(2, 4));
    return title;
}

// Thirty percent of show names end in " Stories".
QString showName(Random &r)
{
    return QString::fromUtf8(r.pick(kTitleFirst)) + QLatin1Char(' ') + QString::fromUtf8(r.pick(kTitleSecond))
        + (r.chance(30) ? QStringLiteral(" Stories") : QString());
}

// Names are drawn independently, so the same person can appear twice in one list.
QString people(Random &r, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::fromUtf8(r.pick(kPeople));
    return names.join(QStringLiteral(", "));
}

// The second genre is drawn half the time and can equal the first.
QString genres(Random &r)
{
    QString g = QString::fromLatin1(r.pick(kGenres));
    if (r.chance(50))
        g += QStringLiteral(", ") + QString::fromLatin1(r.pick(kGenres));
    return g;
}

// A rating the way panels send it: a number, a numeric text, or empty.
QByteArray ratingValue(Random &r, double rating)
{
    // Of ten outcomes: 0 gives an empty string, 1 to 3 give a bare number with one decimal, and 4
    // to 9 give the same number as quoted text.
    switch (r.below(10)) {
    case 0:
        return "\"\"";
    case 1:
    case 2:
    case 3:
        return QByteArray::number(rating, 'f', 1);
    default:
        return '"' + QByteArray::number(rating, 'f', 1) + '"';
    }
}

QByteArray categoryIdValue(Random &r, int id)
{
    // Mostly text as real panels send it; now and then a bare number.
    return r.chance(3) ? QByteArray::number(id) : '"' + QByteArray::number(id) + '"';
}

qint64 addedTime(Random &r)
{
    // Returns a value from 1,500,000,000 to 1,749,999,999, which is written as quoted text by the
    // stream and series writers.
    return 1500000000LL + qint64(r.next() % 250000000u);
}

// Keeps the three kinds' category ids in separate ranges: live from 1, films from 1001, series
// from 2001. The stream writers add below(categories) to the same base, so their ids fall inside
// the list writeCategories makes with the same count.
int categoryBase(CategoryKind kind)
{
    switch (kind) {
    case CategoryKind::Live:
        return 1;
    case CategoryKind::Vod:
        return 1001;
    case CategoryKind::Series:
        return 2001;
    }
    // Reached only for a value outside the three enumerators.
    return 1;
}

} // namespace

// The slug is the lower-case brand with spaces and apostrophes removed and ü, ç and ş folded to u,
// c and s. A serial above 0 adds serial + 1, and the lower-case country follows the dot. For
// example, index 400 gives brand 16's slug with "2.tr" after it.
QString channelEpgId(int index)
{
    const int b = int(kBrands.size());
    const int c = int(kCountries.size());
    QString slug = QString::fromUtf8(kBrands[size_t(index % b)]).toLower();
    slug.remove(QLatin1Char(' '));
    slug.replace(QStringLiteral("ü"), QStringLiteral("u"))
        .replace(QStringLiteral("ç"), QStringLiteral("c"))
        .replace(QStringLiteral("ş"), QStringLiteral("s"))
        .replace(QStringLiteral("'"), QString());
    const int serial = index / (b * c);
    if (serial > 0)
        slug += QString::number(serial + 1);
    return slug + QLatin1Char('.') + QString::fromLatin1(kCountries[size_t((index / b) % c)]);
}

// Return the same constants the writers put into every stream URL, so a reader can rebuild or
// compare those URLs.
QString panelAddress()
{
    return kServer;
}

QString panelUsername()
{
    return kUser;
}

QString panelPassword()
{
    return kPass;
}

CatalogueSizes CatalogueSizes::atScale(double scale)
{
    const auto n = [scale](int full) { return qMax(1, int(full * scale)); };
    CatalogueSizes sizes;
    sizes.playlistEntries = n(300000);
    sizes.liveStreams = n(45000);
    sizes.vodStreams = n(150000);
    sizes.series = n(20000);
    sizes.guideChannels = n(3000);
    return sizes;
}

void writeCatalogue(const QString &dir, const CatalogueSizes &sizes, const QDate &firstDay,
    const std::function<void(const QString &path, qint64 ms)> &written)
{
    // The writers run in this order, each into its own file name under dir. Both guide files use
    // seed 6, so the gzip file holds the same guide as the plain one.
    const QList<std::pair<QString, std::function<void(const QString &)>>> jobs {
        { QStringLiteral("playlist.m3u"), [&](const QString &p) { writeM3U(p, sizes.playlistEntries); } },
        { QStringLiteral("live_streams.json"),
            [&](const QString &p) { writeLiveStreams(p, sizes.liveStreams); } },
        { QStringLiteral("vod_streams.json"),
            [&](const QString &p) { writeVodStreams(p, sizes.vodStreams); } },
        { QStringLiteral("series.json"), [&](const QString &p) { writeSeries(p, sizes.series); } },
        { QStringLiteral("live_categories.json"),
            [&](const QString &p) { writeCategories(p, CategoryKind::Live, kDefaultLiveCategories); } },
        { QStringLiteral("vod_categories.json"),
            [&](const QString &p) { writeCategories(p, CategoryKind::Vod, kDefaultVodCategories); } },
        { QStringLiteral("series_categories.json"),
            [&](const QString &p) { writeCategories(p, CategoryKind::Series, kDefaultSeriesCategories); } },
        { QStringLiteral("xmltv.xml"),
            [&](const QString &p) {
                writeXmltv(p, sizes.guideChannels, sizes.guideDays, false, 6, firstDay);
            } },
        { QStringLiteral("xmltv.xml.gz"),
            [&](const QString &p) {
                writeXmltv(p, sizes.guideChannels, sizes.guideDays, true, 6, firstDay);
            } },
    };
    // Each writer is timed on its own. The callback is optional and is told the path and the
    // milliseconds. An exception from a writer stops the loop, so the later files are not written.
    for (const auto &[name, write] : jobs) {
        const QString path = QDir(dir).filePath(name);
        QElapsedTimer timer;
        timer.start();
        write(path);
        if (written)
            written(path, timer.elapsed());
    }
}

namespace {

// An episode's title in one of the three ways playlists write it.
QString episodeTitle(const QString &show, int season, int number, int style)
{
    // For example, show "Dark River", season 2, episode 5 gives "Dark River 2x05" for style 0,
    // "Dark River 2. Sezon 5. Bölüm" for style 1, and "Dark River S02 E05" for every other style.
    switch (style) {
    case 0:
        return QStringLiteral("%1 %2x%3").arg(show).arg(season).arg(number, 2, 10, QLatin1Char('0'));
    case 1:
        return QStringLiteral("%1 %2. Sezon %3. Bölüm").arg(show).arg(season).arg(number);
    default:
        return QStringLiteral("%1 S%2 E%3")
            .arg(show)
            .arg(season, 2, 10, QLatin1Char('0'))
            .arg(number, 2, 10, QLatin1Char('0'));
    }
}

} // namespace

void writeM3U(const QString &path, int entries, quint32 seed)
{
    Random r(seed);
    Output out(path, false);
    out << "#EXTM3U x-tvg-url=\"" << kServer << "/xmltv.php?username=" << kUser << "&password=" << kPass
        << "\"\n";
    int live = 0;
    int film = 0;
    int episode = 0;
    QString show;
    QString showGroup;
    int season = 1;
    int number = 0;
    // Each entry draws its kind from 0 to 99: below 55 is a live channel (55 %), 55 to 84 is a
    // film (30 %), and the rest are episodes (15 %).
    for (int i = 0; i < entries; ++i) {
        const int kind = r.below(100);
        if (kind < 55) {
            const int index = live++;
            const QString name = channelName(index);
            const int country = (index / int(kBrands.size())) % int(kCountries.size());
            // Fifteen percent of channels leave tvg-id empty, and a fifth have no logo, so readers
            // meet entries with no guide match.
            out << "#EXTINF:-1 tvg-id=\"" << (r.chance(85) ? channelEpgId(index) : QString())
                << "\" tvg-name=\"" << name << "\" tvg-logo=\"";
            if (r.chance(80))
                out << "http://logos.example.com/" << channelEpgId(index) << ".png";
            out << "\" group-title=\"" << kCountryGroups[size_t(country)] << "\"," << name << '\n';
            // Seven in ten stream URLs end in ".ts", two in ".m3u8", and one has no extension and
            // no "/live/" segment.
            const int form = r.below(10);
            if (form < 7)
                out << kServer << "/live/" << kUser << '/' << kPass << '/' << (index + 1) << ".ts\n";
            else if (form < 9)
                out << kServer << "/live/" << kUser << '/' << kPass << '/' << (index + 1) << ".m3u8\n";
            else
                out << kServer << '/' << kUser << '/' << kPass << '/' << (index + 1) << '\n';
        } else if (kind < 85) {
            // Film ids start at 100000, as in writeVodStreams, while episodes start at 500000, so
            // the two ranges stay apart unless there are 400,000 films.
            const int id = 100000 + film++;
            const int year = r.between(1960, 2025);
            const QString title = filmTitle(r) + QStringLiteral(" (%1)").arg(year);
            const char *genre = r.pick(kGenres);
            out << "#EXTINF:-1 tvg-id=\"\" tvg-name=\"" << title
                << "\" tvg-logo=\"http://images.example.com/vod/" << id << ".jpg\" group-title=\""
                << (r.chance(50) ? "VOD | " : "Filmler | ") << genre << "\"," << title << '\n';
            out << kServer << "/movie/" << kUser << '/' << kPass << '/' << id << '.'
                << r.pick(kFilmExtensions) << '\n';
        } else {
            // Episodes come in runs of one show, as in real playlists.
            if (show.isEmpty() || r.chance(8)) {
                show = showName(r);
                showGroup = QString::fromLatin1(r.chance(50) ? "SERIES | " : "Diziler | ")
                    + QString::fromLatin1(r.pick(kGenres));
                season = 1;
                number = 0;
            }
            // The season length is drawn again for each episode, so a season ends at the first
            // episode number above a fresh draw from 8 to 13, not at a fixed length.
            if (++number > r.between(8, 13)) {
                ++season;
                number = 1;
            }
            const int id = 500000 + episode++;
            // below(6) sends four of six draws to the default style, so the "S01 E01" form is the
            // most common.
            const QString title = episodeTitle(show, season, number, r.below(6));
            out << "#EXTINF:-1 tvg-id=\"\" tvg-name=\"" << title
                << "\" tvg-logo=\"http://images.example.com/series/" << int(qHash(show) % 100000)
                << ".jpg\" group-title=\"" << showGroup << "\"," << title << '\n';
            out << kServer << "/series/" << kUser << '/' << kPass << '/' << id
                << (r.chance(70) ? ".mp4" : ".mkv") << '\n';
        }
    }
    out.close();
}

// A playlist weighted towards long runs of series episodes, with longer attributes (country,
// language, catch-up, rating) and tagged titles. It draws from its own Random, in the same way as
// writeM3U.
void writeSeriesHeavyM3U(const QString &path, int entries, quint32 seed)
{
    static const std::array<const char *, 12> kEpisodeWords { "The Beginning", "Homecoming", "Dönüş",
        "Kayıp Mektup", "Night Falls", "Betrayal", "Yeni Bir Gün", "The Long Way Home", "Sır", "Reckoning",
        "Fırtına Öncesi", "Endgame" };
    static const std::array<const char *, 8> kTags { "[Multi-Sub]", "[TR Dublaj]", "[4K HDR]", "[Altyazılı]",
        "[FHD]", "[EN]", "[DE Synchron]", "" };
    static const std::array<const char *, 6> kLanguages { "Turkish", "English", "German", "French", "Arabic",
        "Spanish" };
    Random r(seed);
    Output out(path, false);
    out << "#EXTM3U url-tvg=\"" << kServer << "/xmltv.php?username=" << kUser << "&password=" << kPass
        << "\" refresh=\"3600\"\n";
    int live = 0;
    int film = 0;
    int episode = 0;
    QString show;
    QString showGroup;
    QString showLogo;
    int season = 1;
    int number = 0;
    int runLeft = 0;
    for (int i = 0; i < entries; ++i) {
        // A run of 65 episodes on average starts at 3.5 % of the other
        // entries: about 70 % of the entries are episodes.
        const int kind = runLeft > 0 ? 999 : r.below(1000);
        // The language is drawn for every entry, even when it ends up unused, so every entry
        // advances the sequence by the same first step.
        const char *language = r.pick(kLanguages);
        if (kind < 386) {
            const int index = live++;
            const QString name = channelName(index);
            out << "#EXTINF:-1 tvg-id=\"" << channelEpgId(index) << "\" tvg-name=\"" << name
                << "\" tvg-country=\"" << kCountries[size_t(index % int(kCountries.size()))]
                << "\" tvg-language=\"" << language << "\" tvg-logo=\"http://cdn.logos.example.com/channels/"
                << channelEpgId(index)
                << "/logo_400x400_transparent.png\" catchup=\"default\" catchup-days=\"" << r.between(1, 7)
                << "\" group-title=\"" << kCountryGroups[size_t(index % 8)] << " | " << r.pick(kGenres) << ' '
                << r.below(60) << "\"," << name << '\n';
            out << kServer << "/live/" << kUser << '/' << kPass << '/' << (index + 1) << ".ts\n";
        } else if (kind < 965) {
            const int id = 100000 + film++;
            const QString title = filmTitle(r) + QLatin1String(": ") + QString::fromUtf8(r.pick(kTitleSecond))
                + QStringLiteral(" (%1) ").arg(r.between(1960, 2025)) + QString::fromUtf8(r.pick(kTags));
            out << "#EXTINF:-1 tvg-id=\"\" tvg-name=\"" << title << "\" tvg-logo=\"http://img.example.com/m/"
                << id << "_" << int(r.next() % 1000000u) << ".jpg\" tvg-rating=\""
                << QByteArray::number(r.between(10, 95) / 10.0, 'f', 1) << "\" group-title=\"VOD | "
                << r.pick(kGenres) << " | " << (1960 + r.below(66)) << "\"," << title << '\n';
            out << kServer << "/movie/" << kUser << '/' << kPass << '/' << id << '.'
                << r.pick(kFilmExtensions) << '\n';
        } else {
            // Long runs of one show: whole seasons one after another.
            if (runLeft == 0) {
                show = showName(r) + QLatin1Char(' ') + QString::fromUtf8(r.pick(kTags));
                showGroup = QStringLiteral("SERIES | %1 | %2 %3")
                                .arg(QString::fromLatin1(r.pick(kGenres)))
                                .arg(QString::fromLatin1(language))
                                .arg(r.below(400));
                showLogo = QStringLiteral("http://img.example.com/s/%1.jpg").arg(r.next() % 10000000u);
                season = 1;
                number = 0;
                // between(10, 120) averages 65 episodes, which the earlier comment's arithmetic
                // rests on. A run that ends mid-season still counts as finished.
                runLeft = r.between(10, 120);
            }
            --runLeft;
            // Seasons here end after a fresh draw from 8 to 24 each episode, so they run longer
            // than in writeM3U.
            if (++number > r.between(8, 24)) {
                ++season;
                number = 1;
            }
            const int id = 500000 + episode++;
            QString title = episodeTitle(show, season, number, r.below(4));
            if (r.chance(60))
                title += QLatin1String(" - ") + QString::fromUtf8(r.pick(kEpisodeWords));
            out << "#EXTINF:-1 tvg-id=\"\" tvg-name=\"" << title << "\" tvg-logo=\"" << showLogo
                << "\" group-title=\"" << showGroup << "\"," << title << '\n';
            out << kServer << "/series/" << kUser << '/' << kPass << '/' << id
                << (r.chance(70) ? ".mp4" : ".mkv") << '\n';
        }
    }
    out.close();
}

void writeLiveStreams(const QString &path, int count, int categories, quint32 seed)
{
    Random r(seed);
    Output out(path, false);
    out << '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out << ',';
        // With categories of 0 or less, qMax gives below(1) = 0, so every stream lands in category
        // 1.
        const int category = categoryBase(CategoryKind::Live) + r.below(qMax(1, categories));
        const bool archive = r.chance(15);
        out << "{\"num\":" << (i + 1) << ",\"name\":" << json(channelName(i))
            << ",\"stream_type\":\"live\",\"stream_id\":" << (i + 1) << ",\"stream_icon\":"
            << json(r.chance(85) ? QStringLiteral("http://logos.example.com/%1.png").arg(channelEpgId(i))
                                 : QString())
            << ",\"epg_channel_id\":";
        // Eighty percent carry the guide id. The rest carry either JSON null or an empty string,
        // since readers must treat both as "no guide".
        if (r.chance(80))
            out << json(channelEpgId(i));
        else
            out << (r.chance(50) ? "null" : "\"\"");
        // The fields mix bare numbers and quoted numbers the way panels do: is_adult is always
        // text, tv_archive is 1 or "1" when archived, and the archive duration is "7", 3 or 0.
        // category_ids is always a bare number inside an array.
        out << ",\"added\":\"" << addedTime(r) << "\",\"is_adult\":" << (r.chance(2) ? "\"1\"" : "\"0\"")
            << ",\"category_id\":" << categoryIdValue(r, category) << ",\"category_ids\":[" << category << ']'
            << ",\"custom_sid\":" << (r.chance(70) ? "\"\"" : "null")
            << ",\"tv_archive\":" << (archive ? (r.chance(50) ? "1" : "\"1\"") : "0")
            << ",\"direct_source\":\"\",\"tv_archive_duration\":"
            << (archive ? (r.chance(50) ? QByteArray("\"7\"") : QByteArray("3")) : QByteArray("0")) << '}';
    }
    out << ']';
    out.close();
}

void writeVodStreams(const QString &path, int count, int categories, quint32 seed)
{
    Random r(seed);
    Output out(path, false);
    out << '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out << ',';
        const int id = 100000 + i;
        const int year = r.between(1960, 2025);
        const QString title = filmTitle(r);
        // Seventy percent of names are "Title (year)" and the rest are "TR: Title - year".
        // bench_filmography_match reads the trailing four digits of both forms as the year.
        const QString name = r.chance(70) ? QStringLiteral("%1 (%2)").arg(title).arg(year)
                                          : QStringLiteral("TR: %1 - %2").arg(title).arg(year);
        // The rating runs from 0.0 to 10.0 in steps of 0.1. rating_5based is half of it: 7.3 gives
        // 3.65, written as "3.65" in quotes one time in five and bare otherwise.
        const double rating = r.below(101) / 10.0;
        const int category = categoryBase(CategoryKind::Vod) + r.below(qMax(1, categories));
        out << "{\"num\":" << (i + 1) << ",\"name\":" << json(name) << ",\"title\":" << json(title)
            << ",\"year\":\"" << year << "\",\"stream_type\":\"movie\",\"stream_id\":" << id
            << ",\"stream_icon\":"
            << json(QStringLiteral("https://image.tmdb.example.org/t/p/w600_and_h900_bestv2/%1.jpg").arg(id))
            << ",\"rating\":" << ratingValue(r, rating) << ",\"rating_5based\":";
        if (r.chance(20))
            out << '"' << QByteArray::number(rating / 2, 'f', 2) << '"';
        else
            out << QByteArray::number(rating / 2, 'g', 4);
        out << ",\"added\":\"" << addedTime(r)
            << "\",\"is_adult\":0,\"category_id\":" << categoryIdValue(r, category) << ",\"category_ids\":["
            << category << "],\"container_extension\":\"" << r.pick(kFilmExtensions)
            << "\",\"custom_sid\":" << (r.chance(50) ? "\"\"" : "null") << ",\"direct_source\":\"\"}";
    }
    out << ']';
    out.close();
}

void writeSeries(const QString &path, int count, int categories, quint32 seed)
{
    Random r(seed);
    Output out(path, false);
    out << '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out << ',';
        // Series ids run from 1 upward, apart from the 100000-based film ids.
        const int id = i + 1;
        const int year = r.between(1990, 2025);
        const QString name = showName(r);
        const double rating = r.below(101) / 10.0;
        const int category = categoryBase(CategoryKind::Series) + r.below(qMax(1, categories));
        const QString cover
            = QStringLiteral("https://image.tmdb.example.org/t/p/w600_and_h900_bestv2/s%1.jpg").arg(id);
        // name carries the year in brackets and title does not. The plot contains a double quote
        // and an ampersand, so json() escaping is exercised on every record.
        out << "{\"num\":" << (i + 1) << ",\"name\":" << json(QStringLiteral("%1 (%2)").arg(name).arg(year))
            << ",\"title\":" << json(name) << ",\"year\":\"" << year
            << "\",\"stream_type\":\"series\",\"series_id\":" << id << ",\"cover\":" << json(cover)
            << ",\"plot\":"
            << json(QStringLiteral("%1 follows a family across %2 seasons. \"Gripping\" & unforgettable.")
                        .arg(name)
                        .arg(r.between(1, 9)))
            << ",\"cast\":" << json(people(r, 3)) << ",\"director\":" << json(people(r, 1))
            << ",\"genre\":" << json(genres(r)) << ",\"release_date\":"
            << json(QStringLiteral("%1-%2-%3")
                        .arg(year)
                        .arg(r.between(1, 12), 2, 10, QLatin1Char('0'))
                        .arg(r.between(1, 28), 2, 10, QLatin1Char('0')))
            << ",\"releaseDate\":" << json(QStringLiteral("%1-01-01").arg(year)) << ",\"last_modified\":\""
            << addedTime(r) << "\",\"rating\":" << ratingValue(r, rating)
            << ",\"rating_5based\":" << QByteArray::number(rating / 2, 'g', 4) << ",\"backdrop_path\":";
        if (r.chance(60))
            out << "[" << json(QStringLiteral("https://image.tmdb.example.org/t/p/w1280/b%1.jpg").arg(id))
                << "]";
        else
            out << "[]";
        out << ",\"youtube_trailer\":"
            << json(r.chance(40) ? QStringLiteral("dQw4w9WgXc%1").arg(i % 10) : QString()) << ",\"tmdb\":"
            << (r.chance(50) ? QByteArray("\"") + QByteArray::number(1000 + i) + "\"" : QByteArray("\"\""))
            << ",\"episode_run_time\":\"" << r.between(20, 60)
            << "\",\"category_id\":" << categoryIdValue(r, category) << ",\"category_ids\":[" << category
            << "]}";
    }
    out << ']';
    out.close();
}

void writeCategories(const QString &path, CategoryKind kind, int count, quint32 seed)
{
    Random r(seed);
    Output out(path, false);
    const int base = categoryBase(kind);
    out << '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out << ',';
        QString name;
        switch (kind) {
        case CategoryKind::Live:
            // Names cycle through their list. From the second pass onward a number is added: for
            // films, i = 13 gives 13 % 12 = 1, the second genre, with " 2" (13 / 12 + 1) after it.
            name = QString::fromUtf8(kCountryGroups[size_t(i % int(kCountryGroups.size()))]);
            if (i >= int(kCountryGroups.size()))
                name += QStringLiteral(" %1").arg(i / int(kCountryGroups.size()) + 1);
            break;
        case CategoryKind::Vod:
            name = QStringLiteral("VOD | %1")
                       .arg(QString::fromLatin1(kGenres[size_t(i % int(kGenres.size()))]));
            if (i >= int(kGenres.size()))
                name += QStringLiteral(" %1").arg(i / int(kGenres.size()) + 1);
            break;
        case CategoryKind::Series:
            name = QStringLiteral("SERIES | %1")
                       .arg(QString::fromLatin1(kGenres[size_t(i % int(kGenres.size()))]));
            if (i >= int(kGenres.size()))
                name += QStringLiteral(" %1").arg(i / int(kGenres.size()) + 1);
            break;
        }
        // Category ids are always quoted here and run from base to base + count - 1. About one in
        // ten names its kind's base id as its parent.
        out << "{\"category_id\":\"" << (base + i) << "\",\"category_name\":" << json(name)
            << ",\"parent_id\":" << (r.chance(90) ? 0 : base) << '}';
    }
    out << ']';
    out.close();
}

void writeXmltv(const QString &path, int channels, int days, bool gzip, quint32 seed, const QDate &firstDay)
{
    Random r(seed);
    Output out(path, gzip);
    // A fixed offset of three hours, matching the "+0300" written after every time, so the text
    // and the offset cannot disagree.
    const QTimeZone zone(3 * 3600);
    // An invalid firstDay falls back to a fixed day, so the default guide does not depend on when
    // it is generated.
    const QDateTime start(firstDay.isValid() ? firstDay : QDate(2025, 1, 6), QTime(0, 0), zone);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n"
           "<tv generator-info-name=\"zumli-bench\" generator-info-url=\"http://panel.example.com\">\n";
    // All channel elements come before any programme, in the same index order as the live streams
    // and playlists.
    for (int c = 0; c < channels; ++c) {
        out << "  <channel id=\"" << xml(channelEpgId(c)) << "\">\n    <display-name>" << xml(channelName(c))
            << "</display-name>\n    <icon src=\"http://logos.example.com/" << xml(channelEpgId(c))
            << ".png\" />\n  </channel>\n";
    }
    // The mean is 480 / 8 = 60 minutes, so each channel gets about 24 programmes a day.
    static const std::array<int, 8> durations { 30, 45, 60, 60, 60, 60, 75, 90 }; // an hour on average
    // Some entries contain an ampersand or angle brackets, which exercises xml() escaping. Entries
    // with %1 take a film title, which costs extra draws.
    static const std::array<const char *, 10> shows { "Haberler", "Ana Haber", "Sabah Programı",
        "Belgesel: Doğa", "Maç Önü", "Film: %1", "Dizi: %1", "Tom & Jerry", "Talk <Live>", "Gece Kuşağı" };
    const qint64 endSecs = start.addDays(days).toSecsSinceEpoch();
    const QString format = QStringLiteral("yyyyMMddHHmmss");
    for (int c = 0; c < channels; ++c) {
        const QByteArray channel = xml(channelEpgId(c));
        // Channels start at slightly different minutes, like real guides.
        qint64 t = start.toSecsSinceEpoch() - qint64(r.below(4)) * 15 * 60;
        // A programme starting before the end is written in full, so a channel's last programme
        // can stop after endSecs.
        while (t < endSecs) {
            const qint64 stop = t + qint64(durations[size_t(r.below(int(durations.size())))]) * 60;
            QString title = QString::fromUtf8(r.pick(shows));
            if (title.contains(QLatin1String("%1")))
                title = title.arg(filmTitle(r));
            out << "  <programme start=\"" << QDateTime::fromSecsSinceEpoch(t, zone).toString(format)
                << " +0300\" stop=\"" << QDateTime::fromSecsSinceEpoch(stop, zone).toString(format)
                << " +0300\" channel=\"" << channel << "\">\n    <title lang=\"tr\">" << xml(title)
                << "</title>\n    <desc lang=\"tr\">"
                << xml(QStringLiteral("%1 — bölüm %2. Ünlü konuklar, canlı yayın & sürprizler.")
                           .arg(title)
                           .arg(r.between(1, 300)))
                << "</desc>\n  </programme>\n";
            // Programmes follow one another with no gaps or overlaps within a channel.
            t = stop;
        }
    }
    out << "</tv>\n";
    out.close();
}

} // namespace BenchGenerator
