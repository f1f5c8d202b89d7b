/*
 * Loads, generates and serves the demo provider's catalogue. load passes each list file through
 * readList into an Index, which keeps the file bytes, each object element as compact JSON, and
 * element positions by category and by id. It then reads the playlist and guide and fills in
 * whichever guide form is missing. generatedFolder produces a folder for load by running the bench
 * generator once per scale and day into a cache. After loading, the two rewrite methods edit the
 * stored bytes in place, and list, objects and the id lookups answer from the Index without
 * reading files again.
 */
#include "tools/demo-provider/DemoCatalogue.h"

#include "bench/generator/BenchGenerator.h"
#include "shared/providers/XMLTVGzipInflater.h"
#include "tests/support/FakeHttpServer.h"
#include "tools/demo-provider/DemoArtwork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Describes one list file: the List it fills, its file name and the key its elements are indexed
// by. An empty key leaves byId empty.
struct ListFile
{
    DemoCatalogue::List list;
    const char *name;
    const char *idKey; // "" for the category lists
};

const ListFile kListFiles[] {
    { DemoCatalogue::List::LiveCategories, "live_categories.json", "" },
    { DemoCatalogue::List::LiveStreams, "live_streams.json", "stream_id" },
    { DemoCatalogue::List::VodCategories, "vod_categories.json", "" },
    { DemoCatalogue::List::VodStreams, "vod_streams.json", "stream_id" },
    { DemoCatalogue::List::SeriesCategories, "series_categories.json", "" },
    { DemoCatalogue::List::Series, "series.json", "series_id" },
};

const QString kPlaylistName = QStringLiteral("playlist.m3u");
const QString kGuideName = QStringLiteral("xmltv.xml");
const QString kGzipGuideName = QStringLiteral("xmltv.xml.gz");
const QString kCompleteMarker = QStringLiteral(".complete");

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// A missing file gives nullopt; a file that exists but cannot be opened throws.
std::optional<QByteArray> readIfPresent(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Ids and category ids arrive as numbers or as texts.
QString textOf(const QJsonValue &value)
{
    // Strings are trimmed and numbers are cut to qint64, so 12 and " 12" give the same key "12".
    // Any other value, including a missing key, gives an empty string.
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return {};
}

// Builds a JSON array from the picked elements. The reserve covers two brackets plus each element
// and one separator: elements of 10 and 20 bytes reserve 34 for the 33 written. An empty pick
// gives "[]".
QByteArray joined(const QList<QByteArray> &elements, const QList<int> &picked)
{
    qsizetype size = 2;
    for (const int i : picked)
        size += elements[i].size() + 1;
    QByteArray out;
    out.reserve(size);
    out += '[';
    for (qsizetype n = 0; n < picked.size(); ++n) {
        if (n > 0)
            out += ',';
        out += elements[picked[n]];
    }
    out += ']';
    return out;
}

// Dots become underscores so the scale can sit in a folder name: 0.5 gives "catalogue-scale-0_5-".
QString scaleName(double scale)
{
    QString text = QString::number(scale, 'g', 6);
    text.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("catalogue-scale-%1-").arg(text);
}

} // namespace

DemoCatalogue::Index DemoCatalogue::readList(const QString &path, const QString &idKey)
{
    Index index;
    const auto bytes = readIfPresent(path);
    // A missing file is served as an empty list with no indexed elements.
    if (!bytes) {
        index.raw = "[]";
        return index;
    }
    index.raw = *bytes;
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson(index.raw, &error);
    // A file that is present but is not a JSON array throws.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        fail(QStringLiteral("%1 is not a JSON list: %2").arg(path, error.errorString()));
    const QJsonArray array = doc.array();
    index.elements.reserve(array.size());
    for (const QJsonValue &value : array) {
        // Elements that are not objects stay in the full list (panels send
        // such), but no id or category can pick them out.
        if (!value.isObject())
            continue;
        const QJsonObject object = value.toObject();
        // position indexes elements, which holds objects only. byCategory and byId therefore point
        // into elements, not into raw.
        const int position = int(index.elements.size());
        index.elements.append(QJsonDocument(object).toJson(QJsonDocument::Compact));
        // Elements without a category are indexed under the empty string.
        index.byCategory[textOf(object.value(QStringLiteral("category_id")))].append(position);
        if (!idKey.isEmpty()) {
            bool ok = false;
            const qint64 id = textOf(object.value(idKey)).toLongLong(&ok);
            // An id that does not parse leaves the element out of byId. With a duplicate id, the
            // later element wins because insert replaces.
            if (ok)
                index.byId.insert(id, position);
        }
    }
    return index;
}

DemoCatalogue DemoCatalogue::load(const QString &dir)
{
    const QDir folder(dir);
    if (!folder.exists())
        fail(QStringLiteral("no catalogue folder %1").arg(dir));
    DemoCatalogue catalogue;
    bool found = false;
    // Any list file that is present counts as found. The playlist and guide count below only when
    // their content is non-empty.
    for (const ListFile &file : kListFiles) {
        const QString path = folder.filePath(QString::fromLatin1(file.name));
        found = found || QFileInfo::exists(path);
        catalogue.m_lists.insert(int(file.list), readList(path, QString::fromLatin1(file.idKey)));
    }
    catalogue.m_playlist = readIfPresent(folder.filePath(kPlaylistName)).value_or(QByteArray());
    catalogue.m_guide = readIfPresent(folder.filePath(kGuideName)).value_or(QByteArray());
    catalogue.m_gzipGuide = readIfPresent(folder.filePath(kGzipGuideName)).value_or(QByteArray());
    found = found || !catalogue.m_playlist.isEmpty() || !catalogue.m_guide.isEmpty()
        || !catalogue.m_gzipGuide.isEmpty();
    if (!found)
        fail(QStringLiteral("%1 holds none of the catalogue files (playlist.m3u, live_streams.json, "
                            "vod_streams.json, series.json, xmltv.xml, xmltv.xml.gz, ...)")
                 .arg(dir));

    // If only the gzip guide exists, it is inflated into m_guide and inflater errors are rethrown
    // with the file path. If only the plain guide exists, it is gzipped so both forms can be
    // served.
    if (catalogue.m_guide.isEmpty() && !catalogue.m_gzipGuide.isEmpty()) {
        XMLTVGzipInflater inflater;
        QByteArray &guide = catalogue.m_guide;
        try {
            inflater.feed(catalogue.m_gzipGuide, [&guide](QByteArrayView piece) { guide.append(piece); });
            inflater.finish();
        } catch (const std::exception &e) {
            fail(QStringLiteral("%1 cannot be inflated: %2").arg(folder.filePath(kGzipGuideName), e.what()));
        }
    } else if (catalogue.m_gzipGuide.isEmpty() && !catalogue.m_guide.isEmpty()) {
        catalogue.m_gzipGuide = FakeHttpServer::gzip(catalogue.m_guide);
    }
    return catalogue;
}

QString DemoCatalogue::generatedFolder(const QString &cacheDir, double scale, const QDate &today,
    const std::function<void(const QString &)> &progress)
{
    // The guide starts the day before today, and that day names the folder, so a new day leads to
    // a new folder.
    const QDate firstDay = today.addDays(-1);
    const QString prefix = scaleName(scale);
    const QDir cache(cacheDir);
    const QString name = prefix + firstDay.toString(QStringLiteral("yyyyMMdd"));
    const QString folder = cache.filePath(name);
    // The marker is written last, so its presence means an earlier run finished. An interrupted
    // run leaves no marker, and this call generates again.
    if (QFileInfo::exists(folder + QLatin1Char('/') + kCompleteMarker))
        return folder;

    if (!QDir().mkpath(cacheDir))
        fail(QStringLiteral("cannot create %1").arg(cacheDir));
    // Folders for other days at the same scale are removed. The ".making-" work folders do not
    // match the prefix and are left alone.
    for (const QString &old :
        cache.entryList({ prefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (old != name)
            QDir(cache.filePath(old)).removeRecursively();
    }
    // The catalogue is written into a temporary folder, which is removed automatically if
    // generation throws.
    QTemporaryDir work(cache.filePath(QStringLiteral(".making-XXXXXX")));
    if (!work.isValid())
        fail(QStringLiteral("cannot make a folder in %1").arg(cacheDir));
    BenchGenerator::writeCatalogue(work.path(), BenchGenerator::CatalogueSizes::atScale(scale), firstDay,
        [&progress](const QString &path, qint64) {
            if (progress)
                progress(QFileInfo(path).fileName());
        });
    QSaveFile marker(work.path() + QLatin1Char('/') + kCompleteMarker);
    if (!marker.open(QIODevice::WriteOnly) || !marker.commit())
        fail(QStringLiteral("cannot write into %1").arg(work.path()));
    // Anything already under the final name, such as a partial folder without a marker, is removed
    // so the rename can succeed.
    QDir(folder).removeRecursively();
    if (!QDir().rename(work.path(), folder))
        fail(QStringLiteral("cannot move the catalogue into %1").arg(folder));
    // Auto-remove is turned off after the move so the QTemporaryDir does not act on the old path.
    work.setAutoRemove(false);
    return folder;
}

void DemoCatalogue::rewritePanelAddress(
    const QString &baseUrl, const QString &username, const QString &password)
{
    // Replaces the panel address first, then the account in both its path form "/user/pass/" and
    // its query form. The new credentials are percent-encoded so characters such as "/" or "&"
    // cannot break the URLs.
    const auto panel = BenchGenerator::panelAddress().toUtf8();
    m_playlist.replace(panel, baseUrl.toUtf8());
    m_playlist.replace(
        '/' + BenchGenerator::panelUsername().toUtf8() + '/' + BenchGenerator::panelPassword().toUtf8() + '/',
        '/' + QUrl::toPercentEncoding(username) + '/' + QUrl::toPercentEncoding(password) + '/');
    m_playlist.replace("username=" + BenchGenerator::panelUsername().toUtf8()
            + "&password=" + BenchGenerator::panelPassword().toUtf8(),
        "username=" + QUrl::toPercentEncoding(username) + "&password=" + QUrl::toPercentEncoding(password));
}

void DemoCatalogue::rewriteArtworkAddresses(const QString &baseUrl)
{
    // Both raw and each element are rewritten because list serves either one, depending on whether
    // a category is asked for. Positions in byId and byCategory stay valid.
    for (Index &index : m_lists) {
        index.raw = DemoArtwork::localAddresses(index.raw, baseUrl);
        for (QByteArray &element : index.elements)
            element = DemoArtwork::localAddresses(element, baseUrl);
    }
    m_playlist = DemoArtwork::localAddresses(m_playlist, baseUrl);
    const QByteArray guide = DemoArtwork::localAddresses(m_guide, baseUrl);
    // The gzip guide is rebuilt only when the rewrite actually changed the guide.
    if (guide != m_guide) {
        m_guide = guide;
        m_gzipGuide = FakeHttpServer::gzip(m_guide);
    }
}

QList<QJsonObject> DemoCatalogue::objects(List list) const
{
    QList<QJsonObject> out;
    const auto it = m_lists.constFind(int(list));
    if (it == m_lists.cend())
        return out;
    out.reserve(it->elements.size());
    // Each call decodes every element again. A list that was never loaded gives an empty result.
    for (const QByteArray &element : it->elements)
        out.append(QJsonDocument::fromJson(element).object());
    return out;
}

QByteArray DemoCatalogue::list(List list, const QString &categoryId) const
{
    const auto it = m_lists.constFind(int(list));
    if (it == m_lists.cend())
        return "[]";
    // With no category, the answer is the file's own bytes, including elements that are not
    // objects. A category is trimmed to match the keys textOf made, and an unknown category gives
    // "[]".
    if (categoryId.isEmpty())
        return it->raw;
    return joined(it->elements, it->byCategory.value(categoryId.trimmed()));
}

int DemoCatalogue::count(List list) const
{
    const auto it = m_lists.constFind(int(list));
    return it == m_lists.cend() ? 0 : int(it->elements.size());
}

std::optional<QJsonObject> DemoCatalogue::element(List list, qint64 id) const
{
    const auto it = m_lists.constFind(int(list));
    if (it == m_lists.cend())
        return std::nullopt;
    const auto position = it->byId.constFind(id);
    if (position == it->byId.cend())
        return std::nullopt;
    return QJsonDocument::fromJson(it->elements[*position]).object();
}

std::optional<QJsonObject> DemoCatalogue::live(qint64 streamId) const
{
    return element(List::LiveStreams, streamId);
}

std::optional<QJsonObject> DemoCatalogue::film(qint64 streamId) const
{
    return element(List::VodStreams, streamId);
}

std::optional<QJsonObject> DemoCatalogue::series(qint64 seriesId) const
{
    return element(List::Series, seriesId);
}
