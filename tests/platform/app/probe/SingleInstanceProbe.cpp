// Started by the single-instance tests: takes the program's lock for the
// folders its XDG variables name, as the application's start does.
//
//   zumli_single_instance_probe          claims; while it runs, prints
//                                        "[probe] running", then
//                                        "[probe] activated" for each later
//                                        start, until SIGTERM
//   zumli_single_instance_probe --where  prints its lock files, one a line
#include "app/platform/QuitOnSignals.h"
#include "app/platform/SingleInstance.h"

#include <QCoreApplication>
#include <QTextStream>

#include <optional>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (app.arguments().contains(QStringLiteral("--where"))) {
        for (const QString &folder : SingleInstance::defaultGuardedFolders())
            out << SingleInstance::lockPathIn(folder) << '\n';
        return 0;
    }
    SingleInstance instance(SingleInstance::defaultGuardedFolders(), SingleInstance::defaultSocketFolders());
    if (const std::optional<int> status = instance.claimForStart(std::chrono::seconds(10)))
        return *status;
    QuitOnSignals::install();
    QObject::connect(
        &instance, &SingleInstance::activationRequested, [&out] { out << "[probe] activated" << Qt::endl; });
    out << "[probe] running" << Qt::endl;
    const int status = app.exec();
    instance.stopAnswering();
    return status;
}
