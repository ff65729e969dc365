// Large SQL through the SQL Formatter and through Paste and Detect.
//
// Format: SqlFormatter::Format on a generated script (rows of INSERT,
// SELECT with joins, UPDATE with a subquery, CREATE TABLE), timed in this
// process, beside sqlformat --reindent --keywords upper on the same file.
// Peak memory: this program formats when started with --format FILE, and
// the kernel's peak resident size of that child is compared with the peer's
// and with the input's size.
//
// Deep: 20,000 nested sub-queries and 20,000 nested CASE expressions, which
// the formatter refuses to indent past its limit; time here, peak memory
// from a child started with --check FILE, beside sqlformat.
//
// Detect: what Paste and Detect asks of a clipboard text, every registered
// tool's Detect, on 50 MB texts of several shapes, beside file --mime-type
// (which reads a bounded prefix of the file). Peak memory from a child
// started with --detect FILE.

#include "app/ToolRegistry.h"
#include "bench/support/ChildProcess.h"
#include "tools/AllTools.h"
#include "tools/sql/SqlFormatter.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string gSelf;

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

QString Script(qsizetype megabytes) {
  const QStringList kinds = {
      "insert into orders (id, name, total) values (%1, 'Mira %1', 49.99), (-%1, null, 6.5);\n",
      "select c.name, count(o.id) as orders -- per customer\nfrom customers c left join orders o on o.customer_id = "
      "c.id where c.country in ('UK', 'US') and o.total > %1 group by c.name order by orders desc;\n",
      "update products set price = price * 1.1 where id in (select product_id from orders where quantity > %1);\n",
      "create table t%1 (id integer primary key, v decimal(10, 2) not null, note text);\n",
  };
  QString text;
  for (int k = 0; text.size() < megabytes * 1024 * 1024; ++k) text += kinds[k % kinds.size()].arg(k);
  return text;
}

QString Write(const QString& name, const QString& text) {
  const QString path = Folder().filePath(name);
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  return path;
}

ChildProcess::Run Measure(const std::vector<std::string>& arguments) {
  return ChildProcess::Measure(gSelf, Folder().filePath("measure.txt").toStdString(), arguments);
}

// Formats `sql` once an iteration and reports the mean time as mossglint_ms.
void TimeFormatting(benchmark::State& state, const QString& sql) {
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    SqlFormatter formatter;
    benchmark::DoNotOptimize(formatter.Format(sql, QStringLiteral("  "), 0));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
  }
  state.counters["mossglint_ms"] = ours / double(state.iterations());
}

void BM_Format(benchmark::State& state) {
  const qsizetype megabytes = state.range(0);
  const QString script = Script(megabytes);
  const QString path = Write(QString("script-%1.sql").arg(megabytes), script);
  TimeFormatting(state, script);
  state.counters["input_MB"] = double(script.toUtf8().size()) / (1024 * 1024);
  const ChildProcess::Run self = Measure({gSelf, "--format", path.toStdString()});
  if (self.ok) state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  // sqlparse takes minutes on the larger scripts; it is compared on the smaller.
  if (megabytes > 5) return;
  const ChildProcess::Run peer = Measure({"sqlformat", "--reindent", "--keywords", "upper", path.toStdString()});
  if (!peer.ok) {
    state.SetLabel("sqlformat is not installed (make bench installs it)");
    return;
  }
  state.counters["sqlformat_ms"] = peer.wallMs;
  state.counters["sqlformat_peak_MB"] = peer.peakKilobytes / 1024.0;
  state.counters["time_vs_sqlformat"] = state.counters["mossglint_ms"] / peer.wallMs;
  if (self.ok) state.counters["memory_vs_sqlformat"] = double(self.peakKilobytes) / peer.peakKilobytes;
}
BENCHMARK(BM_Format)->Arg(5)->Arg(50)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_FormatDeep(benchmark::State& state, const char* shape) {
  const int depth = 20000;
  const QString sql =
      std::strcmp(shape, "subqueries") == 0
          ? QString("select * from (").repeated(depth) + "select 1" + QString(")").repeated(depth)
          : "select " + QString("case when a then ").repeated(depth) + "1" + QString(" end").repeated(depth);
  const QString path = Write(QString("deep-%1.sql").arg(shape), sql);
  TimeFormatting(state, sql);
  state.counters["input_MB"] = double(sql.size()) / (1024 * 1024);
  const ChildProcess::Run self = Measure({gSelf, "--check", path.toStdString()});
  if (self.ok) state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  const ChildProcess::Run peer = Measure({"sqlformat", "--reindent", "--keywords", "upper", path.toStdString()});
  if (peer.ok) {
    state.counters["sqlformat_ms"] = peer.wallMs;
    state.counters["sqlformat_peak_MB"] = peer.peakKilobytes / 1024.0;
  }
}
BENCHMARK_CAPTURE(BM_FormatDeep, subqueries, "subqueries")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatDeep, cases, "cases")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// 50 MB texts that the detectors meet on a clipboard.
QString DetectText(const std::string& shape) {
  constexpr qsizetype kSize = 50LL * 1024 * 1024;
  QString piece;
  if (shape == "sql") return Script(50);
  if (shape == "markdown") piece = "# Title\n\nSome *text* with a [link](http://example.com).\n\n- item\n";
  if (shape == "json") piece = "{\"id\": 1, \"name\": \"Mira\", \"tags\": [\"a\", \"b\"]},\n";
  if (shape == "prose") piece = "The quick brown fox jumps over the lazy dog; it is 42 & more. ";
  QString text = shape == "json" ? "[" : "";
  while (text.size() < kSize) text += piece;
  if (shape == "json") text += "{}]";
  return text;
}

qint64 BestScore(const QString& text) {
  qint64 best = 0;
  for (ITool* tool : ToolRegistry::All()) best = std::max(best, tool->Detect(text));
  return best;
}

void BM_Detect(benchmark::State& state, const char* shape) {
  static std::map<std::string, std::pair<QString, QString>> inputs;
  auto found = inputs.find(shape);
  if (found == inputs.end()) {
    const QString text = DetectText(shape);
    found = inputs.emplace(shape, std::make_pair(text, Write(QString("%1.txt").arg(shape), text))).first;
  }
  const QString& text = found->second.first;
  const QString& path = found->second.second;
  ToolRegistry::EnsureLoaded();
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(BestScore(text));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
  }
  state.counters["mossglint_ms"] = ours / double(state.iterations());
  const ChildProcess::Run self = Measure({gSelf, "--detect", path.toStdString()});
  if (self.ok) state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  const ChildProcess::Run peer = Measure({"file", "--brief", "--mime-type", path.toStdString()});
  if (!peer.ok) return;
  state.counters["file_ms"] = peer.wallMs;
  state.counters["file_peak_MB"] = peer.peakKilobytes / 1024.0;
}
#define DETECT(shape) \
  BENCHMARK_CAPTURE(BM_Detect, shape, #shape)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
DETECT(sql);
DETECT(markdown);
DETECT(json);
DETECT(prose);

QString ReadAll(const char* path) {
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace

int main(int argc, char** argv) {
  ToolRegistry::SetToolTable(AllTools());
  // The child modes: the text is read first, as a clipboard holds it.
  if (argc == 3 && std::strcmp(argv[1], "--format") == 0) {
    const QString text = ReadAll(argv[2]);
    SqlFormatter formatter;
    return formatter.Format(text, QStringLiteral("  "), 0).isEmpty() ? 1 : 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
    // Formats and drops the result, whatever the outcome: for peak memory.
    const QString text = ReadAll(argv[2]);
    SqlFormatter formatter;
    formatter.Format(text, QStringLiteral("  "), 0);
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--detect") == 0) {
    const QString text = ReadAll(argv[2]);
    return BestScore(text) >= 0 ? 0 : 1;
  }
  if (const std::optional<int> code = ChildProcess::MeasureMode(argc, argv)) return *code;
  gSelf = argv[0];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
