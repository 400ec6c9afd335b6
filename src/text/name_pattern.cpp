// Wildcard matching by the classic greedy star walk: linear in practice, never recursive, so a long
// pattern of stars cannot blow the stack or take exponential time.
#include "text/name_pattern.h"

namespace vorn {
namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool GlobMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0;
  std::size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

bool EqualsCaseBlind(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

int CompareCaseBlind(std::string_view a, std::string_view b) {
  std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    auto x = static_cast<unsigned char>(Fold(a[i]));
    auto y = static_cast<unsigned char>(Fold(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::size_t NamePartStart(std::string_view path) {
  std::size_t last = path.find_last_of("/\\");
  if (last != std::string_view::npos) return last + 1;
#ifdef _WIN32
  // "A:NAME" is NAME in drive A's current directory, as DOS and Windows read it.
  char drive = static_cast<char>(path.empty() ? 0 : path[0] | 0x20);
  if (path.size() >= 2 && path[1] == ':' && drive >= 'a' && drive <= 'z') return 2;
#endif
  return 0;
}

bool IsPlainName(std::string_view name) {
  return name.find_first_of("*?") == std::string_view::npos && !name.ends_with('.');
}

bool MatchesPattern(std::string_view pattern, std::string_view name) {
  bool nameHasDot = name.find('.') != std::string_view::npos;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    if (!nameHasDot && GlobMatch(pattern.substr(0, pattern.size() - 2), name)) return true;
    return GlobMatch(pattern, name);
  }
  if (!pattern.empty() && pattern.back() == '.')
    return !nameHasDot && GlobMatch(pattern.substr(0, pattern.size() - 1), name);
  return GlobMatch(pattern, name);
}

}  // namespace vorn
