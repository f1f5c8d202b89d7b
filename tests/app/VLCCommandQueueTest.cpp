// The libvlc command queue at the end of the program: what the last screens
// queued (releasing their players) runs before the application object goes,
// not beside its teardown.

#include <gtest/gtest.h>

#include <QProcess>

TEST(VLCCommandQueueEnd, WhatIsQueuedRunsBeforeTheApplicationEnds)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(ZUMLI_VLC_QUEUE_END_PROBE), {});
    ASSERT_TRUE(probe.waitForStarted(60000)) << probe.errorString().toStdString();
    // Generous: the probe ends on its own once its one command has run.
    ASSERT_TRUE(probe.waitForFinished(240000));
    const QString said = QString::fromUtf8(probe.readAll()).trimmed();
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(said, QStringLiteral("ran with the application"));
    EXPECT_EQ(probe.exitCode(), 0) << said.toStdString();
}
