// Test support: a small board made through the data-file library — file
// areas, conferences, users, private access and the node's DOORS.TMP — in a
// scratch directory, with the raw bytes of any file at hand for checking that
// a door changed only what it may. Its raw bytes go through the file system
// it is given: the real one, or the in-memory one the library is put on.
#ifndef DOORCOMMON_TESTING_BOARD_BUILDER_H_
#define DOORCOMMON_TESTING_BOARD_BUILDER_H_

#include <cstdint>
#include <string>

#include "fileseam/file_system.h"

namespace doorcommon::testing {

// Offsets of the fields the doors write.
inline constexpr size_t kUserRecordLength = 1024;
inline constexpr size_t kUsersSavedConferenceOffset = 414;
inline constexpr size_t kUsersSavedFileAreaOffset = 416;
inline constexpr size_t kHandoffFileAreaOffset = 2;
inline constexpr size_t kHandoffConferenceOffset = 4;

class BoardBuilder {
 public:
  // The main node's directory (with MWORK) and this node's (with NWORK), on
  // `files`, which must be the library's file system too.
  BoardBuilder(std::string main_dir, std::string node_dir);
  BoardBuilder(std::string main_dir, std::string node_dir, fileseam::FileSystem& files);

  const std::string& main_dir() const { return main_dir_; }
  const std::string& node_dir() const { return node_dir_; }

  // Each returns the new record's number. Records are filled with a byte
  // pattern first, so that a door that rewrites a record without keeping the
  // board's own fields shows.
  int16_t AddArea(int16_t level1, int16_t level2, bool is_private);
  int16_t AddConference(int16_t level1, int16_t level2, bool is_private);
  uint16_t AddUser(const std::string& name, int16_t security_level, int16_t saved_area = 1,
                   int16_t saved_conference = 1);

  // Changes a user's saved pair, as an earlier session would have left it.
  void SetSavedPair(uint16_t user, int16_t saved_area, int16_t saved_conference);

  // Access to a private area or conference. Call these after every area,
  // conference and user is added: the matrices are sized from those counts.
  void GrantArea(uint16_t user, int16_t area);
  void GrantConference(uint16_t user, int16_t conference);

  // Writes DOORS.TMP (42 bytes of pattern, then the three fields).
  void WriteHandoff(int32_t user_record, int16_t file_area, int16_t conference);

  // Raw bytes of a file below the main directory ("MWORK/USERS.DAT") or the
  // node directory ("NWORK/DOORS.TMP"); "" when it does not exist.
  std::string MainFile(const std::string& relative) const;
  std::string NodeFile(const std::string& relative) const;

  int16_t UserSavedArea(uint16_t user) const;
  int16_t UserSavedConference(uint16_t user) const;
  int16_t HandoffFileArea() const;
  int16_t HandoffConference() const;

 private:
  void SizeMatrix(const std::string& name, int64_t entry_size, int64_t columns);
  fileseam::FileSystem& files_;
  std::string main_dir_;
  std::string node_dir_;
  int64_t areas_ = 0;
  int64_t conferences_ = 0;
  int64_t users_ = 0;
};

// Reads a little-endian int16 at `offset` of `bytes`.
int16_t Int16At(const std::string& bytes, size_t offset);

}  // namespace doorcommon::testing

#endif  // DOORCOMMON_TESTING_BOARD_BUILDER_H_
