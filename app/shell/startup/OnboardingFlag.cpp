/*
 * Wraps one preferences key as a boolean property: reads and writes go straight to the observable
 * preferences, and changed is raised by filtering their valueChanged signal for that key.
 */
#include "OnboardingFlag.h"

#include "app/services/ObservablePreferences.h"
#include "shared/model/AppConstants.h"

OnboardingFlag &OnboardingFlag::shared()
{
    // Created on the first call and never deleted here, so it stays for the rest of the process.
    static OnboardingFlag *const instance = new OnboardingFlag(ObservablePreferences::shared());
    return *instance;
}

OnboardingFlag::OnboardingFlag(ObservablePreferences &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    connect(&m_preferences, &ObservablePreferences::valueChanged, this, [this](const QString &key) {
        if (key == Constants::StorageKeys::hasCompletedOnboarding)
            emit changed();
    });
}

bool OnboardingFlag::value() const
{
    return m_preferences.boolean(Constants::StorageKeys::hasCompletedOnboarding);
}

void OnboardingFlag::setValue(bool value)
{
    m_preferences.setValue(Constants::StorageKeys::hasCompletedOnboarding, value);
}
