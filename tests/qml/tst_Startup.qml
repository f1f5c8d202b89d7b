import QtQuick
import QtTest
import ZumliTV.Services
import ZumliTV.Startup

TestCase {
    id: testCase
    name: "Startup"
    width: 1280
    height: 800
    visible: true
    when: windowShown

    Component {
        id: loginComponent
        LoginView {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: onboardingComponent
        OnboardingView {
            width: testCase.width
            height: testCase.height
        }
    }
    Component {
        id: forceUpdateComponent
        ForceUpdateView {
            width: testCase.width
            height: testCase.height
            version: "2.4.0"
        }
    }

    Component {
        id: splashComponent
        SplashScreenView {
            width: testCase.width
            height: testCase.height
            artworkShown: false
        }
    }

    function init() {
        LocalizationManager.language = "tr"
    }

    function findObject(item, name) {
        if (item.objectName === name)
            return item
        // `data` also holds the popups declared inside an item.
        const children = item.data !== undefined ? item.data : []
        for (let i = 0; i < children.length; ++i) {
            const found = findObject(children[i], name)
            if (found)
                return found
        }
        return null
    }

    function named(view, name) {
        const found = findObject(view, name)
        verify(found !== null, name + " exists")
        return found
    }

    function shows(item) {
        for (let it = item; it; it = it.parent) {
            if (!it.visible)
                return false
        }
        return true
    }

    // Before the window's first frame the splash draws nothing (the window
    // clears to black behind it); from then on it is black itself, with its
    // artwork.
    function test_splashDrawsNothingUntilTheFirstFrameThenItsBlack() {
        const splash = createTemporaryObject(splashComponent, testCase)
        compare(splash.color.a, 0)
        const artwork = named(splash, "splashArtwork")
        verify(!artwork.active)
        splash.artworkShown = true
        verify(Qt.colorEqual(splash.color, "black"))
        verify(artwork.active)
    }

    function test_loginShowsTheFieldsOfTheSelectedMethod() {
        const view = createTemporaryObject(loginComponent, testCase)
        const server = named(view, "loginServerField")
        const username = named(view, "loginUsernameField")
        const password = named(view, "loginPasswordField")
        const link = named(view, "loginM3UField")
        verify(shows(server) && shows(username) && shows(password))
        verify(!shows(link))
        compare(password.echoMode, TextInput.Password)
        verify(shows(named(view, "loginSubmitButton")))

        mouseClick(named(view, "loginMethodM3U"))
        verify(shows(link))
        verify(!shows(server) && !shows(username) && !shows(password))

        // What was typed in one form stays when switching back.
        link.text = "http://cdn.example/list.m3u"
        mouseClick(named(view, "loginMethodXtream"))
        server.text = "panel.example:8080"
        mouseClick(named(view, "loginMethodM3U"))
        compare(link.text, "http://cdn.example/list.m3u")
        mouseClick(named(view, "loginMethodXtream"))
        compare(server.text, "panel.example:8080")
    }

    function test_loginRefusesAnEmptyFormInAnAlert() {
        const view = createTemporaryObject(loginComponent, testCase)
        mouseClick(named(view, "loginSubmitButton"))
        const alert = named(view, "loginErrorAlert")
        tryVerify(() => alert.opened)
        compare(alert.message, "Lütfen tüm alanları doldurun")
        alert.close()
        tryVerify(() => !alert.visible)
    }

    function test_onboardingLanguageSwitchChangesItsTexts() {
        const view = createTemporaryObject(onboardingComponent, testCase)
        mouseClick(named(view, "onboardingLanguageEN"))
        compare(LocalizationManager.language, "en")
        tryVerify(() => named(view, "onboardingContinueLabel").text === "Get Started")
        mouseClick(named(view, "onboardingLanguageTR"))
        compare(LocalizationManager.language, "tr")
        tryVerify(() => named(view, "onboardingContinueLabel").text === "Hemen Başlayın")
    }

    function test_forceUpdateNamesTheVersion() {
        const view = createTemporaryObject(forceUpdateComponent, testCase)
        compare(named(view, "forceUpdateVersion").text, "v2.4.0")
        verify(shows(named(view, "forceUpdateButton")))
    }
}
