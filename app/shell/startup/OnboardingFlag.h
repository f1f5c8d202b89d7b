#pragma once

#include <QObject>

class ObservablePreferences;

// The per-user flag "hasCompletedOnboarding" (absent reads as false). The
// onboarding screen sets it and the root view follows it; every write made
// through the observable preferences is seen at once. Main thread.
class OnboardingFlag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool value READ value NOTIFY changed)

public:
    // The flag of the running program, over the shared preferences.
    static OnboardingFlag &shared();

    explicit OnboardingFlag(ObservablePreferences &preferences, QObject *parent = nullptr);

    bool value() const;
    // Stores the value; a real change is announced.
    void setValue(bool value);

signals:
    void changed();

private:
    ObservablePreferences &m_preferences;
};
