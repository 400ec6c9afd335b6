// Classification by the ordered table of kinds.
#include "identify/file_kind.h"

#include "format/text.h"
#include "identify/signature.h"

namespace vorn {

const FileKindLabel kFileKinds[5] = {
    {FileKind::Dbf, 'D', "DBF", "file", IsDbfTable},
    {FileKind::Ntx, 'T', "NTX", "(Clipper index)", IsNtxIndex},
    {FileKind::Ndx, 'N', "NDX", "(dBase III index)", IsNdxIndex},
    {FileKind::Fdx, 'F', "", "", nullptr},
    {FileKind::Idx, 'I', "", "", nullptr},
};

FileKind ClassifyFile(Run& run) {
  CurrentFile& current = run.current;
  current.typeCode = ' ';
  current.typeName.clear();
  current.typeNote.clear();
  for (const FileKindLabel& label : kFileKinds) {
    if (label.test == nullptr || !label.test(current.file)) continue;
    current.typeCode = label.typeCode;
    current.typeName = label.typeName;
    current.typeNote = label.typeNote;
    return label.kind;
  }
  return FileKind::NotRecognised;
}

bool IsRecognised(const CurrentFile& current) { return !IsBlank(std::string_view(&current.typeCode, 1)); }

}  // namespace vorn
