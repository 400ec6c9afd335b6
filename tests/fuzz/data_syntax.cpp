// Hand-written parsers, as small as the grammars: nothing here shares code with the exports.
#include "fuzz/data_syntax.h"

#include <cstdint>
#include <set>

namespace vorn::fuzzing {

std::string CsvProblem(std::string_view output, char separator, std::size_t fields) {
  std::size_t at = 0;
  std::size_t record = 0;
  while (at < output.size()) {
    std::size_t count = 0;
    for (;;) {
      ++count;
      if (at < output.size() && output[at] == '"') {
        ++at;
        for (;;) {
          if (at >= output.size()) return "record " + std::to_string(record) + ": a quoted field never closes";
          if (output[at] == '"') {
            if (at + 1 < output.size() && output[at + 1] == '"') {
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          ++at;
        }
      } else {
        while (at < output.size() && output[at] != separator && output[at] != '\r' && output[at] != '\n') {
          if (output[at] == '"') return "record " + std::to_string(record) + ": a quote inside an unquoted field";
          ++at;
        }
      }
      if (at < output.size() && output[at] == separator) {
        ++at;
        continue;
      }
      break;
    }
    if (output.substr(at, 2) != "\r\n") return "record " + std::to_string(record) + ": not ended by CR LF";
    at += 2;
    if (count != fields)
      return "record " + std::to_string(record) + ": " + std::to_string(count) + " fields, not " + std::to_string(fields);
    ++record;
  }
  return {};
}

namespace {

struct JsonLine {
  std::string_view text;
  std::size_t at = 0;

  bool Take(char c) {
    if (at < text.size() && text[at] == c) {
      ++at;
      return true;
    }
    return false;
  }
  bool Digits() {
    std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > start;
  }
  bool String() {
    if (!Take('"')) return false;
    while (at < text.size()) {
      auto c = static_cast<unsigned char>(text[at++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // a control character must be escaped
      if (c != '\\') continue;
      if (at >= text.size()) return false;
      char escape = text[at++];
      if (escape == 'u') {
        for (int i = 0; i < 4; ++i, ++at) {
          if (at >= text.size()) return false;
          char h = text[at];
          if (!((h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F'))) return false;
        }
      } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
        return false;
      }
    }
    return false;
  }
  bool Number() {
    Take('-');
    if (Take('0')) {
      if (at < text.size() && text[at] >= '0' && text[at] <= '9') return false;
    } else if (!Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (Take('e') || Take('E')) {
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }
  bool Word(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }
  bool Value() {
    if (at >= text.size()) return false;
    char c = text[at];
    if (c == '"') return String();
    if (c == 't') return Word("true");
    if (c == 'f') return Word("false");
    if (c == 'n') return Word("null");
    if (c == '{') {
      std::size_t count = 0;
      bool repeats = false;
      return Members(count, repeats) && !repeats;
    }
    if (c == '[') {
      ++at;
      if (Take(']')) return true;
      do {
        if (!Value()) return false;
      } while (Take(','));
      return Take(']');
    }
    return Number();
  }
  // An object from its "{" to its "}"; `count` gets its members.
  bool Members(std::size_t& count, bool& repeats) {
    count = 0;
    std::set<std::string_view> names;
    if (!Take('{')) return false;
    if (Take('}')) return true;
    do {
      std::size_t name = at;
      if (!String()) return false;
      repeats = repeats || !names.insert(text.substr(name, at - name)).second;
      if (!Take(':') || !Value()) return false;
      ++count;
    } while (Take(','));
    return Take('}');
  }
  // The whole line one object.
  bool Object(std::size_t& count, bool& repeats) { return Members(count, repeats) && at == text.size(); }
};

}  // namespace

std::string JsonLinesProblem(std::string_view output, std::size_t members) {
  std::size_t line = 0;
  while (!output.empty()) {
    std::size_t end = output.find('\n');
    if (end == std::string_view::npos) return "line " + std::to_string(line) + ": not ended by LF";
    JsonLine parser{output.substr(0, end)};
    std::size_t count = 0;
    bool repeats = false;
    if (!parser.Object(count, repeats))
      return "line " + std::to_string(line) + ": no JSON object (at byte " + std::to_string(parser.at) + ")";
    if (repeats) return "line " + std::to_string(line) + ": a member name repeated";
    if (members != SIZE_MAX && count != members)
      return "line " + std::to_string(line) + ": " + std::to_string(count) + " members, not " + std::to_string(members);
    output.remove_prefix(end + 1);
    ++line;
  }
  return {};
}

std::string SqliteScriptProblem(std::string_view output, std::size_t columns) {
  if (!output.starts_with("BEGIN;\n")) return "the script does not begin with BEGIN";
  if (!output.ends_with("COMMIT;\n")) return "the script does not end with COMMIT";
  char quote = 0;        // the quote a literal or a name is in
  int depth = 0;         // parentheses outside quotes
  std::size_t values = 0;  // of the row being read
  bool inInsert = false;
  for (std::size_t at = 0; at < output.size(); ++at) {
    char c = output[at];
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) return "a control byte at " + std::to_string(at);
    if (quote != 0) {
      if (c == quote) {
        if (at + 1 < output.size() && output[at + 1] == quote) {
          ++at;
        } else {
          quote = 0;
        }
      }
      continue;
    }
    if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '(') {
      if (++depth == 1 && inInsert) values = 1;
    } else if (c == ')') {
      if (--depth < 0) return "a ) without its ( at " + std::to_string(at);
      if (depth == 0 && inInsert && values != columns)
        return "a row of " + std::to_string(values) + " values, not " + std::to_string(columns);
    } else if (c == ',' && depth == 1 && inInsert) {
      ++values;
    } else if (c == ';') {
      if (depth != 0) return "a statement ends inside parentheses at " + std::to_string(at);
      inInsert = false;
    } else if (output.compare(at, 12, "INSERT INTO ") == 0 && depth == 0) {
      inInsert = true;
    }
  }
  if (quote != 0) return "a quote that never closes";
  return {};
}

std::string PgScriptProblem(std::string_view output, std::size_t columns) {
  std::size_t copy = output.find(" FROM STDIN;\n");
  if (copy == std::string_view::npos) return "no COPY";
  std::size_t end = output.find("\n\\.\n", copy);
  std::size_t rows = copy + 13;
  if (end == std::string_view::npos) {
    // No rows: the end mark follows the COPY line at once.
    if (output.compare(rows, 3, "\\.\n") != 0) return "no end mark";
    end = rows - 1;
  }
  if (!output.ends_with("\\.\nCOMMIT;\n")) return "the script does not end with the end mark and COMMIT";
  std::string_view body = end >= rows ? output.substr(rows, end + 1 - rows) : std::string_view();
  std::size_t line = 0;
  while (!body.empty()) {
    std::size_t newline = body.find('\n');
    std::string_view row = body.substr(0, newline);
    std::size_t fields = 1;
    for (std::size_t at = 0; at < row.size(); ++at) {
      char c = row[at];
      if (c == '\t') {
        ++fields;
      } else if (c == '\r' || c == '\0') {
        return "row " + std::to_string(line) + ": a CR or NUL in a field";
      } else if (c == '\\') {
        if (at + 1 >= row.size() || std::string_view("\\tnrbfvN").find(row[at + 1]) == std::string_view::npos)
          return "row " + std::to_string(line) + ": an escape COPY does not know";
        ++at;
      }
    }
    if (fields != columns)
      return "row " + std::to_string(line) + ": " + std::to_string(fields) + " fields, not " + std::to_string(columns);
    body.remove_prefix(newline + 1);
    ++line;
  }
  return {};
}

}  // namespace vorn::fuzzing
