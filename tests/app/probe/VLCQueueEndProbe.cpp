// Queues a slow command on the libvlc command queue and ends the application
// at once, as the program does when its last player is released on quit.
// Prints whether the command ran while the application object still stood.

#include "app/playback/vlc/VLCCommandQueue.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    std::atomic<int> seen { 0 }; // 0 not run, 1 with the application, 2 without
    {
        QCoreApplication app(argc, argv);
        VLCCommandQueue::shared().post([&seen] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            seen = QCoreApplication::instance() ? 1 : 2;
        });
    }
    const int result = seen.load();
    std::puts(result == 1 ? "ran with the application"
                          : result == 2 ? "ran after the application" : "had not run when the application ended");
    std::fflush(stdout);
    VLCCommandQueue::shared().waitForIdle();
    return result == 1 ? 0 : 1;
}
