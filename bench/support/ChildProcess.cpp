/*
 * Starts a program, waits for it and takes its times and peak memory from the kernel, by two
 * routes. Spawn starts the program straight from the calling process. Measure uses Spawn to start
 * `self` with --measure; in that process MeasureMode runs the program through SpawnForked and
 * writes three numbers to a file, which Measure reads back. The other fields of a Run count only
 * when `ok` is true.
 */
#include "bench/support/ChildProcess.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ChildProcess {

namespace {

double Milliseconds(const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; }

// This process's environment with `overrides` (NAME=value) set on top.
std::vector<std::string> Environment(const std::vector<std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // The name keeps its '=', so an override LC=x replaces LC=y but leaves LC_ALL=C alone.
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& o : overrides) replaced = replaced || o.compare(0, name.size(), name) == 0;
    if (!replaced) entries.push_back(text);
  }
  entries.insert(entries.end(), overrides.begin(), overrides.end());
  return entries;
}

// The result borrows the strings' own buffers, so `strings` must outlive it and stay unchanged.
// The closing null marks the end of the list for the exec and spawn calls.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Run Spawn(const std::vector<std::string>& arguments, const Options& options) {
  Run run;
  if (arguments.empty()) return run;
  std::vector<char*> argv = Pointers(arguments);
  // Held in a named variable because envp points into it until the spawn call; a temporary would
  // leave those pointers dangling.
  const std::vector<std::string> environment = Environment(options.environment);
  std::vector<char*> envp = Pointers(environment);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (options.quietErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  // wait4 also hands over the usage of this one child, which waitpid does not. A child killed by a
  // signal has no exit code and counts as failed.
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > options.highestExitCode)
    return run;
  run.ok = true;
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

Options Quiet() {
  Options options;
  options.quietErrors = true;
  return options;
}

std::vector<std::string> Command(const QString& program, const QStringList& arguments) {
  std::vector<std::string> command{program.toStdString()};
  for (const QString& argument : arguments) command.push_back(argument.toStdString());
  return command;
}

double WallMs(const std::vector<std::string>& arguments, const Options& options) {
  const Run run = Spawn(arguments, options);
  return run.ok ? run.wallMs : -1;
}

// The file is opened only after the helper exited with 0, so figures left there by an earlier call
// are not taken for this one's.
Run Measure(const std::string& self, const std::string& resultFile, const std::vector<std::string>& arguments) {
  std::vector<std::string> helper{self, "--measure", resultFile};
  helper.insert(helper.end(), arguments.begin(), arguments.end());
  Run run;
  if (!Spawn(helper).ok) return run;
  if (FILE* file = std::fopen(resultFile.c_str(), "r")) {
    run.ok = std::fscanf(file, "%lf %lf %ld", &run.wallMs, &run.cpuMs, &run.peakKilobytes) == 3;
    std::fclose(file);
  }
  return run;
}

namespace {

// Spawn, forking a copy of this process instead of sharing its pages until
// the program starts (as posix_spawn does): the kernel charges a child's
// peak resident size with the pages it held before it started the program,
// and a shared copy holds all of this process's (7 to 8 MB of libraries),
// which made every peer smaller than that measure that much. A forked copy
// holds only the few pages of its own that this process wrote.
Run SpawnForked(const std::vector<std::string>& arguments) {
  Run run;
  if (arguments.empty()) return run;
  std::vector<char*> argv = Pointers(arguments);
  // Opened before the fork, so a failure here starts nothing. This descriptor closes on exec,
  // while the copy dup2 makes stays open as the program's standard output.
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return run;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(null, STDOUT_FILENO);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and the nonzero code makes the parent return a failed Run.
    _exit(127);
  }
  close(null);
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  run.ok = true;
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  run.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

}  // namespace

std::optional<int> MeasureMode(int argc, char** argv) {
  // Four is the least that names a program: self, --measure, the result file and the program.
  if (argc < 4 || std::strcmp(argv[1], "--measure") != 0) return std::nullopt;
  const Run run = SpawnForked(std::vector<std::string>(argv + 3, argv + argc));
  FILE* file = std::fopen(argv[2], "w");
  if (!file) return 1;
  if (run.ok) std::fprintf(file, "%f %f %ld\n", run.wallMs, run.cpuMs, run.peakKilobytes);
  std::fclose(file);
  return run.ok ? 0 : 1;
}

}  // namespace ChildProcess
