// The font reader's thread and the warm-up it runs, each in a fresh process
// (warm_up_probe): whatever it fills ahead, the window's thread gets the same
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
  probe.start(QStringLiteral(WARM_UP_PROBE), {mode});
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

TEST(WarmUpTest, WarmedFontsAreTheColdOnes) {
  const ProbeRun cold = Probe("cold");
  const ProbeRun warm = Probe("warm");
  ASSERT_FALSE(cold.crashed) << cold.errors.toStdString();
  ASSERT_FALSE(warm.crashed) << warm.errors.toStdString();
  EXPECT_EQ(cold.exitCode, 0) << cold.errors.toStdString();
  EXPECT_EQ(warm.exitCode, 0) << warm.errors.toStdString();
  ASSERT_TRUE(cold.output.contains("family ")) << cold.output.toStdString();
  ASSERT_TRUE(cold.output.contains("font Menlo bold=1")) << cold.output.toStdString();
  EXPECT_EQ(warm.output, cold.output);
}

TEST(WarmUpTest, EndingBeforeTheWindowEndsCleanly) {
  for (const char* mode : {"early", "no-app"}) {
    const ProbeRun run = Probe(mode);
    EXPECT_FALSE(run.crashed) << mode << ": " << run.errors.toStdString();
    EXPECT_EQ(run.exitCode, 0) << mode << ": " << run.errors.toStdString();
  }
}

}  // namespace
