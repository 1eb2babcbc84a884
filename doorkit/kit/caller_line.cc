// Choosing between the local console and the board's line, and opening it.
#include "doorkit/kit/caller_line.h"

#include <cerrno>
#include <cstring>

#include "doorkit/cp437.h"
#include "doorkit/door_kit.h"
#include "doorkit/drop/drop_alias.h"
#include "doorkit/drop/drop_node.h"
#include "doorkit/drop/drop_readers.h"
#include "doorkit/drop/drop_text.h"
#include "doorkit/file_names.h"
#include "doorkit/kit/kit_files.h"
#include "doorkit/kit_errors.h"
#include "doorkit/line/caller_terminal.h"
#include "doorkit/line/telnet_channel.h"
#include "doorkit/line/utf8_channel.h"
#include "doorkit/os/platform.h"

namespace doorkit {
namespace {

// Passed to Fatal, PauseMs and ReadNamedKitFile alike, so an error or wait at any step of
// connecting is put down to the same kit routine.
constexpr std::string_view kPart = "DoorInit SUB.";

// DOOR32.SYS's own words for the line, its comm type and handle: the reader
// folds a handle that hands over no socket into "remote", and the sysop
// needs to see what the board wrote.
struct Door32Words {
  // Starts outside 0 to 2, the range DescribeDoor32 has words for; Door32Line overwrites it.
  int64_t comm_type = -1;
  std::optional<int64_t> handle;
};

// Fields 1 and 2 are the comm type and the handle. Without a readable comm type there is nothing
// to quote, so the result is empty and the report keeps only the reader's own view of the line. A
// missing handle alone is kept and shown as "none".
std::optional<Door32Words> Door32Line(std::string_view bytes) {
  const DropText text(bytes);
  const std::optional<int64_t> comm_type = text.Number(1);
  if (!comm_type) return std::nullopt;
  return Door32Words{*comm_type, text.Number(2)};
}

// Type 2 with handle 5 gives "DOOR32.SYS comm type 2 (telnet), handle 5".
std::string DescribeDoor32(const Door32Words& words) {
  static constexpr const char* kTypes[] = {"local", "serial", "telnet"};
  std::string text = "DOOR32.SYS comm type " + std::to_string(words.comm_type);
  // The number comes straight from the file, so the range test guards the index into kTypes. A
  // type of 7 is printed without a word after it.
  if (words.comm_type >= 0 && words.comm_type <= 2) text += std::string(" (") + kTypes[words.comm_type] + ")";
  return text + ", handle " + (words.handle ? std::to_string(*words.handle) : std::string("none"));
}

// What a DOOR32.SYS without a socket to take over means on Linux, where
// the board has put the caller on the door's standard input and output.
// `open_socket` says whether the handle is an open socket of the door
// beside its standard input and output.
std::optional<std::string> Door32Note(const Door32Words& words, const DropLine& line, const LinePlan& plan,
                                      bool open_socket) {
  if (line.kind == DropLineKind::kSocket) return std::nullopt;  // PlanLine notes a handle that is no socket
  const std::string handle = words.handle ? std::to_string(*words.handle) : std::string("none");
  const std::string head =
      "  Note ............ DOOR32.SYS comm type " + std::to_string(words.comm_type) + " with handle " + handle + ": ";
  if (words.comm_type == 2) {
    return head +
           "no socket was handed over, so the caller is on standard input and output (the board runs the door "
           "on its pty or pipe); the handle is not used";
  }
  if (words.comm_type == 0 && plan.choice == LineChoice::kSocket) {
    return head + "an open socket of the door, and COMMTYPE0=SOCKET: the caller is taken on that socket";
  }
  if (words.comm_type == 0 && open_socket) {
    return head +
           "an open socket of the door, but COMMTYPE0= is not SOCKET, so the caller is taken on standard input "
           "and output and the socket is not used; a board that leaves the caller on that socket and the door's "
           "standard input and output on its own console (WWIV's socket mode) needs COMMTYPE0=SOCKET";
  }
  if (words.comm_type == 0 || words.comm_type == 1) {
    return head +
           "the caller is taken as remote on standard input and output, where most Linux boards run a door "
           "they give this file; the handle is not used" +
           (words.comm_type == 0 ? " (it is no open socket of the door)" : "");
  }
  return std::nullopt;
}

// DOOR32.SYS comm type 0 whose handle is an open socket of the door beside
// its standard input and output (WWIV's socket mode writes this and leaves
// the door's standard I/O on its own console). COMMTYPE0=SOCKET takes the
// caller there; otherwise the door stays on standard input and output, as
// most boards mean comm type 0, and the error file gets a note at once, so
// a caller who sees nothing is never left unexplained.
void PlanCommType0(LinePlan& plan, const Door32Words& words, const KitSettings& kit, bool open_socket) {
  if (words.comm_type != 0 || !open_socket) return;
  if (CallerTerminalOf(kit).comm_type0_socket) {
    plan.choice = LineChoice::kSocket;
    plan.socket_fd = static_cast<int>(*words.handle);
    plan.telnet = CallerTerminalOf(kit).telnet;
    return;
  }
  plan.session_note = "COMMTYPE0=" + (kit.comm_type0 ? *kit.comm_type0 : std::string("STDIO")) +
                      ", but DOOR32.SYS comm type 0 names handle " + std::to_string(*words.handle) +
                      ", an open socket of the door, and the door talks on standard input and output: if the "
                      "caller sees nothing, the board expects the door on that socket (WWIV's socket mode). Set "
                      "COMMTYPE0=SOCKET, or run the door on standard I/O.";
}

std::string Describe(const DropFileInfo& info, const std::optional<Door32Words>& door32) {
  // Both arguments are evaluated before the call, even when the value is unknown. That is why the
  // calls below use value_or(): value() would throw on an empty optional.
  const auto known = [](bool is_known, const std::string& text) { return is_known ? text : std::string("unknown"); };
  std::string where;
  switch (info.line.kind) {
    case DropLineKind::kUnknown: where = "not given"; break;
    case DropLineKind::kLocal: where = "local"; break;
    case DropLineKind::kRemote:
      where = info.line.port > 0 ? "remote, COM" + std::to_string(info.line.port) : std::string("remote, no COM port");
      break;
    case DropLineKind::kSocket: where = "telnet, handle " + std::to_string(info.line.handle); break;
  }
  // The board's own words come first and the reader's view of them follows in parentheses, so a
  // difference between the two shows on one line.
  if (door32) where = DescribeDoor32(*door32) + " (" + where + ")";
  return "  From the file ... name \"" + info.caller_name + "\", ANSI " +
         known(info.ansi.has_value(), info.ansi.value_or(false) ? "yes" : "no") + ", time left " +
         known(info.seconds_left.has_value(), std::to_string(info.seconds_left.value_or(0)) + " s") + ", line " +
         where + ", speed " + std::to_string(info.line.speed);
}

std::string Describe(const LinePlan& plan, const KitSettings& kit) {
  switch (plan.choice) {
    case LineChoice::kLocalConsole: return "  Line ............ local console";
    case LineChoice::kStandardIo: return "  Line ............ standard input and output";
    case LineChoice::kSocket:
      return "  Line ............ " + std::string(plan.telnet ? "telnet socket " : "plain socket ") +
             std::to_string(plan.socket_fd);
    case LineChoice::kSerial:
      return "  Line ............ serial " + plan.device + " " + LineSettingsText(plan.speed, kit);
  }
  // Each of the four choices has returned above; this only serves a value outside the enum.
  return "";
}

// What the settings that have no meaning on Linux do, for the report.
void NoteSerialSettings(const KitSettings& kit, std::vector<std::string>& report) {
  if (kit.fossil) {
    report.push_back("  Note ............ FOSSIL= has no effect: the kernel's serial driver runs the port");
  }
  // The port named in this note has to agree with ConfiguredSerialDevice, which answers /dev/ttyS0
  // whenever comport_h is set, whatever address it holds.
  if (kit.comport_h) {
    report.push_back("  Note ............ COMPORT=H" + *kit.comport_h +
                     ": the port's address is the kernel's to set (setserial); port 1 is used");
  }
  if (kit.irq) {
    report.push_back("  Note ............ IRQ=" + *kit.irq + " is shown only: the kernel knows the port's interrupt");
  }
}

// The caller's own serial port, or nullptr when it is not to be had: kit
// error 1 after the kit's retries.
std::unique_ptr<Channel> OpenSerialLine(Session& session, const std::string& device, long speed) {
  // Overwritten by each failed attempt, so the final message gives the last error and not the
  // first.
  LineFailure failure;
  LineOpener* lines = session.lines();
  // The loop ends by return or break only. With kReadRetries at 3 it would try four times and
  // pause three times, because the break comes before the pause.
  for (int attempt = 0;; ++attempt) {
    if (lines) {
      if (std::unique_ptr<Channel> line = lines->OpenSerial(device, speed, failure)) return line;
    } else {
      // A session without an opener fails like a missing device, and so takes the same retries and
      // ends in the same message.
      failure = {ENXIO, "open " + device};
    }
    if (attempt == kReadRetries) break;
    session.PauseMs(kReadRetryPauseMs, kPart);
  }
  // Control must not come back from Fatal: no value is returned after it, and the callers use the
  // line without testing it for null.
  session.Fatal(KitError::kFileRetriesSpent, kPart,
                {"      * File sharing timeout error.", "  Error#: " + std::to_string(failure.error) + " (" +
                                                            std::strerror(failure.error) + ") " + failure.call});
}

// A caller's line that speaks UTF-8 gets every byte converted.
void SpeakTheCallersCharset(Session& session) {
  // Runs after UseLine or UseConsoleAsLine, since it wraps the line the session already has. For
  // other charsets the line is left as it is.
  if (CallerTerminalOf(session.config.kit).charset != LineCharset::kUtf8) return;
  // Both lambdas hold the session by reference, and the inner one is handed to the channel for its
  // notes, so the session has to outlive the channel.
  session.WrapLine([&session](Channel& line) {
    return std::make_unique<Utf8Channel>(line, [&session](const std::string& note) { session.NoteAboutLine(note); });
  });
}

// Carries out what PlanLine decided and makes no choice of its own, so the report written
// beforehand matches what is opened. ConnectCaller reads session.local afterwards to tell a
// console caller from one on a line.
void Connect(Session& session, const LinePlan& plan) {
  switch (plan.choice) {
    case LineChoice::kLocalConsole: session.local = true; return;
    case LineChoice::kStandardIo: session.UseConsoleAsLine(); return;
    case LineChoice::kSocket:
      // session.lines() is used without a null test. That holds because the test ConnectCaller
      // gives PlanLine answers false when there is no opener, and kSocket is then never chosen.
      if (plan.telnet) {
        session.UseLine(
            std::make_unique<TelnetChannel>(session.lines()->OpenSocket(plan.socket_fd),
                                            [&session](const std::string& note) { session.NoteAboutLine(note); }));
      } else {
        session.UseLine(session.lines()->OpenSocket(plan.socket_fd));
      }
      return;
    case LineChoice::kSerial: session.UseLine(OpenSerialLine(session, plan.device, plan.speed)); return;
  }
}

// No drop file: the configured port when it has carrier, else the local
// console. The kit's local defaults and its name question follow in either
// case.
void ConnectDirect(Session& session, bool debug) {
  const KitSettings& kit = session.config.kit;
  const std::optional<std::string> device = ConfiguredSerialDevice(kit);
  if (!device) {
    session.board_report.push_back("  Line ............ local console (no COMPORT=)");
    // session.local is still true from the start of ConnectCaller, so returning here leaves the
    // caller at the console.
    return;
  }
  // No drop file means no speed either: 0 prints as "(port's speed)" here and is passed on when
  // the port is opened.
  session.board_report.push_back("  Line ............ serial " + *device + " " + LineSettingsText(0, kit) +
                                 " when it has carrier, else the local console");
  // Placed after the report line and before the open, so DEBUG shows the plan without touching the
  // port.
  if (debug) return;
  std::unique_ptr<Channel> line = OpenSerialLine(session, *device, 0);
  // Returning destroys the channel just opened, and session.local stays true.
  if (line->HungUp()) return;  // no carrier: the sysop is at the keyboard
  session.UseLine(std::move(line));
  SpeakTheCallersCharset(session);
}

// A board writes the drop file just before it starts the door, so one
// written more than a minute before the door's start was left by something
// else: another entry of the board (Synchronet keeps every drop file it ever
// wrote), an earlier caller, a copy for a test. A minute leaves room for a
// slow board and a file server's clock a little off; a file dated after the
// start, or one whose time is not known, is not noted.
constexpr int64_t kStaleDropFileSeconds = 60;

std::string AgeText(int64_t seconds) {
  if (seconds < 3600) return std::to_string(seconds / 60) + " min";
  if (seconds < 2 * 86400) return std::to_string(seconds / 3600) + " h " + std::to_string(seconds % 3600 / 60) + " min";
  return std::to_string(seconds / 86400) + " days";
}

std::optional<std::string> StaleDropFileNote(const std::string& path, int64_t start_s) {
  const std::optional<int64_t> written = ModifiedTime(path);
  if (!written || *written <= 0) return std::nullopt;
  const int64_t age = start_s - *written;
  if (age <= kStaleDropFileSeconds) return std::nullopt;
  return "DOORFILE=" + path + ", but that drop file was last written " + AgeText(age) +
         " before the door started, and a board writes it just before it starts the door: it may be left from "
         "another entry or an earlier caller. Name the drop file this entry of the board writes.";
}

// Swaps the last part of the path and keeps the directory with its slash: "/bbs/node1/USERS.SYS"
// becomes "/bbs/node1/PCBOARD.SYS". A path without a slash gives the bare name.
std::string Sibling(const std::string& path, std::string_view name) {
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + std::string(name);
}

}  // namespace

// Replaces each %NAME% with its value in one pass from left to right: with BBS set to /bbs,
// "%BBS%/DOOR.SYS" becomes "/bbs/DOOR.SYS". Values are not scanned again, so a "%" inside one
// stays as it is.
std::string ExpandEnvironment(const std::string& text, std::vector<std::string>* unset) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    size_t close = text[i] == '%' ? text.find('%', i + 1) : std::string::npos;
    // A "%" with no partner, or one directly followed by another, is copied as plain text, and the
    // scan moves on by one character only. In "%%A%" the first "%" is kept and "%A%" is then
    // expanded.
    if (close == std::string::npos || close == i + 1) {
      out += text[i++];
      continue;
    }
    const std::string name = text.substr(i + 1, close - i - 1);
    const std::optional<std::string> value = CurrentPlatform().environment->Get(name);
    // The list is optional, and a name that is used twice is added twice. Either way the unset
    // variable leaves nothing in the text.
    if (!value && unset) unset->push_back(name);
    out += value.value_or("");
    i = close + 1;
  }
  return out;
}

std::optional<std::string> ConfiguredSerialDevice(const KitSettings& kit) {
  // "COMPORT=H3F8" sets both keys; the address form wins.
  if (kit.comport_h) return "/dev/ttyS0";
  if (!kit.comport) return std::nullopt;
  const std::string value = TrimField(*kit.comport);
  if (value.starts_with("/")) return value;
  const std::optional<int64_t> port = LeadingNumber(value);
  // Ports 1 to 256 become ttyS0 to ttyS255, so COMPORT=2 is /dev/ttyS1. A 0, a 257 or a value
  // without a number counts as no port: PlanLine then takes standard input and output, and
  // ConnectDirect the local console.
  if (!port || *port < 1 || *port > 256) return std::nullopt;
  return "/dev/ttyS" + std::to_string(*port - 1);
}

std::string LineSettingsText(long speed, const KitSettings& kit) {
  std::string text = (speed > 0 ? std::to_string(speed) : std::string("(port's speed)")) + ",N,8,1";
  if (kit.irq) text += ",IR" + *kit.irq;
  return text;
}

// Only decides and opens nothing, which lets DEBUG report the same plan a real session would
// follow. The socket test is passed in, so the choice itself does not depend on real descriptors.
LinePlan PlanLine(const DropLine& line, const KitSettings& kit, const std::function<bool(int)>& is_socket) {
  LinePlan plan;
  switch (line.kind) {
    case DropLineKind::kLocal: plan.choice = LineChoice::kLocalConsole; return plan;
    case DropLineKind::kSocket:
      // The handle is only a number read from a file. If it is no open socket in this process, the
      // caller is looked for on standard input and output, and the note says why.
      if (is_socket(line.handle)) {
        plan.choice = LineChoice::kSocket;
        plan.socket_fd = line.handle;
        plan.telnet = CallerTerminalOf(kit).telnet;
        return plan;
      }
      plan.choice = LineChoice::kStandardIo;
      plan.notes.push_back("  Note ............ DOOR32.SYS handle " + std::to_string(line.handle) +
                           " is not an open socket: the caller is taken on standard input and output");
      return plan;
    case DropLineKind::kUnknown:
      // The note is added before falling through, so an unknown place is handled just like a
      // remote caller but leaves a trace in the report.
      plan.notes.push_back("  Note ............ the drop file does not say where the caller is: taken as remote");
      [[fallthrough]];
    case DropLineKind::kRemote:
      // The drop file's port number plays no part here; the file contributes the speed alone. With
      // COM2 in the file and COMPORT=1 configured, /dev/ttyS0 is opened.
      if (std::optional<std::string> device = ConfiguredSerialDevice(kit)) {
        plan.choice = LineChoice::kSerial;
        plan.device = *device;
        plan.speed = line.speed;
      } else {
        plan.choice = LineChoice::kStandardIo;
      }
      return plan;
  }
  return plan;
}

void ConnectCaller(Session& session) {
  session.local = true;
  const StartMode mode = session.command_line.mode;
  const bool debug = mode == StartMode::kDebug;
  if (mode != StartMode::kBoard && !debug) return;
  const KitSettings& kit = session.config.kit;
  if (!kit.door_file || kit.door_file->empty()) return;

  const std::string path = ExpandEnvironment(*kit.door_file);
  std::vector<std::string>& report = session.board_report;
  if (UpperCaseCp437(path) == "DIRECT") {
    report.push_back("  Drop file ....... none (DIRECT)");
    NoteSerialSettings(kit, report);
    ConnectDirect(session, debug);
    return;
  }

  const std::optional<DropFormat> format = DropFormatForName(path);
  const std::string read_path = format == DropFormat::kUsersSys ? Sibling(path, "PCBOARD.SYS") : path;
  // A drop file the kit reads is read by its path at once; one it only
  // hands on (no known layout) is looked for.
  const bool read_here = format && HasKnownLayout(*format);
  std::optional<KitFile> drop_file;
  std::optional<std::string> found;
  if (read_here) {
    drop_file = ReadNamedKitFile(session, read_path, kPart);
    if (drop_file) found = drop_file->path;
  } else {
    found = FindFile(read_path);
  }
  if (!found) {
    if (debug) {
      const std::optional<std::string> not_a_file = NotAFile(PathForName(read_path));
      report.push_back("  Drop file ....... " + read_path + " (" +
                       (not_a_file ? "not read: " + *not_a_file : "not found") + ")");
      return;
    }
    session.Fatal(KitError::kDropFileMissing, kPart, {NotFoundDetail(read_path)});
  }
  if (!read_here) {
    report.push_back("  Drop file ....... " + *found + " (" +
                     (format ? std::string(DropFormatName(*format)) + ", no known layout" : "no known format") +
                     ": read as DIRECT)");
    NoteSerialSettings(kit, report);
    ConnectDirect(session, debug);
    return;
  }

  const std::string& drop_bytes = drop_file->contents;
  const DropFileInfo info = ReadDropFile(*format, drop_bytes);
  const std::optional<int> node = DropFileNode(*format, drop_bytes, *found);
  LineOpener* lines = session.lines();
  const auto is_socket = [lines](int fd) { return lines && lines->IsSocket(fd); };
  LinePlan plan = PlanLine(info.line, kit, is_socket);
  const std::optional<Door32Words> door32 = *format == DropFormat::kDoor32Sys ? Door32Line(drop_bytes) : std::nullopt;
  // A handle that is the standard input, output or error itself, or beside
  // a standard input that is a socket, is the line the door is on already.
  const bool beside_socket = door32 && door32->handle && *door32->handle > 2 && *door32->handle < 65536 &&
                             !is_socket(0) && is_socket(static_cast<int>(*door32->handle));
  if (door32) PlanCommType0(plan, *door32, kit, beside_socket);
  report.push_back("  Drop file ....... " + *found + " (" + std::string(DropFormatName(*format)) + ")");
  report.push_back(Describe(info, door32));
  NoteSerialSettings(kit, report);
  report.push_back(Describe(plan, kit));
  report.insert(report.end(), plan.notes.begin(), plan.notes.end());
  if (door32) {
    if (std::optional<std::string> note = Door32Note(*door32, info.line, plan, beside_socket)) report.push_back(*note);
  }
  if (node) report.push_back("  Node ............ " + std::to_string(*node));
  if (debug) {
    session.debug_with_drop_file = true;
    session.caller_name = info.caller_name;
    return;
  }

  session.from_drop_file = true;
  session.caller_name = info.caller_name;
  const std::optional<std::string> stale = StaleDropFileNote(*found, session.clock().WallSeconds());
  session.caller_alias = DropFileAlias(*format, drop_bytes);
  session.drop_path = *found;
  session.drop_format = *format;
  session.drop_facts = ReadDropFileFacts(*format, drop_bytes, info);
  session.node = node;
  // A caller the file does not call ANSI gets the plain screens, which any
  // terminal shows.
  session.ansi = info.ansi.value_or(false);
  session.caller_seconds_left = info.seconds_left.value_or(kMaxSecondsLeft);
  Connect(session, plan);
  if (stale) session.NoteAboutLine(*stale);
  if (plan.session_note) session.NoteAboutLine(*plan.session_note);
  if (!session.local) {
    SpeakTheCallersCharset(session);
    session.board_window = WindowFromEnvironment(*CurrentPlatform().environment);
  }
}

}  // namespace doorkit
