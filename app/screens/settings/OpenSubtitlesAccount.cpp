/*
 * Backs the subtitle account block. The username and password are local form state with change
 * signals. The connected state and allowance are read from the service on every access and
 * announced again when the service signals a change. login and logout start coroutines that are
 * not kept. The login coroutine marks the form busy, awaits the service, turns any exception into
 * a shown message and then updates the form, but only if the object still exists.
 */
#include "OpenSubtitlesAccount.h"

#include "shared/metadata/OpenSubtitlesError.h"
#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/ErrorText.h"

#include <QPointer>

OpenSubtitlesAccount::OpenSubtitlesAccount(OpenSubtitlesService &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    // Both service signals map to accountChanged, which refreshes all three account properties
    // together.
    connect(&m_service, &OpenSubtitlesService::loggedInUsernameChanged, this,
        &OpenSubtitlesAccount::accountChanged);
    connect(&m_service, &OpenSubtitlesService::allowedDownloadsChanged, this,
        &OpenSubtitlesAccount::accountChanged);
}

void OpenSubtitlesAccount::setUsername(const QString &username)
{
    // An unchanged value emits nothing, so bindings that write back the same text do not loop.
    if (username == m_username)
        return;
    m_username = username;
    emit formChanged();
}

void OpenSubtitlesAccount::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit formChanged();
}

QString OpenSubtitlesAccount::trimmedName(const QString &name)
{
    // Characters of the space-separator category, such as a no-break space, also count as blanks.
    // For example, "  ann\t" becomes "ann".
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && blank(name.at(begin)))
        ++begin;
    // The end > begin bound stops an all-blank name from being scanned again, and such a name
    // yields an empty string.
    while (end > begin && blank(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

bool OpenSubtitlesAccount::canLogin() const
{
    // The name is trimmed only for this check; the stored field keeps its blanks.
    return !trimmedName(m_username).isEmpty() && !m_password.isEmpty() && !m_loggingIn;
}

bool OpenSubtitlesAccount::isConnected() const
{
    return m_service.loggedInUsername().has_value();
}

QString OpenSubtitlesAccount::connectedUsername() const
{
    return m_service.loggedInUsername().value_or(QString());
}

QString OpenSubtitlesAccount::allowedDownloads() const
{
    const std::optional<qint64> allowed = m_service.allowedDownloads();
    return allowed ? QString::number(*allowed) : QString();
}

void OpenSubtitlesAccount::login()
{
    // A second call while a login is running stops here, because canLogin is false during that
    // time.
    if (!canLogin())
        return;
    QCoro::Task<> task = runLogin();
    Q_UNUSED(task);
}

void OpenSubtitlesAccount::logout()
{
    QCoro::Task<> task = runLogout();
    Q_UNUSED(task);
}

QCoro::Task<> OpenSubtitlesAccount::runLogin()
{
    QPointer<OpenSubtitlesAccount> self(this);
    // The old error is cleared and the busy flag set before the first await, so the form shows the
    // attempt at once.
    m_loginError.reset();
    m_loggingIn = true;
    emit formChanged();

    std::optional<QString> failure;
    try {
        QCoro::Task<void> login = m_service.login(trimmedName(m_username), m_password);
        co_await login;
    } catch (const OpenSubtitlesError &error) {
        failure = error.message();
    } catch (...) {
        // A failed transfer: in the interface language, not the network
        // layer's English.
        failure = ErrorText::describe(std::current_exception(), LocalizationManager::shared().currentLanguage(),
            ErrorText::Context::openSubtitles);
    }
    // If the object was destroyed during the await, its members must not be touched, so the
    // coroutine ends without emitting anything.
    if (!self)
        co_return;
    if (failure)
        m_loginError = failure;
    else
        m_password.clear();
    m_loggingIn = false;
    emit formChanged();
    // loginFinished comes after formChanged, so listeners already see the final form state.
    emit loginFinished();
}

QCoro::Task<> OpenSubtitlesAccount::runLogout()
{
    QPointer<OpenSubtitlesAccount> self(this);
    QCoro::Task<void> logout = m_service.logout();
    co_await logout;
    // The account properties update through the service's own signals; this signal only reports
    // the end of the call.
    if (self)
        emit logoutFinished();
}
