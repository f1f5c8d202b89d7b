import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// Player settings, subtitle appearance and online subtitles.
ColumnLayout {
    id: section

    required property SettingsController controller
    readonly property bool tr: controller.turkish

    spacing: 22

    SGroupCard {
        title: Texts.playerSettings
        subtitle: Texts.playbackSectionDescription
        PlayerSettingsContent { controller: section.controller }
    }
    SGroupCard {
        title: Texts.subtitleAppearance
        subtitle: Texts.subtitleSectionDescription
        SubtitleAppearanceContent { controller: section.controller }
    }
    SGroupCard {
        title: Texts.onlineSubtitles
        OnlineSubtitlesContent { controller: section.controller }
    }
}
