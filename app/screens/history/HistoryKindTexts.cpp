#include "HistoryKindTexts.h"

namespace {

QString pick(bool turkish, const char *tr, const char *en)
{
    return QString::fromUtf8(turkish ? tr : en);
}

} // namespace

HistoryKindTexts HistoryKindTexts::of(WatchHistoryItem::ItemType kind, bool turkish)
{
    const bool t = turkish;
    switch (kind) {
    case WatchHistoryItem::ItemType::channel:
        return {
            pick(t, " KANAL GEÇMİŞİ", " CHANNEL HISTORY"),
            pick(t, "Canlı TV Geçmişi", "Live TV History"),
            pick(t, "Son izlediğin kanallara hızlı dön; kanal kartları kompakt ve taranabilir tutuldu.",
                "Jump back to the channels you watched recently; channel cards are kept compact and "
                "scannable."),
            pick(t, "Kanal ara...", "Search channels..."),
            pick(t, "Canlı TV", "Live TV"),
            pick(t, "Kanal geçmişi yok", "No channel history"),
            pick(t, "Bir canlı kanal izlediğinde burada görünecek.",
                "Live channels you watch will appear here."),
            pick(t, "Kanal bulunamadı", "No channels found"),
            pick(t, "Arama metniyle eşleşen kanal geçmişi yok.", "No channel history matches your search."),
            pick(t, "Canlı TV\u2019ye Git", "Go to Live TV"),
            QStringLiteral("dot.radiowaves.left.and.right"),
            QStringLiteral("dot.radiowaves.left.and.right"),
        };
    case WatchHistoryItem::ItemType::movie:
        return {
            pick(t, " FİLM GEÇMİŞİ", " MOVIE HISTORY"),
            pick(t, "Film Geçmişi", "Movie History"),
            pick(t, "İzlemeye başladığın filmler, kaldığın yer ve son erişim zamanıyla burada.",
                "The movies you started watching, where you left off, and the last time you opened them."),
            pick(t, "Film ara...", "Search movies..."),
            pick(t, "Filmler", "Movies"),
            pick(t, "Film geçmişi yok", "No movie history"),
            pick(t, "Bir film izlediğinde burada görünecek.", "Movies you watch will appear here."),
            pick(t, "Film bulunamadı", "No movies found"),
            pick(t, "Arama metniyle eşleşen film geçmişi yok.", "No movie history matches your search."),
            pick(t, "Filmlere Git", "Go to Movies"),
            QStringLiteral("film"),
            QStringLiteral("film.fill"),
        };
    case WatchHistoryItem::ItemType::series:
        return {
            pick(t, " DİZİ GEÇMİŞİ", " SERIES HISTORY"),
            pick(t, "Dizi Geçmişi", "Series History"),
            pick(t, "Bölüm izlemelerine geri dön, kaldığın dizileri poster düzeninde takip et.",
                "Jump back to your episode views and follow the series you stopped on in a poster layout."),
            pick(t, "Dizi ara...", "Search series..."),
            pick(t, "Diziler", "Series"),
            pick(t, "Dizi geçmişi yok", "No series history"),
            pick(t, "Bir dizi bölümü izlediğinde burada görünecek.", "Episodes you watch will appear here."),
            pick(t, "Dizi bulunamadı", "No series found"),
            pick(t, "Arama metniyle eşleşen dizi geçmişi yok.", "No series history matches your search."),
            pick(t, "Dizilere Git", "Go to Series"),
            QStringLiteral("tv"),
            QStringLiteral("tv.fill"),
        };
    }
    return {};
}
