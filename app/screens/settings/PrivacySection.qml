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
        subtitle: section.tr ? "Yetişkin içeriğini bir PIN ile gizle." : "Hide adult content behind a PIN."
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
                title: section.tr ? "Değiştir" : "Change"
                onClicked: section.controller.openParentControlSheet()
            }
        }
    }
    SGroupCard {
        title: section.tr ? "İstatistikler" : "Statistics"
        subtitle: section.tr ? "Anonim kullanım verisiyle uygulamayı geliştirmemize yardım edin." : "Help improve the app with anonymous usage data."
        SRow {
            label: section.tr ? "Anonim İstatistikler" : "Anonymous Statistics"
            sub: section.tr ? "Kişisel veri toplanmaz — yalnızca anonim sayım ve hata türleri." : "No personal data — only anonymous counts and error types."
            icon: "chart.bar.xaxis"
            SToggle {
                objectName: "analyticsToggle"
                checked: section.controller.values.analyticsEnabled
                onToggled: value => section.controller.values.analyticsEnabled = value
            }
        }
    }
}
