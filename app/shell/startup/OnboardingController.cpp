/*
 * Routes the welcome screen's calls to three services given at construction: analytics for the
 * start event, the localisation manager for the language (whose change it forwards as
 * languageChanged), and the onboarding flag for completion.
 */
#include "OnboardingController.h"

#include "OnboardingFlag.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"

OnboardingController::OnboardingController(QObject *parent)
    : OnboardingController(
        Analytics::shared(), LocalizationManager::shared(), OnboardingFlag::shared(), parent)
{ }

OnboardingController::OnboardingController(
    Analytics &analytics, LocalizationManager &localization, OnboardingFlag &flag, QObject *parent)
    : QObject(parent)
    , m_analytics(analytics)
    , m_localization(localization)
    , m_flag(flag)
{
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
        &OnboardingController::languageChanged);
}

QString OnboardingController::language() const
{
    return m_localization.languageCode();
}

void OnboardingController::appeared()
{
    m_analytics.track(AnalyticsEvent::onboardingStart());
}

void OnboardingController::selectLanguage(const QString &code)
{
    // An unknown code gives no language and is ignored, as is the language already current, so
    // picking it again causes no change signal.
    const std::optional<AppLanguage> language = fromRaw<AppLanguage>(code);
    if (!language || *language == m_localization.currentLanguage())
        return;
    m_localization.setCurrentLanguage(*language);
}

void OnboardingController::complete()
{
    m_flag.setValue(true);
}
