// Runs the tests on an X display: the one named in ZUMLI_TEST_DISPLAY, else
// an Xvfb of its own. Listing the tests needs none.
#include "tests/gui/VirtualDisplay.h"
#include "tests/support/LibraryCaches.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <iostream>
#include <memory>

int main(int argc, char **argv)
{
    // Runs before InitGoogleMock and before any Qt object exists.
    LibraryCaches::prepare();
    ::testing::InitGoogleMock(&argc, argv);
    std::unique_ptr<VirtualDisplay> display;
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    if (listing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        display = std::make_unique<VirtualDisplay>();
        if (!display->isValid()) {
            std::cerr << "no X display: " << display->error().toStdString() << "\n";
            // Exits with 1 without running a single test.
            return 1;
        }
        qputenv("DISPLAY", display->name().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Removes the session's Wayland name from the environment, which leaves the chosen X
        // display as the only one offered.
        qunsetenv("WAYLAND_DISPLAY");
    }
    // The graphics API has to be chosen before any QQuickWindow is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QGuiApplication app(argc, argv);
    // Comes after the application is built, so numbers are formatted and parsed with a '.'
    // whatever locale the machine has.
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
