#include "tools/demo-provider/DemoSubtitleAnswers.h"

#include "tools/demo-provider/DemoMediaMaker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// The order matters: a language's index here is the last digit of every file id, so 0 is English
// and 1 Turkish; more than ten languages would no longer fit in that one digit.
const QStringList kLanguages { QStringLiteral("en"), QStringLiteral("tr") };
// Entry 0 is the 720p, trusted one and entry 1 the 1080p, hearing-impaired one; the entry is the
// id's second-to-last digit, so it must stay below ten.
constexpr int kEntriesPerLanguage = 2;

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The error body used for the 401 and 404 answers, a single "message" field.
QByteArray message(const QString &text)
{
    return compact({ { QStringLiteral("message"), text } });
}

} // namespace

DemoSubtitleAnswers::DemoSubtitleAnswers(
    const DemoCatalogue &catalogue, const DemoTmdbIds &ids, QString key, int filmSeconds)
    : m_catalogue(catalogue)
    , m_ids(ids)
    , m_key(std::move(key))
    , m_filmSeconds(filmSeconds)
{ }

// Packs the parts in decimal: titleId 603, entry 1, language 1 gives (6030 + 1) * 10 + 1 = 60311,
// so the last digit names the language and the one before it the entry.
qint64 DemoSubtitleAnswers::fileId(qint64 titleId, int entry, int language)
{
    return (titleId * 10 + entry) * 10 + language;
}

DemoSubtitleAnswers::Answer DemoSubtitleAnswers::answer(const QString &method, const QString &path,
    const QUrlQuery &query, const QByteArray &apiKey, const QByteArray &body, const QString &origin) const
{
    // Matched before the key check, so a link handed out by /api/v1/download can be fetched with
    // no Api-Key; up to 18 digits keeps the id inside qint64.
    static const QRegularExpression file(QStringLiteral("^/files/(\\d{1,18})\\.(srt|vtt)$"));
    if (const auto m = file.match(path); m.hasMatch() && method == QLatin1String("GET")) {
        const qint64 id = m.captured(1).toLongLong();
        // Only the last digit is read: an id ending in 2 to 9 gets 404, and the title part is
        // never looked up, so every file of one language has the same text.
        const int language = int(id % 10);
        if (language >= kLanguages.size())
            return { 404, message(QStringLiteral("Not found")) };
        // The cues span the film length given to the constructor; the Turkish file swaps the
        // English phrase for a Turkish one.
        QByteArray text = DemoMediaMaker::subtitles(m_filmSeconds);
        if (kLanguages[language] == QLatin1String("tr"))
            text.replace("Demo subtitle", "Demo altyaz\xc4\xb1");
        if (m.captured(2) == QLatin1String("vtt")) {
            // WebVTT writes the fraction of a second after a dot.
            static const QRegularExpression comma(QStringLiteral("(\\d\\d:\\d\\d:\\d\\d),(\\d\\d\\d)"));
            // SubRip times such as 00:01:02,500 become 00:01:02.500 and the WEBVTT header goes in
            // front; decoding to QString and back keeps the Turkish UTF-8 intact.
            text = "WEBVTT\n\n" + QString::fromUtf8(text).replace(comma, QStringLiteral("\\1.\\2")).toUtf8();
            return { 200, text, "text/vtt" };
        }
        return { 200, text, "application/x-subrip" };
    }
    // An empty key rejects every API call, since the check fails before any comparison.
    if (m_key.isEmpty() || apiKey != m_key.toUtf8())
        return { 401, message(QStringLiteral("You cannot consume this service")) };

    if (method == QLatin1String("GET") && path == QLatin1String("/api/v1/subtitles"))
        return { 200, search(query) };
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/download")) {
        const QJsonObject request = QJsonDocument::fromJson(body).object();
        // A missing or non-numeric file_id reads as 0 and is refused; only the language digit is
        // checked, so any positive id ending in 0 or 1 gets a link.
        const qint64 id = request.value(QStringLiteral("file_id")).toInteger();
        if (id <= 0 || id % 10 >= kLanguages.size())
            return { 404, message(QStringLiteral("Invalid file_id")) };
        const QString format = request.value(QStringLiteral("sub_format")).toString().toLower();
        // Only "srt", in any case, keeps SubRip; any other or missing sub_format gives WebVTT.
        const QString extension
            = format == QLatin1String("srt") ? QStringLiteral("srt") : QStringLiteral("vtt");
        const QString name = QStringLiteral("demo-%1.%2").arg(id).arg(extension);
        return { 200,
            compact({ { QStringLiteral("link"),
                          QStringLiteral("%1/files/%2.%3").arg(origin).arg(id).arg(extension) },
                { QStringLiteral("file_name"), name }, { QStringLiteral("requests"), 1 },
                { QStringLiteral("remaining"), 99 },
                { QStringLiteral("message"), QStringLiteral("Your quota will be renewed in 23 hours") },
                { QStringLiteral("reset_time"), QStringLiteral("23 hours and 59 minutes") } }) };
    }
    // Login and logout return fixed bodies and keep no session; no route in this file reads the
    // token.
    if (method == QLatin1String("POST") && path == QLatin1String("/api/v1/login"))
        return {
            200,
            R"({"token":"zumli-demo-token","user":{"allowed_downloads":100,"level":"Sub leecher","user_id":1,"vip":false},"status":200})"
        };
    if (method == QLatin1String("DELETE") && path == QLatin1String("/api/v1/logout"))
        return { 200, R"({"message":"token successfully destroyed","status":200})" };
    return { 404, message(QStringLiteral("Not found")) };
}

QString DemoSubtitleAnswers::titleFor(const QUrlQuery &query) const
{
    // tmdb_id is tried first as a film, then parent_tmdb_id as a series; an id DemoTmdbIds does
    // not know maps to catalogue id 0.
    for (const QString &item : { QStringLiteral("tmdb_id"), QStringLiteral("parent_tmdb_id") }) {
        const qint64 id = query.queryItemValue(item).toLongLong();
        if (id <= 0)
            continue;
        const bool film = item == QLatin1String("tmdb_id");
        const qint64 catalogueId
            = m_ids.catalogueId(film ? DemoTmdbIds::Kind::Film : DemoTmdbIds::Kind::Series, id).value_or(0);
        const auto found = film ? m_catalogue.film(catalogueId) : m_catalogue.series(catalogueId);
        if (found) {
            const QString title = found->value(QStringLiteral("title")).toString();
            // An empty "title" falls back to the object's "name".
            return title.isEmpty() ? found->value(QStringLiteral("name")).toString() : title;
        }
    }
    const QString text = query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed();
    // With no usable id and no query text the entries are named after "Demo".
    return text.isEmpty() ? QStringLiteral("Demo") : text;
}

QByteArray DemoSubtitleAnswers::search(const QUrlQuery &query) const
{
    // Asked languages are lowercased and split on commas; an unknown code adds nothing and a
    // repeated one repeats its entries.
    QStringList languages = query.queryItemValue(QStringLiteral("languages"))
                                .toLower()
                                .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (languages.isEmpty())
        languages = kLanguages;
    const QString title = titleFor(query);
    qint64 titleId = query.queryItemValue(QStringLiteral("tmdb_id")).toLongLong();
    if (titleId <= 0)
        titleId = query.queryItemValue(QStringLiteral("parent_tmdb_id")).toLongLong();
    // With no TMDB id the title's hash, reduced below 100000, stands in, so within one run the
    // same title gives the same file ids.
    if (titleId <= 0)
        titleId = qHash(title) % 100000;
    QString release = title;
    // Runs of anything but ASCII letters and digits become one dot: "The Long Night" gives
    // The.Long.Night, the file name The.Long.Night.720p.en.srt and the release
    // The.Long.Night.720p.en.
    release.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("."));
    QJsonArray data;
    for (const QString &language : languages) {
        const int index = int(kLanguages.indexOf(language));
        if (index < 0)
            continue;
        for (int entry = 0; entry < kEntriesPerLanguage; ++entry) {
            const qint64 file = fileId(titleId, entry, index);
            const QString name
                = QStringLiteral("%1.%2.%3.srt")
                      .arg(release, entry == 0 ? QStringLiteral("720p") : QStringLiteral("1080p"), language);
            // The entry id is a string while files[].file_id stays a number, the form
            // /api/v1/download reads back.
            data.append(QJsonObject { { QStringLiteral("id"), QString::number(file) },
                { QStringLiteral("type"), QStringLiteral("subtitle") },
                { QStringLiteral("attributes"),
                    QJsonObject { { QStringLiteral("subtitle_id"), QString::number(file) },
                        { QStringLiteral("language"), language },
                        { QStringLiteral("download_count"), 1200 - 300 * entry },
                        { QStringLiteral("hearing_impaired"), entry == 1 },
                        { QStringLiteral("hd"), entry == 1 }, { QStringLiteral("fps"), 15.0 },
                        { QStringLiteral("ratings"), 8.0 - entry },
                        { QStringLiteral("from_trusted"), entry == 0 },
                        { QStringLiteral("release"), name.chopped(4) },
                        { QStringLiteral("upload_date"), QStringLiteral("2024-01-15T10:00:00Z") },
                        { QStringLiteral("files"),
                            QJsonArray { QJsonObject { { QStringLiteral("file_id"), file },
                                { QStringLiteral("file_name"), name } } } } } } });
        }
    }
    // All matches fit one page, so total_count is simply the number of entries built.
    return compact({ { QStringLiteral("total_pages"), 1 }, { QStringLiteral("total_count"), data.size() },
        { QStringLiteral("per_page"), 60 }, { QStringLiteral("page"), 1 },
        { QStringLiteral("data"), data } });
}
