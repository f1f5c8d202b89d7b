/*
 * Turns a caught failure into the text a screen shows, in the interface language. The public
 * describe first unwraps an exception_ptr, then tests the error against each known error type in a
 * fixed order; the first type that matches is worded by its own helper, which picks a
 * LocalizationManager text for its kind and may add an HTTP status, a size limit or a host. Failed
 * transfers of several error types all go through transferFailure, which sorts the Qt network code
 * with NetworkFailure and wraps the words with networkError so that only one prefix leads. An
 * error of no known type shows its own message, or the generic unknown-error text.
 */
#include "shared/viewmodels/ErrorText.h"

#include "shared/metadata/OpenSubtitlesError.h"
#include "shared/metadata/TMDBError.h"
#include "shared/model/M3UError.h"
#include "shared/persistence/SQLiteIndexDatabase.h"
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/providers/APIError.h"
#include "shared/providers/EPGUnavailableError.h"
#include "shared/providers/M3UTransferError.h"
#include "shared/providers/XMLTVDecompressionError.h"
#include "shared/providers/XMLTVError.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/NetworkFailure.h"
#include "shared/services/URLError.h"

#include <QNetworkReply>

using namespace Qt::StringLiterals;

namespace {

using K = LocalizedKey;

QString text(LocalizedKey key, AppLanguage language)
{
    return LocalizationManager::text(key, language);
}

QString networkPrefix(AppLanguage language)
{
    // The prefix that networkError adds and also strips. It is built for each language so that a
    // detail worded in any of them can be matched.
    return text(LocalizedKey::networkError, language) + u": "_s;
}

// "(HTTP 503)".
QString httpStatus(int status)
{
    return u"(HTTP "_s + QString::number(status) + u')';
}

// The size of a download limit as people read it.
QString limitText(qint64 bytes, AppLanguage language)
{
    // Whole mebibytes are shown in MiB, and any other size in bytes: 5242880 gives "5 MiB", while
    // 1500000 gives "1500000" and the bytes unit. A limit below one MiB is always shown in bytes.
    constexpr qint64 mebibyte = qint64(1) << 20;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MiB"_s;
    return QString::number(bytes) + u' ' + text(K::bytesUnit, language);
}

QString downloadTooLarge(qint64 limitBytes, AppLanguage language)
{
    return text(K::errorDownloadTooLarge, language) + u" ("_s + limitText(limitBytes, language) + u")."_s;
}

// What the failure was, in the interface language; a failed connection for
// one without an entry (the network layer's own words are English only).
QString failureWords(const NetworkFailure &failure, AppLanguage language)
{
    // The timedOut and cancelled kinds fall through to the generic failed-connection text here,
    // but transferFailure answers both before it calls this.
    switch (failure.kind()) {
    case NetworkFailure::Kind::refused:
        return text(K::networkRefused, language);
    case NetworkFailure::Kind::hostNotFound:
        // The host is added in parentheses only when the failure names one.
        return failure.host().isEmpty() ? text(K::networkHostNotFound, language)
                                        : text(K::networkHostNotFound, language) + u" ("_s + failure.host() + u')';
    case NetworkFailure::Kind::unreachable:
        return text(K::networkUnreachable, language);
    case NetworkFailure::Kind::secureConnection:
        return text(K::networkSecureFailed, language);
    case NetworkFailure::Kind::serverStatus:
        // The status is added only when it is positive, so a status of 0 gives the bare
        // server-status text.
        return failure.httpStatus() > 0
            ? text(K::networkServerStatus, language) + u' ' + httpStatus(failure.httpStatus())
            : text(K::networkServerStatus, language);
    case NetworkFailure::Kind::closedEarly:
        return text(K::networkClosedEarly, language);
    case NetworkFailure::Kind::unpackFailed:
        return text(K::networkUnpackFailed, language);
    case NetworkFailure::Kind::unpackTooLarge:
        return text(K::networkUnpackTooLarge, language);
    case NetworkFailure::Kind::timedOut:
    case NetworkFailure::Kind::cancelled:
    case NetworkFailure::Kind::other:
        break;
    }
    return text(K::networkFailed, language);
}

QString transferFailure(QNetworkReply::NetworkError code, const QString &detail, AppLanguage language,
    ErrorText::Context context, int status = 0)
{
    // Sorts the Qt code, the detail and the status into one kind. A timeout and a cancellation get
    // their own texts and no network prefix.
    const NetworkFailure failure = NetworkFailure::of(code, detail, status);
    if (failure.kind() == NetworkFailure::Kind::timedOut)
        return ErrorText::timedOut(language);
    if (failure.kind() == NetworkFailure::Kind::cancelled)
        return text(K::errorCancelled, language);
    const QString words = failureWords(failure, language);
    // For the film database the words follow its own unreachable text instead of the network
    // prefix.
    if (context == ErrorText::Context::tmdb)
        return text(K::tmdbUnreachable, language) + u": "_s + words;
    return ErrorText::networkError(words, language);
}

QString describeAPIError(const APIError &error, AppLanguage language)
{
    switch (error.kind()) {
    case APIError::Kind::networkError:
        // A cancellation is matched by its fixed detail before anything else, so it never reads as
        // a network failure.
        if (error.detail() == APIError::cancellationDetail())
            return text(K::errorCancelled, language);
        if (error.limitBytes() > 0)
            return downloadTooLarge(error.limitBytes(), language);
        // The detail is then the decoder's English or the client's Turkish.
        if (error.retriedCause() == APIError::Kind::invalidResponse)
            return ErrorText::networkError(text(K::errorInvalidResponse, language), language);
        // Any other retried cause is shown as unreadable data.
        if (error.retriedCause())
            return ErrorText::networkError(text(K::errorUnreadableData, language), language);
        // A real transfer code or a positive status lets transferFailure word the failure by its
        // kind. Otherwise the detail is shown as it is, under the prefix.
        if (error.transferCode() != QNetworkReply::NoError || error.statusCode() > 0) {
            return transferFailure(
                error.transferCode(), error.detail(), language, ErrorText::Context::provider, error.statusCode());
        }
        return ErrorText::networkError(error.detail(), language);
    case APIError::Kind::invalidURL:
        return text(LocalizedKey::invalidUrl, language);
    case APIError::Kind::noData:
        return text(K::errorNoData, language);
    case APIError::Kind::decodingError:
        return text(K::errorUnreadableData, language);
    case APIError::Kind::authenticationFailed:
        return text(LocalizedKey::authenticationFailed, language);
    case APIError::Kind::invalidResponse:
        return text(K::errorInvalidResponse, language);
    }
    // Reached only for a kind outside the enumerators.
    return error.message();
}

QString describeM3UError(const M3UError &error, AppLanguage language)
{
    switch (error.kind()) {
    case M3UError::Kind::invalidURL:
        return text(K::errorInvalidM3UAddress, language);
    case M3UError::Kind::invalidEncoding:
        return text(K::errorM3UEncoding, language);
    case M3UError::Kind::notM3UFormat:
        return text(K::errorNotM3U, language);
    case M3UError::Kind::noChannelsFound:
        return text(K::errorNoChannelsInPlaylist, language);
    case M3UError::Kind::httpError:
        break;
    }
    // A missing status counts as 0. For example, 502 gives the provider-server text, "(HTTP 502)",
    // a dash and the try-later hint; 512 gives the refused text; 418, or a missing status, gives
    // the generic server text with "(HTTP 418)" or "(HTTP 0)".
    const int status = error.statusCode().value_or(0);
    if (status == 401 || status == 403)
        return text(K::errorLoginRefused, language) + u' ' + httpStatus(status) + u" — "_s
            + text(K::errorLoginRefusedHint, language);
    if (status == 404)
        return text(K::errorAddressNotFound, language);
    if (status == 429)
        return text(K::errorTooManyRequests, language);
    if (status >= 500 && status <= 511)
        return text(K::errorProviderServer, language) + u' ' + httpStatus(status) + u" — "_s
            + text(K::errorTryLater, language);
    if (status == 512)
        return text(K::errorProviderRefused, language);
    return text(K::errorServerStatus, language) + u' ' + httpStatus(status);
}

QString describeTMDBError(const TMDBError &error, AppLanguage language)
{
    // A build without film database access is reported as that before the kind is looked at.
    if (error.isNotConfigured())
        return text(K::tmdbNotConfiguredForBuild, language);
    switch (error.kind()) {
    case TMDBError::Kind::invalidURL:
        return text(K::tmdbRequestNotBuilt, language);
    case TMDBError::Kind::requestFailed:
        return text(K::tmdbUnreachable, language) + u'.';
    case TMDBError::Kind::decodingFailed:
        return text(K::tmdbAnswerUnreadable, language);
    case TMDBError::Kind::notFound:
        return text(K::tmdbNotFound, language);
    }
    return error.message();
}

QString describeOpenSubtitlesError(const OpenSubtitlesError &error, AppLanguage language)
{
    switch (error.kind()) {
    case OpenSubtitlesError::Kind::http:
        // A status of 0 means no answer came at all, so there is no status to show.
        return error.statusCode() == 0
            ? text(K::subtitlesNoAnswer, language)
            : text(K::subtitlesRefused, language) + u' ' + httpStatus(error.statusCode()) + u'.';
    case OpenSubtitlesError::Kind::decode:
        return text(K::subtitlesAnswerUnreadable, language);
    case OpenSubtitlesError::Kind::notConfigured:
        return text(K::subtitlesNotConfiguredForBuild, language);
    case OpenSubtitlesError::Kind::invalidURL:
        return text(K::subtitlesRequestNotBuilt, language);
    case OpenSubtitlesError::Kind::invalidIMDBId:
        return text(K::imdbIdUnreadable, language);
    case OpenSubtitlesError::Kind::noResults:
        return text(K::subtitlesNoResults, language);
    case OpenSubtitlesError::Kind::noDownloadableFile:
        return text(K::subtitleHasNoFile, language);
    }
    return error.message();
}

QString describeGuideError(const XMLTVError &error, AppLanguage language)
{
    switch (error.kind()) {
    case XMLTVError::Kind::httpError:
        // The status is always shown here, even when it is 0.
        return text(K::guideServerNoAnswer, language) + u' ' + httpStatus(error.statusCode()) + u'.';
    case XMLTVError::Kind::parseFailed:
        // The reader's own message is English: it is logged, not shown.
        switch (error.parseFault()) {
        case XMLTVError::ParseFault::malformed:
            return text(K::guideFileUnreadable, language) + u": "_s + text(K::guideFileDamaged, language);
        case XMLTVError::ParseFault::incomplete:
            return text(K::guideFileUnreadable, language) + u": "_s + text(K::guideFileIncomplete, language);
        case XMLTVError::ParseFault::unknown:
            break;
        }
        return text(K::guideFileUnreadable, language) + u'.';
    case XMLTVError::Kind::tooManyProgrammes:
        return text(K::guideTooManyProgrammes, language) + u" ("_s + QString::number(error.limit()) + u")."_s;
    }
    return error.message();
}

QString describeDecompressionError(const XMLTVDecompressionError &error, AppLanguage language)
{
    switch (error.kind()) {
    case XMLTVDecompressionError::Kind::corrupt: {
        // zlib's own words (English) say what is wrong; without them the
        // reason is the damage itself.
        const QString message = error.message();
        // Only the text after the first ": " is kept as the detail. For "inflate: bad block" the
        // detail is "bad block"; a message without ": " gives an empty detail and the damaged-file
        // text instead.
        const qsizetype colon = message.indexOf(u": "_s);
        const QString detail = colon < 0 ? QString() : message.mid(colon + 2).trimmed();
        return text(K::guideUnpackFailed, language) + u": "_s
            + (detail.isEmpty() ? text(K::guideFileDamaged, language) : detail);
    }
    case XMLTVDecompressionError::Kind::truncated:
        return text(K::guideUnpackFailed, language) + u": "_s + text(K::guideFileIncomplete, language);
    case XMLTVDecompressionError::Kind::tooLarge:
        // The limit is cut down to whole MB by integer division: 209715200 bytes gives "200 MB",
        // and a limit under 1 MiB gives "0 MB".
        return text(K::guideTooLargeUnpacked, language) + u" ("_s
            + QString::number(error.limitBytes() / (1024 * 1024)) + u" MB)."_s;
    }
    return error.message();
}

} // namespace

QString ErrorText::describe(const std::exception_ptr &error, AppLanguage language, Context context)
{
    // Rethrowing is the only way to reach the typed error inside an exception_ptr.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        return describe(thrown, language, context);
    } catch (...) {
        // A thrown value that is not a std::exception has no message to show.
        return text(LocalizedKey::unknownError, language);
    }
}

QString ErrorText::describe(const std::exception &error, AppLanguage language, Context context)
{
    // The first matching cast wins. A type tested earlier is therefore worded by its own helper,
    // even if a type tested later would also match it.
    if (const auto *api = dynamic_cast<const APIError *>(&error))
        return describeAPIError(*api, language);
    if (const auto *url = dynamic_cast<const URLError *>(&error)) {
        if (url->code() == URLError::Code::timedOut)
            return timedOut(language);
        if (url->code() == URLError::Code::cancelled)
            return text(K::errorCancelled, language);
        return transferFailure(url->networkError(), url->message(), language, context);
    }
    if (const auto *transfer = dynamic_cast<const M3UTransferError *>(&error))
        return transferFailure(transfer->code(), transfer->message(), language, context);
    if (const auto *m3u = dynamic_cast<const M3UError *>(&error))
        return describeM3UError(*m3u, language);
    if (const auto *tmdb = dynamic_cast<const TMDBError *>(&error))
        return describeTMDBError(*tmdb, language);
    if (const auto *subtitles = dynamic_cast<const OpenSubtitlesError *>(&error))
        return describeOpenSubtitlesError(*subtitles, language);
    if (const auto *transport = dynamic_cast<const OpenSubtitlesTransportError *>(&error)) {
        return transferFailure(static_cast<QNetworkReply::NetworkError>(transport->networkErrorCode()),
            transport->message(), language, context);
    }
    if (dynamic_cast<const OpenSubtitlesFileError *>(&error))
        return text(K::subtitleNotSaved, language);
    // A store error says nothing of what was being opened, so the caller's context picks the
    // movie, series or channel index text.
    if (dynamic_cast<const SQLiteIndexDatabase::StoreError *>(&error))
        return indexUnavailable(context, language);
    if (dynamic_cast<const EPGUnavailableError *>(&error))
        return text(LocalizedKey::guideCouldNotLoad, language);
    if (const auto *guide = dynamic_cast<const XMLTVError *>(&error))
        return describeGuideError(*guide, language);
    if (const auto *inflating = dynamic_cast<const XMLTVDecompressionError *>(&error))
        return describeDecompressionError(*inflating, language);
    if (const auto *tooLarge = dynamic_cast<const DownloadTooLargeError *>(&error))
        return downloadTooLarge(tooLarge->limitBytes(), language);
    // A ZumliError with an empty message gets the unknown-error text, not its what(). Any other
    // exception shows its what() as UTF-8 when that is not empty.
    if (const auto *zumli = dynamic_cast<const ZumliError *>(&error)) {
        if (!zumli->message().isEmpty())
            return zumli->message();
    } else if (error.what() && *error.what()) {
        return QString::fromUtf8(error.what());
    }
    return text(LocalizedKey::unknownError, language);
}

QString ErrorText::networkError(const QString &detail, AppLanguage language)
{
    // The detail is trimmed first, so the prefix tests see no leading spaces.
    QString rest = detail.trimmed();
    // A detail that is itself a network error (an inner failure passed on)
    // loses its own prefix, whichever language wrote it.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (AppLanguage any : allAppLanguages) {
            const QString prefix = networkPrefix(any);
            if (rest.startsWith(prefix)) {
                rest = rest.mid(prefix.size()).trimmed();
                stripped = true;
            } else if (rest == prefix.trimmed()) {
                rest.clear();
            }
        }
    }
    // Nothing left to show: the bare network-error text stands alone, without a trailing ": ".
    if (rest.isEmpty())
        return text(LocalizedKey::networkError, language);
    return networkPrefix(language) + rest;
}

QString ErrorText::timedOut(AppLanguage language)
{
    return text(K::errorTimedOut, language);
}

QString ErrorText::indexUnavailable(Context context, AppLanguage language)
{
    switch (context) {
    case Context::movieIndex:
        return text(K::movieIndexUnavailable, language);
    case Context::seriesIndex:
        return text(K::seriesIndexUnavailable, language);
    // Every context other than movie or series, the provider included, is worded as the channel
    // index.
    default:
        return text(K::channelIndexUnavailable, language);
    }
}
