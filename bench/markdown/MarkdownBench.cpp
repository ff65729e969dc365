// DuvavozeZiz::ToHTML side by side with cmark and cmark-gfm -e table, on one
// 10 MB document (the shared conformance examples' Markdown, concatenated
// until the size is reached) and on pathological inputs.
//
// Times: ToHTML in this process against each tool run as a process on the
// same file (output to /dev/null). Peak memory: every converter runs as its
// own process (this program converts when started with --convert FILE), and
// the kernel's peak resident size of each child is compared.

#include "markdown/render/ToHTML.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr qsizetype kDocumentSize = 10LL * 1024 * 1024;
std::string gSelf;

struct Run {
  bool ok = false;
  double milliseconds = 0;
  long peakKilobytes = 0;
};

// Runs a program with stdout to /dev/null; wall time and the child's peak
// resident size.
Run Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = 0;
  Run run;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      run.ok = true;
      run.milliseconds = timer.nsecsElapsed() / 1e6;
      run.peakKilobytes = usage.ru_maxrss;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

struct Input {
  QString text;
  QString path;
};

QTemporaryDir& Folder() {
  static QTemporaryDir dir;
  return dir;
}

Input MakeInput(const QString& name, const QString& text) {
  Input input{text, Folder().filePath(name)};
  QFile file(input.path);
  if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  return input;
}

const Input& Document() {
  static const Input input = [] {
    QFile file(MARKDOWN_EXAMPLES);
    file.open(QIODevice::ReadOnly);
    const QJsonArray examples = QJsonDocument::fromJson(file.readAll()).array();
    QString all;
    for (const QJsonValue& example : examples) all += example.toObject().value("markdown").toString() + "\n\n";
    QString text;
    while (text.toUtf8().size() < kDocumentSize) text += all;
    return MakeInput("document.md", text);
  }();
  return input;
}

// The same, measured from a freshly started copy of this program: a child
// spawned from a large process would be charged that process's resident size.
Run Measure(const std::vector<std::string>& arguments) {
  const std::string result = Folder().filePath("measure.txt").toStdString();
  std::vector<std::string> helper{gSelf, "--measure", result};
  helper.insert(helper.end(), arguments.begin(), arguments.end());
  Run run;
  if (!Spawn(helper).ok) return run;
  if (FILE* file = std::fopen(result.c_str(), "r")) {
    run.ok = std::fscanf(file, "%lf %ld", &run.milliseconds, &run.peakKilobytes) == 2;
    std::fclose(file);
  }
  return run;
}

void SideBySide(benchmark::State& state, const Input& input) {
  const qint64 bytes = input.text.toUtf8().size();
  double ours = 0;
  for (auto _ : state) {
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(DuvavozeZiz::ToHTML(input.text));
    const double elapsed = timer.nsecsElapsed() / 1e6;
    state.SetIterationTime(elapsed / 1000.0);
    ours += elapsed;
  }
  ours /= double(state.iterations());
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["mossglint_ms"] = ours;

  const std::string path = input.path.toStdString();
  const Run self = Measure({gSelf, "--convert", path});
  const Run cmark = Measure({"cmark", path});
  const Run gfm = Measure({"cmark-gfm", "-e", "table", path});
  if (self.ok) state.counters["mossglint_peak_MB"] = self.peakKilobytes / 1024.0;
  if (cmark.ok) state.counters["cmark_peak_MB"] = cmark.peakKilobytes / 1024.0;
  if (cmark.ok) {
    state.counters["cmark_ms"] = cmark.milliseconds;
    state.counters["time_vs_cmark"] = ours / cmark.milliseconds;
    if (self.ok) state.counters["memory_vs_cmark"] = double(self.peakKilobytes) / cmark.peakKilobytes;
  }
  if (gfm.ok) {
    state.counters["gfm_ms"] = gfm.milliseconds;
    state.counters["time_vs_gfm"] = ours / gfm.milliseconds;
    if (self.ok) state.counters["memory_vs_gfm"] = double(self.peakKilobytes) / gfm.peakKilobytes;
  }
  if (!cmark.ok || !gfm.ok) state.SetLabel("cmark or cmark-gfm is not installed (make bench installs them)");
}

void BM_Document10MB(benchmark::State& state) { SideBySide(state, Document()); }
BENCHMARK(BM_Document10MB)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Pathological inputs of 10,000 and 50,000 repetitions: near-linear time
// shows as five times the time for five times the input.
void BM_Pathological(benchmark::State& state, const char* name, const char* piece, const char* tail) {
  static std::map<std::string, Input> inputs;
  const int repetitions = int(state.range(0));
  const std::string key = std::string(name) + std::to_string(repetitions);
  auto found = inputs.find(key);
  if (found == inputs.end()) {
    const QString text = QString::fromUtf8(piece).repeated(repetitions) + tail;
    found = inputs.emplace(key, MakeInput(QString::fromStdString(key) + ".md", text)).first;
  }
  SideBySide(state, found->second);
}
#define PATHOLOGICAL(name, piece, tail)                                                  \
  BENCHMARK_CAPTURE(BM_Pathological, name, #name, piece, tail)                           \
      ->Arg(10000)->Arg(50000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)
PATHOLOGICAL(nested_brackets, "[", "a");
PATHOLOGICAL(emphasis_openers, "*a", "");
PATHOLOGICAL(unmatched_backticks, "`a``b", "");
PATHOLOGICAL(declarations, "<!", "");
PATHOLOGICAL(processing, "<?", "");
PATHOLOGICAL(nested_quotes, "> ", "a");
PATHOLOGICAL(nested_lists, "- ", "a");
PATHOLOGICAL(unclosed_links, "[a](b", "");

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    // The bytes go before the conversion, as a converter reading a file would.
    const QString text = QString::fromUtf8(file.readAll());
    const QString html = DuvavozeZiz::ToHTML(text);
    return html.isNull() ? 1 : 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--measure") == 0) {
    const Run run = Spawn(std::vector<std::string>(argv + 3, argv + argc));
    FILE* file = std::fopen(argv[2], "w");
    if (!file || !run.ok) return 1;
    std::fprintf(file, "%f %ld\n", run.milliseconds, run.peakKilobytes);
    std::fclose(file);
    return 0;
  }
  gSelf = argv[0];
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
