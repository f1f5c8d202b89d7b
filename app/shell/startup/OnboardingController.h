#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Analytics;
class LocalizationManager;
class OnboardingFlag;

// The first-run welcome screen: reports "onboarding_start" each time the
// screen comes on screen, switches the interface language, and marks the
// onboarding done. Main thread.
class OnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "tr" or "en".
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    // Over the program's analytics, localisation and onboarding flag.
    explicit OnboardingController(QObject *parent = nullptr);
    OnboardingController(Analytics &analytics, LocalizationManager &localization, OnboardingFlag &flag,
        QObject *parent = nullptr);

    QString language() const;

    // The screen came on screen.
    Q_INVOKABLE void appeared();
    // "tr" or "en"; the language already in use changes nothing.
    Q_INVOKABLE void selectLanguage(const QString &code);
    // The continue button.
    Q_INVOKABLE void complete();

signals:
    void languageChanged();

private:
    Analytics &m_analytics;
    LocalizationManager &m_localization;
    OnboardingFlag &m_flag;
};
