// Finding the end of the picture in a screen file; see screen_file.h.
#include "doorkit/screen/screen_file.h"

#include <cstddef>

#include "doorkit/dos_text.h"

namespace doorkit {
namespace {

constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kRecordSize = 128;
constexpr std::size_t kCommentLineSize = 64;

// Byte offsets inside the record.
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kTInfo1At = 96;
constexpr std::size_t kCommentsAt = 104;
constexpr std::size_t kTFlagsAt = 105;

constexpr unsigned kCharacterDataType = 1;
constexpr unsigned kIceColoursFlag = 0x01;
constexpr int kDefaultWidth = 80;

unsigned ByteAt(std::string_view bytes, std::size_t offset) { return static_cast<unsigned char>(bytes[offset]); }

}  // namespace

ScreenFile CutScreenFile(std::string_view whole_file) {
  ScreenFile screen{whole_file, false, false, kDefaultWidth};
  std::size_t metadata_start = whole_file.size();

  if (whole_file.size() >= kRecordSize &&
      whole_file.substr(whole_file.size() - kRecordSize, kSauceId.size()) == kSauceId) {
    const std::size_t record_start = whole_file.size() - kRecordSize;
    const std::string_view record = whole_file.substr(record_start);
    screen.has_sauce = true;
    metadata_start = record_start;

    // The comment block counts only where the record's line count puts it;
    // anywhere else the count is stale and the bytes belong to the file.
    const std::size_t comment_lines = ByteAt(record, kCommentsAt);
    if (comment_lines > 0) {
      const std::size_t block_size = kCommentId.size() + kCommentLineSize * comment_lines;
      if (block_size <= record_start && whole_file.substr(record_start - block_size, kCommentId.size()) == kCommentId) {
        metadata_start = record_start - block_size;
      }
    }

    // Width and flags mean these things only for character screens.
    if (ByteAt(record, kDataTypeAt) == kCharacterDataType) {
      screen.ice_colours = (ByteAt(record, kTFlagsAt) & kIceColoursFlag) != 0;
      const unsigned width = ByteAt(record, kTInfo1At) | ByteAt(record, kTInfo1At + 1) << 8;
      if (width != 0) screen.width = static_cast<int>(width);
    }
  }

  // The first ^Z of the bytes before the metadata: the record itself may hold
  // 0x1A bytes, so a search from the back would land inside it.
  screen.body = UpToControlZ(whole_file.substr(0, metadata_start));
  return screen;
}

std::string LoneLfToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  char previous = '\0';
  for (char c : text) {
    if (c == '\n' && previous != '\r') out.push_back('\r');
    out.push_back(c);
    previous = c;
  }
  return out;
}

}  // namespace doorkit
