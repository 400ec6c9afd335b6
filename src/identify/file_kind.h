// The kinds of file VORN knows, their type letters and labels, and the classification of an open file.
#pragma once

#include <string_view>

#include "app/run.h"

namespace vorn {

enum class FileKind { Dbf, Ntx, Ndx, Fdx, Idx, NotRecognised };

struct FileKindLabel {
  FileKind kind;
  char typeCode;
  std::string_view typeName;
  std::string_view typeNote;
  bool (*test)(FileReader&);  // null for kinds only a user's answer names
};

// In the order the tests run: the first that holds decides.
extern const FileKindLabel kFileKinds[5];

// Runs the tests on run.current.file and sets typeCode, typeName and typeNote (blank and empty when none holds).
FileKind ClassifyFile(Run& run);

bool IsRecognised(const CurrentFile& current);

}  // namespace vorn
