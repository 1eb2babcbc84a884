// Making test boards.
#include "doorcommon/testing/board_builder.h"

#include <stdexcept>

#include "boarddata/doors_tmp.h"
#include "boarddata/farea.h"
#include "boarddata/mconf.h"
#include "boarddata/users.h"
#include "boarddata/users_spf.h"
#include "boarddata/users_spm.h"
#include "boarddata/work_dir.h"
#include "fileseam/system_file_system.h"

namespace doorcommon::testing {
namespace {

std::string ReadBytes(fileseam::FileSystem& files, const std::string& path) {
  // A file that cannot be opened reads as empty, which Int16At in turn reports as 0. A test
  // therefore cannot tell a missing file from an empty one through these helpers.
  const int fd = files.Open(path, fileseam::kRead);
  if (fd < 0) return "";
  std::string bytes;
  char buffer[65536];
  // Stops at the end of the file or at a failed read, keeping what was read until then.
  for (int64_t got; (got = files.Read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  files.Close(fd);
  return bytes;
}

// Writes the bytes at the end of the file (created when missing), or as the
// whole file.
void PutBytes(fileseam::FileSystem& files, const std::string& path, const std::string& bytes, unsigned how) {
  const int fd = files.Open(path, fileseam::kWrite | fileseam::kCreate | how, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take fewer bytes than it was offered, so the loop goes on from `done`; a result
    // of zero or less ends it with an exception instead of looping forever.
    const int64_t put = files.Write(fd, bytes.data() + done, bytes.size() - done);
    if (put <= 0) throw std::runtime_error("cannot write " + path);
    done += static_cast<size_t>(put);
  }
  files.Close(fd);
}

// Bytes that are neither blanks nor NULs, so every field the board owns
// holds something a careless rewrite would lose.
std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  // The seed alone decides the bytes, so a board comes out the same on every run. Unsigned
  // arithmetic wraps here by design.
  unsigned state = seed * 2654435761u + 7;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    // The remainder is 0 to 0x5D, so the bytes run from 0x21 to 0x7E.
    b = static_cast<char>(0x21 + (state >> 16) % 0x5E);
  }
  return bytes;
}

}  // namespace

int16_t Int16At(const std::string& bytes, size_t offset) {
  if (bytes.size() < offset + 2) return 0;
  // Low byte first: the bytes 02 01 give 0x0102, or 258. Without the casts to uint8_t a byte of
  // 0x80 or more could be sign-extended and spoil the other half.
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

BoardBuilder::BoardBuilder(std::string main_dir, std::string node_dir)
    : BoardBuilder(std::move(main_dir), std::move(node_dir), fileseam::SystemFileSystem()) {}

BoardBuilder::BoardBuilder(std::string main_dir, std::string node_dir, fileseam::FileSystem& files)
    : files_(files), main_dir_(std::move(main_dir)), node_dir_(std::move(node_dir)) {
  // Each directory is made before its subdirectory. The results are not looked at, so directories
  // that already exist do not stop the builder.
  files_.MakeDirectory(main_dir_, 0755);
  files_.MakeDirectory(main_dir_ + "/MWORK", 0755);
  files_.MakeDirectory(node_dir_, 0755);
  files_.MakeDirectory(node_dir_ + "/NWORK", 0755);
}

int16_t BoardBuilder::AddArea(int16_t level1, int16_t level2, bool is_private) {
  // Numbers start at 1 and count only what this builder has added, so they match the positions in
  // the file only when FAREA.DAT held no records before.
  const auto n = static_cast<int16_t>(++areas_);
  // A whole patterned record is appended first, so that the library has a record n to open; the
  // setters then replace just the fields a test cares about.
  PutBytes(files_, main_dir_ + "/MWORK/FAREA.DAT", Pattern(4096, static_cast<unsigned>(n)), fileseam::kAppend);
  // WorkDir is shared by the whole program and WriteHandoff leaves it at the node's directory, so
  // each method that uses the library sets it anew.
  boarddata::WorkDir = main_dir_;
  boarddata::FAreaOpenRead(n);
  boarddata::FAreaSetSecurityLevel1(level1);
  boarddata::FAreaSetSecurityLevel2(level2);
  boarddata::FAreaSetPrivate(is_private ? 1 : 0);
  boarddata::FAreaWriteClose(n);
  return n;
}

int16_t BoardBuilder::AddConference(int16_t level1, int16_t level2, bool is_private) {
  const auto n = static_cast<int16_t>(++conferences_);
  // Seeds start above 100 here and above 200 for users, so that early records of different files
  // do not share a pattern.
  PutBytes(files_, main_dir_ + "/MWORK/MCONF.DAT", Pattern(1024, 100u + static_cast<unsigned>(n)), fileseam::kAppend);
  boarddata::WorkDir = main_dir_;
  boarddata::MConfOpenRead(n);
  boarddata::MConfSetSecurityLevel1(level1);
  boarddata::MConfSetSecurityLevel2(level2);
  boarddata::MConfSetPrivate(is_private ? 1 : 0);
  boarddata::MConfWriteClose(n);
  return n;
}

uint16_t BoardBuilder::AddUser(const std::string& name, int16_t security_level, int16_t saved_area,
                               int16_t saved_conference) {
  const auto n = static_cast<uint16_t>(++users_);
  PutBytes(files_, main_dir_ + "/MWORK/USERS.DAT", Pattern(kUserRecordLength, 200u + n), fileseam::kAppend);
  boarddata::WorkDir = main_dir_;
  boarddata::UsersOpenRead(n);
  boarddata::UsersSetName(name);
  boarddata::UsersSetSecurityLevel(security_level);
  boarddata::UsersSetSavedFileArea(saved_area);
  boarddata::UsersSetSavedConference(saved_conference);
  boarddata::UsersWriteClose(n);
  return n;
}

void BoardBuilder::SetSavedPair(uint16_t user, int16_t saved_area, int16_t saved_conference) {
  boarddata::WorkDir = main_dir_;
  // The record must already exist. Only the saved pair is set; name and security level are left as
  // AddUser stored them.
  boarddata::UsersOpenRead(user);
  boarddata::UsersSetSavedFileArea(saved_area);
  boarddata::UsersSetSavedConference(saved_conference);
  boarddata::UsersWriteClose(user);
}

void BoardBuilder::SizeMatrix(const std::string& name, int64_t entry_size, int64_t columns) {
  const std::string path = main_dir_ + "/MWORK/" + name;
  fileseam::FileStatus status;
  // One entry for each pair of user and column: 3 users and 4 conferences at 13 bytes make 156
  // bytes.
  const int64_t wanted = users_ * columns * entry_size;
  // At the right size the file is left alone, which keeps earlier grants. Any other size rewrites
  // it as zeros and loses them, so add all users, areas and conferences before the first grant.
  if (files_.Stat(path, status) == 0 && status.size == wanted) return;
  PutBytes(files_, path, std::string(static_cast<size_t>(wanted), '\0'), fileseam::kTruncate);
}

void BoardBuilder::GrantArea(uint16_t user, int16_t area) {
  SizeMatrix("USERS.SPF", 1, areas_);
  boarddata::WorkDir = main_dir_;
  boarddata::UsersSpfOpenRead(user, area);
  boarddata::UsersSpfSetAccess(1);
  boarddata::UsersSpfWrite(user, area);
  boarddata::UsersSpfClose();
}

void BoardBuilder::GrantConference(uint16_t user, int16_t conference) {
  SizeMatrix("USERS.SPM", 13, conferences_);
  boarddata::WorkDir = main_dir_;
  boarddata::UsersSpmOpenRead(user, conference);
  boarddata::UsersSpmSetAccess(1);
  boarddata::UsersSpmWrite(user, conference);
  boarddata::UsersSpmClose();
}

void BoardBuilder::WriteHandoff(int32_t user_record, int16_t file_area, int16_t conference) {
  const std::string path = node_dir_ + "/NWORK/DOORS.TMP";
  // The file is replaced by one fresh record, so a second call leaves nothing of the first. The
  // user record number is stored without a check against the users added, which lets a test hand
  // over one that names nobody.
  PutBytes(files_, path, Pattern(42, 999), fileseam::kTruncate);
  boarddata::WorkDir = node_dir_;
  boarddata::DoorsTmpOpenRead();
  boarddata::DoorsTmpSetUserRecord(user_record);
  boarddata::DoorsTmpSetFileArea(file_area);
  boarddata::DoorsTmpSetConference(conference);
  boarddata::DoorsTmpWriteClose();
}

std::string BoardBuilder::MainFile(const std::string& relative) const {
  // Read from the file system and not through the board data library, so a test sees the bytes
  // actually stored.
  return ReadBytes(files_, main_dir_ + "/" + relative);
}

std::string BoardBuilder::NodeFile(const std::string& relative) const {
  return ReadBytes(files_, node_dir_ + "/" + relative);
}

int16_t BoardBuilder::UserSavedArea(uint16_t user) const {
  // User numbers start at 1, so user 3 begins at twice the record length. A number past the end of
  // the file gives 0.
  return Int16At(MainFile("MWORK/USERS.DAT"), (user - 1u) * kUserRecordLength + kUsersSavedFileAreaOffset);
}

int16_t BoardBuilder::UserSavedConference(uint16_t user) const {
  return Int16At(MainFile("MWORK/USERS.DAT"), (user - 1u) * kUserRecordLength + kUsersSavedConferenceOffset);
}

int16_t BoardBuilder::HandoffFileArea() const { return Int16At(NodeFile("NWORK/DOORS.TMP"), kHandoffFileAreaOffset); }

int16_t BoardBuilder::HandoffConference() const {
  return Int16At(NodeFile("NWORK/DOORS.TMP"), kHandoffConferenceOffset);
}

}  // namespace doorcommon::testing
