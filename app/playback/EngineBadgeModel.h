#pragma once

#include "shared/model/PlayerKind.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class PlaybackCoordinator;

// What the engine badge shows: the engine the coordinator is trying or
// playing, in capitals with its colour, while there is one, when the caller
// asks for the badge always or the "show engine badge" setting is on. The
// setting is read each time the badge is evaluated: when it is made, when
// the coordinator's active engine changes and when alwaysVisible changes.
class EngineBadgeModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool alwaysVisible READ alwaysVisible WRITE setAlwaysVisible NOTIFY alwaysVisibleChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    // "QT MULTIMEDIA", "VLC" or "MPV"; empty while nothing is shown.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    // "Active engine: " and the engine's name.
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY changed)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY changed)

public:
    // Reads the stored "showEngineBadge" setting.
    using ShowSetting = std::function<bool()>;

    // Follows PlaybackCoordinator::shared() and StorageService::shared().
    explicit EngineBadgeModel(QObject *parent = nullptr);
    EngineBadgeModel(PlaybackCoordinator &coordinator, ShowSetting showEngineBadge, bool alwaysVisible = false,
                     QObject *parent = nullptr);

    bool alwaysVisible() const { return m_alwaysVisible; }
    void setAlwaysVisible(bool value);

    bool isShown() const { return m_kind.has_value(); }
    QString text() const;
    QString accessibleName() const;
    QColor dotColor() const;
    // The engine shown, if any.
    std::optional<PlayerKind> shownKind() const { return m_kind; }

    // The name of `kind` for the badge (its accessibility name).
    static QString engineName(PlayerKind kind);
    static QColor engineColor(PlayerKind kind);

signals:
    void alwaysVisibleChanged();
    void changed();

private:
    void evaluate();

    QPointer<PlaybackCoordinator> m_coordinator;
    ShowSetting m_showEngineBadge;
    bool m_alwaysVisible = false;
    std::optional<PlayerKind> m_kind;
};
