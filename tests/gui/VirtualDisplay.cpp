/*
 * Gives a GUI test an X display: the constructor takes the one named in ZUMLI_TEST_DISPLAY or
 * starts an Xvfb and reads its display number, and leaves either m_name or m_error set. An empty
 * m_name is what makes isValid() false. The destructor stops only an Xvfb the constructor started.
 * grab() and runProbe() both aim their child process at m_name, so they only make sense on a valid
 * display.
 */
#include "VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

VirtualDisplay::VirtualDisplay()
{
    // A display from the environment wins: m_xvfb stays null, so the destructor has nothing to
    // stop.
    const QString given = qEnvironmentVariable("ZUMLI_TEST_DISPLAY");
    if (!given.isEmpty()) {
        m_name = given;
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed (scripts/install-deps.sh installs it)");
        return;
    }
    // Xvfb picks a free display number itself and writes it on the given
    // descriptor once it accepts clients, so tests running at the same time
    // never race for one number.
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_xvfb->start(xvfb,
        { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
            QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
    if (!m_xvfb->waitForStarted(5000)) {
        m_error = QStringLiteral("could not start Xvfb: ") + m_xvfb->errorString();
        // Dropping the process here keeps the destructor from terminating one that never ran, and
        // m_name stays empty.
        m_xvfb.reset();
        return;
    }
    QByteArray printed;
    QDeadlineTimer deadline(30000);
    // Reads until a whole line arrives, Xvfb exits, or 30 s pass; the 100 ms waits let each pass
    // recheck the state and the deadline.
    while (!printed.contains('\n') && m_xvfb->state() == QProcess::Running && !deadline.hasExpired()) {
        m_xvfb->waitForReadyRead(100);
        printed += m_xvfb->readAllStandardOutput();
    }
    bool isNumber = false;
    // trimmed() drops the newline, so "42\n" gives 42 and a display name of ":42".
    const int number = printed.trimmed().toInt(&isNumber);
    // Both checks are needed: a number without a newline means Xvfb exited or the deadline passed
    // mid-line, and a newline without a number means it printed something else.
    if (!printed.contains('\n') || !isNumber) {
        m_error = QStringLiteral("Xvfb named no display within 30 s (it printed \"%1\")")
                      .arg(QString::fromLocal8Bit(printed.trimmed()));
        m_xvfb->kill();
        m_xvfb->waitForFinished(2000);
        m_xvfb.reset();
        return;
    }
    m_name = QStringLiteral(":%1").arg(number);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_xvfb) {
        // terminate() gives Xvfb a chance to shut down cleanly; kill() follows only after 5 s.
        m_xvfb->terminate();
        if (!m_xvfb->waitForFinished(5000))
            m_xvfb->kill();
        m_xvfb->waitForFinished(2000);
    }
}

bool VirtualDisplay::grab(const QString &pngPath, QString *error) const
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("x11grab"),
            QStringLiteral("-draw_mouse"), QStringLiteral("0"), QStringLiteral("-i"), m_name,
            QStringLiteral("-frames:v"), QStringLiteral("1"), pngPath });
    // Success needs a normal exit with code 0. A timeout, a crash, a failed start or a nonzero
    // code counts as failure, and since channels are merged the reported text holds both streams.
    const bool ok = ffmpeg.waitForFinished(30000) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0;
    if (!ok && error)
        *error = QString::fromLocal8Bit(ffmpeg.readAll());
    return ok;
}

ProbeReport VirtualDisplay::runProbe(
    const QString &program, const QStringList &arguments, int timeoutMs, const QProcessEnvironment &extra) const
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The extra variables go in last, so they can override DISPLAY or QT_QPA_PLATFORM too.
    for (const QString &key : extra.keys())
        env.insert(key, extra.value(key));
    probe.setProcessEnvironment(env);
    probe.start(program, arguments);

    ProbeReport report;
    report.finished = probe.waitForFinished(timeoutMs);
    if (!report.finished) {
        probe.kill();
        // Waiting after kill() reaps the process, so its buffered output can still be read below.
        probe.waitForFinished();
    }
    // -1 stands for "timed out or crashed", apart from any real exit code.
    report.exitCode = report.finished && probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    report.errors = QString::fromUtf8(probe.readAllStandardError()).right(4000);
    if (!report.finished)
        report.errors.append(QStringLiteral("\n(the probe did not finish within %1 ms)").arg(timeoutMs));
    const QString printed = QString::fromUtf8(probe.readAllStandardOutput());
    // A probe that stopped short: what it reported up to there says where.
    if (report.exitCode != 0)
        report.errors.append(QStringLiteral("\n--- the probe reported:\n") + printed.right(4000));
    // The key is everything before the first '=' and the value the rest, so values may hold '='.
    // Lines with no '=' or starting with '=' are skipped, and a repeated key keeps its last value.
    for (const QString &line : printed.split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            report.facts.insert(line.left(equals), line.mid(equals + 1));
    }
    return report;
}
