// The font reader's thread, each case in a fresh process (font_setup_probe):
// with the configuration read ahead, the window's thread gets the same
// families and fonts as without it, and a program that ends early still ends
// cleanly, with the thread joined rather than left waiting or running.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace {

struct ProbeRun {
  int exitCode = -1;
  bool crashed = true;
  QString output;
  QString errors;
};

ProbeRun Probe(const QString& mode) {
  QProcess probe;
  probe.start(QStringLiteral(FONT_SETUP_PROBE), {mode});
  // Generous: a probe that hangs is the fault, not one that is slow.
  const bool finished = probe.waitForFinished(120000);
  if (!finished) probe.kill();
  probe.waitForFinished();
  ProbeRun run;
  run.crashed = !finished || probe.exitStatus() != QProcess::NormalExit;
  run.exitCode = probe.exitCode();
  run.output = QString::fromUtf8(probe.readAllStandardOutput());
  run.errors = QString::fromUtf8(probe.readAllStandardError());
  return run;
}

TEST(FontSetupTest, FontsReadAheadAreTheColdOnes) {
  const ProbeRun cold = Probe("cold");
  const ProbeRun ahead = Probe("read");
  ASSERT_FALSE(cold.crashed) << cold.errors.toStdString();
  ASSERT_FALSE(ahead.crashed) << ahead.errors.toStdString();
  EXPECT_EQ(cold.exitCode, 0) << cold.errors.toStdString();
  EXPECT_EQ(ahead.exitCode, 0) << ahead.errors.toStdString();
  ASSERT_TRUE(cold.output.contains("family ")) << cold.output.toStdString();
  ASSERT_TRUE(cold.output.contains("font Menlo bold=1")) << cold.output.toStdString();
  EXPECT_EQ(ahead.output, cold.output);
}

TEST(FontSetupTest, EndingBeforeTheWindowEndsCleanly) {
  for (const char* mode : {"early", "no-app"}) {
    const ProbeRun run = Probe(mode);
    EXPECT_FALSE(run.crashed) << mode << ": " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << mode << ": " << run.errors.toStdString();
  }
}

}  // namespace
