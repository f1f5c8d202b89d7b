#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SettingsController;

// What the parental-control PIN sheet writes into: its "parentControlPin"
// and "parentControlEnabled". The PIN waits until the sheet reports its
// save (`commit`), which stores it with protection on. The sheet's Cancel
// writes protection off; that reaches the screen only while no PIN is
// stored, so cancelling a change of the PIN never drops it.
class PinSheetSettings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings controller")
    Q_PROPERTY(QString parentControlPin READ parentControlPin WRITE setParentControlPin NOTIFY changed)
    Q_PROPERTY(
        bool parentControlEnabled READ parentControlEnabled WRITE setParentControlEnabled NOTIFY changed)

public:
    explicit PinSheetSettings(SettingsController &controller, QObject *parent = nullptr);

    QString parentControlPin() const { return m_pendingPin; }
    void setParentControlPin(const QString &pin);
    bool parentControlEnabled() const;
    void setParentControlEnabled(bool on);

    // The sheet saved: the PIN it wrote is stored with protection on.
    Q_INVOKABLE void commit();
    // The sheet closed in any way.
    Q_INVOKABLE void closed();

signals:
    void changed();

private:
    SettingsController &m_controller;
    QString m_pendingPin;
};
