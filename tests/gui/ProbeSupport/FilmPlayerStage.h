#pragma once

#include "app/shell/NavigationManager.h"
#include "shared/model/Movie.h"
#include "tests/support/FakeHttpServer.h"

#include <QQmlEngine>
#include <QString>

#include <memory>

class MoviePlayerController;
class QQuickItem;
class QQuickWindow;

// A film playing in the film player on screen, as the detail page opens
// it: a local film of about a minute (two audio tracks, one subtitle) is
// served over HTTP as the film of an M3U playlist, libvlc is the chosen
// engine and the player view fills a 1280 × 800 window. The XDG folders
// must already point at a folder of the probe's own.
class FilmPlayerStage
{
public:
    // `folder` receives the film.
    explicit FilmPlayerStage(const QString &folder);
    ~FilmPlayerStage();
    FilmPlayerStage(const FilmPlayerStage &) = delete;
    FilmPlayerStage &operator=(const FilmPlayerStage &) = delete;

    // Makes the film, stores the settings and the playlist, and opens the
    // player; false with `error` set when something could not be made.
    bool open(QString &error);
    // Until the coordinator plays the film (on whichever engine), or has
    // given up on it: as long as the coordinator itself gives libvlc to
    // start (kStartLimitFactor times its limit), and half a minute more
    // for the view and the engine to be made. Whether it plays.
    bool waitUntilPlaying();

    // How many times its usual limit the coordinator gives an engine to
    // start here: the probes check what the chosen engine does, and on a
    // busy machine it gets more time before the next engine is tried.
    static constexpr int kStartLimitFactor = 4;

    QQmlEngine &engine() { return m_engine; }
    QQuickWindow *window() const { return m_window; }
    QQuickItem *view() const { return m_view; }
    MoviePlayerController *controller() const { return m_controller; }
    NavigationManager &navigation() { return m_navigation; }
    const Movie &movie() const { return m_movie; }
    // Removes the player view (as the navigation does when it closes).
    void closeView();

private:
    QString m_folder;
    FakeHttpServer m_server;
    Movie m_movie;
    NavigationManager m_navigation;
    QQmlEngine m_engine;
    QQuickWindow *m_window = nullptr;
    QQuickItem *m_view = nullptr;
    MoviePlayerController *m_controller = nullptr;
};
