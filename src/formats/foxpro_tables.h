// The tables Visual FoxPro keeps its own things in: forms, class libraries, reports, labels, menus, projects
// and database containers are tables whose extension says what they hold, and whose memo file is the
// table's name with the extension's last letter T (a form's .scx has its .sct).
//
// Source: Microsoft, "File Extensions and File Types" (Visual FoxPro documentation).
#pragma once

#include <array>
#include <string_view>

namespace vorn {

struct FoxProTableKind {
  std::string_view extension;      // upper case, with its dot
  std::string_view memoExtension;  // the same, of its memo file
  std::string_view typeNote;       // what the wider listing calls it
};

inline constexpr std::array<FoxProTableKind, 7> kFoxProTableKinds = {{
    {".SCX", ".SCT", "(Visual FoxPro form)"},
    {".VCX", ".VCT", "(Visual FoxPro class library)"},
    {".FRX", ".FRT", "(Visual FoxPro report)"},
    {".LBX", ".LBT", "(Visual FoxPro label)"},
    {".MNX", ".MNT", "(Visual FoxPro menu)"},
    {".PJX", ".PJT", "(Visual FoxPro project)"},
    {".DBC", ".DCT", "(Visual FoxPro database container)"},
}};

// The kind a file's name gives by its extension, case-blind; null for any other name.
const FoxProTableKind* FoxProTableKindOf(std::string_view fileName);

}  // namespace vorn
