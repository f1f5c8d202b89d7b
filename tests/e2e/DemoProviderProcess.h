#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>

// The demo provider program, started for one test and stopped with it.
// start() waits (bounded) until it serves and reads its address from what
// it prints.
class DemoProviderProcess
{
public:
    DemoProviderProcess() = default;
    ~DemoProviderProcess();
    DemoProviderProcess(const DemoProviderProcess &) = delete;
    DemoProviderProcess &operator=(const DemoProviderProcess &) = delete;

    // Starts it with `arguments` (besides the cache folder of the build).
    // False with error() set when it does not serve within `timeoutMs`.
    bool start(const QStringList &arguments = {}, int timeoutMs = 180000);
    void stop();

    QString baseUrl() const { return m_baseUrl; }
    QString username() const { return QStringLiteral("demo"); }
    QString password() const { return QStringLiteral("demo"); }
    QString error() const { return m_error; }
    QString output() const { return m_output; }
    // The environment that points the application at the provider's
    // stand-ins for TMDB and OpenSubtitles, as it prints it.
    QList<std::pair<QString, QString>> standInEnvironment() const;

    // Adds a misbehaviour while it runs ("off" clears them all).
    bool misbehave(const QString &rule);
    // The body of a GET of `pathAndQuery` (e.g. "/player_api.php?..."), or
    // an empty text on a failure.
    QByteArray get(const QString &pathAndQuery, int *status = nullptr) const;

private:
    QProcess m_process;
    QString m_baseUrl;
    QString m_error;
    QString m_output;
};
