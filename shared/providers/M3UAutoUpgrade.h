#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class XtreamAPIService;

// Recognises a playlist link to a provider panel's "get.php" page with the
// account's user name and password in its query, and tries that account as
// an Xtream Codes account.
class M3UAutoUpgrade
{
public:
    M3UAutoUpgrade() = delete;

    struct Detection
    {
        QString baseURL; // scheme "://" host [":" port], no path, no closing slash
        QString username; // never empty
        QString password; // never empty

        friend bool operator==(const Detection &, const Detection &) = default;
    };

    // Takes a link apart: trimmed of blanks (not of line breaks), parsed as
    // a URL with a host, whose last path component is "get.php" in any
    // letter case and whose query has non-empty "username" and "password"
    // items (exact names; the last of each counts; percent-decoded, "+"
    // kept). The base is the scheme ("http" when the link has none), the
    // host and the port when the link names one. No side effects.
    static std::optional<Detection> detect(const QString &link);

    // Logs in to the detected account through the client (the shared one
    // by default) and answers whether the provider accepted it ("auth" 1).
    // Never throws. The client's credentials are the detection's only for
    // the login: afterwards, success or not, it holds again what it held
    // before (unless someone else wrote new credentials meanwhile, which are
    // then kept), so the active playlist's addresses are never built with
    // another account. A playlist kept as an Xtream Codes account writes its
    // own credentials when it is loaded.
    static QCoro::Task<bool> attemptUpgrade(Detection detection);
    static QCoro::Task<bool> attemptUpgrade(Detection detection, XtreamAPIService &client);
};
