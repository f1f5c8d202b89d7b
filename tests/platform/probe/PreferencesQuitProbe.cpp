// Started by the preferences tests: changes the program's preferences N
// times and quits at once, as the application does when its window closes.
//
//   zumli_preferences_probe N
#include "shared/platform/Preferences.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100;
    QTimer::singleShot(0, &app, [count] {
        Preferences &preferences = Preferences::shared();
        for (int i = 0; i < count; ++i) {
            preferences.setString(QStringLiteral("k%1").arg(i), QStringLiteral("v%1").arg(i));
            preferences.setInteger(QStringLiteral("counter"), i + 1);
        }
        QCoreApplication::quit();
    });
    return app.exec();
}
