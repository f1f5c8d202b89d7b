// The libvlc engine's texts: option lists from the settings, track names and
// languages, codec names and the video-information texts. None of it needs
// libvlc.

#include "app/playback/vlc/VLCPlaybackService.h"
#include "shared/services/LocalizationManager.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <numeric>

using FontSize = SubtitleSettings::SubtitleFontSize;
using Color = SubtitleSettings::SubtitleColor;

// ---- options ----

// libvlc draws a subtitle line at the picture height divided by this
// number, so a larger size has a smaller number. The lines come out as tall
// as libmpv's 36, 48, 60 and 72 points on a 720-line picture.
int VLCPlaybackService::subtitleSizeNumber(FontSize size)
{
    // Each enumerator returns its own number; the trailing 15 is reached only for a value outside
    // the four enumerators, which then gets the medium size.
    switch (size) {
    case FontSize::small:
        return 20;
    case FontSize::medium:
        return 15;
    case FontSize::large:
        return 12;
    case FontSize::extraLarge:
        return 10;
    }
    return 15;
}

int VLCPlaybackService::subtitleColorValue(Color color)
{
    // The colours are 0xRRGGBB values that QString::number later writes in decimal, so white
    // appears in an option as 16777215 and yellow as 16776960.
    switch (color) {
    case Color::white:
        return 0xFFFFFF;
    case Color::yellow:
        return 0xFFFF00;
    case Color::green:
        return 0x00FF00;
    case Color::cyan:
        return 0x00FFFF;
    // The three dark choices share black; whether a background shows at all is decided by the
    // opacity options in styleOptions, not by this value.
    case Color::black:
    case Color::transparentBlack:
    case Color::transparent:
        return 0x000000;
    }
    return 0;
}

int VLCPlaybackService::bufferMilliseconds(BufferLevel level)
{
    // Like the other two mappings, an out-of-range value falls through to the default below, here
    // the medium 3000 ms.
    switch (level) {
    case BufferLevel::off:
        return 0;
    case BufferLevel::low:
        return 1500;
    case BufferLevel::medium:
        return 3000;
    case BufferLevel::high:
        return 6000;
    }
    return 3000;
}

namespace {

// The background opacity on libvlc's 0 to 255 scale (an opacity that is not
// a number counts as 0; the settings screen gives 0 to 1).
int opacityValue(double opacity)
{
    // std::clamp hands a NaN back unchanged, and turning NaN into an int is undefined, so it is
    // caught before the clamp.
    if (std::isnan(opacity))
        return 0;
    // The product is truncated, not rounded: 0.5 gives 127, 1.5 is clamped to 1 and gives 255, and
    // -0.2 gives 0.
    return int(std::clamp(opacity, 0.0, 1.0) * 255);
}

// The style options shared by the library and the media lists; `prefix` is
// "--" or ":".
QStringList styleOptions(
    const SubtitleSettings &s, const QString &prefix, bool withTextScale, int shadowOpacity)
{
    const int size = VLCPlaybackService::subtitleSizeNumber(s.fontSize);
    QStringList options;
    options << prefix + QStringLiteral("freetype-rel-fontsize=") + QString::number(size);
    // The relative size alone sets the size: no second scale on top of it.
    if (withTextScale)
        options << prefix + QStringLiteral("sub-text-scale=100");
    options << prefix + QStringLiteral("freetype-color=")
            + QString::number(VLCPlaybackService::subtitleColorValue(s.textColor));
    // A disabled outline still writes an explicit thickness of 0 instead of leaving the option
    // out, so the list always sets the thickness.
    if (s.outline) {
        options << prefix + QStringLiteral("freetype-outline-thickness=3")
                << prefix + QStringLiteral("freetype-outline-color=")
                + QString::number(VLCPlaybackService::subtitleColorValue(s.outlineColor));
    } else {
        options << prefix + QStringLiteral("freetype-outline-thickness=0");
    }
    // Only the plain transparent choice drops the colour and forces opacity 0; transparentBlack
    // takes the stored opacity, so at 0.5 it gives opacity 127 with colour 0.
    if (s.backgroundColor == Color::transparent) {
        options << prefix + QStringLiteral("freetype-background-opacity=0");
    } else {
        options << prefix + QStringLiteral("freetype-background-opacity=")
                + QString::number(opacityValue(s.backgroundOpacity))
                << prefix + QStringLiteral("freetype-background-color=")
                + QString::number(VLCPlaybackService::subtitleColorValue(s.backgroundColor));
    }
    // Bold is a bare flag with no value; when it is off, nothing is written.
    if (s.bold)
        options << prefix + QStringLiteral("freetype-bold");
    // The shadow opacity comes from the caller (128 for the library list, 180 for the media list);
    // the shadow colour is always 0.
    options << prefix + QStringLiteral("freetype-shadow-opacity=") + QString::number(shadowOpacity)
            << prefix + QStringLiteral("freetype-shadow-color=0");
    return options;
}

} // namespace

QStringList VLCPlaybackService::libraryOptions(const SubtitleSettings &settings)
{
    // These "--" options are given when the libvlc instance is made, so they cannot change on a
    // running instance; the media list below carries the same style per item.
    return styleOptions(settings, QStringLiteral("--"), false, 128);
}

QStringList VLCPlaybackService::subtitleMediaOptions(const SubtitleSettings &settings)
{
    // The per-media form adds the sub-text-scale reset and uses the heavier shadow of 180.
    return styleOptions(settings, QStringLiteral(":"), true, 180);
}

QStringList VLCPlaybackService::mediaOptions(BufferLevel level, const SubtitleSettings &settings)
{
    QStringList options;
    // The off level does not use bufferMilliseconds' 0: it caches 500 ms and leaves out the
    // rtsp-caching and udp-timeout options the other levels add.
    if (level == BufferLevel::off) {
        options << QStringLiteral(":network-caching=500") << QStringLiteral(":http-reconnect=true")
                << QStringLiteral(":live-caching=500") << QStringLiteral(":clock-jitter=0")
                << QStringLiteral(":clock-synchro=0") << QStringLiteral(":avcodec-hw=any")
                << QStringLiteral(":avcodec-fast");
    } else {
        // One value feeds all four caching-style options: at low, network, live and rtsp caching
        // and the udp timeout are all 1500.
        const QString caching = QString::number(bufferMilliseconds(level));
        options << QStringLiteral(":network-caching=") + caching << QStringLiteral(":http-reconnect=true")
                << QStringLiteral(":live-caching=") + caching << QStringLiteral(":clock-jitter=0")
                << QStringLiteral(":clock-synchro=0") << QStringLiteral(":avcodec-hw=any")
                << QStringLiteral(":avcodec-fast") << QStringLiteral(":rtsp-caching=") + caching
                << QStringLiteral(":udp-timeout=") + caching;
    }
    // The subtitle style goes after the caching options, so every media built from this list
    // carries the current style.
    return options + subtitleMediaOptions(settings);
}

const QStringList &VLCPlaybackService::hlsOptions()
{
    // A fixed list built once, independent of the buffer level; its 3000 ms matches the medium
    // level's caching.
    static const QStringList options { QStringLiteral(":http-reconnect=true"),
        QStringLiteral(":network-caching=3000"), QStringLiteral(":live-caching=3000") };
    return options;
}

// ---- track names ----

std::optional<QString> VLCPlaybackService::detectLanguage(const QString &name)
{
    // Tried in order and the first capture wins: "Audio (de)" gives "de", "Commentary - English"
    // gives "English"; the code is returned as written, not upper- or lower-cased.
    static const std::array<QRegularExpression, 4> patterns {
        QRegularExpression(QStringLiteral("\\[([a-z]{2,3})\\]"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("\\(([a-z]{2,3})\\)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("- ([A-Za-z]+)$"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^([A-Za-z]+) -"), QRegularExpression::CaseInsensitiveOption),
    };
    for (const QRegularExpression &pattern : patterns) {
        // A pattern that failed to compile is skipped and the rest are still tried.
        if (!pattern.isValid())
            continue;
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch() && match.capturedStart(1) >= 0)
            return match.captured(1);
    }
    // The fallback matches these words anywhere in the lower-cased name and returns them
    // capitalised, so "ENGLISH 5.1" gives "English" and "Türkçe AAC" gives "Türkçe".
    static const QStringList words { QStringLiteral("english"), QStringLiteral("turkish"),
        QStringLiteral("türkçe"), QStringLiteral("german"), QStringLiteral("french"),
        QStringLiteral("spanish"), QStringLiteral("italian"), QStringLiteral("russian"),
        QStringLiteral("arabic"), QStringLiteral("japanese"), QStringLiteral("korean"),
        QStringLiteral("chinese") };
    const QString lower = name.toLower();
    for (const QString &word : words) {
        if (lower.contains(word))
            return word.left(1).toUpper() + word.mid(1);
    }
    return std::nullopt;
}

QString VLCPlaybackService::cleanTrackName(const QString &name)
{
    // These patterns carry no case option, so "Movie [en]" becomes "Movie" while "Movie [EN]"
    // keeps its code.
    static const QRegularExpression bracketCode(QStringLiteral("\\s*\\[[a-z]{2,3}\\]"));
    static const QRegularExpression parenthesisCode(QStringLiteral("\\s*\\([a-z]{2,3}\\)"));
    QString cleaned = name;
    cleaned.remove(bracketCode);
    cleaned.remove(parenthesisCode);
    qsizetype start = 0;
    qsizetype end = cleaned.size();
    // Only spaces and tabs are trimmed, unlike QString::trimmed, which also removes newlines and
    // other whitespace.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(cleaned.at(start)))
        ++start;
    while (end > start && blank(cleaned.at(end - 1)))
        --end;
    cleaned = cleaned.mid(start, end - start);
    // A name that was nothing but a code, such as "[en]", would clean to an empty string, so the
    // original is kept instead.
    return cleaned.isEmpty() ? name : cleaned;
}

// ---- codecs ----

namespace {

struct CodecEntry
{
    std::uint32_t code;
    const char *name;
};

// codecName checks these exact codes before reading any bytes as text; several codes share one
// name.
constexpr CodecEntry kCodecs[] = {
    { 0x31637661, "H.264/AVC" },
    { 0x61766331, "H.264/AVC" },
    { 0x34363248, "H.264/AVC" },
    { 0x48323634, "H.264/AVC" },
    { 0x68323634, "H.264/AVC" },
    { 0x78323634, "H.264/AVC" },
    { 0x63657668, "H.265/HEVC" },
    { 0x68657663, "H.265/HEVC" },
    { 0x31637668, "H.265/HEVC" },
    { 0x68766331, "H.265/HEVC" },
    { 0x35363248, "H.265/HEVC" },
    { 0x48323635, "H.265/HEVC" },
    { 0x3436706D, "MPEG-4" },
    { 0x6D703476, "MPEG-4" },
    { 0x7078706D, "MPEG-2" },
    { 0x39507056, "VP9" },
    { 0x30315641, "AV1" },
    { 0x6134706D, "AAC" },
    { 0x6D703461, "AAC" },
    { 0x332D6361, "AC-3" },
    { 0x332D6365, "E-AC-3" },
    { 0x7375706F, "Opus" },
    { 0x73746474, "DTS" },
};

// The four bytes as ASCII text, trimmed of control characters and then of
// spaces and tabs, upper-cased; none when a byte is not ASCII.
std::optional<QString> asciiText(const std::array<std::uint8_t, 4> &bytes)
{
    QString text;
    for (std::uint8_t byte : bytes) {
        // A single byte above 0x7F rejects the whole code, so no partial text is returned.
        if (byte > 0x7F)
            return std::nullopt;
        text.append(QChar(byte));
    }
    auto trim = [&text](auto shouldTrim) {
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && shouldTrim(text.at(start)))
            ++start;
        while (end > start && shouldTrim(text.at(end - 1)))
            --end;
        text = text.mid(start, end - start);
    };
    // Control characters are trimmed first: with the order reversed, a space before trailing NUL
    // padding would stop the space trim and stay in the text.
    trim([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    trim([](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
    return text.toUpper();
}

std::optional<QString> familyName(const QString &text)
{
    // The family test looks for a substring, so any text containing "264" or "AVC", such as
    // "X264", gives the H.264 name.
    if (text.contains(QLatin1String("264")) || text.contains(QLatin1String("AVC")))
        return QStringLiteral("H.264/AVC");
    if (text.contains(QLatin1String("265")) || text.contains(QLatin1String("HEVC")))
        return QStringLiteral("H.265/HEVC");
    return std::nullopt;
}

bool isLettersAndDigits(const QString &text)
{
    // A code whose bytes trim away to nothing yields no text here, and codecName moves on.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

} // namespace

QString VLCPlaybackService::codecName(std::uint32_t code)
{
    for (const CodecEntry &entry : kCodecs) {
        if (entry.code == code)
            return QString::fromLatin1(entry.name);
    }
    // The first reading takes the least significant byte as the first character.
    const std::array<std::uint8_t, 4> lowFirst { std::uint8_t(code), std::uint8_t(code >> 8),
        std::uint8_t(code >> 16), std::uint8_t(code >> 24) };
    if (const std::optional<QString> text = asciiText(lowFirst)) {
        if (const std::optional<QString> family = familyName(*text))
            return *family;
        if (isLettersAndDigits(*text))
            return *text;
    }
    // The same four bytes read most significant first; when neither order yields a family or a
    // letters-and-digits text, the result is "-".
    const std::array<std::uint8_t, 4> highFirst { lowFirst[3], lowFirst[2], lowFirst[1], lowFirst[0] };
    const std::optional<QString> text = asciiText(highFirst);
    if (!text)
        return QStringLiteral("-");
    if (const std::optional<QString> family = familyName(*text))
        return *family;
    if (isLettersAndDigits(*text))
        return *text;
    return QStringLiteral("-");
}

// ---- records ----

QVariantMap VLCPlaybackService::TrackInfo::toVariantMap() const
{
    // A missing language becomes an invalid QVariant, which reaches QML as undefined rather than
    // as an empty string.
    return QVariantMap { { QStringLiteral("id"), id }, { QStringLiteral("index"), index },
        { QStringLiteral("name"), name },
        { QStringLiteral("language"), language ? QVariant(*language) : QVariant() } };
}

QString VLCPlaybackService::VideoInfo::resolutionText() const
{
    // The tag depends only on the height: 1280x720 gives "1280x720 (HD)", 2560x1440 "2K QHD",
    // 3840x2160 "4K UHD"; only the tag below 480 lines is localised.
    if (width <= 0 || height <= 0)
        return QStringLiteral("-");
    QString tag;
    if (height < 480)
        tag = LocalizationManager::shared().string(LocalizedKey::resolutionLow);
    else if (height < 720)
        tag = QStringLiteral("SD");
    else if (height < 1080)
        tag = QStringLiteral("HD");
    else if (height < 1440)
        tag = QStringLiteral("Full HD");
    else if (height <= 2159)
        tag = QStringLiteral("2K QHD");
    else
        tag = QStringLiteral("4K UHD");
    return QStringLiteral("%1x%2 (%3)").arg(width).arg(height).arg(tag);
}

QString VLCPlaybackService::VideoInfo::fpsText() const
{
    // Written as a negation so that a NaN rate also gives "-".
    if (!(fps > 0))
        return QStringLiteral("-");
    // A whole rate prints with no decimals ("25 FPS"); any other prints one rounded decimal, so
    // 29.97 gives "30.0 FPS".
    const bool whole = std::floor(fps) == fps;
    return QString::number(double(fps), 'f', whole ? 0 : 1) + QStringLiteral(" FPS");
}

QString VLCPlaybackService::VideoInfo::aspectRatioText() const
{
    if (width <= 0 || height <= 0)
        return QStringLiteral("-");
    // The sides are divided by their greatest common divisor, with no snapping to a nearby ratio:
    // 1920x1080 gives 16:9, but 1366x768 gives 683:384.
    const int divisor = std::gcd(width, height);
    return QStringLiteral("%1:%2").arg(width / divisor).arg(height / divisor);
}

QVariantMap VLCPlaybackService::VideoInfo::toVariantMap() const
{
    // Besides the raw fields, the map carries the three derived texts, worked out again on each
    // call.
    return QVariantMap {
        { QStringLiteral("width"), width },
        { QStringLiteral("height"), height },
        { QStringLiteral("codec"), codec },
        { QStringLiteral("audioCodec"), audioCodec },
        { QStringLiteral("bitrate"), bitrate },
        { QStringLiteral("fps"), fps },
        { QStringLiteral("sampleRate"), sampleRate },
        { QStringLiteral("audioChannels"), audioChannels },
        { QStringLiteral("bufferLevel"), bufferLevel },
        { QStringLiteral("bufferMs"), bufferMs },
        { QStringLiteral("containerFormat"), containerFormat },
        { QStringLiteral("fileSize"), fileSize },
        { QStringLiteral("url"), url },
        { QStringLiteral("resolutionText"), resolutionText() },
        { QStringLiteral("fpsText"), fpsText() },
        { QStringLiteral("aspectRatioText"), aspectRatioText() },
    };
}
