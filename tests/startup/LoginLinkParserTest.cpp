/*
 * Table-driven checks of the login link parser's static helpers: completing a typed address with a
 * scheme, reading Xtream account items from a link's query, refusing schemes other than HTTP, and
 * testing whether a link forms a downloadable HTTP address. Each row pairs an input with its
 * expected result, and the input is streamed into the failure message so a failing row names
 * itself.
 */
#include "app/shell/startup/LoginLinkParser.h"

#include <gtest/gtest.h>

namespace {

using Credentials = LoginLinkParser::XtreamCredentials;

TEST(LoginLinkParser, CompletesTheSchemeOnlyWhenTheExactPrefixIsMissing)
{
    const struct
    {
        QString typed;
        QString completed;
    } cases[] = {
        { "panel.example:8080", "http://panel.example:8080" },
        { "  \n panel.example/ \t", "http://panel.example/" }, // trimmed; a trailing "/" stays
        { "https://panel.example", "https://panel.example" },
        { "http://panel.example", "http://panel.example" },
        { "HTTP://panel.example", "http://HTTP://panel.example" }, // the prefix test is case-sensitive
        { "   ", "http://" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoginLinkParser::withScheme(c.typed), c.completed) << c.typed.toStdString();
}

TEST(LoginLinkParser, ReadsTheFirstAccountItemsOfALink)
{
    const struct
    {
        QString link;
        // An empty optional means the link yields no usable username and password pair. EXPECT_EQ
        // on std::optional checks both that a value is present and that all three fields match.
        std::optional<Credentials> expected;
    } cases[] = {
        { "http://panel.example:8080/get.php?username=ali&password=s3cret&type=m3u_plus",
            Credentials { "http://panel.example:8080", "ali", "s3cret" } },
        // Any path: only scheme, host and an explicit port make the server.
        { "https://cdn.example/lists/playlist.m3u?password=p%20w&username=veli",
            Credentials { "https://cdn.example", "veli", "p w" } },
        // The first item of each name counts.
        { "http://h.example/get.php?username=first&username=second&password=a&password=b",
            Credentials { "http://h.example", "first", "a" } },
        // An empty first item is not overruled by a later one.
        { "http://h.example/get.php?username=&username=late&password=x", std::nullopt },
        { "http://h.example/get.php?username=ali", std::nullopt },
        { "http://h.example/get.php?Username=ali&Password=x", std::nullopt }, // names are case-sensitive
        { "http://h.example/list.m3u", std::nullopt },
        { "http://h.example/get.php?", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoginLinkParser::extractXtreamCredentials(c.link), c.expected) << c.link.toStdString();
}

TEST(LoginLinkParser, RefusesSchemesOtherThanHttpAndLinksThatCannotBeDownloaded)
{
    const struct
    {
        QString text;
        // True for any scheme but lowercase http or https, including uppercase "HTTP". The last
        // two rows show that text without "://", or with "://" only after a path, names no scheme.
        bool foreignScheme;
    } schemes[] = {
        { "ftp://files.example/list.m3u", true },
        { "  rtsp://cam.example/stream", true },
        { "HTTP://panel.example", true },
        { "file:///etc/passwd", true },
        { "http://panel.example", false },
        { "https://panel.example", false },
        { "panel.example:8080", false }, // no "//": a host and a port
        { "panel.example/path?x=a://b", false },
    };
    for (const auto &c : schemes)
        EXPECT_EQ(LoginLinkParser::hasForeignScheme(c.text), c.foreignScheme) << c.text.toStdString();

    const struct
    {
        QString link;
        // Per the rows, the link is refused when it has no host, a space or newline in the host or
        // path, or an unclosed IPv6 bracket.
        bool downloadable;
    } links[] = {
        { "http://cdn.example/list.m3u", true },
        { "https://cdn.example:8443/a/b.m3u8?token=x", true },
        { "http://", false },
        { "http://bad host.example/list.m3u", false },
        { "http://cdn.example/list m3u", false },
        { "http://cdn.example/list\n.m3u", false },
        { "http://[::1/list.m3u", false },
    };
    for (const auto &c : links)
        EXPECT_EQ(LoginLinkParser::formsHttpAddress(c.link), c.downloadable) << c.link.toStdString();
}

} // namespace
