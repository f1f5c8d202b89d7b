#include "shared/providers/M3UAutoUpgrade.h"

#include "shared/model/AccountInfo.h"
#include "shared/providers/M3UText.h"
#include "shared/providers/XtreamAPIService.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

// Line breaks and other control characters make the link no URL (a URL
// parser that quietly encoded them would hide a stray line break inside the
// password).
bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}

QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.sliced(slash + 1);
}

} // namespace

std::optional<M3UAutoUpgrade::Detection> M3UAutoUpgrade::detect(const QString &link)
{
    const QString trimmed = M3UText::trimBlanks(QStringView(link)).toString();
    if (trimmed.isEmpty() || hasControlCharacter(trimmed))
        return std::nullopt;
    const QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    if (lastPathComponent(url.path()).toLower() != "get.php"_L1)
        return std::nullopt;
    if (!url.hasQuery() || url.query().isEmpty())
        return std::nullopt;

    std::optional<QString> username;
    std::optional<QString> password;
    const QUrlQuery query(url);
    const QList<std::pair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    // QUrlQuery gives an item without "=" an empty value; both mean "no
    // usable value" below.
    for (const auto &[name, value] : items) {
        if (name == "username"_L1)
            username = value;
        else if (name == "password"_L1)
            password = value;
    }
    if (!username || username->isEmpty() || !password || password->isEmpty())
        return std::nullopt;

    const QString scheme = url.scheme().isEmpty() ? u"http"_s : url.scheme();
    QString base = scheme + "://"_L1 + url.host();
    if (url.port() != -1)
        base += u':' + QString::number(url.port());
    return Detection { base, *username, *password };
}

QCoro::Task<bool> M3UAutoUpgrade::attemptUpgrade(Detection detection)
{
    return attemptUpgrade(std::move(detection), XtreamAPIService::shared());
}

QCoro::Task<bool> M3UAutoUpgrade::attemptUpgrade(Detection detection, XtreamAPIService &client)
{
    const XtreamAPIService::Credentials previous = client.credentials();
    client.configure(detection.baseURL, detection.username, detection.password);

    bool accepted = false;
    try {
        // (No temporaries with destructors inside co_await expressions.)
        QCoro::Task<AccountInfo> login = client.authenticate();
        const AccountInfo account = co_await login;
        Q_UNUSED(account);
        accepted = true;
    } catch (...) {
        accepted = false; // (no co_return inside a handler)
    }

    // Put back what the client held, unless another writer replaced the
    // detection's credentials meanwhile (the last writer wins).
    const XtreamAPIService::Credentials now = client.credentials();
    if (now.baseURL == detection.baseURL && now.username == detection.username
        && now.password == detection.password) {
        if (previous.baseURL && previous.username && previous.password) {
            client.configure(*previous.baseURL, *previous.username, *previous.password);
        } else {
            client.setBaseURL(previous.baseURL);
            client.setUsername(previous.username);
            client.setPassword(previous.password);
        }
    }
    co_return accepted;
}
