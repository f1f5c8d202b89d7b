#include "shared/viewmodels/HomeLoadingStage.h"

#include <array>
#include <utility>

namespace {

struct StageTexts
{
    HomeLoadingStage stage;
    const char *turkish;
    const char *english;
};

constexpr std::array<StageTexts, 8> stageTexts { {
    { HomeLoadingStage::idle, "", "" },
    { HomeLoadingStage::connecting, "Sunucuya bağlanılıyor...", "Connecting to server..." },
    { HomeLoadingStage::loadingChannels, "Kanallar yükleniyor...", "Loading channels..." },
    { HomeLoadingStage::loadingMovies, "Filmler yükleniyor...", "Loading movies..." },
    { HomeLoadingStage::loadingSeries, "Diziler yükleniyor...", "Loading series..." },
    { HomeLoadingStage::loadingAccount, "Hesap bilgileri alınıyor...", "Fetching account info..." },
    { HomeLoadingStage::finishing, "Tamamlanıyor...", "Finishing up..." },
    { HomeLoadingStage::complete, "Tamamlandı!", "Completed!" },
} };

const StageTexts &textsOf(HomeLoadingStage stage)
{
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
        if (raw == QString::fromUtf8(texts.turkish))
            return texts.stage;
    }
    return std::nullopt;
}

QString stageText(HomeLoadingStage stage, AppLanguage language)
{
    const StageTexts &texts = textsOf(stage);
    return QString::fromUtf8(language == AppLanguage::turkish ? texts.turkish : texts.english);
}
