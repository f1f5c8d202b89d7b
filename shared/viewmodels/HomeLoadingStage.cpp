/*
 * Maps each home loading stage to its stored Turkish text and to its interface text, from one
 * table. The table is indexed by the enum's value for lookups, and scanned in full to turn a raw
 * text back into a stage.
 */
#include "shared/viewmodels/HomeLoadingStage.h"

#include "shared/services/LocalizationManager.h"

#include <array>
#include <utility>

namespace {

// Each stage's raw value (its Turkish text) and the key of its interface text.
struct StageTexts
{
    HomeLoadingStage stage;
    const char *turkish;
    std::optional<LocalizedKey> key;
};

// The rows must stay in the enum's order: textsOf uses the stage's numeric value as the index into
// this table.
constexpr std::array<StageTexts, 8> stageTexts { {
    { HomeLoadingStage::idle, "", std::nullopt },
    { HomeLoadingStage::connecting, "Sunucuya bağlanılıyor...", LocalizedKey::stageConnecting },
    { HomeLoadingStage::loadingChannels, "Kanallar yükleniyor...", LocalizedKey::channelsLoading },
    { HomeLoadingStage::loadingMovies, "Filmler yükleniyor...", LocalizedKey::moviesLoading },
    { HomeLoadingStage::loadingSeries, "Diziler yükleniyor...", LocalizedKey::seriesLoading },
    { HomeLoadingStage::loadingAccount, "Hesap bilgileri alınıyor...", LocalizedKey::stageLoadingAccount },
    { HomeLoadingStage::finishing, "Tamamlanıyor...", LocalizedKey::stageFinishing },
    { HomeLoadingStage::complete, "Tamamlandı!", LocalizedKey::stageComplete },
} };

const StageTexts &textsOf(HomeLoadingStage stage)
{
    // at() throws std::out_of_range for a value outside the 8 rows rather than reading past the
    // end.
    return stageTexts.at(static_cast<std::size_t>(stage));
}

} // namespace

QString toRaw(HomeLoadingStage stage)
{
    return QString::fromUtf8(textsOf(stage).turkish);
}

template<> std::optional<HomeLoadingStage> fromRaw<HomeLoadingStage>(QStringView raw)
{
    for (const StageTexts &texts : stageTexts) {
        // The match is exact, so an empty raw text gives idle. Any text not in the table gives
        // nullopt.
        if (raw == QString::fromUtf8(texts.turkish))
            return texts.stage;
    }
    return std::nullopt;
}

QString stageText(HomeLoadingStage stage, AppLanguage language)
{
    const StageTexts &texts = textsOf(stage);
    // Only idle has no key, so its text is empty in every language.
    return texts.key ? LocalizationManager::text(*texts.key, language) : QString();
}
