/*
 * Runs the demo provider as a child process and talks to it over HTTP. start() launches it with
 * the build's cache folder and polls its merged output until a "Serving on" line gives the base
 * URL. All output read is kept, so standInEnvironment() can later parse the indented ZUMLI_ lines
 * from it. get() and misbehave() build their requests from that base URL, so they need a
 * successful start() first. stop(), which the destructor also runs, sends SIGTERM and kills the
 * process only if it has not ended within ten seconds.
 */
#include "DemoProviderProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QUrl>

#include <httplib.h>

#include <csignal>

DemoProviderProcess::~DemoProviderProcess()
{
    stop();
}

bool DemoProviderProcess::start(const QStringList &arguments, int timeoutMs)
{
    // Stdout and stderr are merged so the "Serving on" line is found on either channel.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(ZUMLI_DEMO_PROVIDER_PATH),
        QStringList { QStringLiteral("--cache"), QStringLiteral(ZUMLI_DEMO_CACHE_DIR) } + arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("the demo provider did not start: ") + m_process.errorString();
        return false;
    }
    // Matching runs on the whole accumulated output, so a line split across two reads still
    // matches once it is complete.
    static const QRegularExpression serving(QStringLiteral("Serving on (http://127\\.0\\.0\\.1:\\d+)"));
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        m_output += QString::fromUtf8(m_process.readAll());
        if (const auto match = serving.match(m_output); match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return true;
        }
    }
    // One last read after the loop puts what the process printed before it exited, or before the
    // deadline, into the error.
    m_output += QString::fromUtf8(m_process.readAll());
    m_error = QStringLiteral("the demo provider did not serve in time:\n") + m_output;
    return false;
}

void DemoProviderProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_process.processId()), SIGTERM);
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QByteArray DemoProviderProcess::get(const QString &pathAndQuery, int *status) const
{
    const QUrl base(m_baseUrl);
    httplib::Client client(base.host().toStdString(), base.port());
    client.set_read_timeout(30, 0);
    const auto res = client.Get(pathAndQuery.toStdString().c_str());
    if (status)
        *status = res ? res->status : 0;
    return res ? QByteArray::fromStdString(res->body) : QByteArray();
}

bool DemoProviderProcess::misbehave(const QString &rule)
{
    int status = 0;
    get(QStringLiteral("/demo/misbehave?rule=") + QString::fromLatin1(QUrl::toPercentEncoding(rule)),
        &status);
    return status == 200;
}

QList<std::pair<QString, QString>> DemoProviderProcess::standInEnvironment() const
{
    static const QRegularExpression line(
        QStringLiteral("^  (ZUMLI_[A-Z_]+)=(\\S*)$"), QRegularExpression::MultilineOption);
    QList<std::pair<QString, QString>> variables;
    for (auto it = line.globalMatch(m_output); it.hasNext();) {
        const auto match = it.next();
        variables.append({ match.captured(1), match.captured(2) });
    }
    return variables;
}
