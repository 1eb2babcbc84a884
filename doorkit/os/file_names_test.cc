// Finding the door's files without regard to case, and reading and
// appending whole files through the seam.
#include "doorkit/file_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "doorkit/door_kit.h"
#include "doorkit/os/platform.h"
#include "doorkit/testing/kit_fixture.h"
#include "fileseam/testing/memory_file_system.h"

namespace doorkit {
namespace {

using fileseam::testing::MemoryFileSystem;

class FileNamesTest : public testing::KitFixture {
 protected:
  // A trailing slash makes a directory, anything else a one-byte file. The name must not be empty,
  // since back() needs a last character.
  void Make(const std::string& relative) {
    if (relative.back() == '/') {
      MakeDirectory(relative);
    } else {
      WriteFile(relative, "x");
    }
  }
  MemoryFileSystem& files() { return fake_.files(); }
  const std::string root_ = "/door";
};

TEST_F(FileNamesTest, FindsExactThenWithoutRegardToCase) {
  Make("Doors/");
  Make("Doors/door.cfg");
  Make("Doors/MAIN.ANS");
  Make("Doors/main.ans");
  EXPECT_EQ(FindPath(root_ + "/Doors/door.cfg"), root_ + "/Doors/door.cfg");
  EXPECT_EQ(FindPath(root_ + "/DOORS/DOOR.CFG"), root_ + "/Doors/door.cfg");
  // Both spellings exist: the exact one is taken, else the first in byte order.
  EXPECT_EQ(FindPath(root_ + "/Doors/main.ans"), root_ + "/Doors/main.ans");
  // Main.Ans matches neither spelling exactly, so byte order decides: M (0x4D) comes before m
  // (0x6D).
  EXPECT_EQ(FindPath(root_ + "/DOORS/Main.Ans"), root_ + "/Doors/MAIN.ANS");
  EXPECT_EQ(FindPath(root_ + "/DOORS/NOPE.CFG"), std::nullopt);
  EXPECT_EQ(PathForName(root_ + "/Doors/new.err"), root_ + "/Doors/new.err");
  // Relative names start from the current directory.
  EXPECT_EQ(FindPath("DOORS/DOOR.CFG"), "Doors/door.cfg");
}

TEST_F(FileNamesTest, AnExactNameIsOneLookUp) {
  Make("door.cfg");
  EXPECT_EQ(FindFile("door.cfg"), "door.cfg");
  // FindFile returns as soon as the first stat reports a file; a directory listing would show up
  // here as a second call.
  EXPECT_EQ(files().calls(), std::vector<std::string>{"stat /door/door.cfg"});
}

TEST_F(FileNamesTest, AccentedLettersMatchTheirCapitals) {
  Make("m\x84in.ans");  // CP437 a umlaut
  EXPECT_EQ(FindPath(root_ + "/M\x8EIN.ANS"), root_ + "/m\x84in.ans");
}

TEST_F(FileNamesTest, FirstConfigFileInByteOrder) {
  EXPECT_EQ(FirstConfigFile(root_), std::nullopt);
  Make("zeta.CFG");
  Make("door.cfg");
  Make("Alpha.Cfg/");  // a directory is no configuration file
  Make("notes.cfg.bak");
  // In byte order Alpha.Cfg comes first but is a directory, and notes.cfg.bak ends in .bak, so
  // door.cfg wins over zeta.CFG.
  EXPECT_EQ(FirstConfigFile(root_), root_ + "/door.cfg");
  Make("DOOR.CFG");
  files().ClearCalls();
  EXPECT_EQ(FirstConfigFile(root_), root_ + "/DOOR.CFG");
  // The listing tells the kinds: nothing is looked at besides it.
  EXPECT_EQ(files().calls(), std::vector<std::string>{"opendir " + root_});
}

TEST_F(FileNamesTest, AnUnreadableDirectoryHasNothingToMatch) {
  Make("Doors/door.cfg");
  // The count of -1 keeps the listing failing, since both searches below have to meet it; a count
  // of 1 fails a single call.
  files().Fail(fileseam::Call::kListDirectory, "Doors", EACCES, -1);
  EXPECT_EQ(FindPath("Doors/DOOR.CFG"), std::nullopt);
  EXPECT_EQ(FirstConfigFile("Doors"), std::nullopt);
  EXPECT_EQ(FindPath("Doors/door.cfg"), "Doors/door.cfg");
}

TEST_F(FileNamesTest, AppendCreatesThenKeepsEarlierLines) {
  const std::string path = root_ + "/wrnfd.err";
  ASSERT_EQ(AppendToFile(path, "one\r\n"), 0);
  ASSERT_EQ(AppendToFile(path, "two\r\n"), 0);
  std::string text;
  ASSERT_EQ(ReadWholeFile(path, text), 0);
  EXPECT_EQ(text, "one\r\ntwo\r\n");
  EXPECT_EQ(ReadWholeFile(root_ + "/missing", text), ENOENT);
  EXPECT_EQ(AppendToFile(root_ + "/no/such/dir/x.err", "x"), ENOENT);
}

// What each failing call does to a read or an append, and that a descriptor
// is never left open.
TEST_F(FileNamesTest, FailingCallsAreReportedWithTheirErrno) {
  using Call = fileseam::Call;
  struct Case {
    const char* name;
    Call call;
    int error;
    int read_result;    // ReadWholeFile
    int append_result;  // AppendToFile
  };
  // A failure shows only where the function makes that call and uses its result: an append never
  // reads, so EIO on read gives it 0, and ReadWholeFile drops the result of Close, so EIO there
  // gives it 0. Both loops retry after EINTR.
  const Case cases[] = {
      {"EIO on read", Call::kRead, EIO, EIO, 0},
      {"ENOLCK on open", Call::kOpen, ENOLCK, ENOLCK, ENOLCK},
      {"ENOSPC on write", Call::kWrite, ENOSPC, 0, ENOSPC},
      {"EIO on close", Call::kClose, EIO, 0, EIO},
      {"EINTR on read, then the rest", Call::kRead, EINTR, 0, 0},
      {"EINTR on write, then the rest", Call::kWrite, EINTR, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string read_name = std::string("read ") + c.name;
    const std::string append_name = std::string("append ") + c.name;
    WriteFile(read_name, "LINE ONE\r\n");
    WriteFile(append_name, "LINE ONE\r\n");
    files().Fail(c.call, read_name, c.error, 1);
    files().Fail(c.call, append_name, c.error, 1);
    std::string text;
    EXPECT_EQ(ReadWholeFile(read_name, text), c.read_result) << c.name;
    if (c.read_result == 0) {
      EXPECT_EQ(text, "LINE ONE\r\n") << c.name;
    }
    EXPECT_EQ(AppendToFile(append_name, "LINE TWO\r\n"), c.append_result) << c.name;
    // Close fails after the bytes have gone out, so the new line is in the file although the
    // append reports EIO. After the other errors the first line remains: the file existed
    // beforehand, so AppendToFile does not unlink it.
    const bool written = c.append_result == 0 || c.call == Call::kClose;
    EXPECT_EQ(ReadFile(append_name), written ? "LINE ONE\r\nLINE TWO\r\n" : "LINE ONE\r\n") << c.name;
    EXPECT_EQ(files().open_descriptors(), 0u) << c.name;
  }
}

// What is there in a file's place but no regular file is opened without
// waiting and refused unread (a FIFO would hold a waiting open for ever,
// /dev/null would read as an empty list), nothing is appended to it, and
// the refusal says what it is.
TEST_F(FileNamesTest, WhatIsNoFileIsRefusedUnreadAndNamed) {
  const struct {
    const char* name;
    fileseam::EntryType type;
    int read_result, append_result;
    const char* what;
  } cases[] = {
      {"fifo", fileseam::EntryType::kFifo, ENXIO, ENXIO, "a FIFO"},
      {"null", fileseam::EntryType::kCharacterDevice, ENXIO, ENXIO, "a character device"},
      {"socket", fileseam::EntryType::kSocket, ENXIO, ENXIO, "a socket"},
      {"directory", fileseam::EntryType::kDirectory, EISDIR, EISDIR, "a directory"},
  };
  for (const auto& c : cases) {
    const std::string path = root_ + "/" + c.name;
    if (c.type == fileseam::EntryType::kDirectory) {
      MakeDirectory(c.name);
    } else {
      files().MakeSpecial(path, c.type);
    }
    files().ClearCalls();
    std::string text = "kept";
    EXPECT_EQ(ReadWholeFile(path, text), c.read_result) << c.name;
    EXPECT_EQ(text, "kept") << c.name;
    EXPECT_EQ(files().CountCalls(fileseam::Call::kRead, path), 0) << c.name;
    EXPECT_EQ(AppendToFile(path, "Error 3\r\n"), c.append_result) << c.name;
    EXPECT_EQ(files().CountCalls(fileseam::Call::kWrite, path), 0) << c.name;
    for (const auto& open : files().RecordsOf(fileseam::Call::kOpen)) {
      EXPECT_NE(open.flags & fileseam::kNonBlocking, 0u) << c.name;
    }
    const std::string named = path + " is " + c.what + ", not a file";
    EXPECT_EQ(NotAFile(path), named) << c.name;
    EXPECT_EQ(AppendRefusal(path, c.append_result), named) << c.name;
    EXPECT_EQ(files().open_descriptors(), 0u) << c.name;
  }
  WriteFile("plain", "x");
  EXPECT_EQ(NotAFile(root_ + "/plain"), std::nullopt);
  EXPECT_EQ(NotAFile(root_ + "/missing"), std::nullopt);
  EXPECT_EQ(AppendRefusal(root_ + "/plain", ENOSPC), "cannot append to /door/plain: No space left on device");
}

// A failed append removes the error file only when the append made it, as
// the open itself tells: never one another node made between a look and the
// open, nor one that was there.
TEST_F(FileNamesTest, AFailedAppendRemovesOnlyAFileItMade) {
  struct Case {
    const char* what;
    bool there_before;
    bool made_by_another_meanwhile;  // inside the append's first open
    const char* left;                // nullptr: no file
  };
  const Case cases[] = {
      {"made by the append", false, false, nullptr},
      {"made by another node right before the open", false, true, "OTHER NODE\r\n"},
      {"there before", true, false, "LINE ONE\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "append.err";
    const std::string path = files().Absolute(name);
    files().Remove(path);
    if (c.there_before) WriteFile(name, "LINE ONE\r\n");
    if (c.made_by_another_meanwhile) {
      files().During(fileseam::Call::kOpen, path, [&] { files().WriteFile(path, "OTHER NODE\r\n"); });
    }
    files().Fail(fileseam::Call::kWrite, path, ENOSPC, 1);
    EXPECT_EQ(AppendToFile(name, "LINE TWO\r\n"), ENOSPC);
    EXPECT_EQ(files().Exists(path), c.left != nullptr);
    if (c.left != nullptr) {
      EXPECT_EQ(ReadFile(name), c.left);
    }
    EXPECT_EQ(files().open_descriptors(), 0u);
    files().ClearFailures();
  }
}

TEST_F(FileNamesTest, ShortWritesAreCarriedOnToTheEnd) {
  files().LimitWrites("wrnfd.err", 3);
  ASSERT_EQ(AppendToFile("wrnfd.err", "Error # 7 occured\r\n"), 0);
  EXPECT_EQ(ReadFile("wrnfd.err"), "Error # 7 occured\r\n");
  // The text is 19 bytes: six writes of 3 and a last one of 1.
  EXPECT_EQ(files().CountCalls(fileseam::Call::kWrite, "wrnfd.err"), 7);
}

TEST_F(FileNamesTest, TheCurrentDirectoryGoesThroughTheSeam) {
  MakeDirectory("sub");
  std::string where;
  EXPECT_EQ(CurrentDirectory(where), 0);
  EXPECT_EQ(where, "/door");
  EXPECT_EQ(ChangeDirectory("sub"), 0);
  EXPECT_EQ(CurrentDirectory(where), 0);
  EXPECT_EQ(where, "/door/sub");
  EXPECT_EQ(ChangeDirectory("/nowhere"), ENOENT);
  EXPECT_EQ(CurrentDirectory(where), 0);
  EXPECT_EQ(where, "/door/sub");
}

// %NAME% as the kit expands DOORFILE=, with the names that are not set, for
// wrnboard check to name.
TEST_F(FileNamesTest, EnvironmentExpansionNamesWhatIsNotSet) {
  fake_.SetEnvironment("NODE", "3");
  fake_.UnsetEnvironment("MISSING");
  struct Case {
    const char* text;
    const char* expanded;
    std::vector<std::string> unset;
  };
  // An unset name expands to nothing and is reported. A percent sign without a partner stays, and
  // in %%NODE% the first sign stays because the name between the two is empty, leaving %NODE% to
  // become 3.
  const Case cases[] = {
      {"/bbs/node%NODE%/DOOR.SYS", "/bbs/node3/DOOR.SYS", {}},
      {"/bbs/%MISSING%/door.sys", "/bbs//door.sys", {"MISSING"}},
      {"100%", "100%", {}},
      {"%%NODE%", "%3", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> unset;
    EXPECT_EQ(ExpandEnvironment(c.text, &unset), c.expanded) << c.text;
    EXPECT_EQ(unset, c.unset) << c.text;
    EXPECT_EQ(ExpandEnvironment(c.text), c.expanded) << c.text;
  }
}

// An ordinary file is read in one read; ReadWholeFile reads on to the read
// that gives nothing.
TEST_F(FileNamesTest, AnOrdinaryFileIsOneReadAndAWholeFileReadsToItsEnd) {
  struct Case {
    const char* what;
    int (*read)(const std::string&, std::string&);
    int reads;
  };
  const Case cases[] = {{"ReadOrdinaryFile", ReadOrdinaryFile, 1}, {"ReadWholeFile", ReadWholeFile, 2}};
  for (const Case& c : cases) {
    WriteFile("DOOR.CFG", "BBSNAME=Wren Valley\r\n");
    files().ClearCalls();
    std::string text;
    EXPECT_EQ(c.read(root_ + "/DOOR.CFG", text), 0) << c.what;
    EXPECT_EQ(text, "BBSNAME=Wren Valley\r\n") << c.what;
    EXPECT_EQ(files().RecordsOf(fileseam::Call::kRead).size(), static_cast<size_t>(c.reads)) << c.what;
  }
}

// A file that comes in pieces (a network file system's or a /proc file's
// short reads before their end) is read to its end by ReadWholeFile, not to
// its first short read; ReadOrdinaryFile, for the kit's own files, takes a
// short read as the end.
TEST_F(FileNamesTest, ReadWholeFileReadsPastShortReadsToTheEnd) {
  WriteFile("pieces.txt", "one\r\ntwo\r\nthree\r\n");
  files().LimitReads(root_ + "/pieces.txt", 5);
  std::string text;
  EXPECT_EQ(ReadWholeFile(root_ + "/pieces.txt", text), 0);
  EXPECT_EQ(text, "one\r\ntwo\r\nthree\r\n");
  EXPECT_EQ(ReadOrdinaryFile(root_ + "/pieces.txt", text), 0);
  EXPECT_EQ(text, "one\r\n");
}

}  // namespace
}  // namespace doorkit
