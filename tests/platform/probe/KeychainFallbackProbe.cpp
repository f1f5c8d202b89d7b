// Started by the keychain tests in a session whose Secret Service is missing
// or never answers: uses the program's keychain and reports where the items
// went and how long its calls took.
//
//   zumli_keychain_probe [TIME_LIMIT_MS]
//   zumli_keychain_probe load      a later run: reads back what a run saved
//
// Without a time limit the shared keychain is used (default time limit).
#include "shared/platform/GuardedKeychain.h"
#include "shared/platform/Keychain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    std::unique_ptr<Keychain> own;
    Keychain *keychain = &Keychain::shared();
    auto storeName = [&] {
        auto *guarded = dynamic_cast<GuardedKeychain *>(keychain);
        if (!guarded || guarded->store() == GuardedKeychain::Store::undecided)
            return "undecided";
        return guarded->store() == GuardedKeychain::Store::fallback ? "file" : "secret-service";
    };
    if (argc == 1 || QByteArray(argv[1]) == "load") {
        // As the program does at start.
        Keychain::decideShared();
    }
    if (argc > 1 && QByteArray(argv[1]) == "load") {
        keychain->flush(std::chrono::seconds(30));
        const std::optional<QString> one = keychain->load(QStringLiteral("svc"), QStringLiteral("acc"));
        out << "found " << one.value_or(QStringLiteral("nothing")) << '\n' << storeName() << '\n';
        return 0;
    }
    if (argc > 1) {
        own = Keychain::createDefault(std::chrono::milliseconds(QByteArray(argv[1]).toInt()));
        keychain = own.get();
    } else if (&Keychain::shared() != keychain) {
        out << "shared keychain changed between calls\n";
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    const bool saved = keychain->save(QStringLiteral("svc"), QStringLiteral("acc"), QStringLiteral("one"))
        && keychain->save(QStringLiteral("svc"), QStringLiteral("acc2"), QStringLiteral("two"));
    out << "save-ms " << timer.elapsed() << '\n';
    timer.restart();
    const std::optional<QString> unknown = keychain->load(QStringLiteral("svc"), QStringLiteral("unknown"));
    out << "load-ms " << timer.elapsed() << '\n';
    timer.restart();
    const bool flushed = keychain->flush(std::chrono::seconds(30));
    out << "flush-ms " << timer.elapsed() << '\n';
    out << storeName() << '\n';
    if (!saved || !flushed || unknown
        || keychain->load(QStringLiteral("svc"), QStringLiteral("acc")) != QStringLiteral("one")) {
        out << "save or load failed\n";
        return 1;
    }
    // Leaves at once, like a program that quits right after storing.
    std::fflush(stdout);
    return 0;
}
