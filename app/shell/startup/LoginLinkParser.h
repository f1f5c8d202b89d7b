#pragma once

#include <QString>

#include <optional>

// The text rules of the login form: how a typed server address or playlist
// link is completed, and how an account is read out of a link.
class LoginLinkParser
{
public:
    LoginLinkParser() = delete;

    struct XtreamCredentials
    {
        QString serverURL; // scheme "://" host [":" port]
        QString username;
        QString password;

        friend bool operator==(const XtreamCredentials &, const XtreamCredentials &) = default;
    };

    // Trimmed of white space and line breaks at both ends, with "http://" in
    // front unless it begins with "http://" or "https://" (letter case
    // counts, so "HTTP://x" becomes "http://HTTP://x"). Serves both the
    // server address and the playlist link.
    static QString withScheme(const QString &text);

    // Whether the trimmed text begins with a scheme ("ftp://", "rtsp://",
    // "HTTP://") other than exactly "http://" or "https://". Putting
    // "http://" in front of such a text would make an address of another
    // host, so the form refuses it instead.
    static bool hasForeignScheme(const QString &text);

    // The first "username" and "password" query items of a completed link,
    // when both are present and not empty, with the server made of the
    // link's scheme, host and explicit port. Path and other items play no
    // part. None for a link that is no URL or has no query.
    static std::optional<XtreamCredentials> extractXtreamCredentials(const QString &link);

    // Whether a completed server address or link can be requested: a valid
    // http(s) URL with a host and without white space or control characters
    // inside ("http://" alone would send the path as a host name).
    static bool formsHttpAddress(const QString &link);
};
