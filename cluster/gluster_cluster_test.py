#!/usr/bin/env python3
"""Nodes on two machines over a real shared file system (GlusterFS).

Builds, on this host only, a small cluster out of network and mount
namespaces: two GlusterFS servers (each its own glusterd, its own
/var/lib/glusterd, one brick each, a replica-2 volume) and two "node
machines", each with its own FUSE mount of the volume at the same path. A
sample board (wrnboard sample) goes on the volume; each node machine keeps
its door directory, drop file and error files on its own disk.

Then, on both node machines at once:
  - Wrenmarsh logons and Wrenfield sessions over ptys making choices, each
    checked against the bricks right after it is stored;
  - wrnboard set loops, each machine on its own field of both callers'
    records, each value checked before the next one is set;
  - library increments of one shared field (record_increment);
and after them a lock-step duel: a choice on one machine right after the
other machine stored a different value in the same field.

Each case runs on a fresh volume with its own volume and mount options:
  settings        the settings docs/several-machines.md names
  defaults        the volume's defaults
  no-locks        the settings, with the increments made without the
                  record's lock: the control that shows the counting
                  catches losses
  defaults-large  the defaults on a USERS.DAT too large for quick-read's
                  cache.
On every case `wrnboard check`, run on a node machine, must name GlusterFS
and its setting, and warn of a USERS.DAT small enough for quick-read.
It reports, per case, the operations, the lost updates and the torn bytes
(bytes no writer owns that changed, and any difference between the two
bricks' copies). A case with locks must lose nothing, except where the
docs say the defaults lose updates; the control must lose some.

Exit 0 when every case came out as expected, 1 when one did not, 77 (the
ctest skip code) when the machine cannot build the cluster (not root, no
/dev/fuse, no network namespaces, no glusterd), with the reason. A missing
program (glusterd, ip, ...) is a failure instead where CI is set: CI
installs it, so its absence is CI's own fault; what the machine cannot give
(root, FUSE, namespaces) stays a skip there too. Everything
it starts is torn down at the end, also after a failure or a signal; and a
watchdog of its own, in a session apart, tears it all down too when the test
is killed outright or runs past its time (--lifetime).
"""

import argparse
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77

# The settings the docs name for a volume that holds a board, and those the
# test compares them with. Each: volume options, mount options, whether the
# increments take the record's lock, and whether a lost update is expected.
CASES = {
    "settings": {"volume": {"performance.quick-read": "off"}, "mount": [], "locks": True, "loses": False},
    "defaults": {"volume": {}, "mount": [], "locks": True, "loses": None},
    "no-locks": {"volume": {"performance.quick-read": "off"}, "mount": [], "locks": False, "loses": True},
    # The defaults on a board whose USERS.DAT is larger than quick-read's
    # 64 KiB: that cache keeps none of it.
    "defaults-large": {"volume": {}, "mount": [], "locks": True, "loses": False, "users": 100},
}

# USERS.DAT: 1024-byte records and the fields the writers own.
RECORD = 1024
SAVED_CONFERENCE, SAVED_FILE_AREA = 414, 416  # the doors' (int16)
LONG1, LONG2, LONG5 = 432, 436, 448  # the tool loops' and the increments' (int32)
# DOORS.TMP: the session's current pair (int16).
CURRENT_FILE_AREA, CURRENT_CONFERENCE = 2, 4

# Who uses which node: (machine, node directory, caller, user record), as the
# sample board has its callers; the increments go to user 3's record.
NODES = [("node1", "node1", "Ada Reed", 2), ("node2", "node2", "Dan Heron", 5)]
INCREMENT_RECORD = 3

MENU = b"Your choice (1-6): "
AREA_PROMPT = b"File area to set to ('0' to abort)? "
CONFERENCE_PROMPT = b"Message conference to set to ('0' to abort)? "

SUBNET = "10.213.77."  # only inside this test's own namespaces


def log(text):
    print(text, flush=True)


class Skip(Exception):
    """What the machine cannot give (root, FUSE, namespaces): a skip, also in CI."""


class MissingProgram(Skip):
    """A program the test calls is not installed: a skip on a developer's
    machine, but a failure where CI is set, since .ci/run installs it."""


class Machine:
    """A network namespace with a mount namespace of its own, kept alive by
    a bounded `sleep`; commands run in both through nsenter."""

    def __init__(self, cluster, name, address):
        self.name = name
        self.netns = f"{cluster.prefix}-{name}"
        self.address = address
        self.home = os.path.join(cluster.root, name)
        os.makedirs(self.home)
        run(["ip", "netns", "add", self.netns])
        cluster.netns.append(self.netns)
        # The holder's own mount namespace, private so that no mount made in
        # it shows anywhere else.
        self.holder = subprocess.Popen(
            ["ip", "netns", "exec", self.netns, "unshare", "--mount", "--propagation", "private",
             "sleep", str(cluster.lifetime)], stdin=subprocess.DEVNULL)
        cluster.holders.append(self.holder)
        deadline = time.time() + 10
        while time.time() < deadline:
            try:
                if open(f"/proc/{self.holder.pid}/comm").read().strip() == "sleep":
                    break
            except OSError:
                pass
            time.sleep(0.02)
        else:
            raise Skip(f"cannot make the namespaces of {name}")

    def argv(self, command, cwd="/"):
        return ["nsenter", "-t", str(self.holder.pid), "-m", "-n", f"--wd={cwd}", "--"] + command

    def run(self, command, **kwargs):
        return run(self.argv(command), **kwargs)

    def popen(self, command, **kwargs):
        return subprocess.Popen(self.argv(command), **kwargs)


def run(command, check=True, timeout=60, quiet=False):
    result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} ended with {result.returncode}: {result.stderr.strip()}"
                           f" {result.stdout.strip()}")
    return result


class Cluster:
    def __init__(self, root, lifetime):
        self.root = root
        self.lifetime = lifetime
        self.prefix = f"wrnc{os.getpid()}"
        self.netns = []
        self.holders = []
        self.mounted = []  # (machine, mount point)
        self.servers = []
        self.nodes = []
        self.share = os.path.join(root, "share")  # the same path on every node machine
        os.makedirs(self.share)

    def build(self):
        switch = f"{self.prefix}-sw"
        run(["ip", "netns", "add", switch])
        self.netns.append(switch)
        run(["ip", "-n", switch, "link", "add", "br0", "type", "bridge"])
        run(["ip", "-n", switch, "link", "set", "br0", "up"])
        for index, name in enumerate(["srv1", "srv2", "node1", "node2"]):
            machine = Machine(self, name, SUBNET + str(index + 1))
            veth = f"v{index}"
            run(["ip", "link", "add", veth, "netns", machine.netns, "type", "veth", "peer", "name", f"p{index}",
                 "netns", switch])
            run(["ip", "-n", switch, "link", "set", f"p{index}", "master", "br0", "up"])
            run(["ip", "-n", machine.netns, "addr", "add", machine.address + "/24", "dev", veth])
            run(["ip", "-n", machine.netns, "link", "set", veth, "up"])
            run(["ip", "-n", machine.netns, "link", "set", "lo", "up"])
            (self.servers if name.startswith("srv") else self.nodes).append(machine)
        for server in self.servers:
            # A server's state, sockets and logs on its own tmpfs, as on a
            # machine of its own; its bricks below the scratch directory,
            # where the test reads them to compare the replicas.
            for directory in ["/var/lib/glusterd", "/run", "/var/log/glusterfs"]:
                server.run(["mount", "-t", "tmpfs", "tmpfs", directory])
            server.brick_root = os.path.join(server.home, "bricks")
            os.makedirs(server.brick_root)
            server.run(["glusterd", "--log-file=/var/log/glusterfs/glusterd.log"])
        for node in self.nodes:
            node.run(["mount", "-t", "tmpfs", "tmpfs", "/var/log/glusterfs"])
        self.gluster(["peer", "probe", self.servers[1].address])
        wait_until(lambda: "Peer in Cluster (Connected)" in self.gluster(["peer", "status"]).stdout, 30,
                   "the second server joined the pool")

    def gluster(self, args, check=True):
        return self.servers[0].run(["gluster", "--mode=script"] + args, check=check, timeout=120)

    def make_volume(self, name, options):
        bricks = []
        for server in self.servers:
            server.brick = os.path.join(server.brick_root, name)
            bricks.append(f"{server.address}:{server.brick}")
        # Two replicas would split on a partition: the docs ask for three or
        # an arbiter; for this test two are enough, hence "force".
        self.gluster(["volume", "create", name, "replica", "2"] + bricks + ["force"])
        for option, value in options.items():
            self.gluster(["volume", "set", name, option, value])
        self.gluster(["volume", "start", name])

    def mount(self, volume, options):
        server = self.servers[0].address
        backup = self.servers[1].address
        for node in self.nodes:
            opts = ",".join([f"backup-volfile-servers={backup}"] + options)
            wait_until(lambda: node.run(["mount", "-t", "glusterfs", "-o", opts, f"{server}:/{volume}", self.share],
                                        check=False).returncode == 0, 30, f"{node.name} mounted {volume}")
            self.mounted.append((node, self.share))

    def unmount_all(self):
        for node, point in reversed(self.mounted):
            node.run(["umount", point], check=False)
            node.run(["umount", "-l", point], check=False)
        self.mounted = []

    def drop_volume(self, name):
        self.unmount_all()
        self.gluster(["volume", "stop", name], check=False)
        self.gluster(["volume", "delete", name], check=False)

    def brick_file(self, server, relative):
        return os.path.join(server.brick, relative)

    def tear_down(self):
        self.unmount_all()
        # Every process inside the namespaces, by id: the glusterds, the
        # bricks, the FUSE clients (killing a client ends any call stuck in
        # its mount), then the holders; then the namespaces.
        for namespace in self.netns:
            pids = run(["ip", "netns", "pids", namespace], check=False).stdout.split()
            for pid in pids:
                try:
                    os.kill(int(pid), signal.SIGKILL)
                except (OSError, ValueError):
                    pass
        for holder in self.holders:
            try:
                holder.kill()
                holder.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                pass
        for namespace in self.netns:
            run(["ip", "netns", "delete", namespace], check=False)


def wait_until(condition, seconds, what):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return
        time.sleep(0.3)
    raise RuntimeError(f"not in {seconds} s: {what}")


def number_at(path, offset, size):
    with open(path, "rb") as f:
        f.seek(offset)
        data = f.read(size)
    if len(data) != size:
        return None
    return struct.unpack("<h" if size == 2 else "<i", data)[0]


class Counts:
    """What one case did and found, from every writer's thread."""

    def __init__(self):
        self.lock = threading.Lock()
        self.operations = 0
        self.lost = 0
        self.torn = 0
        self.replica_bytes = 0  # bytes in which the two bricks' copies differ
        self.check = {"ok": False, "warns": False}
        self.lockless = 0  # increments whose lock wait ran out
        self.notes = []

    def done(self, n=1):
        with self.lock:
            self.operations += n

    def lose(self, what, n=1):
        with self.lock:
            self.lost += n
            if len(self.notes) < 12:
                self.notes.append("lost: " + what)

    def note(self, what):
        with self.lock:
            if len(self.notes) < 12:
                self.notes.append(what)


class Board:
    """The sample board on the volume, seen through the bricks (what is
    stored, not what a client's cache says) and through the node machines."""

    def __init__(self, cluster, args):
        self.cluster = cluster
        self.args = args
        self.main = os.path.join(cluster.share, "board", "main")

    def brick_path(self, relative, server=0):
        return os.path.join(self.cluster.servers[server].brick, "board", relative)

    def user_field(self, record, offset, size):
        return number_at(self.brick_path("main/MWORK/USERS.DAT"), (record - 1) * RECORD + offset, size)

    def handoff_field(self, node, offset):
        return number_at(self.brick_path(f"{node}/NWORK/DOORS.TMP"), offset, 2)

    def files(self):
        found = []
        for directory, _, names in os.walk(os.path.join(self.cluster.servers[0].brick, "board")):
            for name in names:
                found.append(os.path.relpath(os.path.join(directory, name), self.brick_path("")))
        return sorted(found)

    def snapshot(self):
        return {name: open(self.brick_path(name), "rb").read() for name in self.files()}

    def wrnboard(self, machine, args, check=True):
        return machine.run([os.path.join(self.args.bin, "wrnboard")] + args, check=check)


def make_board(cluster, board, args, users):
    node1 = cluster.nodes[0]
    board.wrnboard(node1, ["sample", board.main] + [os.path.join(cluster.share, "board", n) for _, n, _, _ in NODES])
    for _, node_dir, _, user in NODES:
        board.wrnboard(node1, ["set", os.path.join(cluster.share, "board", node_dir), "DOORS.TMP", "UserRecord",
                               str(user)])
    # Both callers save pairs open to everyone, so that a logon keeps them
    # whatever the access matrices' shape.
    for user, conference, area in [(2, 2, 3), (5, 3, 2)]:
        board.wrnboard(node1, ["set", board.main, "USERS.DAT", str(user), "SavedConference", str(conference)])
        board.wrnboard(node1, ["set", board.main, "USERS.DAT", str(user), "SavedFileArea", str(area)])
    if users > 5:
        board.wrnboard(node1, ["set", board.main, "USERS.DAT", str(users), "Int2", "0"])
    # The doors' installations, drop files and error files on each node
    # machine's own disk.
    for machine, (_, node_dir, caller, _) in zip(cluster.nodes, NODES):
        door = os.path.join(machine.home, "door")
        shutil.rmtree(door, ignore_errors=True)
        shutil.copytree(args.door, door)
        config = open(os.path.join(door, "DOOR.CFG"), "rb").read().decode("latin-1")
        config = re.sub(r"MAINNODE=[^\r\n]*", "MAINNODE=" + board.main, config)
        config = re.sub(r"THISNODE=[^\r\n]*", "THISNODE=" + os.path.join(cluster.share, "board", node_dir), config)
        drop = os.path.join(machine.home, "DOOR.SYS")
        config += f"\r\nDOORFILE={drop}\r\n"
        open(os.path.join(door, "DOOR.CFG"), "wb").write(config.encode("latin-1"))
        lines = [""] * 52
        for line, value in {1: "COM1:", 2: "38400", 5: "38400", 10: caller, 18: "1800", 19: "30", 20: "NG"}.items():
            lines[line - 1] = value
        open(drop, "w").write("\n".join(lines) + "\n")
        machine.door = door


class Session:
    """A door on a pseudo-terminal, as a caller's line gives it one."""

    def __init__(self, machine, program, cwd):
        self.master, slave = pty.openpty()
        self.process = subprocess.Popen(machine.argv([program, "DOOR.CFG"], cwd), stdin=slave, stdout=slave,
                                        stderr=slave, start_new_session=True, env=dict(os.environ, LANG="C.UTF-8"))
        os.close(slave)
        self.output = b""

    def send(self, keys):
        os.write(self.master, keys.encode())

    def wait_for(self, text, seconds=20, start=0):
        deadline = time.time() + seconds
        while text not in self.output[start:]:
            left = deadline - time.time()
            if left <= 0:
                return False
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 4096)
                except OSError:
                    return False
                if not chunk:
                    return False
                self.output += chunk
        return True

    def step(self, keys, expect):
        start = len(self.output)
        self.send(keys)
        return self.wait_for(expect, start=start)

    def finish(self, seconds=20):
        try:
            code = self.process.wait(seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            code = self.process.wait()
        # Whatever the door still wrote.
        while select.select([self.master], [], [], 0)[0]:
            try:
                chunk = os.read(self.master, 4096)
            except OSError:
                break
            if not chunk:
                break
            self.output += chunk
        os.close(self.master)
        return code


def visits(board, machine, node_dir, user, amounts, counts, state):
    """Caller after caller on one node machine: a logon, then a session of
    choices, each checked on the bricks right after it was stored."""
    for visit in range(amounts["visits"]):
        where = f"{machine.name} caller {visit}"
        logon = subprocess.run(machine.argv([os.path.join(board.args.bin, "wrnms"), "DOOR.CFG"], machine.door),
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
        if logon.returncode != 0:
            counts.note(f"{where}: wrnms ended with {logon.returncode}")
            continue
        counts.done()
        state["current"] = state["saved"]
        now = (board.handoff_field(node_dir, CURRENT_CONFERENCE), board.handoff_field(node_dir, CURRENT_FILE_AREA))
        if now != state["current"]:
            counts.lose(f"{where}: the logon left the current pair {now}, not the saved {state['current']}")
        session = Session(machine, os.path.join(board.args.bin, "wrnfd"), machine.door)
        if not session.wait_for(MENU):
            counts.note(f"{where}: wrnfd showed no menu: {session.output[-300:]!r}")
            session.finish(1)
            continue
        for choice in range(amounts["choices"]):
            area = 1 + (visit + choice) % 3
            conference = 1 + (visit + 2 * choice) % 3
            if not (session.step("2", AREA_PROMPT) and session.step(f"{area}\r", MENU)):
                counts.note(f"{where}: choosing file area {area} failed: {session.output[-300:]!r}")
                break
            state["saved"] = (state["saved"][0], area)
            if not (session.step("3", CONFERENCE_PROMPT) and session.step(f"{conference}\r", MENU)):
                counts.note(f"{where}: choosing conference {conference} failed: {session.output[-300:]!r}")
                break
            state["saved"] = (conference, area)
            counts.done(2)
            stored = (board.user_field(user, SAVED_CONFERENCE, 2), board.user_field(user, SAVED_FILE_AREA, 2))
            if stored != state["saved"]:
                counts.lose(f"{where}: record {user} holds the saved pair {stored} after choosing {state['saved']}")
        session.send("6")
        code = session.finish()
        if code != 0:
            counts.note(f"{where}: wrnfd ended with {code}")


def set_loop(board, machine, field, offset, base, amounts, counts, last):
    """wrnboard set of this machine's own field of both callers' records,
    each value checked on the bricks before the next is set."""
    users = [user for _, _, _, user in NODES]
    for i in range(amounts["sets"]):
        user = users[i % len(users)]
        if user in last and board.user_field(user, offset, 4) != last[user]:
            counts.lose(f"{machine.name}: {field} of record {user} is {board.user_field(user, offset, 4)}, "
                        f"not the {last[user]} it set")
            last[user] = board.user_field(user, offset, 4)  # lost once, counted once
        value = base + i
        if board.wrnboard(machine, ["set", board.main, "USERS.DAT", str(user), field, str(value)],
                          check=False).returncode != 0:
            counts.note(f"{machine.name}: wrnboard set {field} failed")
            continue
        counts.done()
        last[user] = value


def increments(board, machine, amounts, locks, counts, results):
    command = [board.args.increment, board.main, str(INCREMENT_RECORD), str(amounts["increments"])]
    if not locks:
        command.append("--no-lock")
    result = machine.run(command, check=False, timeout=240)
    if result.returncode != 0:
        counts.note(f"{machine.name}: record_increment: {result.stderr.strip()}")
    match = re.match(r"(\d+) increments, (\d+) without the lock", result.stdout)
    results[machine.name] = (int(match.group(1)), int(match.group(2))) if match else (0, 0)


def duel(board, cluster, amounts, counts):
    """A choice on node machine 1 right after machine 2 stored another value
    in the same field: machine 1's cache still holds the value it chose
    before, and a read from it would make the write think nothing changed."""
    machine1, machine2 = cluster.nodes
    user = NODES[0][3]
    session = Session(machine1, os.path.join(board.args.bin, "wrnfd"), machine1.door)
    if not session.wait_for(MENU):
        counts.note(f"duel: wrnfd showed no menu: {session.output[-300:]!r}")
        session.finish(1)
        return None
    area = None
    for round_ in range(amounts["duels"]):
        area = 1 + round_ % 3
        if not (session.step("2", AREA_PROMPT) and session.step(f"{area}\r", MENU)):
            counts.note(f"duel: choosing area {area} failed")
            break
        board.wrnboard(machine2, ["set", board.main, "USERS.DAT", str(user), "SavedFileArea", str(10 + round_)])
        if not (session.step("2", AREA_PROMPT) and session.step(f"{area}\r", MENU)):
            counts.note(f"duel: choosing area {area} again failed")
            break
        counts.done(3)
        stored = board.user_field(user, SAVED_FILE_AREA, 2)
        if stored != area:
            counts.lose(f"duel round {round_}: machine 1 chose file area {area} again after machine 2 set "
                        f"{10 + round_}; record {user} holds {stored}")
    session.send("6")
    session.finish()
    return area


def check_installation(board, machine, counts):
    """wrnboard check on a node machine names the file system and what the
    docs ask of it."""
    result = subprocess.run(machine.argv([os.path.join(board.args.bin, "wrnboard"), "check"], machine.door),
                            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    wanted = ["note: MWORK (" + os.path.join(board.main, "MWORK") + ") is on FUSE (mounted as fuse.glusterfs)",
              "performance.quick-read off", "docs/several-machines.md"]
    missing = [text for text in wanted if text not in result.stdout]
    if missing:
        counts.note(f"wrnboard check does not say {missing}:\n{result.stdout}")
    # The warning names USERS.DAT when it is small enough for quick-read.
    warning = result.stdout.find("On the volume's defaults")
    warns = warning >= 0 and "USERS.DAT (" in result.stdout[warning:].split("\n")[0]
    return {"ok": not missing, "warns": warns}


def check_files(board, before, expected_fields, counts):
    """Every byte of every board file: owned fields as their writers left
    them (counted as lost above), every other byte as it was before (a
    changed one is torn), and the two bricks' copies equal."""
    for name, old in before.items():
        new = open(board.brick_path(name), "rb").read()
        other = open(board.brick_path(name, 1), "rb").read()
        if new != other:
            differing = sum(1 for a, b in zip(new, other) if a != b) + abs(len(new) - len(other))
            counts.replica_bytes += differing
            counts.note(f"the bricks' copies of {name} differ in {differing} bytes")
        owned = set()
        for (file, offset, size) in expected_fields.get(name, []):
            owned.update(range(offset, offset + size))
        if len(new) != len(old):
            counts.torn += abs(len(new) - len(old))
            counts.note(f"{name} is {len(new)} bytes long, not {len(old)}")
        torn = [i for i in range(min(len(new), len(old))) if i not in owned and new[i] != old[i]]
        if torn:
            counts.torn += len(torn)
            counts.note(f"{name}: {len(torn)} bytes no writer owns changed, the first at {torn[0]}")


def run_case(cluster, args, name, case, amounts):
    log(f"== {name}: volume options {case['volume'] or 'none (defaults)'}, mount options "
        f"{case['mount'] or 'none'}, increments {'with' if case['locks'] else 'WITHOUT'} the record's lock")
    volume = "board" + name.replace("-", "")
    cluster.make_volume(volume, case["volume"])
    counts = Counts()
    try:
        cluster.mount(volume, case["mount"])
        board = Board(cluster, args)
        make_board(cluster, board, args, case.get("users", 5))
        counts.check = check_installation(board, cluster.nodes[0], counts)
        before = board.snapshot()
        states = []
        for _, node_dir, _, user in NODES:
            saved = (board.user_field(user, SAVED_CONFERENCE, 2), board.user_field(user, SAVED_FILE_AREA, 2))
            states.append({"saved": saved, "current": saved})
        start_value = board.user_field(INCREMENT_RECORD, LONG5, 4)
        last_sets = [{}, {}]
        increment_results = {}
        started = time.time()
        threads = []
        for index, (machine, (_, node_dir, _, user)) in enumerate(zip(cluster.nodes, NODES)):
            threads.append(threading.Thread(target=visits,
                                            args=(board, machine, node_dir, user, amounts, counts, states[index])))
            field, offset = [("Long1", LONG1), ("Long2", LONG2)][index]
            threads.append(threading.Thread(target=set_loop, args=(board, machine, field, offset,
                                                                   100000 * (index + 1), amounts, counts,
                                                                   last_sets[index])))
            threads.append(threading.Thread(target=increments,
                                            args=(board, machine, amounts, case["locks"], counts,
                                                  increment_results)))
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        final_area = duel(board, cluster, amounts, counts)
        seconds = time.time() - started
        time.sleep(1.5)  # nothing is in flight now; the bricks settle their bookkeeping

        # The last value of every writer's field.
        done_increments = sum(done for done, _ in increment_results.values())
        counts.lockless = sum(lockless for _, lockless in increment_results.values())
        counts.done(done_increments)
        if counts.lockless and case["locks"]:
            counts.note(f"{counts.lockless} increments went on without the lock (the lock wait ran out)")
        raised = board.user_field(INCREMENT_RECORD, LONG5, 4) - start_value
        if raised != done_increments:
            counts.lose(f"the shared field was raised by {raised}, not by the {done_increments} increments made",
                        max(0, done_increments - raised))
        for index, (field, offset) in enumerate([("Long1", LONG1), ("Long2", LONG2)]):
            for user, value in last_sets[index].items():
                if board.user_field(user, offset, 4) != value:
                    counts.lose(f"{field} of record {user} ends {board.user_field(user, offset, 4)}, not {value}")
        user1 = NODES[0][3]
        if final_area is not None and board.user_field(user1, SAVED_FILE_AREA, 2) != final_area:
            counts.lose(f"record {user1} ends with the saved file area {board.user_field(user1, SAVED_FILE_AREA, 2)}"
                        f", not {final_area}")
        fields = {"main/MWORK/USERS.DAT": [], }
        for _, node_dir, _, user in NODES:
            start = (user - 1) * RECORD
            fields["main/MWORK/USERS.DAT"] += [("", start + SAVED_CONFERENCE, 2), ("", start + SAVED_FILE_AREA, 2),
                                               ("", start + LONG1, 4), ("", start + LONG2, 4)]
            fields[f"{node_dir}/NWORK/DOORS.TMP"] = [("", CURRENT_FILE_AREA, 2), ("", CURRENT_CONFERENCE, 2)]
        fields["main/MWORK/USERS.DAT"].append(("", (INCREMENT_RECORD - 1) * RECORD + LONG5, 4))
        check_files(board, before, fields, counts)
        log(f"   wrnboard check names GlusterFS and its setting: {'yes' if counts.check['ok'] else 'NO'}; warns that "
            f"the defaults lose updates of this USERS.DAT: {'yes' if counts.check['warns'] else 'no'}")
        log(f"   {counts.operations} operations in {seconds:.0f} s ({done_increments} increments of one shared "
            f"field): {counts.lost} lost, {counts.torn} torn, replicas differ in {counts.replica_bytes} bytes")
        for note in counts.notes:
            log("   " + note)
    finally:
        cluster.drop_volume(volume)
    return counts


def watch(parent, prefix, root, lifetime):
    """The watchdog: waits for the test process to end, or for the lifetime
    to run out, then ends every process left in the test's namespaces, by
    id, removes the namespaces and the scratch directory."""
    deadline = time.time() + lifetime
    while time.time() < deadline:
        try:
            os.kill(parent, 0)
        except OSError:
            break
        time.sleep(1)
    else:
        try:
            os.kill(parent, signal.SIGTERM)  # its own tear-down first
            time.sleep(20)
        except OSError:
            pass
    namespaces = [line.split()[0] for line in run(["ip", "netns", "list"], check=False).stdout.splitlines()
                  if line.startswith(prefix + "-")]
    for namespace in namespaces:
        for pid in run(["ip", "netns", "pids", namespace], check=False).stdout.split():
            try:
                os.kill(int(pid), signal.SIGKILL)
            except (OSError, ValueError):
                pass
    time.sleep(1)
    for namespace in namespaces:
        run(["ip", "netns", "delete", namespace], check=False)
    shutil.rmtree(root, ignore_errors=True)
    return 0


def preconditions(args):
    if os.geteuid() != 0:
        raise Skip("needs root (network namespaces, mounts)")
    if not os.path.exists("/dev/fuse"):
        raise Skip("no /dev/fuse")
    for tool in ["ip", "nsenter", "unshare", "glusterd", "gluster", "mount.glusterfs"]:
        if shutil.which(tool) is None:
            raise MissingProgram(f"no {tool} (Debian's glusterfs-server and glusterfs-client, iproute2, util-linux)")
    # Entering a machine's mount namespace (nsenter -m) puts a process at
    # that namespace's own root: from inside a chroot it lands outside, where
    # nothing of this run is. Tried on one process first.
    holder = subprocess.Popen(["unshare", "-m", "--", "sh", "-c", "echo up; exec sleep 60"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    try:
        if holder.stdout.readline().strip() != "up":
            raise Skip("cannot make a mount namespace")
        seen = subprocess.run(["nsenter", "-t", str(holder.pid), "-m", "--", "test", "-e", os.path.abspath(__file__)],
                              capture_output=True)
        if seen.returncode != 0:
            raise Skip("a process entering a new mount namespace does not see this root (a chroot?)")
    finally:
        holder.kill()
        holder.wait()
    probe = f"wrnc{os.getpid()}-probe"
    if subprocess.run(["ip", "netns", "add", probe], capture_output=True).returncode != 0:
        raise Skip("cannot make a network namespace")
    # Entering one takes a mount namespace of its own too, which fails where
    # / is no mount point (a plain chroot): found here, not mid-build.
    entered = subprocess.run(["ip", "-n", probe, "link", "show"], capture_output=True, text=True)
    subprocess.run(["ip", "netns", "delete", probe], capture_output=True)
    if entered.returncode != 0:
        raise Skip(f"cannot enter a network namespace: {entered.stderr.strip()}")
    for path in [args.bin, args.increment, args.door]:
        if not os.path.exists(path):
            raise RuntimeError(f"no {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--bin", required=True, help="the build's bin directory (wrnfd, wrnms, wrnboard)")
    parser.add_argument("--increment", required=True, help="the record_increment program")
    parser.add_argument("--door", required=True, help="the sample door installation (examples/door)")
    parser.add_argument("--cases", default=",".join(CASES), help="which cases, comma-separated")
    parser.add_argument("--scale", type=float, default=1.0, help="more or less of every writer's work")
    parser.add_argument("--lifetime", type=int, default=900, help="seconds after which everything is torn down")
    parser.add_argument("--watch", nargs=3, metavar=("PID", "PREFIX", "ROOT"), help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.watch:
        return watch(int(args.watch[0]), args.watch[1], args.watch[2], args.lifetime)
    # The node machines start in their own root directory.
    args.bin, args.increment, args.door = (os.path.abspath(p) for p in (args.bin, args.increment, args.door))
    scale = args.scale
    amounts = {"visits": max(1, round(3 * scale)), "choices": max(1, round(6 * scale)),
               "sets": max(2, round(60 * scale)), "increments": max(10, round(500 * scale)),
               "duels": max(1, round(6 * scale))}
    try:
        preconditions(args)
    except MissingProgram as reason:
        if os.environ.get("CI"):
            print(f"FAILED: {reason}: CI installs it", flush=True)
            return 1
        print(f"SKIPPED: {reason}", flush=True)
        return SKIP
    except Skip as reason:
        print(f"SKIPPED: {reason}", flush=True)
        return SKIP

    root = tempfile.mkdtemp(prefix="wrn-cluster-")
    # Chmod so that the doors, run as root, and GlusterFS can both reach it.
    os.chmod(root, 0o755)
    cluster = Cluster(root, lifetime=args.lifetime)
    subprocess.Popen([sys.executable, os.path.abspath(__file__), "--bin", args.bin, "--increment", args.increment,
                      "--door", args.door, "--lifetime", str(args.lifetime), "--watch", str(os.getpid()),
                      cluster.prefix, root], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                     stderr=subprocess.DEVNULL, start_new_session=True)
    # A signal ends the run through the same tear-down as a failure.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda *_: sys.exit(1))
    results = {}
    failed = []
    try:
        try:
            cluster.build()
        except Skip as reason:
            print(f"SKIPPED: {reason}", flush=True)
            return SKIP
        for name in args.cases.split(","):
            case = CASES[name]
            counts = run_case(cluster, args, name, case, amounts)
            results[name] = counts
            if counts.torn or counts.replica_bytes:
                failed.append(f"{name}: {counts.torn} torn bytes, replicas differ in {counts.replica_bytes}")
            if case["loses"] is False and counts.lost:
                failed.append(f"{name}: {counts.lost} updates lost on the settings the docs name")
            if case["loses"] is True and not counts.lost:
                failed.append(f"{name}: the control without locks lost nothing, so the count proves nothing")
            if not counts.check["ok"]:
                failed.append(f"{name}: wrnboard check does not name the file system and what it needs")
            if counts.check["warns"] != ("users" not in case):
                failed.append(f"{name}: wrnboard check {'warns' if counts.check['warns'] else 'does not warn'} "
                              "that quick-read's cache loses updates of this USERS.DAT")
            if counts.operations == 0:
                failed.append(f"{name}: no operation was made")
    except Exception as error:  # reported, then torn down
        failed.append(f"{type(error).__name__}: {error}")
    finally:
        cluster.tear_down()
        shutil.rmtree(root, ignore_errors=True)

    log("\ncase        operations   lost   torn   replicas differ (bytes)")
    for name, counts in results.items():
        log(f"{name:<10} {counts.operations:>11} {counts.lost:>6} {counts.torn:>6}   {counts.replica_bytes}")
    for failure in failed:
        log("FAILED: " + failure)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
