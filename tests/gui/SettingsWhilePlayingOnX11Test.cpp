// Settings changed while a film plays, on a real (virtual) X display: a
// probe program plays a local film through the real coordinator and libvlc
// and changes the subtitle style and the buffer level on the settings
// screen; this test reads its report.

#include "VirtualDisplay.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

TEST(SettingsWhilePlayingOnX11, StyleAndBufferChangesKeepThePositionPauseAndSubtitleFile)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZUMLI_SETTINGS_PLAYING_PROBE), {});
    ASSERT_TRUE(probe.waitForFinished(180000));
    const std::string errors = QString::fromUtf8(probe.readAllStandardError()).right(3000).toStdString();
    QMap<QString, QString> facts;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            facts.insert(line.left(equals), line.mid(equals + 1));
    }
    ASSERT_EQ(probe.exitCode(), 0) << errors;
    const auto fact = [&](const char *key) { return facts.value(QString::fromLatin1(key)); };
    const auto number = [&](const char *key) { return facts.value(QString::fromLatin1(key)).toDouble(); };

    ASSERT_EQ(fact("playing"), QStringLiteral("vlc")) << errors;
    ASSERT_EQ(fact("settings.view"), QStringLiteral("true")) << errors;
    EXPECT_EQ(fact("subtitle.loaded"), QStringLiteral("true"));

    // The subtitle size: libvlc starts the stream again, which goes on
    // playing from where it was (not from 0:00), with the subtitle file.
    EXPECT_EQ(fact("style.toast"), QStringLiteral("Applying settings..."));
    EXPECT_EQ(fact("style.restarted"), QStringLiteral("true"));
    EXPECT_GT(number("style.before"), 5.0);
    // Where it went on from, read as soon as it played again.
    EXPECT_GE(number("style.after"), number("style.before") - 1.0);
    EXPECT_LT(number("style.after"), number("style.before") + 6.0);
    EXPECT_EQ(fact("style.playing"), QStringLiteral("true"));
    EXPECT_EQ(fact("style.subtitle"), QStringLiteral("true"));
    EXPECT_GT(number("style.frames.changed"), 0.001);

    // The buffer level while paused: started again, it stays paused where
    // it was, with the subtitle file; the level is stored.
    EXPECT_EQ(fact("buffer.toast"), QStringLiteral("Applying settings..."));
    EXPECT_EQ(fact("buffer.restarted"), QStringLiteral("true"));
    EXPECT_EQ(fact("buffer.back"), QStringLiteral("true"));
    EXPECT_NEAR(number("buffer.after"), number("buffer.before"), 1.5);
    EXPECT_EQ(fact("buffer.playing"), QStringLiteral("false"));
    EXPECT_EQ(fact("buffer.subtitle"), QStringLiteral("true"));
    EXPECT_EQ(fact("buffer.stored"), QStringLiteral("true"));
    EXPECT_EQ(fact("resumed"), QStringLiteral("true"));
}
