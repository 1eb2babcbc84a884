// The alias fields: each format that has one, the real samples, and the
// files where it stays empty.
#include "doorkit/drop/drop_alias.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "doorkit/testing/drop_files.h"

namespace doorkit {
namespace {

using testing::TextDropFile;

// Binary mode hands over the bytes, line ends included, just as the file holds them. A file that
// cannot be opened gives "" and no error.
std::string Sample(const std::string& name) {
  std::ifstream in(std::string(DOORS_TESTDATA_DIR) + "/realworld/dropfiles/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DropFileAliasTest, FormatsWithTheField) {
  struct Case {
    DropFormat format;
    std::string bytes;
    std::string alias;
  };
  const Case cases[] = {
      {DropFormat::kDoor32Sys, TextDropFile(11, {{1, "2"}, {6, "Pat Quill"}, {7, "  pq  "}}), "pq"},
      {DropFormat::kDoor32Sys, TextDropFile(6, {{1, "2"}, {6, "Pat Quill"}}), ""},
      {DropFormat::kDoorSys, TextDropFile(52, {{1, "COM1:"}, {10, "Pat Quill"}, {36, "Quill"}}), "Quill"},
      {DropFormat::kDoorSys, TextDropFile(31, {{1, "COM1:"}, {10, "Pat Quill"}}), ""},
      // Not the standard form: no line can be trusted.
      {DropFormat::kDoorSys, TextDropFile(52, {{1, "Pat Quill"}, {36, "Quill"}}), ""},
      {DropFormat::kChainTxt, TextDropFile(21, {{1, "1"}, {2, "PQ"}, {3, "Pat Quill"}}), "PQ"},
      {DropFormat::kDorinfoDef, TextDropFile(13, {{7, "PAT"}, {8, "QUILL"}}), ""},
      {DropFormat::kPcboardSys, std::string(128, ' '), ""},
  };
  for (const Case& c : cases) {
    // The byte count tells rows of the same format apart without printing a whole drop file.
    EXPECT_EQ(DropFileAlias(c.format, c.bytes), c.alias) << DropFormatName(c.format) << " " << c.bytes.size();
  }
}

TEST(DropFileAliasTest, RealSamples) {
  struct Case {
    DropFormat format;
    const char* sample;
    const char* alias;
  };
  // Case and inner blanks must come through unchanged, as in "aLPHA".
  const Case cases[] = {
      {DropFormat::kDoorSys, "DOOR.SYS-from-demoscene", "dexter"},
      {DropFormat::kDoorSys, "DOOR.SYS-from-cycon-odyssey", "Corporal Clegg"},
      {DropFormat::kDoorSys, "DOOR.SYS-from-roo", ""},
      {DropFormat::kDoor32Sys, "door32.sys-from-ec2game", "Zzzzrrr"},
      {DropFormat::kDoor32Sys, "door32.sys-from-mg_advent", "aLPHA"},
      {DropFormat::kChainTxt, "CHAIN.TXT-from-dominion", "ANTONIN ARTAUD"},
  };
  for (const Case& c : cases) EXPECT_EQ(DropFileAlias(c.format, Sample(c.sample)), c.alias) << c.sample;
}

}  // namespace
}  // namespace doorkit
