#pragma once

#include "shared/model/RawValue.h"

#include <QLocale>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

// The two interface languages, in this order.
enum class AppLanguage { turkish, english };

inline constexpr std::array<AppLanguage, 2> allAppLanguages { AppLanguage::turkish, AppLanguage::english };

QString toRaw(AppLanguage language); // "tr", "en"
template<> std::optional<AppLanguage> fromRaw<AppLanguage>(QStringView raw);

// The language's own name for itself: "Türkçe", "English".
QString displayName(AppLanguage language);
// The language tag sent to the metadata service: "tr-TR", "en-US".
QString apiLanguageCode(AppLanguage language);
// The locale built from the raw value ("tr", "en").
QLocale locale(AppLanguage language);

Q_DECLARE_METATYPE(AppLanguage)
