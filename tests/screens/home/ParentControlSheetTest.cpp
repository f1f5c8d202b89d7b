/*
 * Tests the parental-control PIN sheet controller: the PIN rule, the order in which save writes
 * the PIN and the lock flag, the errors that block a save, and how cancel differs from close.
 * SettingsProbe exposes the two properties the sheet writes through Qt's property system, and it
 * records every write so that both values and order can be checked. Each test attaches the probe
 * with setSettings before acting, and it counts the saved and dismissRequested signals.
 */
#include "app/screens/home/ParentControlSheetController.h"
#include "shared/services/LocalizationManager.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The presenter's settings as the sheet sees them: two properties whose
// writes are logged in order.
class SettingsProbe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString parentControlPin READ pin WRITE setPin)
    Q_PROPERTY(bool parentControlEnabled READ enabled WRITE setEnabled)

public:
    QString pin() const { return m_pin; }
    void setPin(const QString &value)
    {
        m_pin = value;
        writes.append(QStringLiteral("pin=") + value);
    }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool value)
    {
        m_enabled = value;
        writes.append(
            QStringLiteral("enabled=") + (value ? QStringLiteral("true") : QStringLiteral("false")));
    }

    QStringList writes;

private:
    // The probe starts with a stored PIN and the lock on. That way a later cancel visibly turns
    // the lock off while leaving this PIN in place.
    QString m_pin = QStringLiteral("0000");
    bool m_enabled = true;
};

TEST(ParentControlSheetTest, PinRuleCountsNumberCharacters)
{
    struct Case
    {
        QString pin;
        bool valid;
    };
    // A PIN is valid only when it has exactly four characters and every one is a number in any
    // script. Some cases use surrogate pairs or a combining mark; these must not add characters to
    // the count.
    const QList<Case> cases {
        { QStringLiteral("1234"), true },
        { QStringLiteral("0000"), true },
        { QStringLiteral("123"), false },
        { QStringLiteral("12345"), false },
        { QStringLiteral("12a4"), false },
        { QStringLiteral("12 4"), false },
        { QString(), false },
        { QStringLiteral("๑๒๓๔"), true }, // Thai digits
        { QStringLiteral("١٢٣٤"), true }, // Arabic-Indic digits
        { QStringLiteral("½Ⅻ①9"), true }, // a fraction, a Roman numeral, a circled number
        { QStringLiteral("12") + QStringLiteral("3\u0301") + QStringLiteral("4"),
            true }, // 4 perceived characters
        { QStringLiteral("𝟙𝟚𝟛𝟜"), true }, // digits outside the basic plane: still four characters
        { QStringLiteral("𝟙𝟚𝟛"), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParentControlSheetController::isValidPin(c.pin), c.valid) << c.pin.toStdString();
}

TEST(ParentControlSheetTest, SaveWritesThePinThenTheLockAndReports)
{
    SettingsProbe settings;
    ParentControlSheetController sheet;
    sheet.setSettings(&settings);
    int saves = 0, dismissals = 0;
    QObject::connect(&sheet, &ParentControlSheetController::saved, [&] { ++saves; });
    QObject::connect(&sheet, &ParentControlSheetController::dismissRequested, [&] { ++dismissals; });

    sheet.setPin(QStringLiteral("๑๒๓๔"));
    // A single filled field is not enough; the repeat has to match before save is allowed.
    EXPECT_FALSE(sheet.isFormValid());
    sheet.setConfirmPin(QStringLiteral("๑๒๓๔"));
    ASSERT_TRUE(sheet.isFormValid());
    sheet.save();

    // The PIN write comes before the enabled write. One save emits saved once and asks for
    // dismissal once.
    EXPECT_EQ(settings.writes, QStringList({ QStringLiteral("pin=๑๒๓๔"), QStringLiteral("enabled=true") }));
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(sheet.hasError());
}

TEST(ParentControlSheetTest, FailedChecksShowTheirErrorAndWriteNothing)
{
    LocalizationManager &texts = LocalizationManager::shared();
    struct Case
    {
        QString pin, repeat, error;
    };
    const QList<Case> cases {
        { QStringLiteral("1234"), QStringLiteral("1235"), texts.string(LocalizedKey::pinMismatch) },
        { QStringLiteral("12345"), QStringLiteral("12345"), texts.string(LocalizedKey::pinDigitError) },
        { QStringLiteral("12a4"), QStringLiteral("12a4"), texts.string(LocalizedKey::pinDigitError) },
    };
    for (const Case &c : cases) {
        SettingsProbe settings;
        ParentControlSheetController sheet;
        sheet.setSettings(&settings);
        int saves = 0, dismissals = 0;
        QObject::connect(&sheet, &ParentControlSheetController::saved, [&] { ++saves; });
        QObject::connect(&sheet, &ParentControlSheetController::dismissRequested, [&] { ++dismissals; });
        sheet.setPin(c.pin);
        sheet.setConfirmPin(c.repeat);
        EXPECT_FALSE(sheet.isFormValid());
        // Saving an invalid form still runs its checks, so the error text is set, but no property
        // is written.
        sheet.save();
        EXPECT_EQ(sheet.errorText(), c.error);
        EXPECT_TRUE(settings.writes.isEmpty());
        EXPECT_EQ(saves + dismissals, 0) << "the sheet stays open";
        // Editing a field after a failed save leaves the error in place.
        sheet.setPin(QStringLiteral("9"));
        EXPECT_EQ(sheet.errorText(), c.error) << "typing keeps the error";
    }
}

TEST(ParentControlSheetTest, CancelSwitchesTheLockOffAndCloseWritesNothing)
{
    SettingsProbe settings;
    ParentControlSheetController sheet;
    sheet.setSettings(&settings);
    int saves = 0, dismissals = 0;
    QObject::connect(&sheet, &ParentControlSheetController::saved, [&] { ++saves; });
    QObject::connect(&sheet, &ParentControlSheetController::dismissRequested, [&] { ++dismissals; });

    sheet.setPin(QStringLiteral("1234"));
    sheet.setConfirmPin(QStringLiteral("1234"));
    // close only asks for dismissal. cancel also writes enabled=false and leaves the PIN alone.
    // Both dismiss, which is why the count is two.
    sheet.close();
    EXPECT_TRUE(settings.writes.isEmpty());
    sheet.cancel();
    EXPECT_EQ(settings.writes, QStringList({ QStringLiteral("enabled=false") }));
    EXPECT_EQ(settings.pin(), QStringLiteral("0000")) << "the stored PIN stays";
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(dismissals, 2);

    // reset empties both entry fields.
    sheet.reset();
    EXPECT_TRUE(sheet.pin().isEmpty() && sheet.confirmPin().isEmpty());
}

} // namespace

#include "ParentControlSheetTest.moc"
