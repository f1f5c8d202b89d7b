// Started by the keychain tests in a session without a Secret Service:
// uses the shared keychain twice and reports what it chose.
#include "shared/platform/FileKeychain.h"
#include "shared/platform/Keychain.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Keychain &keychain = Keychain::shared();
    if (&Keychain::shared() != &keychain) {
        out << "shared keychain changed between calls\n";
        return 1;
    }
    out << (dynamic_cast<FileKeychain *>(&keychain) ? "file" : "other") << '\n';
    if (!keychain.save(QStringLiteral("svc"), QStringLiteral("acc"), QStringLiteral("one"))
        || !Keychain::shared().save(QStringLiteral("svc"), QStringLiteral("acc2"), QStringLiteral("two"))
        || Keychain::shared().load(QStringLiteral("svc"), QStringLiteral("acc")) != QStringLiteral("one")) {
        out << "save or load failed\n";
        return 1;
    }
    return 0;
}
