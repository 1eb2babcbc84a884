#!/usr/bin/env python3
"""Drives a built hello-door through a pseudo-terminal in board mode, as a
board runs a door on standard I/O: a DOOR.SYS for a caller on COM1, the
door's screens and configuration in a scratch directory. Checks that the
caller's name is shown, that a menu key is answered, that the timed menu
wait ends on its timeout, and the exit code (10).

Usage: drive_door.py DOOR_BINARY EXAMPLE_DIR WORK_DIR
"""
import os
import pty
import select
import shutil
import subprocess
import sys
import time


def door_sys(name, minutes):
    lines = [""] * 52
    lines[0] = "COM1:"
    lines[1] = lines[4] = "38400"
    lines[9] = name
    lines[18] = str(minutes)
    lines[19] = "GR"
    lines[35] = "pq"
    return "\r\n".join(lines) + "\r\n"


class Door:
    def __init__(self, binary, directory, config):
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen([binary, config], cwd=directory, stdin=slave, stdout=slave,
                                        stderr=slave, start_new_session=True, close_fds=True)
        os.close(slave)
        self.seen = b""

    def expect(self, text, timeout):
        """Reads until `text` has been shown; fails after `timeout` seconds."""
        want = text.encode("cp437")
        deadline = time.monotonic() + timeout
        while want not in self.seen:
            left = deadline - time.monotonic()
            if left <= 0:
                fail(f"no {text!r} within {timeout} s; the caller saw: {self.seen!r}")
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    chunk = b""
                if not chunk:
                    fail(f"the door closed its line before {text!r}; the caller saw: {self.seen!r}")
                self.seen += chunk
        return time.monotonic()

    def type(self, keys):
        os.write(self.master, keys.encode("cp437"))

    def exit_code(self, timeout):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail(f"the door did not end within {timeout} s")


def fail(message):
    print(f"hello-door check: {message}", file=sys.stderr)
    sys.exit(1)


def main():
    binary, example, work = sys.argv[1:4]
    door_dir = os.path.join(work, "door")
    shutil.rmtree(door_dir, ignore_errors=True)
    os.makedirs(door_dir)
    for name in ("hello.ans", "hello.asc", "hello.hlp"):
        shutil.copy(os.path.join(example, name), door_dir)
    with open(os.path.join(door_dir, "DOOR.SYS"), "w", newline="") as f:
        f.write(door_sys("Pat Quill", 30))
    with open(os.path.join(door_dir, "HELLO.CFG"), "w", newline="") as f:
        f.write("BBSNAME=Wren Valley BBS\r\nSYSOPF=Sam\r\nSYSOPL=Sysop\r\nMENUWAIT=2\r\n"
                f"DOORFILE={door_dir}/DOOR.SYS\r\n")

    door = Door(os.path.abspath(binary), door_dir, "HELLO.CFG")
    door.expect("Hello, Pat Quill!", 10)
    door.expect("What shall I call you", 5)
    door.type("Pat\r")
    door.expect("A small door on the", 5)
    door.expect("Well met, Pat.", 5)
    door.expect("Your choice (2 seconds): ", 5)
    door.type("1")
    door.expect("Alias ....... pq", 5)
    asked = door.expect("Your choice (2 seconds): ", 5)
    ended = door.expect("No choice in 2 seconds. Goodbye, Pat.", 10)
    if ended - asked < 1.5:
        fail(f"the menu gave up after {ended - asked:.2f} s, not 2")
    code = door.exit_code(10)
    if code != 10:
        fail(f"the door ended with {code}, not 10; the caller saw: {door.seen!r}")
    print(f"hello-door check: {binary}: name shown, menu answered, timed out after {ended - asked:.1f} s, exit 10")


if __name__ == "__main__":
    main()
