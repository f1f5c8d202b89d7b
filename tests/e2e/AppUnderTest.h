#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <utility>

// Whether the item is there, shown and takes input.
inline bool shownAndEnabled(const std::optional<QJsonObject> &item)
{
    return item && item->value(QStringLiteral("visible")).toBool()
        && item->value(QStringLiteral("enabled")).toBool();
}

// The real application, started on a display with a home of its own
// (HOME and the XDG folders in a temporary folder) and driven through its
// automation channel. Every wait is bounded; a failure leaves its reason in
// error() and the application's output in output().
class AppUnderTest
{
public:
    using ItemTest = std::function<bool(const QJsonObject &item)>;

    AppUnderTest() = default;
    ~AppUnderTest();
    AppUnderTest(const AppUnderTest &) = delete;
    AppUnderTest &operator=(const AppUnderTest &) = delete;

    // Variables added to the application's environment at its next start.
    void setEnvironment(const QList<std::pair<QString, QString>> &variables)
    {
        m_extraEnvironment = variables;
    }
    // Where grab() keeps its pictures (default: the build's e2e folder).
    void setOutputFolder(const QString &folder) { m_outputFolder = folder; }
    QString outputFolder() const { return m_outputFolder; }

    // Started once it answers: its automation channel opens before the
    // window is made, and on a starved machine (a software renderer
    // compiling its first shaders beside other work) the first answer can
    // take far longer than a command's own limit.
    bool start(const QString &display, int timeoutMs = 120000);
    // Ends it and starts it again on the same home, as a user does.
    bool restart(const QString &display, int timeoutMs = 120000);
    // Ends it with SIGTERM; false when it does not end cleanly.
    bool stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 processId() const { return m_process.processId(); }

    QString home() const { return m_home.path(); }
    QString error() const { return m_error; }
    QString output();
    // How much it has printed so far, and what it printed after that much.
    qint64 outputSize() const;
    QByteArray outputSince(qint64 offset) const;
    // The script errors it printed since its first start (ScriptErrors).
    QStringList scriptErrors() const;

    // One command of the channel; an answer with "ok" false when the
    // channel does not answer in time (its late answer is dropped when it
    // comes, so later commands still get their own). `timeoutMs` is how
    // long the application may take to answer on a quiet machine, where its
    // main thread answers within a frame or two: ten seconds without an
    // answer is a frozen window. On a loaded machine every thread of the
    // application (and the software renderer's, whose frames the main
    // thread waits for) gets only a share of a core, and the limit is
    // stretched by MachineLoad to the same amount of the application's own
    // work. A window that never answers fails either way.
    QJsonObject command(const QString &line, int timeoutMs = 10000);
    // The named item of the current state, if there is one.
    std::optional<QJsonObject> item(const QString &name);
    // Waits until the named item exists and passes `test` (default: shown).
    std::optional<QJsonObject> waitForItem(const QString &name, int timeoutMs, const ItemTest &test = {});
    // Waits until the named item is shown and clicks it.
    bool click(const QString &name, int timeoutMs = 10000);
    bool type(const QString &name, const QString &text, int timeoutMs = 10000);
    // Clicks `target`, one of a player's controls that hide while it
    // plays: a click on the picture (`picture`) brings them back, but not
    // while the central play button (`centre`, under the picture's centre
    // where the click lands) takes clicks, as that would pause. Stops
    // early, with true, once `done` holds; false when `target` could not
    // be clicked in time.
    bool clickAmongControls(const QString &target, const QString &picture, const QString &centre,
        int timeoutMs, const std::function<bool()> &done = {});
    // The window's picture (also kept as `name`.png in the output folder).
    QImage grab(const QString &name);

private:
    // One command, its answer awaited until `deadline`.
    QJsonObject exchange(const QString &line, const QDeadlineTimer &deadline);
    // Keeps the stacks of the application's threads (through gdb, where it
    // is installed) in the output folder, once a run; the file's path, or
    // empty when none was taken.
    QString keepStacks();

    QProcess m_process;
    QTemporaryDir m_home;
    QLocalSocket m_socket;
    QString m_error;
    QString m_outputPath;
    QString m_outputFolder = QStringLiteral(ZUMLI_E2E_OUTPUT_DIR);
    QList<std::pair<QString, QString>> m_extraEnvironment;
    // Answers still to come for commands that gave up waiting.
    int m_lateAnswers = 0;
    // Whether the last look at the items got an answer.
    bool m_stateAnswered = true;
    bool m_stacksKept = false;
    QString m_stacksPath;
};
