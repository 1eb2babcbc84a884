// Paths and values as the tools write them into what they tell the sysop:
// a configured path made absolute, and a value in quotes.
#ifndef TOOLS_PATH_TEXT_H_
#define TOOLS_PATH_TEXT_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "doorkit/file_names.h"

namespace boardtools {

// The absolute form of a path, a relative one taken from the current
// directory, with "." and ".." folded away and no "/" at the end (but for
// "/" itself), so two spellings of one place read alike.
inline std::string AbsoluteNormal(const std::string& path) {
  std::string here;
  doorkit::CurrentDirectory(here);
  std::filesystem::path p = path.starts_with('/') ? std::filesystem::path(path) : std::filesystem::path(here) / path;
  std::string text = p.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The text in double quotes, so blanks at its ends and an empty value show.
inline std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace boardtools

#endif  // TOOLS_PATH_TEXT_H_
