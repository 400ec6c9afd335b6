// Finding a FoxPro table's kind by its name's extension.
#include "formats/foxpro_tables.h"

#include "text/name_pattern.h"

namespace vorn {

const FoxProTableKind* FoxProTableKindOf(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  std::string_view extension = fileName.substr(dot);
  for (const FoxProTableKind& kind : kFoxProTableKinds)
    if (EqualsCaseBlind(extension, kind.extension)) return &kind;
  return nullptr;
}

}  // namespace vorn
