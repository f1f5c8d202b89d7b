/*
 * Computes the window's gate from the version check's status, the onboarding flag and a playlist
 * flag that is read once at first appearance and later set by a login. Setting the window arranges
 * appeared() after its first frame, which starts checkVersion; the views report the splash's end
 * and removal, and removal schedules the memory release.
 */
#include "RootContentController.h"

#include "FirstFrame.h"
#include "MemoryRelease.h"
#include "OnboardingFlag.h"
#include "app/services/RemoteForceUpdateService.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/ForceUpdateChecking.h"

#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

RootContentController::RootContentController(QObject *parent)
    : RootContentController([] { return StorageService::shared().hasCurrentPlaylist(); },
        RemoteForceUpdateService::shared(), OnboardingFlag::shared(), parent)
{
    // Only this constructor installs the allocator release; the other leaves it empty until
    // setMemoryRelease, so the timer then calls nothing.
    m_releaseMemory = &MemoryRelease::releaseFreePages;
}

RootContentController::RootContentController(PlaylistPresence hasActivePlaylist,
    ForceUpdateChecking &versionCheck, OnboardingFlag &onboarding, QObject *parent)
    : QObject(parent)
    , m_hasActivePlaylist(std::move(hasActivePlaylist))
    , m_versionCheck(versionCheck)
    , m_onboarding(onboarding)
{
    connect(&m_onboarding, &OnboardingFlag::changed, this, &RootContentController::gateChanged);
}

RootContentController::Gate RootContentController::gate() const
{
    // Checks run in precedence order: a forced update wins even before onboarding is done.
    if (m_updateStatus.kind() == UpdateStatus::Kind::forceUpdate)
        return Gate::forceUpdate;
    if (!m_onboarding.value())
        return Gate::onboarding;
    if (m_hasPlaylist)
        return Gate::mainNavigation;
    return Gate::login;
}

QString RootContentController::gateName() const
{
    switch (gate()) {
    case Gate::forceUpdate:
        return u"forceUpdate"_s;
    case Gate::onboarding:
        return u"onboarding"_s;
    case Gate::login:
        return u"login"_s;
    case Gate::mainNavigation:
        return u"mainNavigation"_s;
    }
    return {};
}

void RootContentController::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    emit windowChanged();
    // Each new window arranges its own first-frame callback; appeared() ignores every call after
    // the first, so the playlist is read only once.
    FirstFrame::then(window, this, [this] { appeared(); });
}

void RootContentController::appeared()
{
    if (m_appeared)
        return;
    m_appeared = true;
    if (m_hasActivePlaylist()) {
        m_hasPlaylist = true;
        emit gateChanged();
    }
    emit appearedChanged();
    QCoro::Task<> check = checkVersion();
    // The task is not awaited; the QPointer in checkVersion covers the controller being destroyed
    // before the check returns.
    Q_UNUSED(check);
}

QCoro::Task<> RootContentController::checkVersion()
{
    QPointer<RootContentController> self(this);
    const UpdateStatus status = co_await m_versionCheck.checkForUpdate();
    if (!self)
        co_return; // the window went away meanwhile
    m_updateStatus = status;
    emit gateChanged();
    if (status.kind() == UpdateStatus::Kind::updateAvailable) {
        m_showOptionalUpdate = true;
        emit showOptionalUpdateChanged();
    }
}

void RootContentController::finishSplash()
{
    if (!m_showSplash)
        return;
    m_showSplash = false;
    emit showSplashChanged();
}

void RootContentController::splashRemoved()
{
    // A removal reported while the splash is still shown schedules nothing.
    if (m_memoryReleaseScheduled || m_showSplash)
        return;
    m_memoryReleaseScheduled = true;
    QTimer::singleShot(memoryReleaseDelayMs, this, [this] {
        if (m_releaseMemory)
            m_releaseMemory();
    });
}

void RootContentController::loginSucceeded()
{
    if (m_hasPlaylist)
        return;
    m_hasPlaylist = true;
    emit gateChanged();
}

void RootContentController::dismissOptionalUpdate()
{
    if (!m_showOptionalUpdate)
        return;
    m_showOptionalUpdate = false;
    emit showOptionalUpdateChanged();
}
