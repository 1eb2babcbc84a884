// Screen files as they are stored: the picture bytes, then optionally a DOS
// end-of-file byte (^Z, 0x1A), a comment block and a 128-byte SAUCE metadata
// record. Only the picture may reach a caller or the local screen, so this
// module finds where it ends and reads the two SAUCE hints worth keeping.
#ifndef DOORKIT_SCREEN_FILE_H_
#define DOORKIT_SCREEN_FILE_H_

#include <string>
#include <string_view>

namespace doorkit {

struct ScreenFile {
  std::string_view body;  // the bytes to show; points into the whole file
  bool has_sauce;         // a "SAUCE00" record fills the last 128 bytes
  bool ice_colours;       // character-type record asks for 16 background colours
  int width;              // columns the art was drawn for; 80 unless SAUCE says
};

// Cuts whole_file before its first ^Z or before its metadata (the comment
// block if one is where the record says, else the record), whichever comes
// first. The record is looked for in the last 128 bytes only, because art may
// draw the text "SAUCE00" itself; its FileSize field is often wrong and is
// ignored.
ScreenFile CutScreenFile(std::string_view whole_file);

// Turns every LF that has no CR right before it into CR LF. Screens saved with
// bare LF otherwise come out as a staircase on terminals where LF only moves
// down.
std::string LoneLfToCrLf(std::string_view text);

}  // namespace doorkit

#endif  // DOORKIT_SCREEN_FILE_H_
