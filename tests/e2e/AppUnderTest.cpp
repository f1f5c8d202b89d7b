/*
 * Drives the real application as a child process for end-to-end tests. start gives it a private
 * home in a temporary folder, sends its output to a log file, and polls a local socket until the
 * automation channel answers "state". Every command then goes through exchange, which writes one
 * line and reads answers in order, dropping answers still owed to earlier commands that timed out.
 * item, waitForItem, click, type and grab are built on command, either by reading the "state" item
 * list or by sending one verb. stop ends the process with SIGTERM and reports an unclean end, and
 * when an answer never comes, keepStacks records the main thread's kernel state and a gdb
 * backtrace once.
 */
#include "AppUnderTest.h"

#include "ScriptErrors.h"
#include "tests/support/MachineLoad.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace {

// Step used both for connect attempts and for waits on replies or on the process; it bounds how
// late an expired deadline is noticed.
constexpr int kPollMs = 100;

// Shaped like a channel reply, so callers read "ok" and "error" the same way whether or not the
// application answered.
QJsonObject failed(const QString &error)
{
    return { { QStringLiteral("ok"), false }, { QStringLiteral("error"), error } };
}

// A missing "visible" key reads as false.
bool shown(const QJsonObject &item)
{
    return item.value(QStringLiteral("visible")).toBool();
}

} // namespace

// Stops the process so that no application outlives its test; the result of stop is dropped here.
AppUnderTest::~AppUnderTest()
{
    stop();
}

bool AppUnderTest::start(const QString &display, int timeoutMs)
{
    // QTemporaryDir makes its folder when constructed; if that failed there is no home to give.
    if (!m_home.isValid()) {
        m_error = QStringLiteral("no temporary home");
        return false;
    }
    const QDir home(m_home.path());
    // The folders are created up front, because the environment below points at them.
    for (const char *folder : { "config", "data", "cache", "tmp" })
        home.mkpath(QLatin1String(folder));
    const QString socket = home.filePath(QStringLiteral("automation.sock"));

    // Starts from the test's own environment, then redirects home, the XDG folders, the temporary
    // folder and the display, and forces X11 by removing WAYLAND_DISPLAY.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The connect loop below uses this same socket path.
    env.insert(QStringLiteral("ZUMLI_AUTOMATION_SOCKET"), socket);
    // Extra variables come last, so they can override any of the above.
    for (const auto &[name, value] : m_extraEnvironment)
        env.insert(name, value);
    m_process.setProcessEnvironment(env);
    // The output goes to a file: nothing here reads a pipe while a test
    // waits, and a full pipe would stop every thread of the application
    // that writes to the console.
    m_outputPath = home.filePath(QStringLiteral("application-output.log"));
    // Merging puts stderr into the same file in order; Append keeps the output of an earlier run
    // when restart starts again on the same home.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(m_outputPath, QIODevice::Append);
    m_process.start(QStringLiteral(ZUMLI_APP_PATH));
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("the application did not start: ") + m_process.errorString();
        return false;
    }

    // The deadline covers the whole wait, including the first "state" reply.
    QDeadlineTimer deadline(timeoutMs);
    // Each round tries to connect; on failure it aborts the half-open socket and waits up to
    // kPollMs for the process to end, which both paces the loop and lets isRunning see an early
    // exit.
    while (!deadline.hasExpired() && isRunning()) {
        m_socket.connectToServer(socket);
        if (m_socket.waitForConnected(kPollMs)) {
            // A connection alone is not enough: start succeeds only when the first "state" reply
            // says ok within what is left of the same deadline.
            return exchange(QStringLiteral("state"), deadline).value(QStringLiteral("ok")).toBool();
        }
        m_socket.abort();
        m_process.waitForFinished(kPollMs);
    }
    // Tells a process that died apart from one that is alive but never opened the channel.
    m_error = isRunning() ? QStringLiteral("the automation channel did not open in time")
                          : QStringLiteral("the application ended early");
    return false;
}

bool AppUnderTest::restart(const QString &display, int timeoutMs)
{
    // A failed stop leaves its reason in m_error and blocks the restart.
    if (!stop())
        return false; // stop() said why
    // The new connection owes nothing for commands that timed out on the old one, so the count
    // starts again.
    m_lateAnswers = 0;
    return start(display, timeoutMs);
}

bool AppUnderTest::stop()
{
    // The connection is dropped even when the process has already ended, so the next start
    // connects from scratch.
    m_socket.abort();
    if (m_process.state() == QProcess::NotRunning)
        return true;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    // A debug build takes its engines' threads down one by one: on a
    // starved machine that is seconds, not a hang.
    if (m_process.waitForFinished(60000)) {
        // Only a normal exit with code 0 counts as clean; anything else is described in m_error
        // and returns false.
        if (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0)
            return true;
        m_error = QStringLiteral("the application ended with %1 %2")
                      .arg(m_process.exitStatus() == QProcess::NormalExit ? QStringLiteral("exit code")
                                                                          : QStringLiteral("a crash, signal"))
                      .arg(m_process.exitCode());
        return false;
    }
    // Past the minute, stacks are taken while the process still runs, then it is killed and reaped
    // for up to five seconds.
    m_error = QStringLiteral("the application did not end within a minute of SIGTERM");
    if (const QString stacks = keepStacks(); !stacks.isEmpty())
        m_error += QStringLiteral(" (its threads' stacks then: %1)").arg(stacks);
    m_process.kill();
    m_process.waitForFinished(5000);
    return false;
}

QString AppUnderTest::output()
{
    // The end of it: what led up to a failure. Without a sound card every
    // stream libvlc opens prints a dozen lines of its failed audio output,
    // which would push everything else out: they are left out.
    constexpr qint64 kTail = 16 * 1024;
    QFile file(m_outputPath);
    if (m_outputPath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Kept lines are appended, and once they pass 64 KiB (4 × 16 KiB) they are cut back to the
    // last 16 KiB, which bounds memory on a long log without trimming after every line.
    QByteArray kept;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith("ALSA lib ") || line.startsWith("zumli.vlc: alsa ")
            || line.startsWith("zumli.vlc: main ") || line.startsWith("No such file or directory."))
            continue;
        kept += line;
        if (kept.size() > 4 * kTail)
            kept.remove(0, kept.size() - kTail);
    }
    // Leaves at most the last 16 KiB of kept lines; for example, 40 KiB kept becomes its final 16
    // KiB.
    if (kept.size() > kTail)
        kept.remove(0, kept.size() - kTail);
    return QString::fromUtf8(kept);
}

// The log size in bytes, to pass to outputSince later to see only newer output; it is 0 before the
// first start.
qint64 AppUnderTest::outputSize() const
{
    return m_outputPath.isEmpty() ? 0 : QFileInfo(m_outputPath).size();
}

// A failed open or seek gives an empty result rather than an error.
QByteArray AppUnderTest::outputSince(qint64 offset) const
{
    QFile file(m_outputPath);
    if (m_outputPath.isEmpty() || !file.open(QIODevice::ReadOnly) || !file.seek(offset))
        return {};
    return file.readAll();
}

// Reads from offset 0, so it covers every start that appended to the same log.
QStringList AppUnderTest::scriptErrors() const
{
    return ScriptErrors::find(outputSince(0));
}

// The timeout passes through MachineLoad::allowFor before it becomes a deadline, which stretches
// it on a loaded machine.
QJsonObject AppUnderTest::command(const QString &line, int timeoutMs)
{
    return exchange(line, QDeadlineTimer(MachineLoad::allowFor(timeoutMs)));
}

QJsonObject AppUnderTest::exchange(const QString &line, const QDeadlineTimer &deadline)
{
    // Nothing is written without a connection; the failure reply says why.
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return failed(QStringLiteral("the automation channel is closed"));
    // One command per line, ended by a newline; flush pushes it out before the wait.
    m_socket.write(line.toUtf8() + '\n');
    m_socket.flush();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Answers come in the order of the commands: those of commands
        // that gave up waiting come first and are not this one's.
        while (m_socket.canReadLine()) {
            const QByteArray answer = m_socket.readLine();
            // Each owed answer belongs to an earlier command that timed out and is dropped; for
            // example, after one timeout m_lateAnswers is 1, and the next command skips the first
            // line it reads before taking its own.
            if (m_lateAnswers > 0) {
                --m_lateAnswers;
                continue;
            }
            // A reply that is not a JSON object yields an empty object, whose "ok" reads false.
            return QJsonDocument::fromJson(answer).object();
        }
        // On a timeout or a lost connection, this command's own reply is counted as owed, so the
        // next exchange skips it if it arrives.
        if (deadline.hasExpired() || m_socket.state() != QLocalSocket::ConnectedState) {
            ++m_lateAnswers;
            m_error = QStringLiteral("no answer to \"%1\" within %2 s").arg(line).arg(waited.elapsed() / 1000);
            // The capture is tried on every timeout but only runs once, as keepStacks decides.
            if (const QString stacks = keepStacks(); !stacks.isEmpty())
                m_error += QStringLiteral(" (its threads' stacks then: %1)").arg(stacks);
            return failed(m_error);
        }
        // Waits at most kPollMs for data, then goes round again to check lines, the deadline and
        // the connection.
        m_socket.waitForReadyRead(kPollMs);
    }
}

QString AppUnderTest::keepStacks()
{
    // Once a run: a main thread that does not answer stays stuck for a
    // while, and later looks would show the same.
    if (m_stacksKept || !isRunning())
        return {};
    // Without gdb on the PATH nothing is recorded and the flag stays unset, so a later call looks
    // again.
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return {};
    // Set before the slow capture, so later timeouts return at once even if the capture below
    // yields little.
    m_stacksKept = true;
    QDir().mkpath(m_outputFolder);
    const QString path = QDir(m_outputFolder).filePath(QStringLiteral("unanswered-stacks.txt"));
    // First what the main thread does this instant (gdb takes seconds to
    // attach, by when a long wait may have ended): its state and the
    // kernel's view of where it waits.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // On Linux the main thread's task id equals the process id, so this folder holds the main
        // thread's entries.
        const QString task = QStringLiteral("/proc/%1/task/%1/").arg(m_process.processId());
        for (const char *entry : { "stat", "wchan", "syscall", "stack" }) {
            QFile read(task + QLatin1String(entry));
            file.write("main thread " + QByteArray(entry) + ": ");
            // An entry that cannot be read is written as "-".
            file.write(read.open(QIODevice::ReadOnly) ? read.readAll().trimmed() : QByteArray("-"));
            file.write("\n");
        }
        file.close();
    }
    QProcess gdbRun;
    gdbRun.setProcessChannelMode(QProcess::MergedChannels);
    // gdb's output is appended after the /proc lines in the same file.
    gdbRun.setStandardOutputFile(path, QIODevice::Append);
    gdbRun.start(gdb,
        { QStringLiteral("-p"), QString::number(m_process.processId()), QStringLiteral("-batch"),
            QStringLiteral("-ex"), QStringLiteral("thread apply all bt") });
    // gdb gets up to three minutes and is then killed; the path is recorded either way.
    if (!gdbRun.waitForFinished(180000))
        gdbRun.kill();
    // Kept so that waitForItem can cite the file in its message.
    m_stacksPath = path;
    return path;
}

std::optional<QJsonObject> AppUnderTest::item(const QString &name)
{
    // A visible item of the name wins over hidden ones.
    std::optional<QJsonObject> found;
    const QJsonObject state = command(QStringLiteral("state"));
    // Recorded so that waitForItem can tell an application that did not answer apart from a
    // missing item.
    m_stateAnswered = state.value(QStringLiteral("ok")).toBool();
    // The first visible entry with the name is returned at once, or else the first hidden one
    // seen; a failed reply has no "items" and so gives nullopt.
    for (const QJsonValue &value : state.value(QStringLiteral("items")).toArray()) {
        const QJsonObject object = value.toObject();
        if (object.value(QStringLiteral("name")).toString() != name)
            continue;
        if (shown(object))
            return object;
        if (!found)
            found = object;
    }
    return found;
}

std::optional<QJsonObject> AppUnderTest::waitForItem(const QString &name, int timeoutMs, const ItemTest &test)
{
    QDeadlineTimer deadline(timeoutMs);
    std::optional<QJsonObject> last;
    // Each round fetches a fresh state, and the check comes before the deadline test, so even an
    // expired deadline gets one look.
    while (isRunning()) {
        last = item(name);
        // With no test given, being shown is enough.
        if (last && (test ? test(*last) : shown(*last)))
            return last;
        if (deadline.hasExpired())
            break;
        QThread::msleep(kPollMs);
    }
    // The message is chosen in this order: the process ended, the item exists but fails the test
    // (with its JSON), "state" got no answer (with the stacks path if any), or no such item.
    if (!isRunning())
        m_error = QStringLiteral("the application ended while waiting for %1").arg(name);
    else if (last)
        m_error = QStringLiteral("%1 is not as expected: %2")
                      .arg(name, QString::fromUtf8(QJsonDocument(*last).toJson(QJsonDocument::Compact)));
    else if (!m_stateAnswered)
        m_error = QStringLiteral("the application did not answer \"state\" in time while waiting for %1%2")
                      .arg(name,
                          m_stacksPath.isEmpty() ? QString()
                                                 : QStringLiteral(" (its threads' stacks: %1)").arg(m_stacksPath));
    else
        m_error = QStringLiteral("no item %1 appeared").arg(name);
    return std::nullopt;
}

bool AppUnderTest::click(const QString &name, int timeoutMs)
{
    // Stricter than waitForItem's default: the item must be both visible and enabled.
    const auto enabled = [](const QJsonObject &item) {
        return shown(item) && item.value(QStringLiteral("enabled")).toBool();
    };
    if (!waitForItem(name, timeoutMs, enabled))
        return false;
    const QJsonObject answer = command(QStringLiteral("click ") + name);
    // Overwritten with the reply's error, which is empty on success.
    m_error = answer.value(QStringLiteral("error")).toString();
    return answer.value(QStringLiteral("ok")).toBool();
}

bool AppUnderTest::clickAmongControls(const QString &target, const QString &picture, const QString &centre,
    int timeoutMs, const std::function<bool()> &done)
{
    // Runs rounds every 300 ms until the deadline; the sleep also runs after a continue.
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(300)) {
        // done is checked first, so a goal already reached ends the loop without another click.
        if (done && done())
            return true;
        // The controls may finish fading out between the look and the
        // click: the click is then refused, and the picture brings them
        // back on the next round.
        if (shownAndEnabled(item(target))) {
            const QJsonObject answer = command(QStringLiteral("click ") + target);
            // Only a refusal naming hidden or disabled is retried; any other failure, such as no
            // answer, returns false.
            if (answer.value(QStringLiteral("ok")).toBool())
                return true;
            // No answer: the click may still come, and a second one could
            // undo it.
            if (!answer.value(QStringLiteral("error")).toString().contains(QLatin1String("hidden or disabled")))
                return false;
            continue;
        }
        // The picture is clicked only while the centre button takes no clicks, because a click on
        // the picture would otherwise land on it.
        if (!shownAndEnabled(item(centre)))
            command(QStringLiteral("click ") + picture);
    }
    // At the deadline the result is true only if done holds.
    return done && done();
}

bool AppUnderTest::type(const QString &name, const QString &text, int timeoutMs)
{
    if (!waitForItem(name, timeoutMs))
        return false;
    // The name and the text are joined by one space, and the parser takes the rest of the line as
    // the text, so blanks inside it are kept.
    const QJsonObject answer = command(QStringLiteral("type %1 %2").arg(name, text));
    m_error = answer.value(QStringLiteral("error")).toString();
    return answer.value(QStringLiteral("ok")).toBool();
}

QImage AppUnderTest::grab(const QString &name)
{
    QDir().mkpath(m_outputFolder);
    // The application writes the picture to this path itself and it is read back here; the file
    // stays for inspection.
    const QString path = QDir(m_outputFolder).filePath(name + QStringLiteral(".png"));
    // Grabbing gets 30 s, more than the 10 s default.
    const QJsonObject answer = command(QStringLiteral("grab ") + path, 30000);
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        m_error = answer.value(QStringLiteral("error")).toString();
        // A failed grab gives a null QImage, with the reason in m_error.
        return {};
    }
    return QImage(path);
}
