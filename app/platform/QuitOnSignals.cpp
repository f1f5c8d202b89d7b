/*
 * Routes SIGTERM, SIGINT and SIGHUP through a nonblocking socket pair: the handler writes one byte
 * to one end, and a QSocketNotifier on the other end wakes the event loop, which drains the socket
 * and calls quit. install must run after the application object exists.
 */
#include "QuitOnSignals.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Index 0 is the handler's write end, index 1 the notifier's read end; -1 means not installed yet.
int g_fds[2] = { -1, -1 };

extern "C" void onTerminationSignal(int signalNumber)
{
    const char byte = char(signalNumber);
    // Async-signal-safe; a full socket only drops a repeated signal.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
}
} // namespace

void QuitOnSignals::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application there is no parent to own the notifier; a second call finds the pair
    // already open.
    if (!app || g_fds[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_fds) != 0) {
        qWarning().noquote() << "signals: cannot create the socket pair; SIGTERM ends the program abruptly";
        return;
    }
    new QuitOnSignals(app);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Slow system calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction(s, &action, nullptr);
}

QuitOnSignals::QuitOnSignals(QObject *parent)
    : QObject(parent)
    , m_notifier(new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::onSignal);
}

void QuitOnSignals::onSignal()
{
    char bytes[16];
    // The whole socket is drained so the notifier does not fire again; several signals in a row
    // give one quit.
    while (::read(g_fds[1], bytes, sizeof bytes) > 0) { }
    QCoreApplication::quit();
}
