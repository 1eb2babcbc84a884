#!/usr/bin/env python3
"""Drives a built oneliner-wall as a board with two nodes runs it: node 1's
caller on a pseudo-terminal with a DOOR.SYS (the door's standard I/O), node
2's on a telnet connection on loopback whose socket the board hands over in
a DOOR32.SYS (comm type 2, the descriptor's number on line 2; the door
speaks telnet on it). Both nodes share the door directory, its WALL.TXT and
PLAYERS.DAT.

1. Both callers write N lines on the wall at the same time: the wall then
   holds all 2N lines, each whole and each node's in its order, and
   PLAYERS.DAT both players with N lines and N points.
2. On each node a caller hangs up in the middle of a round of guesses: the
   door ends with 7 and PLAYERS.DAT holds the round (the end hook saved
   it); called again, the round goes on where it was and is won. The
   error file then holds the two hang-ups and nothing else.

Usage: drive_wall.py DOOR_BINARY EXAMPLE_DIR WORK_DIR [LINES_PER_NODE]
"""
import os
import pty
import select
import shutil
import socket
import subprocess
import sys
import threading
import time

CALLERS = {
    1: {"name": "Pat Quill", "user": 26, "level": 20, "location": "Wren Valley"},
    2: {"name": "Ida Marsh", "user": 31, "level": 20, "location": ""},
}


def fail(message):
    print(f"oneliner-wall check: {message}", file=sys.stderr)
    os._exit(1)  # from a caller's thread too


def door_sys(caller):
    lines = [""] * 52
    lines[0] = "COM1:"
    lines[1] = lines[4] = "38400"
    lines[3] = "1"
    lines[9] = caller["name"]
    lines[10] = caller["location"]
    lines[14] = str(caller["level"])
    lines[18] = "30"
    lines[19] = "GR"
    lines[25] = str(caller["user"])
    return "\r\n".join(lines) + "\r\n"


def door32_sys(caller, fd):
    lines = ["2", str(fd), "38400", "Wren test board", str(caller["user"]), caller["name"], caller["name"],
             str(caller["level"]), "30", "1", "2"]
    return "\r\n".join(lines) + "\r\n"


IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA, NAWS = 0, 1, 3, 31


class Caller:
    """One node's caller: the door started on its line, and what they saw."""

    def __init__(self, binary, door_dir, node):
        config = f"NODE{node}.CFG"
        if node == 1:
            self.fd, slave = pty.openpty()
            self.process = subprocess.Popen([binary, config], cwd=door_dir, stdin=slave, stdout=slave, stderr=slave,
                                            start_new_session=True, close_fds=True)
            os.close(slave)
        else:
            with socket.create_server(("127.0.0.1", 0)) as board:
                ours = socket.create_connection(board.getsockname())
                doors, _ = board.accept()
            with open(os.path.join(door_dir, "node2", "DOOR32.SYS"), "w", newline="") as f:
                f.write(door32_sys(CALLERS[2], doors.fileno()))
            with open(os.devnull, "r+b") as null:
                self.process = subprocess.Popen([binary, config], cwd=door_dir, stdin=null, stdout=null, stderr=null,
                                                start_new_session=True, pass_fds=(doors.fileno(),))
            doors.close()
            self.socket = ours
            self.fd = ours.fileno()
        self.node = node
        self.telnet_pending = b""
        self.seen = b""
        self.read_to = 0  # what expect has already matched

    def expect(self, *texts, timeout=10):
        """Reads until one of `texts` is shown after the last match; returns it."""
        wants = [t.encode("cp437") for t in texts]
        deadline = time.monotonic() + timeout
        while True:
            found = [(self.seen.find(w, self.read_to), w) for w in wants]
            found = [(at, w) for at, w in found if at >= 0]
            if found:
                at, want = min(found)
                self.read_to = at + len(want)
                return want.decode("cp437")
            left = deadline - time.monotonic()
            if left <= 0:
                fail(f"node {self.node}: no {texts!r} within {timeout} s; the caller saw at the end: "
                     f"{self.seen[-600:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    fail(f"node {self.node}: the door closed its line before {texts!r}; it showed at the end: "
                         f"{self.seen[-600:]!r}")
                self.seen += self.from_telnet(chunk) if self.node == 2 else chunk

    def from_telnet(self, chunk):
        """The caller's telnet client: the door's bytes without its commands,
        its offers answered as a terminal's client does (echo, go-ahead
        suppression and binary taken; the window size sent: 80 x 25)."""
        data, buf, i, replies = bytearray(), self.telnet_pending + chunk, 0, bytearray()
        while i < len(buf):
            if buf[i] != IAC:
                data.append(buf[i])
                i += 1
                continue
            if i + 1 >= len(buf):
                break
            command = buf[i + 1]
            if command == IAC:
                data.append(IAC)
                i += 2
            elif command in (WILL, WONT, DO, DONT):
                if i + 2 >= len(buf):
                    break
                option = buf[i + 2]
                i += 3
                if command == WILL:
                    replies += bytes([IAC, DO if option in (BINARY, ECHO, SGA) else DONT, option])
                elif command == DO and option == NAWS:
                    replies += bytes([IAC, WILL, NAWS, IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE])
                elif command == DO:
                    replies += bytes([IAC, WILL if option in (BINARY, SGA) else WONT, option])
            elif command == SB:
                end = buf.find(bytes([IAC, SE]), i)
                if end < 0:
                    break
                i = end + 2
            else:
                i += 2
        self.telnet_pending = bytes(buf[i:])
        if replies:
            os.write(self.fd, bytes(replies))
        return bytes(data)

    def type(self, keys):
        if self.node == 2:
            keys = keys.replace("\r", "\r\0")  # Enter as a telnet client sends it
        os.write(self.fd, keys.encode("cp437"))

    def hang_up(self):
        if self.node == 1:
            os.close(self.fd)
        else:
            self.socket.close()

    def exit_code(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail(f"node {self.node}: the door did not end within {timeout} s")


def players(door_dir):
    """PLAYERS.DAT by key: [name, points, lines, secret, guesses]."""
    with open(os.path.join(door_dir, "PLAYERS.DAT"), "rb") as f:
        text = f.read().decode("cp437")
    if text and not text.endswith("\r\n"):
        fail(f"PLAYERS.DAT does not end with a whole line: {text[-80:]!r}")
    table = {}
    for line in text.split("\r\n")[:-1]:
        fields = line.split("\t")
        if len(fields) != 6:
            fail(f"PLAYERS.DAT holds a broken line: {line!r}")
        if fields[0] in table:
            fail(f"PLAYERS.DAT holds {fields[0]} twice")
        table[fields[0]] = [fields[1]] + [int(x) for x in fields[2:]]
    return table


def write_lines(binary, door_dir, node, count, problems):
    caller = Caller(binary, door_dir, node)
    for i in range(count):
        caller.expect("Your choice: ")
        caller.type("w")
        caller.expect("Your line: ")
        caller.type(f"node {node} line {i:03d} " + "x" * (i % 20) + "\r")
    caller.expect("Your choice: ")
    caller.type("q")
    code = caller.exit_code()
    if code != 0:
        problems.append(f"node {node} ended with {code}, not 0")


def check_wall(door_dir, count):
    with open(os.path.join(door_dir, "WALL.TXT"), "rb") as f:
        text = f.read().decode("cp437")
    lines = text.split("\r\n")
    if lines[-1] != "":
        fail(f"WALL.TXT ends in a cut line: {lines[-1]!r}")
    lines = lines[:-1]
    if len(lines) != 2 * count:
        fail(f"WALL.TXT holds {len(lines)} lines, not {2 * count}")
    for node, prefix in ((1, "Pat Quill of Wren Valley: "), (2, "Ida Marsh: ")):
        mine = [line for line in lines if line.startswith(prefix)]
        want = [f"{prefix}node {node} line {i:03d} " + "x" * (i % 20) for i in range(count)]
        if mine != want:
            fail(f"node {node}'s lines on the wall are not all there, whole and in order: {mine[:3]!r} ...")
    table = players(door_dir)
    for key in ("#26", "#31"):
        if table.get(key, [None, 0, 0])[1:3] != [count, count]:
            fail(f"PLAYERS.DAT has {key} as {table.get(key)}, not {count} points for {count} lines")


def guess(caller, low, high):
    """One guess of the search; the new range, or None when it was right."""
    middle = (low + high) // 2
    caller.type(f"{middle}\r")
    answer = caller.expect("Higher.", "Lower.", "Right!")
    if answer == "Right!":
        return None
    return (middle + 1, high) if answer == "Higher." else (low, middle - 1)


def hang_up_mid_round(binary, door_dir, node, points_before):
    """Two guesses, then the caller hangs up; then the round is won."""
    key = f"#{CALLERS[node]['user']}"
    points = points_before
    while True:  # a round won in one or two guesses is played again
        caller = Caller(binary, door_dir, node)
        caller.expect("Your choice: ")
        caller.type("g")
        low, high, made = 1, 100, 0
        while made < 2:
            caller.expect(f"Guess {made + 1} of 7")
            found = guess(caller, low, high)
            made += 1
            if found is None:
                break
            low, high = found
        if found is not None:
            break
        points += 8 - made
        caller.expect("Press any key")
        caller.type(" ")
        caller.expect("Your choice: ")
        caller.type("q")
        caller.exit_code()
    caller.expect("Guess 3 of 7")
    caller.hang_up()
    code = caller.exit_code()
    if code != 7:
        fail(f"node {node}: a hang-up mid-round ended the door with {code}, not 7")
    saved = players(door_dir)[key]
    if saved[3] == 0 or saved[4] != 2 or not low <= saved[3] <= high or saved[1] != points:
        fail(f"node {node}: after the hang-up PLAYERS.DAT holds {saved}: not the round of 2 guesses")

    caller = Caller(binary, door_dir, node)
    caller.expect("Your choice: ")
    caller.type("g")
    caller.expect("Your round goes on: 2 guesses made.")
    while True:
        caller.expect(f"Guess {made + 1} of 7")
        found = guess(caller, low, high)
        made += 1
        if found is None:
            break
        low, high = found
    points += 8 - made
    caller.expect("Press any key")
    caller.type(" ")
    caller.expect("Your choice: ")
    with open(os.path.join(door_dir, "WALL.TXT"), "rb") as f:
        oldest = f.read().decode("cp437").split("\r\n")[0]
    caller.type("\x1b[H")  # Home: the wall's oldest lines
    caller.expect(oldest)
    caller.expect("Your choice: ")
    caller.type("q")
    code = caller.exit_code()
    if code != 0:
        fail(f"node {node}: leaving with Q ended the door with {code}, not 0")
    saved = players(door_dir)[key]
    if saved[1] != points or saved[3] != 0:
        fail(f"node {node}: the round won in {made} guesses left PLAYERS.DAT with {saved}, not {points} points")
    return made


def main():
    binary, example, work = sys.argv[1:4]
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    binary = os.path.abspath(binary)
    door_dir = os.path.abspath(os.path.join(work, "door"))
    shutil.rmtree(door_dir, ignore_errors=True)
    for node in (1, 2):
        os.makedirs(os.path.join(door_dir, f"node{node}"))
    for name in ("wall.ans", "wall.asc", "wall.hlp"):
        shutil.copy(os.path.join(example, name), door_dir)
    with open(os.path.join(door_dir, "node1", "DOOR.SYS"), "w", newline="") as f:
        f.write(door_sys(CALLERS[1]))
    for node, drop in ((1, "DOOR.SYS"), (2, "DOOR32.SYS")):
        with open(os.path.join(door_dir, f"NODE{node}.CFG"), "w", newline="") as f:
            f.write(f"BBSNAME=Wren Valley BBS\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nWRITELEVEL=10\r\n"
                    f"DOORFILE={door_dir}/node{node}/{drop}\r\n")

    problems = []
    threads = [threading.Thread(target=write_lines, args=(binary, door_dir, node, count, problems)) for node in (1, 2)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if problems:
        fail("; ".join(problems))
    check_wall(door_dir, count)
    print(f"oneliner-wall check: {binary}: two nodes wrote {count} lines each at once; all {2 * count} are there")

    for node in (1, 2):
        made = hang_up_mid_round(binary, door_dir, node, count)
        line = "a pty" if node == 1 else "a telnet socket"
        print(f"oneliner-wall check: node {node} on {line}: a hang-up mid-round kept the round; won in {made}")
    # The door's error file holds the two hang-ups and nothing else: no lock
    # given up, no save that failed, no line that did not fit its settings.
    with open(os.path.join(door_dir, "wall.err"), "rb") as f:
        errors = f.read().decode("cp437")
    entries = errors.count("Error # 7 occured within the EditLine SUB.\r\n      * Carrier lost")
    if entries != 2 or len(errors.split("\r\n")) != 7:
        fail(f"wall.err holds more than the two hang-ups: {errors!r}")


if __name__ == "__main__":
    main()
