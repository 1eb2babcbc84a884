// Test support for holding the documents that list a door's exit codes —
// the README's table, a manual page's EXIT STATUS, a help file's "Exit
// codes" screen — against the door's one table (door_exit_codes.h). Each
// document keeps its own format and may say more; what must agree is the
// set of codes and that every meaning of the table is in its code's entry.
#ifndef DOORCOMMON_TESTING_EXIT_CODE_DOCUMENTS_H_
#define DOORCOMMON_TESTING_EXIT_CODE_DOCUMENTS_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "doorcommon/door_exit_codes.h"

namespace doorcommon::testing {

// A document's entries: the code's label without blanks ("3", "128+n") to
// the text of every entry for it, markup removed, in lower case, with each
// run of white space one blank.
using DocumentExitCodes = std::map<std::string, std::string>;

// The rows of the table under "## Exit codes".
DocumentExitCodes ReadmeExitCodes(std::string_view markdown);
// The .TP entries of the EXIT STATUS section.
DocumentExitCodes ManPageExitCodes(std::string_view roff);
// The lines from "Exit codes" on that start with a code, with the more
// deeply indented lines after them; a code may have an entry under more
// than one heading.
DocumentExitCodes HelpFileExitCodes(std::string_view text);

// What does not agree, one line each: a code of the table the document
// lacks, a meaning its entry lacks, and, when `codes_exactly`, a code the
// table does not have. Empty when all agree.
std::vector<std::string> ExitCodeDrift(const std::vector<ExitCodeRow>& table, const DocumentExitCodes& document,
                                       bool codes_exactly);

// A whole file; "" when it cannot be read.
std::string ReadDocument(const std::string& path);

// Every document of `door` below `source_dir` held against its table: the
// README (every meaning; it lists both doors), man/<command>.1 and
// examples/door/<command>.hlp (exactly the door's codes). One line for each
// disagreement, led by the file's name; a file that cannot be read is one.
std::vector<std::string> DoorDocumentsDrift(const DoorIdentity& door, const std::string& source_dir);

}  // namespace doorcommon::testing

#endif  // DOORCOMMON_TESTING_EXIT_CODE_DOCUMENTS_H_
