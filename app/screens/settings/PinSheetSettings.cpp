/*
 * Holds the PIN the sheet writes until saving, and passes the sheet's save, cancel and close on to
 * the settings controller, which holds the stored values.
 */
#include "PinSheetSettings.h"

#include "SettingsController.h"

PinSheetSettings::PinSheetSettings(SettingsController &controller, QObject *parent)
    : QObject(parent)
    , m_controller(controller)
{ }

void PinSheetSettings::setParentControlPin(const QString &pin)
{
    m_pendingPin = pin;
    emit changed();
}

bool PinSheetSettings::parentControlEnabled() const
{
    // The value is read from the controller on each access, so the sheet always reflects the
    // stored state.
    return m_controller.values()->parentControlEnabled();
}

void PinSheetSettings::setParentControlEnabled(bool on)
{
    // Protection on comes with the save (commit); off is the sheet's Cancel.
    if (!on)
        m_controller.parentControlSheetCancelled();
    emit changed();
}

void PinSheetSettings::commit()
{
    // A commit with no written PIN is ignored, so saving an empty field stores nothing.
    if (m_pendingPin.isEmpty())
        return;
    m_controller.parentControlPinSaved(m_pendingPin);
    m_pendingPin.clear();
    emit changed();
}

void PinSheetSettings::closed()
{
    // The pending PIN is dropped on every close, so a reopened sheet starts empty.
    m_pendingPin.clear();
    m_controller.parentControlSheetClosed();
    emit changed();
}
