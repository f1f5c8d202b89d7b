/*
 * Implements the form's text rules with Qt's URL classes. withScheme and hasForeignScheme work on
 * the trimmed text, while extractXtreamCredentials and formsHttpAddress parse a link in strict
 * mode, so callers complete the text first and then check or read it.
 */
#include "LoginLinkParser.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

bool hasBlankOrControl(QStringView text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

QString LoginLinkParser::withScheme(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith("http://"_L1) || trimmed.startsWith("https://"_L1))
        return trimmed;
    return "http://"_L1 + trimmed;
}

bool LoginLinkParser::hasForeignScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = scheme.match(trimmed);
    if (!match.hasMatch())
        return false;
    const QString prefix = match.captured();
    return prefix != "http://"_L1 && prefix != "https://"_L1;
}

std::optional<LoginLinkParser::XtreamCredentials> LoginLinkParser::extractXtreamCredentials(
    const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;

    std::optional<QString> username;
    std::optional<QString> password;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        // Only the first occurrence of each name is kept: "?username=a&username=b" yields "a".
        if (name == "username"_L1 && !username)
            username = value;
        else if (name == "password"_L1 && !password)
            password = value;
    }
    if (!username || username->isEmpty() || !password || password->isEmpty())
        return std::nullopt;

    QString server = (url.scheme().isEmpty() ? u"http"_s : url.scheme()) + "://"_L1 + url.host();
    // port() is -1 when the link names no port, so the default port is left implicit.
    if (url.port() != -1)
        server += u':' + QString::number(url.port());
    return XtreamCredentials { server, *username, *password };
}

bool LoginLinkParser::formsHttpAddress(const QString &link)
{
    if (hasBlankOrControl(link))
        return false;
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == "http"_L1 || scheme == "https"_L1;
}
