#pragma once

#include <QObject>

class Preferences;

// The per-user flag "hasCompletedOnboarding" (absent reads as false). The
// onboarding screen sets it and the root view follows it, both through one
// object, so the root sees the change at once. Main thread.
class OnboardingFlag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool value READ value NOTIFY changed)

public:
    // The flag of the running program, over the shared preferences.
    static OnboardingFlag &shared();

    explicit OnboardingFlag(Preferences &preferences, QObject *parent = nullptr);

    bool value() const;
    // Stores the value; announces a real change only.
    void setValue(bool value);

signals:
    void changed();

private:
    Preferences &m_preferences;
};
