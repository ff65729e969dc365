/*
 * Turns the text of a LeakSanitizer report into a list of leaks, then judges from a leak's stack
 * whether a library made it. Read goes line by line and remembers which section it is in; a leak's
 * header line adds an entry, and the frame and block addresses that follow go to the newest entry.
 * MadeByLibrary works on those frames alone.
 */
#include "tests/support/LeakReport.h"

#include <charconv>
#include <string>

namespace LeakReport {
namespace {

std::string_view Trimmed(std::string_view line) {
  // Cuts leading blanks only. The result points into the caller's text, which must outlive it.
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return line.substr(first);
}

// The text of a line without its colour codes (ESC '[' ... 'm').
std::string WithoutColours(std::string_view line) {
  std::string plain;
  plain.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t end = line.find('m', i + 2);
      // An unfinished colour code drops the rest of the line.
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    plain.push_back(line[i]);
  }
  return plain;
}

// The number after "0x" at the start of `text`, or false.
bool HexAt(std::string_view text, std::uintptr_t& value) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  const char* begin = text.data() + 2;
  const char* end = text.data() + text.size();
  // from_chars takes no "0x" itself and stops at the first character that is no hex digit, so
  // "0x602000000010 (48 bytes)" gives 0x602000000010. A number too large for the type is refused.
  const auto [next, error] = std::from_chars(begin, end, value, 16);
  return error == std::errc() && next != begin;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::vector<Leak> Read(std::string_view report) {
  std::vector<Leak> leaks;
  enum class Section { None, Stack, Objects } section = Section::None;
  while (!report.empty()) {
    const size_t end = report.find('\n');
    const std::string plain = WithoutColours(report.substr(0, end));
    report = end == std::string_view::npos ? std::string_view() : report.substr(end + 1);
    const std::string_view line = Trimmed(plain);
    const bool direct = StartsWith(line, "Direct leak of ");
    if (direct || StartsWith(line, "Indirect leak of ")) {
      leaks.push_back(Leak{direct, {}, {}});
      section = Section::Stack;
      continue;
    }
    // Past this point a header has been seen, so leaks.back() exists.
    if (section == Section::None) continue;
    std::uintptr_t address = 0;
    if (section == Section::Stack && StartsWith(line, "#")) {
      const size_t space = line.find(' ');
      if (space != std::string_view::npos && HexAt(line.substr(space + 1), address))
        leaks.back().frames.push_back(address);
    } else if (line == "Objects leaked above:") {
      section = Section::Objects;
    } else if (section == Section::Objects && HexAt(line, address)) {
      leaks.back().objects.push_back(address);
    } else if (!line.empty()) {
      // Other text, such as the summary, ends the leak. An empty line does not, since one stands
      // between the stack and its list of objects.
      section = Section::None;
    }
  }
  return leaks;
}

bool MadeByLibrary(const Leak& leak, const std::function<FrameOwner(std::uintptr_t)>& ownerOf) {
  // The first frame is the allocation function itself, the sanitizer's: a
  // clang build links it into the program, where it would count as ours.
  for (size_t i = 1; i < leak.frames.size(); ++i) {
    // The first frame that is not Other decides: Other, Ours, Library gives false at the second.
    switch (ownerOf(leak.frames[i])) {
      case FrameOwner::Ours:
        return false;
      case FrameOwner::Library:
        return true;
      case FrameOwner::Other:
        break;
    }
  }
  // Reached with an empty stack, the allocator alone, or nothing but Other frames.
  return false;
}

}  // namespace LeakReport
