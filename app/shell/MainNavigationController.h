#pragma once

#include "NavigationManager.h"
#include "ScreenRoute.h"
#include "SectionKeeper.h"

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

class NotificationCenter;

// Turns the navigation state into what the main window shows. The first
// of episode player, film player, person page, film page and series page
// that is set is shown full window (`page`); with none set the app shell
// shows the section screen of `selectedItem`. Each is loaded from its
// screen module, or as a titled placeholder until that module provides it.
// Selects home on "NavigateToHome", asks for the launch refresh and gets
// the player engine ready when the view first appears, and tracks each
// section screen as it comes on screen.
// Section screens once built are kept while hidden (SectionKeeper): the
// shell is told which slot shows the section and whether its screen is to
// be built, and which kept screens to release. Those built on the active
// playlist's catalogue go when another playlist becomes active or its
// catalogue is replaced.
class MainNavigationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation CONSTANT)
    // "episodePlayer", "moviePlayer", "person", "movieDetail", "seriesDetail"
    // or "shell".
    Q_PROPERTY(QString page READ page NOTIFY pageChanged)
    Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY pageChanged)
    Q_PROPERTY(QVariantMap pageProperties READ pageProperties NOTIFY pageChanged)
    Q_PROPERTY(QUrl sectionUrl READ sectionUrl NOTIFY sectionChanged)
    Q_PROPERTY(QVariantMap sectionProperties READ sectionProperties NOTIFY sectionChanged)
    Q_PROPERTY(QString screenName READ screenName NOTIFY sectionChanged)
    // The slot of the section last shown by the shell (see sectionToShow).
    Q_PROPERTY(QString sectionSlot READ sectionSlot NOTIFY sectionChanged)

public:
    struct Hooks
    {
        std::function<void()> refreshOnLaunch;
        std::function<void(const QString &)> trackScreen;
        // Whether a resource file exists (screens not yet built have none).
        std::function<bool(const QString &)> fileExists;
        // Gets the player engine ready off the main thread, so that the
        // first screen with a picture does not wait for it.
        std::function<void()> preparePlayback;
    };

    // The application's controller: shared notification centre, automatic
    // refresh manager and analytics.
    explicit MainNavigationController(QObject *parent = nullptr);
    MainNavigationController(NotificationCenter &notifications, Hooks hooks, QObject *parent = nullptr);

    NavigationManager *navigation() { return &m_navigation; }
    QString page() const { return m_page; }
    QUrl pageUrl() const { return m_pageUrl; }
    QVariantMap pageProperties() const { return m_pageProperties; }
    QUrl sectionUrl() const { return m_sectionUrl; }
    QVariantMap sectionProperties() const { return m_sectionProperties; }
    QString screenName() const { return m_section.screenName; }
    QString sectionSlot() const { return m_sectionSlot; }

    // The view came on screen: asks for the launch refresh and gets the
    // player engine ready.
    Q_INVOKABLE void appeared();
    // The section screen came on screen: tracks it under its screen name.
    Q_INVOKABLE void sectionShown();
    // The close action of the page shown (a placeholder's Back button).
    Q_INVOKABLE void closePage();
    // The active playlist is now `playlistId` (none: no playlist). A channel
    // handed to live TV belongs to the playlist it came from: another
    // playlist forgets it.
    void activePlaylistChanged(const std::optional<QUuid> &playlistId);

    struct Page
    {
        QString kind; // as `page`
        ScreenRoute route;
    };
    // The page for the current state by the order of precedence; none while
    // the shell shows.
    std::optional<Page> currentPage() const;

signals:
    // Another page (or the shell) is to be shown.
    void pageChanged();
    // Another section screen is to be shown inside the shell.
    void sectionChanged();
    // The shell shows the section in `slot` now: built anew from sectionUrl
    // and sectionProperties when `fresh` (a slot that held a screen drops
    // it), else the screen kept there is shown again, on the tab of
    // sectionProperties when `newTab`.
    void sectionToShow(const QString &slot, bool fresh, bool newTab);
    // The screens kept in these slots go (hidden at once; the shell may
    // destroy them once the next frame is on screen).
    void sectionsReleased(const QStringList &released);

private:
    void update();
    void releaseHiddenSections();
    void resolve(const ScreenRoute &route, QUrl &url, QVariantMap &properties) const;

    NavigationManager m_navigation;
    Hooks m_hooks;
    std::optional<QUuid> m_activePlaylistId;
    QString m_page;
    std::optional<ScreenRoute> m_pageRoute;
    QUrl m_pageUrl;
    QVariantMap m_pageProperties;
    ScreenRoute m_section;
    QUrl m_sectionUrl;
    QVariantMap m_sectionProperties;
    bool m_resolved = false;
    SectionKeeper m_keeper;
    QString m_sectionSlot;
};
