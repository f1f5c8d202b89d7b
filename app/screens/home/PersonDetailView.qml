import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import ZumliTV.Kit
import ZumliTV.Home
import ZumliTV.Shell

// The page of one cast or crew member: portrait, name, department, TMDB
// link, facts, biography and the playlist's films and series with them.
Item {
    id: page
    objectName: "personDetailView"

    property NavigationManager navigation
    property var personId: 0
    property string initialName
    property string initialProfilePath
    property bool didReveal: false
    property bool bioExpanded: false
    readonly property bool compact: width < 880
    readonly property alias controller: controller
    // Film grid columns: as many as fit at 140 to 168 pt with 14 pt gaps.
    readonly property int filmColumns: Math.max(1, Math.floor((sections.width + 14) / (140 + 14)))
    readonly property real filmColumnWidth: Math.min(168, (sections.width - 14 * (filmColumns - 1)) / filmColumns)

    PersonDetailController {
        id: controller
        personId: page.personId
        initialName: page.initialName
        initialProfilePath: page.initialProfilePath
        navigation: page.navigation
    }

    Component.onCompleted: {
        controller.load()
        didReveal = true
    }

    PersonDetailBackground { anchors.fill: parent }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: content.implicitHeight + 76 + 120
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: content
            x: page.compact ? 24 : 40
            y: 76
            width: scroller.width - 2 * x
            spacing: 36
            objectName: "personContent"
            opacity: page.didReveal ? 1 : 0
            transform: EntranceRise { revealed: page.didReveal }
            Behavior on opacity { SpringMotion { response: 0.55; dampingFraction: 0.88 } }

            GridLayout {
                Layout.fillWidth: true
                columns: page.compact ? 1 : 2
                columnSpacing: 40
                rowSpacing: 22

                PersonPortrait {
                    Layout.alignment: Qt.AlignTop
                    size: page.compact ? 150 : 210
                    source: controller.portraitUrl
                    initials: controller.initials
                }
                // A column of plain positions: it follows the name's height
                // as the name shrinks to fit.
                Column {
                    id: titleColumn
                    Layout.fillWidth: true
                    // Its width comes from the grid (the name follows it).
                    Layout.preferredWidth: 0
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: page.compact ? 0 : 14
                    spacing: 0
                    Rectangle {
                        implicitWidth: chip.implicitWidth + 22
                        implicitHeight: chip.implicitHeight + 10
                        radius: height / 2
                        color: Qt.rgba(Colors.personAccent.r, Colors.personAccent.g, Colors.personAccent.b, 0.12)
                        border.width: 1
                        border.color: Qt.rgba(Colors.personAccent.r, Colors.personAccent.g, Colors.personAccent.b, 0.4)
                        Row {
                            id: chip
                            anchors.centerIn: parent
                            spacing: 7
                            SymbolIcon { name: "popcorn.fill"; size: 11; color: Colors.personAccent; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                objectName: "departmentChip"
                                text: controller.departmentChip
                                font.pixelSize: 11
                                font.bold: true
                                font.family: "monospace"
                                font.letterSpacing: 1.2
                                color: Colors.personAccent
                            }
                        }
                    }
                    Item { width: 1; height: 16 }
                    // A name shrunk to fit keeps the height its lines had
                    // at the full size: the frame takes the height of the
                    // shrunk lines instead, so the link stays 22 below them.
                    Item {
                        width: titleColumn.width
                        height: personName.contentHeight
                        Text {
                            id: personName
                            objectName: "personName"
                            width: parent.width
                            text: controller.displayName
                            font.pixelSize: page.compact ? 40 : 52
                            font.weight: Font.Black
                            color: "white"
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: page.compact ? 24 : 31
                            elide: Text.ElideRight
                        }
                    }
                    Item { width: 1; height: 22 }
                    Rectangle {
                        objectName: "tmdbLink"
                        implicitWidth: link.implicitWidth + 32
                        implicitHeight: link.implicitHeight + 20
                        radius: 10
                        color: Colors.personAccent
                        SoftShadow {
                            z: -1
                            cornerRadius: 10
                            blur: 14
                            offsetY: 6
                            strength: 0.45
                            color: Colors.personAccent
                        }
                        Row {
                            id: link
                            anchors.centerIn: parent
                            spacing: 7
                            Text { text: "TMDB"; font.pixelSize: 13; font.bold: true; color: "white" }
                            SymbolIcon { name: "arrow.up.right"; size: 10; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: Qt.openUrlExternally(controller.tmdbPageAddress)
                        }
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: page.compact ? 1 : 2
                columnSpacing: 32
                rowSpacing: 32

                PersonFactsCard {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: page.compact
                    Layout.preferredWidth: page.compact ? -1 : 260
                    facts: controller.facts
                }

                ColumnLayout {
                    id: sections
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    spacing: 40

                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: controller.hasBiography
                        spacing: 14
                        PersonSectionHeader { title: Texts.biography }
                        Text {
                            objectName: "biography"
                            Layout.fillWidth: true
                            Layout.maximumWidth: 760
                            text: controller.biography
                            font.pixelSize: 14
                            color: Qt.rgba(1, 1, 1, 0.78)
                            lineHeight: 1.3
                            wrapMode: Text.Wrap
                            maximumLineCount: page.bioExpanded ? 100000 : 5
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "biographyToggle"
                            visible: controller.biographyFolds
                            text: page.bioExpanded ? Texts.showLess : Texts.showMore
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Colors.personAccent
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: page.bioExpanded = !page.bioExpanded
                            }
                        }
                    }

                    PersonFilmographySkeleton {
                        Layout.fillWidth: true
                        visible: controller.filmography === "loading"
                        columnWidth: page.filmColumnWidth
                    }

                    ColumnLayout {
                        objectName: "filmsSection"
                        Layout.fillWidth: true
                        visible: controller.filmography === "titles" && filmGrid.count > 0
                        spacing: 18
                        onYChanged: filmGrid.place()
                        PersonSectionHeader { title: Texts.filmography; count: filmGrid.count }
                        // The grid's last column keeps its 14 gap on the
                        // right, which may reach past the column's width.
                        Item {
                            Layout.fillWidth: true
                            implicitHeight: filmGrid.height
                            onYChanged: filmGrid.place()
                            PersonFilmGrid {
                                id: filmGrid
                                objectName: "personFilmGrid"
                                viewport: scroller
                                columns: page.filmColumns
                                columnWidth: page.filmColumnWidth
                                model: controller.movies
                                onFilmClicked: index => controller.openMovie(index)
                            }
                        }
                    }

                    ColumnLayout {
                        objectName: "seriesSection"
                        Layout.fillWidth: true
                        visible: controller.filmography === "titles" && seriesRepeater.count > 0
                        spacing: 18
                        PersonSectionHeader { title: Texts.tvSeries; count: seriesRepeater.count }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: Math.max(1, Math.floor((sections.width + 12) / (240 + 12)))
                            columnSpacing: 12
                            rowSpacing: 12
                            Repeater {
                                id: seriesRepeater
                                model: controller.series
                                PersonSeriesRow {
                                    Layout.fillWidth: true
                                    Layout.maximumWidth: 420
                                    onClicked: controller.openSeries(index)
                                }
                            }
                        }
                    }

                    ColumnLayout {
                        objectName: "filmographyEmpty"
                        Layout.fillWidth: true
                        Layout.topMargin: 60
                        Layout.bottomMargin: 60
                        visible: controller.filmography === "empty"
                        spacing: 14
                        SymbolIcon { Layout.alignment: Qt.AlignHCenter; name: "film.stack"; size: 44; color: Colors.personMutedText }
                        Text {
                            Layout.fillWidth: true
                            text: Texts.noMatchingContent
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            color: Colors.personMutedText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "personBack"
        x: 24
        y: 24
        implicitWidth: back.implicitWidth + 26
        implicitHeight: back.implicitHeight + 16
        radius: 9
        color: Qt.rgba(0, 0, 0, 0.45)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)
        Row {
            id: back
            anchors.centerIn: parent
            spacing: 7
            SymbolIcon { name: "chevron.left"; size: 12; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text { text: Texts.back; font.pixelSize: 13; font.weight: Font.DemiBold; color: "white" }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (page.navigation) page.navigation.closePerson()
        }
    }
}
