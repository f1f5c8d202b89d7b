/*
 * Holds the two PIN entries and the error line for the parental-control sheet; setters signal only
 * on a real change. A PIN is checked by user-perceived characters, not code units, so a digit with
 * a combining mark counts once. Save writes the settings through their property names and only
 * while the settings object still exists, since `QPointer` clears itself when it is destroyed.
 */
#include "ParentControlSheetController.h"

#include "shared/services/LocalizationManager.h"

#include <QTextBoundaryFinder>

namespace {

// Whether a user-perceived character counts as a number: its base code
// point carries a numeric value (general category N*).
bool isNumberCharacter(QStringView cluster)
{
    if (cluster.isEmpty())
        return false;
    // A base outside the basic plane spans a surrogate pair and is joined into one code point;
    // marks after the base are not looked at.
    const char32_t base = cluster.at(0).isHighSurrogate() && cluster.size() > 1
        ? QChar::surrogateToUcs4(cluster.at(0), cluster.at(1))
        : char32_t(cluster.at(0).unicode());
    return QChar::isNumber(base);
}

} // namespace

ParentControlSheetController::ParentControlSheetController(QObject *parent)
    : QObject(parent)
{ }

void ParentControlSheetController::setSettings(QObject *settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
}

void ParentControlSheetController::setPin(const QString &value)
{
    if (value == m_pin)
        return;
    m_pin = value;
    emit entriesChanged();
}

void ParentControlSheetController::setConfirmPin(const QString &value)
{
    if (value == m_confirmPin)
        return;
    m_confirmPin = value;
    emit entriesChanged();
}

bool ParentControlSheetController::isValidPin(const QString &pin)
{
    // `toNextBoundary` returns -1 past the end; an empty PIN never enters the loop and fails with
    // count 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, pin);
    int count = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        if (!isNumberCharacter(QStringView(pin).mid(start, end - start)))
            return false;
        // Stops as soon as a fifth character appears, e.g. "12345" fails there.
        if (++count > 4)
            return false;
        start = end;
    }
    return count == 4;
}

bool ParentControlSheetController::isFormValid() const
{
    // The same two checks `save` makes, so the button's state matches what save would accept.
    return m_pin == m_confirmPin && isValidPin(m_pin);
}

void ParentControlSheetController::reset()
{
    m_pin.clear();
    m_confirmPin.clear();
    emit entriesChanged();
    // The error signal fires only if there was an error line to clear.
    if (m_errorMessage) {
        m_errorMessage.reset();
        emit errorMessageChanged();
    }
}

void ParentControlSheetController::save()
{
    LocalizationManager &texts = LocalizationManager::shared();
    // A mismatch is reported before the format: "1234" against "1235" gives the mismatch text,
    // "123" against "123" the digit text.
    if (m_pin != m_confirmPin) {
        setError(texts.string(LocalizedKey::pinMismatch));
        return;
    }
    if (!isValidPin(m_pin)) {
        setError(texts.string(LocalizedKey::pinDigitError));
        return;
    }
    // Without a settings object nothing is written, yet `saved` is still emitted.
    if (m_settings) {
        m_settings->setProperty("parentControlPin", m_pin);
        m_settings->setProperty("parentControlEnabled", true);
    }
    emit saved();
    emit dismissRequested();
}

void ParentControlSheetController::cancel()
{
    if (m_settings)
        m_settings->setProperty("parentControlEnabled", false);
    emit dismissRequested();
}

void ParentControlSheetController::close()
{
    emit dismissRequested();
}

void ParentControlSheetController::setError(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}
