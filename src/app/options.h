// The command line: its words, and the leading words that begin with "/" or "-", which set the run options.
#pragma once

#include <cstddef>
#include <string>

#include "app/run.h"

namespace vorn {

// Word n (from 1) of the command line, upper-cased; empty past the last.
std::string CommandWord(const Run& run, std::size_t n);

enum class OptionOutcome { GoOn, Stop };

// Reads the option words, up to the first that is not one, or up to "--", which ends them; a word that is
// no option but names a file (an absolute path typed first) also ends them. On GoOn, `firstFileWord` is the
// number of the first word that is not an option
// (one past the last word when there is none) and `run.currentArgument` holds it. Stop: a help option or a
// bad option has been answered and the run ends.
OptionOutcome ReadOptions(Run& run, std::size_t& firstFileWord);

}  // namespace vorn
