// wrnboard's help text.
#include "tools/tool_info.h"

namespace boardtools {
namespace {

// One string built from adjacent literals: each piece needs its own "\n", and a comma between two
// pieces would break the definition. The text repeats behaviour kept elsewhere, so it has to
// change along with it. For example, the --door paragraph describes MakeSampleNodeFiles, which
// numbers the files from 1 in the order of the NODE-DIR arguments, sets THISNODE= in each and then
// removes DOOR.CFG. The promise about --force matches its check for a node file that is already
// there.
constexpr std::string_view kHelp =
    "Usage: wrnboard COMMAND ...\n"
    "The sysop's tool for the Wrenfield and Wrenmarsh doors.\n"
    "\n"
    "  wrnboard check [--user NAME] [DOOR-DIR [CONFIG-FILE]]\n"
    "      tells whether the doors would work in DOOR-DIR (the current directory\n"
    "      when not given): reads CONFIG-FILE, or each *.cfg, as the doors\n"
    "      would, and checks the screens, exclusion lists, help files, MAINNODE,\n"
    "      THISNODE, the board files and DOORFILE=; with --user, whether the user\n"
    "      NAME the board runs the doors as may write and read what they need.\n"
    "      One line per finding, with what to do; the last line says whether\n"
    "      anything would fail. Run it before hooking the doors to a board.\n"
    "  wrnboard sample [--force] [--door DOOR-DIR] MAIN-DIR NODE-DIR...\n"
    "      makes a sample board: MAIN-DIR/MWORK and each NODE-DIR/NWORK/DOORS.TMP,\n"
    "      node 1's caller user 2, node 2's user 3, ...; a board that is there\n"
    "      keeps its files and gets the nodes it lacks. With --door, DOOR-DIR's\n"
    "      DOOR.CFG becomes NODE1.CFG, NODE2.CFG, ... (THISNODE= each node's)\n"
    "      and is removed\n"
    "  wrnboard show DIR FILE [RECORD [COLUMN]]\n"
    "      shows every field of a record (of every record without RECORD)\n"
    "  wrnboard set DIR FILE [RECORD [COLUMN]] FIELD VALUE\n"
    "      sets one field, reading and writing the record as a door does; text\n"
    "      is typed in UTF-8 and stored in CP437\n"
    "  wrnboard --help (or -h, help), wrnboard --version\n"
    "\n"
    "FILE is FAREA.DAT, MCONF.DAT, NETWORK.DAT, USERS.DAT, USERS.SPF or\n"
    "USERS.SPM, with DIR the main node's directory (the one holding MWORK), or\n"
    "DOORS.TMP, with DIR the node's directory (the one holding NWORK).\n"
    "check and show only read; set writes the one record or entry; sample\n"
    "writes the board files it makes, replacing existing ones only with --force.\n"
    "\n"
    "Exit codes:\n"
    "  0   done; for check: nothing would fail\n"
    "  1   check: something would fail, as the lines before the last say\n"
    "  2   a bad command line, or an unknown file or field\n"
    "  3   sample: a board is there already (give --force to replace it)\n"
    "  20  a board file could not be opened, read or written\n"
    "\n"
    "Documentation: man wrnboard; README.md and docs/boarddata.md in\n"
    "/usr/share/doc/wrendoors/ (installed below /usr/local/share/doc/wrendoors/ by\n"
    "cmake --install) and in the source distribution.\n";

}  // namespace

// A const object at namespace scope is private to its source file by default; the extern
// declaration in tool_info.h, included above, is what lets other files link to this one. The
// std::string is built from kHelp during start-up, so static initializers in other files should
// not read this object. kHelp itself is constexpr and therefore ready by then.
const doorcommon::ProgramInfo kWrnboardInfo = {"wrnboard", "the sysop's tool for Wrenfield and Wrenmarsh",
                                               std::string(kHelp)};

}  // namespace boardtools
