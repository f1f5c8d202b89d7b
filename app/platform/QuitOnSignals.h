#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a normal QCoreApplication::quit():
// the event loop ends, destructors run and the exit code is 0. The signal
// handler only writes a byte into a socket pair; the quit happens on the
// main thread when the event loop reads it.
class QuitOnSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers for the application's lifetime (once).
    static void install();

private:
    explicit QuitOnSignals(QObject *parent);
    void onSignal();

    QSocketNotifier *m_notifier = nullptr;
};
