#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// What a probe program printed on standard output as "key=value" lines,
// how it ended and the end of what it wrote on standard error.
struct ProbeReport
{
    QMap<QString, QString> facts;
    bool finished = false;
    int exitCode = -1;
    QString errors;

    QString fact(const char *key) const { return facts.value(QString::fromLatin1(key)); }
    double number(const char *key) const { return fact(key).toDouble(); }
};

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

    // Runs a probe program on this display (xcb, never Wayland), with `extra`
    // added to the environment, for at most `timeoutMs`; a program still
    // running then is killed and reported as not finished.
    ProbeReport runProbe(const QString &program, const QStringList &arguments, int timeoutMs,
        const QProcessEnvironment &extra = QProcessEnvironment()) const;

    // Grabs the whole screen into a PNG file with ffmpeg's x11grab.
    bool grab(const QString &pngPath, QString *error = nullptr) const;

private:
    QString m_name;
    QString m_error;
    std::unique_ptr<QProcess> m_xvfb;
};
