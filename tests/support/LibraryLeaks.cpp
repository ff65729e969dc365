#include "tests/support/LibraryLeaks.h"

#include "tests/support/SanitizerBuild.h"

#ifdef MOSSGLINT_ASAN
#include "tests/support/LeakReport.h"

#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// The libraries' leaks are told from ours by the leaked blocks' addresses,
// which LeakSanitizer lists only when asked to.
extern "C" const char* __lsan_default_options() { return "report_objects=1"; }

namespace LibraryLeaks {
namespace {

constexpr std::string_view kLibraries[] = {"libQt6WebEngineCore.so", "libfontconfig.so",     "libudev.so",
                                           "libdbus-1.so",           "libwayland-client.so", "libEGL_mesa.so"};

// Where the test program itself is loaded: this file is linked into it.
const void* ProgramBase() {
  Dl_info program{};
  return dladdr(reinterpret_cast<void*>(&LeaveOutAtExit), &program) != 0 ? program.dli_fbase : nullptr;
}

LeakReport::FrameOwner OwnerOf(std::uintptr_t pc) {
  static const void* const programBase = ProgramBase();
  Dl_info frame{};
  if (dladdr(reinterpret_cast<void*>(pc), &frame) == 0 || frame.dli_fname == nullptr)
    return LeakReport::FrameOwner::Other;
  if (frame.dli_fbase == programBase) return LeakReport::FrameOwner::Ours;
  const std::string_view path(frame.dli_fname);
  // The lazy tool modules are built beside the programs.
  if (path.substr(0, std::strlen(MOSSGLINT_BUILD_DIR) + 1) == MOSSGLINT_BUILD_DIR "/")
    return LeakReport::FrameOwner::Ours;
  const std::string_view name = path.substr(path.rfind('/') + 1);
  for (const std::string_view library : kLibraries)
    if (name.substr(0, library.size()) == library) return LeakReport::FrameOwner::Library;
  return LeakReport::FrameOwner::Other;
}

// The report of a leak check made now, read back from memory; empty when
// nothing leaked or leak checking is off.
std::string CheckIntoMemory() {
  const int fd = memfd_create("leak-report", MFD_CLOEXEC);
  if (fd < 0) return {};
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
  const bool leaked = __lsan_do_recoverable_leak_check() != 0;
  __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(STDERR_FILENO)));
  std::string report;
  if (leaked) {
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size > 0) {
      report.resize(static_cast<size_t>(size));
      if (pread(fd, report.data(), report.size(), 0) != size) report.clear();
    }
  }
  close(fd);
  return report;
}

int MarkLibraryLeaksIgnored() {
  const std::string report = CheckIntoMemory();
  if (report.empty()) return 0;
  int leftOut = 0;
  // Indirect leaks count too: blocks that only point at each other in a
  // cycle are all reported as indirect. A block of ours that only a
  // library's leaked block holds is the library's to free, and an ignored
  // block makes what it holds reachable; a block of ours lost outright is
  // still reported.
  for (const LeakReport::Leak& leak : LeakReport::Read(report)) {
    if (!LeakReport::MadeByLibrary(leak, OwnerOf)) continue;
    for (const std::uintptr_t object : leak.objects) __lsan_ignore_object(reinterpret_cast<void*>(object));
    ++leftOut;
  }
  return leftOut;
}

// (Leaks left out earlier, while the program ran, are not counted again.)
void LeaveOutBeforeExitCheck(int, void*) {
  const int leftOut = MarkLibraryLeaksIgnored();
  if (leftOut > 0)
    std::fprintf(stderr,
                 "LeakSanitizer: %d leak(s) made inside the web engine, fontconfig, udev, D-Bus, Wayland or Mesa's EGL "
                 "left out\n",
                 leftOut);
}

}  // namespace

void LeaveOutAtExit() { on_exit(&LeaveOutBeforeExitCheck, nullptr); }

int LeaveOutNow() { return MarkLibraryLeaksIgnored(); }

}  // namespace LibraryLeaks

#else

namespace LibraryLeaks {
void LeaveOutAtExit() {}
int LeaveOutNow() { return 0; }
}  // namespace LibraryLeaks

#endif
