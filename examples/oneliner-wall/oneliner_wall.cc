// oneliner-wall: a small game for every node of a board at once, on the door
// kit. Callers write one-liners on a wall all nodes share (WALL.TXT), play a
// round of "guess my number" that waits for them when they leave, and see
// the high-score table of every player (PLAYERS.DAT). A line on the wall is
// a point; a round won in n guesses is 8 - n points.
//
// What it shows of the kit: the end hook saves the player at every end (a
// hang-up mid-round, the time limit, the sysop's F8, the door's own exit);
// the shared files are changed only under the kit's locks, so nodes writing
// at once lose nothing; the caller's facts name the player and the board;
// the menu switches on named keys; the one-liner and the guesses are typed
// in the kit's line editor.
//
// Exit codes: 0 the caller left; the kit's own (1 to 8, 16, 20) on its
// fatal errors and ends (kit.md).
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "doorkit/caller_info.h"
#include "doorkit/colours.h"
#include "doorkit/cp437.h"
#include "doorkit/door_kit.h"
#include "doorkit/dos_text.h"
#include "doorkit/end_hook.h"
#include "doorkit/file_names.h"
#include "doorkit/keys.h"
#include "doorkit/line_edit.h"
#include "doorkit/program.h"
#include "doorkit/shared_file.h"
#include "doorkit/wait_key.h"

namespace {

using namespace doorkit;
using namespace std::chrono_literals;

const std::string kWallFile = "WALL.TXT";
const std::string kPlayersFile = "PLAYERS.DAT";
// The door's own configuration key: the lowest security level that may
// write on the wall (a drop file without a level lets everyone write).
constexpr std::string_view kDoorKeys[] = {"WRITELEVEL"};
constexpr int kLineLength = 60;
constexpr size_t kWallRows = 8;
constexpr int kMaxGuesses = 7;
constexpr int kHighest = 100;
constexpr size_t kTableRows = 10;
// Other nodes hold a lock for a few milliseconds; this is ample.
constexpr auto kLockWait = 3s;

// A player as PLAYERS.DAT keeps them: one line each, the fields split by
// tabs, CR LF at the end.
struct Player {
  std::string key;  // "#26" (the user number the board gave) or the name in capitals
  std::string name;
  int points = 0;
  int lines = 0;    // one-liners written
  int secret = 0;   // the number of the round in progress; 0: no round
  int guesses = 0;  // guesses made in that round
};

int Number(std::string_view text) {
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// A name or text as one field: no tab or line end can break the line.
std::string Field(std::string text) {
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

std::vector<Player> ParsePlayers(const std::string& bytes) {
  std::vector<Player> players;
  for (const std::string& line : SplitDosLines(bytes)) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields.size() != 6 || fields[0].empty()) continue;  // not a player's line
    players.push_back(
        {fields[0], fields[1], Number(fields[2]), Number(fields[3]), Number(fields[4]), Number(fields[5])});
  }
  return players;
}

std::string PlayersText(const std::vector<Player>& players) {
  std::string text;
  for (const Player& p : players) {
    text += p.key + '\t' + p.name + '\t' + std::to_string(p.points) + '\t' + std::to_string(p.lines) + '\t' +
            std::to_string(p.secret) + '\t' + std::to_string(p.guesses) + CrLf;
  }
  return text;
}

// A line in the error file: what failed and why, for whom and when
// ("cannot lock WALL.TXT: another node held it for 3000 ms (node 2, caller
// Pat Quill) 01-03-2027 10:01:14").
void LogProblem(const std::string& what) {
  AppendToErrorFile(ErrorFileName, what + " (" + SessionPlace() + ", caller " + GetCallerInfo().name + ") " +
                                       ErrorFileStamp(LocalTimeNow()) + CrLf);
}

std::string Reason(int error) { return std::strerror(error); }

// A shared file read whole under a shared lock; "" when it is not there yet.
std::string ReadShared(const std::string& name) {
  FileLock lock = LockFile(name, LockMode::kShared, kLockWait);
  if (!lock.held()) {
    if (lock.result().error != ENOENT) LogProblem(lock.result().Describe());
    return "";
  }
  std::string bytes;
  if (const int error = ReadWholeFile(lock.result().path, bytes); error != 0) {
    LogProblem("cannot read " + lock.result().path + ": " + Reason(error));
  }
  return bytes;
}

// The player's line replaced (or added) in PLAYERS.DAT, every other
// player's left as it is, under one lock: two nodes saving at once each
// keep the other's player.
void SavePlayer(const Player& player) {
  const SharedFileResult saved = UpdateWholeFile(
      kPlayersFile,
      [&](std::string& bytes) {
        std::vector<Player> players = ParsePlayers(bytes);
        auto it = std::find_if(players.begin(), players.end(), [&](const Player& p) { return p.key == player.key; });
        if (it == players.end()) {
          players.push_back(player);
        } else {
          *it = player;
        }
        bytes = PlayersText(players);
      },
      kLockWait);
  if (!saved.ok()) LogProblem("The game of " + player.name + " was not saved: " + saved.Describe());
}

Player LoadPlayer(const CallerInfo& caller) {
  Player me;
  me.key = caller.user_number ? std::string("#").append(std::to_string(*caller.user_number))
                              : Field(UpperCaseCp437(caller.name));
  for (const Player& p : ParsePlayers(ReadShared(kPlayersFile))) {
    if (p.key == me.key) me = p;
  }
  me.name = Field(caller.name);  // the board's spelling of today
  return me;
}

void WriteOnTheWall(Player& me, const CallerInfo& caller) {
  const int level = Number(GetConfigVar("WRITELEVEL"));
  if (caller.security_level && *caller.security_level < level) {
    PrintText(Attribute(kLightRed), 1, "The wall takes lines from level " + std::to_string(level) + " up.");
    PressAnyKey();
    return;
  }
  const std::optional<std::string> text = EditLine({.prompt = "Your line: ",
                                                    .prompt_colour = Attribute(kLightCyan),
                                                    .max_length = kLineLength,
                                                    .escape_cancels = true});
  if (!text || text->empty()) return;
  const std::string from = caller.location.empty() ? me.name : me.name + " of " + Field(caller.location);
  // Under an exclusive lock: on a network file system O_APPEND alone may
  // let two machines write over each other's line.
  FileLock lock = LockFile(kWallFile, LockMode::kExclusive, kLockWait);
  const int error = lock.held() ? AppendToFile(lock.result().path, from + ": " + Field(*text) + CrLf) : 0;
  if (!lock.held() || error != 0) {
    LogProblem(lock.held() ? "cannot append to " + lock.result().path + ": " + Reason(error)
                           : lock.result().Describe());
    PrintText(Attribute(kLightRed), 1, "The wall could not take your line; the sysop has been told.");
    PressAnyKey();
    return;
  }
  lock.Release();
  ++me.lines;
  ++me.points;
  SavePlayer(me);  // at once, so the table other nodes show is current
}

void PlayRound(Player& me) {
  if (me.secret == 0) {
    static std::mt19937 numbers{std::random_device{}()};
    me.secret = std::uniform_int_distribution<int>(1, kHighest)(numbers);
    me.guesses = 0;
    PrintText(Attribute(kYellow), 1, "I have a number from 1 to " + std::to_string(kHighest) + ".");
  } else {
    PrintText(Attribute(kYellow), 1, "Your round goes on: " + std::to_string(me.guesses) + " guesses made.");
  }
  while (me.guesses < kMaxGuesses) {
    const std::optional<std::string> text =
        EditLine({.prompt = "Guess " + std::to_string(me.guesses + 1) + " of " + std::to_string(kMaxGuesses) +
                            " (Esc keeps the round for later): ",
                  .max_length = 3,
                  .escape_cancels = true});
    if (!text) return;  // the round waits; the end hook saves it
    const int guess = Number(*text);
    if (guess < 1 || guess > kHighest) continue;
    ++me.guesses;
    if (guess == me.secret) {
      const int won = kMaxGuesses + 1 - me.guesses;
      me.points += won;
      me.secret = 0;
      me.guesses = 0;
      PrintText(Attribute(kLightGreen), 1, "Right! " + std::to_string(won) + " points.");
      SavePlayer(me);
      PressAnyKey();
      return;
    }
    PrintText(Attribute(kLightGrey), 1, guess < me.secret ? "Higher." : "Lower.");
  }
  PrintText(Attribute(kLightRed), 1, "Out of guesses: it was " + std::to_string(me.secret) + ".");
  me.secret = 0;
  me.guesses = 0;
  SavePlayer(me);
  PressAnyKey();
}

void ShowHighScores() {
  std::vector<Player> players = ParsePlayers(ReadShared(kPlayersFile));
  std::stable_sort(players.begin(), players.end(),
                   [](const Player& a, const Player& b) { return a.points > b.points; });
  PrintText(Attribute(kYellow), 1, "");
  PrintText(-1, 1, "  High scores");
  for (size_t i = 0; i < kTableRows && i < players.size(); ++i) {
    std::string row = "  " + std::to_string(i + 1) + ". " + players[i].name;
    row.resize(std::max<size_t>(row.size() + 1, 32), ' ');
    PrintText(Attribute(kLightGrey), 1, row + std::to_string(players[i].points) + " points");
  }
  PressAnyKey();
}

// The title, the caller, the wall's rows ending `from_end` lines before its
// last, and the menu.
void ShowScreen(const CallerInfo& caller, const Player& me, const std::vector<std::string>& wall, size_t from_end) {
  PrintFile(1, caller.ansi ? "wall.ans" : "wall.asc");
  PrintText(Attribute(kLightCyan), 1,
            (caller.board_name.empty() ? std::string("") : "On " + caller.board_name + ": ") + me.name + ", " +
                std::to_string(me.points) + " points, " + std::to_string(GetCallerInfo().seconds_left / 60) +
                " minutes left.");
  const size_t end = wall.size() - from_end;
  for (size_t i = end > kWallRows ? end - kWallRows : 0; i < end; ++i) PrintText(Attribute(kWhite), 1, "  " + wall[i]);
  PrintText(Attribute(kLightGrey), 1, "[W] write  [G] guess  [S] scores  [Q] quit   Up/Down/Home/End scroll");
  PrintText(-1, 0, "Your choice: ");
}

void RunWall(const std::string& command_line) {
  ProgramName = "ONELINER-WALL";
  HelpFileName = "wall.hlp";
  ErrorFileName = "wall.err";
  SetProgramConfigKeys(kDoorKeys);
  DoorInit(command_line);

  const CallerInfo caller = GetCallerInfo();
  if (caller.security_level) SetCallerSecurityLevel(*caller.security_level);
  Player me = LoadPlayer(caller);
  // Every end from here on saves the player: the round in progress too.
  SetEndHook([&](const SessionEnd& end) {
    SavePlayer(me);
    if (end.reason == EndReason::kTimeLimit) PrintText(Attribute(kYellow), 1, "Your time is up; your game is saved.");
  });

  // How many lines before the wall's last the screen shows: Up scrolls back.
  size_t from_end = 0;
  for (;;) {
    const std::vector<std::string> wall = SplitDosLines(ReadShared(kWallFile));
    const size_t most = wall.size() > kWallRows ? wall.size() - kWallRows : 0;
    from_end = std::min(from_end, most);
    ShowScreen(caller, me, wall, from_end);
    std::optional<KeyEvent> key;
    while (!(key = ReadKeyEvent())) {
    }
    PrintText(-1, 1, "");
    switch (key->kind) {
      case KeyEvent::Kind::kExtended:
        if (key->extended == ExtendedKey::kUp) ++from_end;
        if (key->extended == ExtendedKey::kDown && from_end > 0) --from_end;
        if (key->extended == ExtendedKey::kHome) from_end = most;
        if (key->extended == ExtendedKey::kEnd) from_end = 0;
        break;
      case KeyEvent::Kind::kEscape: ExitDoor(0);
      case KeyEvent::Kind::kCharacter:
        switch (UpperCaseCp437(std::string(1, key->character))[0]) {
          case 'W': WriteOnTheWall(me, caller); break;
          case 'G': PlayRound(me); break;
          case 'S': ShowHighScores(); break;
          case 'Q': ExitDoor(0);
          default: break;
        }
        break;
      default: break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command_line = argc > 1 ? argv[1] : "";
  return RunProgram([&] { RunWall(command_line); });
}
