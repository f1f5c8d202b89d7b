#include "app/playback/LazyLibrary.h"
#include "app/playback/vlc/VLCLibraryLoader.h"
#include "app/playback/vlc/VLCNativeLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using Version = const char *(*)();

// The names are tried in order; a library none of whose names opens answers
// no functions, however often it is asked.
TEST(LazyLibrary, OpensTheFirstNameThatLoadsAndAnswersNothingWhenNoneDoes)
{
    const struct
    {
        const char *scenario;
        QByteArrayList names;
        bool opens;
    } cases[] = {
        { "first name present", { "libz.so.1" }, true },
        { "a later name present", { "libzumli-no-such-library.so.1", "libz.so.1" }, true },
        { "no name present", { "libzumli-no-such-library.so.1", "libzumli-no-such-library.so" }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        LazyLibrary library(c.names);
        EXPECT_FALSE(library.isOpen()) << "opened before it was needed";
        const auto version = reinterpret_cast<Version>(library.symbol("zlibVersion"));
        EXPECT_EQ(library.isOpen(), c.opens);
        EXPECT_EQ(library.open(), c.opens) << "a second attempt answered otherwise";
        if (c.opens) {
            ASSERT_NE(version, nullptr);
            EXPECT_EQ(QByteArray(version()).left(2), "1.");
            EXPECT_EQ(library.symbol("zumli_no_such_function"), nullptr);
        } else {
            EXPECT_EQ(version, nullptr);
        }
    }
}

// libvlc is not part of the program's start: it is loaded when the libvlc
// engine first makes an instance.
TEST(VLCLibraryLoader, LoadsLibvlcWhenTheEngineFirstMakesAnInstance)
{
    const auto loaded = [] {
        void *handle = dlopen("libvlc.so.5", RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    };
    // Other cases of this program may have used the engine already.
    if (!VLCLibraryLoader::library().isOpen()) {
        EXPECT_FALSE(loaded()) << "libvlc was loaded at the program's start";
    }
    const std::shared_ptr<VLCNativeLibrary> instance = VLCNativeLibrary::create({});
    ASSERT_NE(instance, nullptr) << "libvlc did not start";
    EXPECT_TRUE(VLCLibraryLoader::library().isOpen());
    EXPECT_TRUE(loaded());
}

} // namespace
