#pragma once

#include <QProcess>
#include <QString>

#include <memory>

// An X display for a GUI test: the one in ZUMLI_TEST_DISPLAY when the test
// command provides one, else an Xvfb started (and stopped) by this object.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    bool isValid() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; } // e.g. ":99"
    QString error() const { return m_error; }

    // Grabs the whole screen into a PNG file with ffmpeg's x11grab.
    bool grab(const QString &pngPath, QString *error = nullptr) const;

private:
    QString m_name;
    QString m_error;
    std::unique_ptr<QProcess> m_xvfb;
};
