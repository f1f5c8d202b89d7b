// Started several times at once by the media fixture tests: asks for every
// file and fails unless each is there and not empty.
#include "tests/support/MediaFixtures.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    try {
        for (const QString &path : { MediaFixtures::mpegTs(), MediaFixtures::mp4(),
                 MediaFixtures::hlsPlaylist(), MediaFixtures::mkvWithTracks(), MediaFixtures::srtFile() }) {
            if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
                err << "missing or empty: " << path << '\n';
                return 1;
            }
        }
    } catch (const std::exception &e) {
        err << e.what() << '\n';
        return 1;
    }
    return 0;
}
