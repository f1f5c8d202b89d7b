import QtQuick
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Settings

// Parental control with its PIN, and the anonymous statistics.
ColumnLayout {
    id: section

    required property SettingsController controller
    readonly property bool tr: controller.turkish

    spacing: 22

    SGroupCard {
        title: Texts.parentControl
        subtitle: Texts.privacySectionDescription
        SRow {
            label: Texts.parentControl
            sub: Texts.parentControlDescription
            icon: "person.2.slash"
            SToggle {
                objectName: "parentControlToggle"
                checked: section.controller.values.parentControlEnabled
                onToggled: value => section.controller.values.parentControlEnabled = value
            }
        }
        SRow {
            objectName: "changePinRow"
            visible: section.controller.values.parentControlEnabled
            label: Texts.changePinCode
            icon: "key"
            SGhostButton {
                objectName: "changePinButton"
                title: Texts.changeAction
                onClicked: section.controller.openParentControlSheet()
            }
        }
    }
    SGroupCard {
        title: Texts.statistics
        subtitle: Texts.statisticsDescription
        SRow {
            label: Texts.anonymousStatistics
            sub: Texts.anonymousStatisticsDescription
            icon: "chart.bar.xaxis"
            SToggle {
                objectName: "analyticsToggle"
                checked: section.controller.values.analyticsEnabled
                onToggled: value => section.controller.values.analyticsEnabled = value
            }
        }
    }
}
