/*
 * Decides which engine, if any, the badge shows. evaluate combines alwaysVisible, the stored
 * setting and the coordinator's active kind into m_kind. The text, accessible name and colour
 * getters all derive from m_kind, so they change together under the single changed signal.
 */
#include "app/playback/EngineBadgeModel.h"

#include "app/playback/PlaybackCoordinator.h"
#include "shared/persistence/StorageService.h"

using namespace Qt::StringLiterals;

EngineBadgeModel::EngineBadgeModel(QObject *parent)
    : EngineBadgeModel(
          PlaybackCoordinator::shared(), [] { return StorageService::shared().loadSettings().showEngineBadge; },
          false, parent)
{
}

EngineBadgeModel::EngineBadgeModel(PlaybackCoordinator &coordinator, ShowSetting showEngineBadge, bool alwaysVisible,
                                   QObject *parent)
    : QObject(parent), m_coordinator(&coordinator), m_showEngineBadge(std::move(showEngineBadge)),
      m_alwaysVisible(alwaysVisible)
{
    connect(&coordinator, &PlaybackCoordinator::activeKindChanged, this, &EngineBadgeModel::evaluate);
    evaluate();
}

void EngineBadgeModel::setAlwaysVisible(bool value)
{
    if (m_alwaysVisible == value)
        return;
    m_alwaysVisible = value;
    emit alwaysVisibleChanged();
    evaluate();
}

void EngineBadgeModel::evaluate()
{
    std::optional<PlayerKind> kind;
    // A missing setting function counts as off.
    const bool wanted = m_alwaysVisible || (m_showEngineBadge && m_showEngineBadge());
    // m_coordinator is a QPointer, so a destroyed coordinator makes the badge hide instead of
    // being dereferenced.
    if (wanted && m_coordinator)
        kind = m_coordinator->activeKind();
    // Compares the optionals, so changed fires only when the shown engine or its presence differs.
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit changed();
}

QString EngineBadgeModel::text() const
{
    return m_kind ? engineName(*m_kind).toUpper() : QString();
}

QString EngineBadgeModel::accessibleName() const
{
    return m_kind ? u"Active engine: "_s + engineName(*m_kind) : QString();
}

QColor EngineBadgeModel::dotColor() const
{
    return m_kind ? engineColor(*m_kind) : QColor();
}

QString EngineBadgeModel::engineName(PlayerKind kind)
{
    return PlaybackCoordinator::userFacingName(kind);
}

QColor EngineBadgeModel::engineColor(PlayerKind kind)
{
    switch (kind) {
    case PlayerKind::avplayer:
        return QColor::fromRgbF(0.13f, 0.72f, 0.83f);
    case PlayerKind::vlc:
        return QColor::fromRgbF(1.0f, 0.52f, 0.0f);
    case PlayerKind::mpv:
        return QColor::fromRgbF(0.49f, 0.23f, 0.93f);
    }
    // Reached only for a value outside the listed kinds; an invalid QColor results.
    return {};
}
