import QtQuick
import QtTest
import ZumliTV.Kit
import ZumliTV.Services
import ZumliTV.Shell

TestCase {
    id: testCase
    name: "Kit"
    width: 400
    height: 300
    visible: true
    when: windowShown

    Component {
        id: iconComponent
        SymbolIcon { name: "house"; size: 24; color: "white" }
    }
    Component {
        id: backdropComponent
        ListsBackground { width: 200; height: 130 }
    }
    Component {
        id: washComponent
        GridBackdrop {
            width: 130; height: 130
            baseColor: "black"
            gridColor: "transparent"
            tint: [Qt.rgba(1, 0, 0, 0.8), Qt.rgba(0, 1, 0, 0.8), Qt.rgba(0, 0, 1, 0.8)]
        }
    }
    Component {
        id: overlayComponent
        RefreshingOverlayView {
            width: testCase.width
            height: testCase.height
            manager: QtObject {
                property bool isRefreshing: false
                property string currentTask: ""
            }
        }
    }
    Component {
        id: shadowStage
        Rectangle {
            property alias shadow: shadow
            width: 200; height: 200
            color: "white"
            Item {
                x: 50; y: 50; width: 100; height: 60
                SoftShadow { id: shadow; color: "red"; strength: 0.6; blur: 12; offsetY: 10; cornerRadius: 10 }
            }
        }
    }
    Component {
        id: riseStage
        Item {
            property alias rise: rise
            width: 100; height: 100
            transform: EntranceRise { id: rise }
        }
    }
    Component {
        id: rollingComponent
        RollingNumber { pixelSize: 48; weight: Font.Black; color: "white" }
    }
    Component {
        id: hoverFadeComponent
        HoverFade {}
    }
    Component {
        id: paletteUser
        Rectangle { color: Colors.themeBackground; border.color: Colors.shellAccent }
    }

    function findObject(item, name) {
        if (item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findObject(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    function test_symbolIconDrawsAGlyphOfTheSymbolFont() {
        const icon = createTemporaryObject(iconComponent, testCase)
        compare(icon.text, "\ue88a")
        compare(icon.font.family, SymbolGlyphs.family)
        verify(icon.implicitWidth > 10)
        ignoreWarning(/no glyph for the symbol name "made.up"/)
        icon.name = "made.up"
        compare(icon.text, "\ue836") // neutral, never an empty box
    }

    // A view whose symbol comes with its state (a card that shows only
    // while something loads or fails) names none meanwhile: no symbol is
    // drawn and no unknown name reported.
    function test_symbolIconWithoutANameDrawsNothing() {
        failOnWarning(/no glyph/)
        const icon = createTemporaryObject(iconComponent, testCase, { name: "" })
        compare(icon.text, "")
        icon.name = "house"
        compare(icon.text, "\ue88a")
        icon.name = ""
        compare(icon.text, "")
    }

    function test_paletteBindingsFollowTheTheme() {
        const user = createTemporaryObject(paletteUser, testCase)
        verify(Qt.colorEqual(user.border.color, "#22B8D4"))
        const mode = ThemeManager.themeMode
        ThemeManager.themeMode = "dark"
        const dark = user.color.toString()
        verify(Qt.colorEqual(dark, ThemeManager.background))
        ThemeManager.themeMode = "light"
        verify(!Qt.colorEqual(user.color, dark), "the background changed with the scheme")
        verify(Qt.colorEqual(user.color, ThemeManager.background))
        ThemeManager.themeMode = mode
    }

    function test_listsBackdropIsOpaqueWithAGridEvery58Points() {
        const backdrop = createTemporaryObject(backdropComponent, testCase)
        const grid = findObject(backdrop, "grid")
        // 200 x 130: vertical lines at 0, 58, 116, 174; horizontal at 0, 58, 116.
        compare(grid.lineCount(), 7)
        backdrop.width = 116
        compare(grid.lineCount(), 6)
        backdrop.width = 115 // 116 is not reached: 0 and 58 only
        compare(grid.lineCount(), 5)
        backdrop.width = 0
        compare(grid.width, 1) // at least a 1 x 1 frame
        backdrop.width = 200
        waitForRendering(backdrop)
        const image = grabImage(backdrop)
        for (const [x, y] of [[3, 3], [100, 100], [190, 120]])
            compare(image.pixel(x, y).a, 1, "opaque at " + x + "," + y)
        // The grid line is a little lighter than the backdrop beside it.
        const onLine = image.pixel(58, 30), beside = image.pixel(61, 30)
        verify(onLine.r + onLine.g + onLine.b > beside.r + beside.g + beside.b,
               "line " + onLine + " beside " + beside)
    }

    function test_backdropTintRunsFromCornerToCornerOverTheBase() {
        const backdrop = createTemporaryObject(washComponent, testCase)
        waitForRendering(backdrop)
        const image = grabImage(backdrop)
        // The first stop at the top-left corner, the last at the bottom-right
        // one, the middle stop along the other diagonal; each laid over the
        // black base (0.8 of its colour).
        const cases = [[1, 1, [0.8, 0, 0]], [128, 128, [0, 0, 0.8]], [128, 1, [0, 0.8, 0]],
                       [1, 128, [0, 0.8, 0]], [65, 65, [0, 0.8, 0]]]
        for (const [x, y, rgb] of cases) {
            const p = image.pixel(x, y)
            compare(p.a, 1, "opaque at " + x + "," + y)
            verify(Math.abs(p.r - rgb[0]) < 0.04 && Math.abs(p.g - rgb[1]) < 0.04 && Math.abs(p.b - rgb[2]) < 0.04,
                   "at " + x + "," + y + ": " + p + ", expected " + rgb)
        }
    }

    // The shadow keeps the placement its users rely on: the parent's size,
    // moved down by offsetY, following the parent as it resizes.
    // Held 14 low until revealed, then sprung into place, not moved at once.
    function test_entranceRiseSpringsIntoPlace() {
        const stage = createTemporaryObject(riseStage, testCase)
        compare(stage.rise.y, 14)
        stage.rise.revealed = true
        verify(stage.rise.y > 0, "starts from below: " + stage.rise.y)
        tryCompare(stage.rise, "y", 0, 5000)
        compare(stage.mapToItem(testCase, 0, 0).y, 0)
    }

    function collect(item, name, found) {
        if (item.objectName === name)
            found.push(item)
        for (let i = 0; i < item.children.length; ++i)
            collect(item.children[i], name, found)
        return found
    }

    // Every digit takes the same width, so a count does not jitter as its
    // digits change; separators keep their own width.
    function test_rollingNumberDigitsHaveEqualWidths() {
        const narrow = createTemporaryObject(rollingComponent, testCase, { text: "111" })
        const wide = createTemporaryObject(rollingComponent, testCase, { text: "888" })
        verify(narrow.implicitWidth > 0)
        compare(narrow.implicitWidth, wide.implicitWidth)
        const grouped = createTemporaryObject(rollingComponent, testCase, { text: "1.111" })
        verify(grouped.implicitWidth > narrow.implicitWidth + narrow.implicitWidth / 3)
        const shown = collect(grouped, "rollingPlace", []).filter(p => p.visible)
        compare(shown.length, 5)
    }

    // A new number rolls each place from its old digit to its new one: the
    // units of 999 roll down to the 0 of 1.000 instead of being replaced.
    function test_rollingNumberRollsItsDigits() {
        const number = createTemporaryObject(rollingComponent, testCase, { text: "999" })
        const units = () => collect(number, "rollingStrip", [])[0]
        const height = units().height / 10
        compare(units().y, -9 * height)
        number.text = "1.000"
        verify(units().y < -height, "still near the 9: " + units().y)
        tryCompare(units(), "y", 0, 5000)
        // Shrinks, down to its least scale, when it is given less room.
        number.width = number.implicitWidth / 2
        compare(number.fontScale, 0.65)
        number.width = number.implicitWidth * 0.8
        fuzzyCompare(number.fontScale, 0.8, 0.001)
    }

    // A hover fades in and out instead of switching; colours turn with it.
    function test_hoverFadeEasesBetweenStates() {
        const fade = createTemporaryObject(hoverFadeComponent, testCase)
        compare(fade.level, 0)
        compare(fade.mix(Qt.rgba(0, 0, 0, 1), Qt.rgba(1, 1, 1, 1)), Qt.rgba(0, 0, 0, 1))
        fade.hovered = true
        verify(fade.level < 1, "eases in: " + fade.level)
        tryCompare(fade, "level", 1, 5000)
        compare(fade.mix(Qt.rgba(0, 0, 0, 1), Qt.rgba(1, 1, 1, 1)), Qt.rgba(1, 1, 1, 1))
        fade.hovered = false
        verify(fade.level > 0, "eases out: " + fade.level)
        tryCompare(fade, "level", 0, 5000)
    }

    function test_softShadowCoversItsParentMovedByOffsetY() {
        const stage = createTemporaryObject(shadowStage, testCase)
        const shadow = stage.shadow
        compare(shadow.rings, 6)
        compare(Qt.point(shadow.x, shadow.y), Qt.point(0, 10))
        compare(Qt.size(shadow.width, shadow.height), Qt.size(100, 60))
        shadow.parent.width = 140
        shadow.offsetY = -4
        compare(Qt.point(shadow.x, shadow.y), Qt.point(0, -4))
        compare(Qt.size(shadow.width, shadow.height), Qt.size(140, 60))
        // Cast sideways too (a panel's shadow towards the picture).
        shadow.offsetX = -18
        compare(Qt.point(shadow.x, shadow.y), Qt.point(-18, -4))
        compare(Qt.size(shadow.width, shadow.height), Qt.size(140, 60))
        shadow.offsetX = 0
        compare(shadow.color, Qt.color("red"))
        compare(shadow.strength, 0.6)
        compare(shadow.blur, 12)
        compare(shadow.cornerRadius, 10)
    }

    function test_refreshOverlayShowsOnlyWhileARefreshRuns() {
        const overlay = createTemporaryObject(overlayComponent, testCase)
        verify(!overlay.visible, "nothing drawn without a run")
        const stage = findObject(overlay, "refreshStage")
        overlay.manager.isRefreshing = true
        tryCompare(overlay, "opacity", 1)
        verify(overlay.visible)
        compare(stage.opacity, 0) // no stage text yet
        overlay.manager.currentTask = "Kanallar yenileniyor..."
        tryCompare(stage, "opacity", 1)
        compare(stage.text, "Kanallar yenileniyor...")
        LocalizationManager.language = "en"
        compare(findObject(overlay, "refreshTitle").text, "Refreshing your library")
        overlay.manager.currentTask = ""
        overlay.manager.isRefreshing = false
        tryCompare(overlay, "visible", false)
    }
}
