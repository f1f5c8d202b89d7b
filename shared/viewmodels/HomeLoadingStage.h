#pragma once

#include "shared/model/RawValue.h"
#include "shared/services/AppLanguage.h"

#include <QString>

#include <optional>

// The stages of a home dashboard load. The raw value is the stage's Turkish
// text; `finishing` is never entered by a load, screens map it to an icon.
enum class HomeLoadingStage {
    idle, // ""
    connecting, // "Sunucuya bağlanılıyor..."
    loadingChannels, // "Kanallar yükleniyor..."
    loadingMovies, // "Filmler yükleniyor..."
    loadingSeries, // "Diziler yükleniyor..."
    loadingAccount, // "Hesap bilgileri alınıyor..."
    finishing, // "Tamamlanıyor..."
    complete, // "Tamamlandı!"
};

QString toRaw(HomeLoadingStage stage);
template<> std::optional<HomeLoadingStage> fromRaw<HomeLoadingStage>(QStringView raw);
// The stage's text: Turkish for the language "tr", English otherwise.
QString stageText(HomeLoadingStage stage, AppLanguage language);
