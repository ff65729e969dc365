// The real application started by root as a user would, with nothing in
// its environment about the web engine's sandbox, opening on a preview: the
// web engine starts a page's renderer and the application goes on running.
// The engine's sandbox refuses root, and that refusal used to end the whole
// application about a second after the first preview opened.
#include "tests/app/AppStarts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <map>

namespace {

// Whether a page's process runs among the descendants of `root`: the web
// engine's zygote (which the refusal came before) forks one for each page.
bool PageProcessBelow(qint64 root) {
  std::map<qint64, qint64> parents;
  for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    QFile stat("/proc/" + entry + "/stat");
    if (!number || !stat.open(QIODevice::ReadOnly)) continue;
    // pid (name) state ppid ...: the name may hold spaces, the last ')' ends it.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() >= 2) parents[pid] = fields[1].toLongLong();
  }
  const auto below = [&parents, root](qint64 pid) {
    for (auto at = parents.find(pid); at != parents.end(); at = parents.find(at->second))
      if (at->second == root) return true;
    return false;
  };
  for (const auto& [pid, parent] : parents) {
    QFile command(QStringLiteral("/proc/%1/cmdline").arg(parent));
    if (below(pid) && parent != root && command.open(QIODevice::ReadOnly) &&
        command.readAll().contains("--type=zygote"))
      return true;
  }
  return false;
}

TEST(PreviewAsRootTest, OpeningOnMarkdownPreviewKeepsTheApplicationRunning) {
  if (geteuid() != 0) GTEST_SKIP() << "the sandbox refuses only root, and this test does not run as root";
  AppHome home;
  home.WriteSettings(QJsonObject{{"updateCheckEnabled", 0}, {"lastTool", "Markdown Preview"}});
  QProcessEnvironment env = home.Environment();
  env.remove("QTWEBENGINE_DISABLE_SANDBOX");
  ASSERT_FALSE(env.value("QTWEBENGINE_CHROMIUM_FLAGS").contains("sandbox"));

  auto app = StartProgram(QStringLiteral(MOSSGLINT_APP), {}, env);
  const qint64 pid = app->processId();
  EXPECT_TRUE(WaitUntil([&] { return !Running(*app) || PageProcessBelow(pid); }, 60000))
      << "the preview's page got no process of its own";
  // The refusal came about a second after the engine started: give it that
  // long and more.
  QThread::msleep(3000);
  EXPECT_TRUE(Running(*app)) << "the application ended, code " << app->exitCode();
  KillProgram(*app);
}

}  // namespace
