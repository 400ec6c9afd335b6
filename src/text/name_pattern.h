// Name patterns of the directory search: "*" and "?" matched case-blind on the whole name, with the
// DOS habits users type: "NAME.*" also matches NAME without a dot, "NAME." matches only names without one.
#pragma once

#include <string_view>

namespace vorn {

bool MatchesPattern(std::string_view pattern, std::string_view name);

// A name the search takes as it is: no wildcard, and no trailing dot (which asks for names without one).
bool IsPlainName(std::string_view name);

// Case-blind equality for ASCII letters only; other bytes compare as they are.
bool EqualsCaseBlind(std::string_view a, std::string_view b);
// Negative, zero or positive as the upper-cased copies of `a` and `b` compare as std::strings.
int CompareCaseBlind(std::string_view a, std::string_view b);

// Index one past the last "/" or "\" of a path (0 when it names no directory); on Windows also one past the
// colon of a drive letter that no separator follows ("A:*.DBF").
std::size_t NamePartStart(std::string_view path);

}  // namespace vorn
