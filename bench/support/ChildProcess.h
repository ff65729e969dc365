#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

// Runs a program as a process of its own and reports what it cost, for the
// side-by-side benchmarks: the peer tools run whole, and so does this
// program in its own one-job modes.
namespace ChildProcess {

struct Run {
  bool ok = false;         // it started and exited with an accepted code
  double wallMs = 0;       // from just before the start to its end
  double cpuMs = 0;        // its user plus system time
  long peakKilobytes = 0;  // its peak resident size
};

struct Options {
  // Standard error to /dev/null too (standard output always goes there).
  bool quietErrors = false;
  // Exit codes up to this one count as success (diff and grep exit with 1
  // when the files differ or nothing matched).
  int highestExitCode = 0;
  // NAME=value entries the child sees on top of this process's environment.
  std::vector<std::string> environment;
};

// The defaults with standard error to /dev/null too.
Options Quiet();

// A program and its arguments as Spawn takes them.
std::vector<std::string> Command(const QString& program, const QStringList& arguments);

// `arguments[0]` is found on PATH unless it holds a slash.
Run Spawn(const std::vector<std::string>& arguments, const Options& options = {});

// Wall milliseconds of Spawn, or -1 when the program is missing or failed.
double WallMs(const std::vector<std::string>& arguments, const Options& options = {});

// Spawn, run from a freshly started copy of this program (`self`): a child
// spawned from a large process would be charged that process's resident
// size. The copy forks to start the program, so that the peak it reports is
// the program's own (and its children's), not the copy's. The copy reports
// through `resultFile`; the program's main hands its arguments to
// MeasureMode first.
Run Measure(const std::string& self, const std::string& resultFile, const std::vector<std::string>& arguments);

// When started by Measure: runs the program, writes the result and returns
// the exit code for main to return; otherwise nothing.
std::optional<int> MeasureMode(int argc, char** argv);

}  // namespace ChildProcess
