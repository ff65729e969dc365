#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/resource.h>

// The line a start-up probe writes once its window has painted:
// "painted CPU_MS PEAK_KB MAIN_CPU_MS MAIN_FAULTS", the processor time the
// process has used so far (every thread, user and system), its peak
// resident size, and the processor time and page faults of the thread that
// paints (it is called there): the one the window waits for, which other
// threads' work does not lengthen. Both probes write it the same way, so
// the figures compare.
inline void WritePaintedLine() {
  timespec cpu{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
  timespec mainCpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &mainCpu);
  rusage mainUsage{};
  getrusage(RUSAGE_THREAD, &mainUsage);
  long peakKilobytes = 0;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr)
      if (std::strncmp(line, "VmHWM:", 6) == 0) peakKilobytes = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
  }
  std::printf("painted %.1f %ld %.1f %ld\n", cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6, peakKilobytes,
              mainCpu.tv_sec * 1e3 + mainCpu.tv_nsec / 1e6, mainUsage.ru_minflt + mainUsage.ru_majflt);
  std::fflush(stdout);
}
