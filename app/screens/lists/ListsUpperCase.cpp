#include "ListsUpperCase.h"

#include "app/screens/settings/SettingsSection.h"

QString ListsUpperCase::upperCased(const QString &text, bool turkish)
{
    return SettingsSections::upperCased(text, turkish);
}
