// The reading of script errors in the application's output, which fails an
// end-to-end run or the style guard's walk.
#include "ScriptErrors.h"

#include <gtest/gtest.h>

namespace {

// One printed line paired with what describe() must make of it.
struct Case
{
    const char *name; // of the case, for the test's name
    // The raw output line, exactly as the application would print it.
    const char *printed;
    const char *listed; // empty: not an error
};

// Each Case runs as its own test, named by Case::name through the lambda that ends the
// instantiation.
class ScriptErrorLine : public ::testing::TestWithParam<Case>
{ };

TEST_P(ScriptErrorLine, IsListedWithItsFileAndLine)
{
    // An empty `listed` means describe() must return an empty string, because the line carries
    // none of the error markers.
    EXPECT_EQ(ScriptErrors::describe(QString::fromUtf8(GetParam().printed)).toStdString(), GetParam().listed);
}

// The cases cover qrc and file URLs, lines with and without a column, .qml and .js files, a marked
// line naming no file (kept trimmed), and unmarked lines. In ReferenceInAFile, ":12:5:" becomes
// ":12" because the column is dropped. BindingLoop names a file, but no marker matches, so it
// stays empty.
INSTANTIATE_TEST_SUITE_P(Printed, ScriptErrorLine,
    ::testing::Values(
        Case { "NotAFunction", "qrc:/qt/qml/ZumliTV/Home/HomeView.qml:187: TypeError: Property 'addPlaylist' of object "
               "AddPlaylistSheetController(0x55d0) is not a function",
            "HomeView.qml:187: TypeError: Property 'addPlaylist' of object AddPlaylistSheetController(0x55d0) "
            "is not a function" },
        Case { "ReferenceInAFile", "file:///work/main/app/kit/Card.qml:12:5: ReferenceError: palette is not defined",
            "Card.qml:12: ReferenceError: palette is not defined" },
        Case { "CannotReadProperty", "qrc:/qt/qml/ZumliTV/Series/SeriesRow.qml:40: TypeError: Cannot read property 'title' of null",
            "SeriesRow.qml:40: TypeError: Cannot read property 'title' of null" },
        Case { "BindingToAMissingProperty", "qrc:/qt/qml/ZumliTV/Startup/RootContentView.qml:36:5: QML Binding: Property 'version' does not "
               "exist on MainNavigationView.",
            "RootContentView.qml:36: QML Binding: Property 'version' does not exist on MainNavigationView." },
        Case { "UndefinedAssigned", "qrc:/qt/qml/ZumliTV/Kit/Badge.qml:9:5: Unable to assign [undefined] to QString",
            "Badge.qml:9: Unable to assign [undefined] to QString" },
        Case { "RangeErrorInAScript", "qrc:/qt/qml/ZumliTV/Kit/util.js:3: RangeError: Maximum call stack size exceeded.",
            "util.js:3: RangeError: Maximum call stack size exceeded." },
        // A fault that names no file is listed as printed.
        Case { "UnknownSymbol", "zumli.kit.symbols: no glyph for the symbol name \"\" - add it to SymbolNames.cpp",
            "zumli.kit.symbols: no glyph for the symbol name \"\" - add it to SymbolNames.cpp" },
        // What the application prints in its normal course is no error.
        Case { "EngineNote", "zumli.vlc: main decoder: using hardware decoding", "" },
        Case { "BindingLoop", "qrc:/qt/qml/ZumliTV/Kit/Card.qml:12: QML Text: Binding loop detected for property \"width\"",
            "" },
        Case { "Fallback", "zumli.playback: engine fallback from vlc to mpv (timeout)", "" }),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// find() splits on '\n', describes each piece, and keeps only the first copy of each error, in
// print order.
TEST(ScriptErrors, EachFaultIsListedOnceInTheOrderPrinted)
{
    const QByteArray output = "ALSA lib pcm.c:2664: Unknown PCM default\n"
                              "qrc:/qt/qml/ZumliTV/Home/HomeView.qml:199: TypeError: updatePlaylist is not a function\n"
                              "zumli.home: dashboard shown\n"
                              "qrc:/qt/qml/ZumliTV/Home/HomeView.qml:187: TypeError: addPlaylist is not a function\n"
                              "qrc:/qt/qml/ZumliTV/Home/HomeView.qml:199: TypeError: updatePlaylist is not a function\n";
    EXPECT_EQ(ScriptErrors::find(output),
        QStringList({ "HomeView.qml:199: TypeError: updatePlaylist is not a function",
            "HomeView.qml:187: TypeError: addPlaylist is not a function" }));
    // Unmarked lines and the empty pieces left by trailing newlines all describe to empty, so
    // nothing is listed.
    EXPECT_TRUE(ScriptErrors::find("zumli.home: dashboard shown\n\n").isEmpty());
}

} // namespace
