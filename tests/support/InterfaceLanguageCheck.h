#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Finds text of the other interface language in a text meant for one: the
// Turkish letters and common Turkish words in an English text, common
// English words in a Turkish one. Known proper names are taken out first.
namespace InterfaceLanguageCheck {

// Names that are the same in both interfaces.
inline const QStringList &properNames()
{
    static const QStringList names { QStringLiteral("Türkçe"), QStringLiteral("ZumliTV"),
        QStringLiteral("Xtream Codes"), QStringLiteral("OpenSubtitles"), QStringLiteral("TMDB"),
        QStringLiteral("IMDb") };
    return names;
}

inline QString withoutProperNames(QString text)
{
    for (const QString &name : properNames())
        text.remove(name);
    return text;
}

// The first Turkish letter or word in `text`, empty when there is none.
inline QString turkishIn(const QString &text)
{
    static const QRegularExpression letters(QStringLiteral("[çğıöşüÇĞİÖŞÜ]"));
    static const QRegularExpression words(QStringLiteral("\\b(ve|bir|bu|ile|için|yok|var|değil|hata|hatası|"
                                                          "kanal|kanallar|dizi|diziler|filmler|sezon|bölüm|"
                                                          "dk|sn|saat|dakika|kapalı|tamam|evet|hayır|iptal|"
                                                          "liste|listesi|ayarlar|kontrol|ediliyor|indiriliyor|"
                                                          "okunuyor|index'i|sunucu|veri|geçersiz|lütfen)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Turkish unit letters after a number: "8dk", "2 sa".
    static const QRegularExpression units(QStringLiteral("\\d\\s?(dk|sn|sa)\\b"));
    const QString checked = withoutProperNames(text);
    if (const auto match = letters.match(checked); match.hasMatch())
        return match.captured();
    if (const auto match = units.match(checked); match.hasMatch())
        return match.captured();
    if (const auto match = words.match(checked); match.hasMatch())
        return match.captured();
    return {};
}

// Turkish words spelled like an English function word, allowed when they
// are the whole text: "Not" (a note).
inline bool isTurkishHomograph(const QString &text)
{
    return text == QStringLiteral("Not");
}

// The first English function word in `text`, empty when there is none.
inline QString englishIn(const QString &text)
{
    if (isTurkishHomograph(text))
        return {};
    static const QRegularExpression words(QStringLiteral("\\b(the|and|of|is|are|not|your|please|could|"
                                                          "failed|loading|found|error|cannot|took|"
                                                          // a loanword where the interface says "çalma listesi"
                                                          "playlist|playlists)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto match = words.match(withoutProperNames(text)); match.hasMatch())
        return match.captured();
    return {};
}

// How many times `prefix` stands in `text`.
inline qsizetype prefixCount(const QString &text, const QString &prefix)
{
    return prefix.isEmpty() ? 0 : text.count(prefix);
}

} // namespace InterfaceLanguageCheck
