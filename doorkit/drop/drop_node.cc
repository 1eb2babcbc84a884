// The node of a drop file.
#include "doorkit/drop/drop_node.h"

#include "doorkit/drop/drop_text.h"

namespace doorkit {
namespace {

std::optional<int> NodeNumber(std::optional<int64_t> number) {
  if (!number || *number < 1 || *number > 65535) return std::nullopt;
  return static_cast<int>(*number);
}

// The character after "DORINFO" in the file's name.
std::optional<int> DorinfoNode(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() < 8) return std::nullopt;
  const char x = name[7];
  if (x >= '1' && x <= '9') return x - '0';
  if (x >= 'A' && x <= 'Z') return x - 'A' + 10;
  if (x >= 'a' && x <= 'z') return x - 'a' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<int> DropFileNode(DropFormat format, std::string_view bytes, const std::string& path) {
  switch (format) {
    case DropFormat::kDoorSys: {
      const DropText text(bytes);
      // The 6-line form has no node; its line 1 is the caller's name.
      if (!ComPort(text.Text(1))) return std::nullopt;
      return NodeNumber(text.Number(4));
    }
    case DropFormat::kDoor32Sys: return NodeNumber(DropText(bytes).Number(11));
    case DropFormat::kDorinfoDef: return DorinfoNode(path);
    default: return std::nullopt;
  }
}

}  // namespace doorkit
