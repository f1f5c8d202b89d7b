#include "OnboardingFlag.h"

#include "shared/model/AppConstants.h"
#include "shared/platform/Preferences.h"

OnboardingFlag &OnboardingFlag::shared()
{
    static OnboardingFlag *const instance = new OnboardingFlag(Preferences::shared());
    return *instance;
}

OnboardingFlag::OnboardingFlag(Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{ }

bool OnboardingFlag::value() const
{
    return m_preferences.boolean(Constants::StorageKeys::hasCompletedOnboarding).value_or(false);
}

void OnboardingFlag::setValue(bool value)
{
    const bool before = this->value();
    m_preferences.setBoolean(Constants::StorageKeys::hasCompletedOnboarding, value);
    if (before != value)
        emit changed();
}
