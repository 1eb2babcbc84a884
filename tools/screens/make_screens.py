#!/usr/bin/env python3
"""Makes the screen files of the sample door installation in examples/door.

Every screen comes as a pair: an .ans file for callers with ANSI graphics
(code page 437 box and block characters, SGR colours, cursor-forward runs in
place of blanks, and a SAUCE record behind a ^Z that the door kit cuts off)
and an .asc file in plain ASCII for every other terminal.

The script writes all eight files (the line test screen's two among them)
byte for byte, so they can be re-made after
a change here, and then reads each file back through a small model of an
80 x 25 board terminal (immediate wrap at column 80) and refuses any screen
that would reach column 80, scroll, or carry a byte a plain terminal cannot
show.

Usage: make_screens.py [--preview] [OUTPUT_DIR]
OUTPUT_DIR defaults to examples/door of the repository holding this script.
--preview prints every screen, as a terminal would draw it, in Unicode.
"""

import argparse
import collections
import pathlib
import struct
import sys

ESC = "\x1b"
CRLF = b"\r\n"
EOF_MARK = b"\x1a"
SCREEN_COLUMNS = 80
SCREEN_ROWS = 25

# The last column wraps the moment a character lands in it, so a row may
# use at most 79 cells before its CR LF.
ROW_CELLS = SCREEN_COLUMNS - 1

# SAUCE fields shared by every .ans screen. The date is fixed so that a
# re-run gives the same bytes.
SAUCE_AUTHOR = "Wrenfield"
SAUCE_GROUP = "Wren Valley BBS"
SAUCE_DATE = "20261222"
SAUCE_FONT = "IBM VGA"
# No iCE colours, 8-pixel letter spacing, square pixels.
SAUCE_TFLAGS = 0x12

# A colour is a PC attribute pair: foreground 0-15, background 0-7.
Colour = collections.namedtuple("Colour", "fg bg")

BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, GREY = range(8)
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN = range(8, 12)
LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(12, 16)

# PC colour order differs from the ANSI order; the table is its own inverse.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

RESET_COLOUR = Colour(GREY, BLACK)
FRAME = Colour(LIGHT_BLUE, BLACK)
SHADOW = Colour(DARK_GREY, BLACK)
TITLE_ROWS = [Colour(YELLOW, BLACK), Colour(YELLOW, BLACK), Colour(BROWN, BLACK)]
SHADE = Colour(BLUE, BLACK)
SUBTITLE = Colour(CYAN, BLACK)
KEY_EDGE = Colour(CYAN, BLACK)
KEY_FACE = Colour(BLACK, CYAN)
ACTION = Colour(WHITE, BLACK)
DETAIL = Colour(GREY, BLACK)
NOTE = Colour(CYAN, BLACK)
PROMPT = Colour(YELLOW, BLACK)
REFUSAL = Colour(LIGHT_RED, BLACK)
REASSURANCE = Colour(WHITE, BLACK)


def sgr(colour):
    """The SGR sequence that sets colour from a clean state."""
    params = ["0"]
    if colour.fg >= 8:
        params.append("1")
    params.append("3%d" % PC_TO_ANSI[colour.fg & 7])
    if colour.bg != BLACK:
        params.append("4%d" % PC_TO_ANSI[colour.bg])
    return "%s[%sm" % (ESC, ";".join(params))


# ---------------------------------------------------------------------------
# Cells and rows. A row is a list of (character, Colour) cells.


def cells(colour, text):
    return [(ch, colour) for ch in text]


def blanks(count):
    return cells(RESET_COLOUR, " " * count)


def concat(*parts):
    row = []
    for part in parts:
        row.extend(part)
    return row


def centred(row, width):
    if len(row) > width:
        raise ValueError("%d cells do not fit in %d" % (len(row), width))
    left = (width - len(row)) // 2
    return concat(blanks(left), row, blanks(width - len(row) - left))


def left_aligned(row, width, indent):
    if indent + len(row) > width:
        raise ValueError("%d cells do not fit in %d" % (indent + len(row), width))
    return concat(blanks(indent), row, blanks(width - indent - len(row)))


class Box:
    """A double-line frame placed `margin` cells from the left screen edge,
    with a drop shadow one full cell wide to its right and one half cell
    high below it, which is the same thickness on a VGA screen."""

    def __init__(self, inner_width, margin=0):
        self.inner_width = inner_width
        self.margin = margin

    def _line(self, left, fill, right, shadow):
        row = concat(blanks(self.margin),
                     cells(FRAME, left + fill * self.inner_width + right))
        if shadow:
            row += cells(SHADOW, "\u2588")
        return row

    def top(self):
        return self._line("\u2554", "\u2550", "\u2557", False)

    def divider(self):
        return self._line("\u2560", "\u2550", "\u2563", True)

    def bottom(self):
        return self._line("\u255a", "\u2550", "\u255d", True)

    def shadow(self):
        return concat(blanks(self.margin + 1),
                      cells(SHADOW, "\u2580" * (self.inner_width + 2)))

    def row(self, inner):
        if len(inner) != self.inner_width:
            raise ValueError("box row of %d cells, expected %d"
                             % (len(inner), self.inner_width))
        return concat(blanks(self.margin), cells(FRAME, "\u2551"), inner,
                      cells(FRAME, "\u2551"), cells(SHADOW, "\u2588"))

    def blank(self):
        return self.row(blanks(self.inner_width))


# ---------------------------------------------------------------------------
# The title lettering: a pixel font two pixels per text row, drawn with the
# half-block characters so that each pixel is square on a VGA text screen.

GLYPHS = {
    "W": ["#...#", "#...#", "#...#", "#.#.#", "##.##", "#...#"],
    "R": ["####.", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "E": ["#####", "#....", "####.", "#....", "#....", "#####"],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#"],
    "F": ["#####", "#....", "####.", "#....", "#....", "#...."],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", "###"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#####"],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "####."],
}

HALF_BLOCKS = {(False, False): " ", (True, False): "\u2580",
               (False, True): "\u2584", (True, True): "\u2588"}


def lettering(word):
    """The word in block letters, as three strings of equal length."""
    pixel_rows = ["" for _ in range(6)]
    for index, letter in enumerate(word.upper()):
        for y, line in enumerate(GLYPHS[letter]):
            pixel_rows[y] += ("." if index else "") + line
    text_rows = []
    for top, bottom in zip(pixel_rows[0::2], pixel_rows[1::2]):
        text_rows.append("".join(HALF_BLOCKS[(t == "#", b == "#")]
                                 for t, b in zip(top, bottom)))
    return text_rows


def title_rows(width):
    """The Wrenfield lettering between two shaded ramps, centred."""
    rows = []
    for line, colour in zip(lettering("Wrenfield"), TITLE_ROWS):
        row = concat(cells(SHADE, "\u2591\u2592\u2593 "), cells(colour, line),
                     cells(SHADE, " \u2593\u2592\u2591"))
        rows.append(centred(row, width))
    return rows


# ---------------------------------------------------------------------------
# The screens themselves.

MENU_KEYS = [
    ("1", "Save", " the current file area and conference as the saved ones"),
    ("2", "Choose a file area", " (sets the saved and the current one)"),
    ("3", "Choose a message conference",
     " (sets the saved and the current one)"),
    ("4", "Reset", " the saved conference and file area to 1"),
    ("5", "Show", " the current and saved values"),
    ("6", "Leave", " the door"),
]

SUBTITLE_TEXT = "keeps your file area and message conference between calls"
NOTE_TEXT = "Your saved file area and conference are set again each time you log on."
PROMPT_TEXT = "Your choice (1-6): "

REFUSALS = {
    "baduser": ("Wrenfield is not available to your account.",
                "Wrenfield: user name excluded"),
    "badsec": ("Wrenfield is not available at your security level.",
               "Wrenfield: security level excluded"),
}
RETURN_TEXT = "You will be returned to the board shortly."
CONTACT_TEXT = "If you think this is a mistake, please ask the sysop."


def key_badge(key):
    return concat(cells(KEY_EDGE, "\u2590"), cells(KEY_FACE, key),
                  cells(KEY_EDGE, "\u258c"))


def main_menu_ansi():
    """25 rows: 24 ending in CR LF, then the choice line, which leaves the
    cursor where the caller's key would go."""
    box = Box(inner_width=76)
    width = box.inner_width
    rows = [box.top(), box.blank()]
    rows += [box.row(line) for line in title_rows(width)]
    rows.append(box.row(centred(cells(SUBTITLE, SUBTITLE_TEXT), width)))
    rows += [box.divider(), box.blank()]
    for number, (key, action, detail) in enumerate(MENU_KEYS):
        if number:
            rows.append(box.blank())
        item = concat(key_badge(key), blanks(2), cells(ACTION, action),
                      cells(DETAIL, detail))
        rows.append(box.row(left_aligned(item, width, indent=4)))
    rows += [box.blank(), box.divider(),
             box.row(centred(cells(NOTE, NOTE_TEXT), width)),
             box.bottom(), box.shadow()]
    return rows, cells(PROMPT, PROMPT_TEXT)


def refusal_ansi(reason):
    """A framed notice in the middle of the screen; the file ends with a
    CR LF so that whatever follows starts on a fresh row."""
    box = Box(inner_width=64, margin=6)
    width = box.inner_width
    rows = [[] for _ in range(4)]
    rows += [box.top(), box.blank()]
    rows += [box.row(line) for line in title_rows(width)]
    rows += [box.blank(), box.divider(), box.blank(),
             box.row(centred(cells(REFUSAL, reason), width)),
             box.blank(),
             box.row(centred(cells(REASSURANCE, RETURN_TEXT), width)),
             box.row(centred(cells(DETAIL, CONTACT_TEXT), width)),
             box.blank(), box.bottom(), box.shadow()]
    return rows, None


ASCII_TITLE = "   ".join("WRENFIELD")


class AsciiBox:
    """The plain counterpart of Box: + corners, = and - rules, | sides."""

    def __init__(self, inner_width, margin=0):
        self.inner_width = inner_width
        self.margin = " " * margin

    def rule(self, fill="="):
        return self.margin + "+" + fill * self.inner_width + "+"

    def row(self, text="", indent=None):
        body = (text.center(self.inner_width) if indent is None
                else (" " * indent + text).ljust(self.inner_width))
        if len(body) != self.inner_width:
            raise ValueError("ASCII row too long: %r" % text)
        return self.margin + "|" + body + "|"


def main_menu_ascii():
    """24 rows, so that it also fits a 24-row plain terminal."""
    box = AsciiBox(inner_width=76)
    rows = [box.rule(), box.row(), box.row(ASCII_TITLE), box.row(SUBTITLE_TEXT),
            box.row(), box.rule("-"), box.row()]
    for number, (key, action, detail) in enumerate(MENU_KEYS):
        if number:
            rows.append(box.row())
        rows.append(box.row("[%s]  %s%s" % (key, action, detail), indent=4))
    rows += [box.row(), box.rule("-"), box.row(NOTE_TEXT), box.rule(), ""]
    return rows, PROMPT_TEXT


def refusal_ascii(reason):
    box = AsciiBox(inner_width=64, margin=6)
    rows = [""] * 4
    rows += [box.rule(), box.row(), box.row(ASCII_TITLE), box.row(),
             box.rule("-"), box.row(), box.row(reason), box.row(),
             box.row(RETURN_TEXT), box.row(CONTACT_TEXT), box.row(), box.rule()]
    return rows, None


# ---------------------------------------------------------------------------
# Encoding.


def encode_ansi_row(row, state, keep_trailing=False):
    """Bytes for one row. `state` is a one-element list holding the colour
    the terminal is in, carried from row to row so that no SGR repeats.
    Blank cells on black are skipped with CUF: the screen was cleared to
    black, so there is nothing to paint. Trailing ones are dropped, unless
    the row ends without a line end and the cursor is meant to stop after
    them."""
    while (not keep_trailing and row and row[-1][0] == " "
           and row[-1][1].bg == BLACK):
        row = row[:-1]
    out = []
    index = 0
    while index < len(row):
        ch, colour = row[index]
        if ch == " " and colour.bg == BLACK:
            run = 1
            while (index + run < len(row) and row[index + run][0] == " "
                   and row[index + run][1].bg == BLACK):
                run += 1
            if run >= 3:
                out.append("%s[%dC" % (ESC, run))
                index += run
                continue
            if state[0].bg == BLACK:
                out.append(" ")
                index += 1
                continue
        if colour != state[0]:
            out.append(sgr(colour))
            state[0] = colour
        out.append(ch)
        index += 1
    return "".join(out).encode("cp437")


def sauce_field(text, width):
    data = text.encode("cp437")
    if len(data) > width:
        raise ValueError("SAUCE field %r longer than %d" % (text, width))
    return data.ljust(width, b" ")


def sauce_record(title, data_size, lines):
    record = (b"SAUCE00" + sauce_field(title, 35)
              + sauce_field(SAUCE_AUTHOR, 20) + sauce_field(SAUCE_GROUP, 20)
              + SAUCE_DATE.encode("ascii")
              + struct.pack("<IBBHHHHBB", data_size, 1, 1, SCREEN_COLUMNS,
                            lines, 0, 0, 0, SAUCE_TFLAGS)
              + SAUCE_FONT.encode("ascii").ljust(22, b"\0"))
    assert len(record) == 128
    return record


def ansi_file(rows, last_row, title):
    state = [RESET_COLOUR]
    data = ("%s[0m%s[2J" % (ESC, ESC)).encode("ascii")
    for row in rows:
        data += encode_ansi_row(row, state) + CRLF
    if last_row is not None:
        data += encode_ansi_row(last_row, state, keep_trailing=True)
    data += ("%s[0m" % ESC).encode("ascii")
    lines = len(rows) + (1 if last_row is not None else 0)
    return data + EOF_MARK + sauce_record(title, len(data), lines)


def ascii_file(rows, last_row):
    data = b"".join(row.rstrip().encode("ascii") + CRLF for row in rows)
    if last_row is not None:
        data += last_row.encode("ascii")
    return data


# ---------------------------------------------------------------------------
# The line test screen: not one of the door's own, a menu screen to put in
# a test directory in place of main.ans for the one-minute tests of the
# board pages. A no-break space (0xFF) between two bars shows whether the
# board doubles it or a client takes it as telnet, box lines and shades
# whether the character set fits, and a line of each colour the palette.
# Its plain file keeps the 0xFF and the box lines (they are the test), so
# it is CP437, not ASCII.

LINE_TEST_PLAIN_CP437 = {"linetest.asc"}


def cp(text):
    return text.encode("cp437")


FF = b"\xff"
crlf = CRLF


def line_test_body(colour):
    """The line test screen's bytes, with colours or without."""
    c=(lambda code: ESC+'['+code+'m') if colour else (lambda code: '')
    o=b''
    o+=cp(c('0;1;37')+'Wrenfield line test'+c('0;37')+": what you see here tells whether the door's")+crlf
    o+=cp('settings fit the board.  Compare each part with the lines below it.')+crlf+crlf
    o+=cp(c('1;37')+' 1. A no-break space (0xFF) between two bars: '+c('1;33')+'|')+FF+cp('|'+c('0;37'))+crlf
    o+=cp('    one blank .............. right')+crlf
    o+=cp('    two, the bar pushed out  0xFF doubled: set TELNET=NO')+crlf
    o+=cp('    one bar only ........... 0xFF taken as telnet: set TELNET=YES, or')+crlf
    o+=cp('                             the board passes it unescaped (no setting helps)')+crlf+crlf
    o+=cp(c('1;37')+' 2. Box lines and shades: '+c('0;36')+'┌──┬──┐ ╔══╦══╗ ░░▒▒▓▓██'+c('0;37'))+crlf
    o+=cp('                          '+c('0;36')+'└──┴──┘ ╚══╩══╝'+c('0;37'))+crlf
    o+=cp('    as drawn ............... right')+crlf
    o+=cp('    ? or accented letters .. CP437 on a UTF-8 terminal: see CHARSET=')+crlf
    o+=cp('    two or three odd ones .. converted twice: remove CHARSET=')+crlf+crlf
    if colour:
        o+=cp(c('1;37')+' 3. Each colour, the bright one beside the normal one:'+c('0;37'))+crlf
        names=['Black','Blue','Green','Cyan','Red','Magenta','Brown','Grey']
        bright=['Dark grey','Light blue','Light green','Light cyan','Light red','Light magenta','Yellow','White']
        ansi=[0,4,2,6,1,5,3,7]
        for i in range(4):
            row=''
            for j in (i,i+4):
                a=ansi[j]
                row+='    '+c('0;3%d%s'%(a,';47' if a==0 else ''))+'%-9s'%names[j]+c('0;37')+' '+c('1;3%d'%a)+'%-14s'%bright[j]+c('0;37')
            o+=cp(row)+crlf
        o+=cp('    Backgrounds: ')
        for a in range(8): o+=cp(c('0;%d;%d'%(30 if a==7 else 37,40+a))+' %d '%a)
        o+=cp(c('0;37'))+crlf+crlf
    else:
        o+=cp(' 3. Colours: callers without ANSI get this plain screen, with none.')+crlf+crlf
    o+=cp(c('1;37')+' 6'+c('0;37')+' leaves the door.  Your choice (1-6): ')
    return o


def line_test_screens():
    body = line_test_body(True)
    data = ("%s[0m%s[2J" % (ESC, ESC)).encode("ascii") + body + ("%s[0m" % ESC).encode("ascii")
    lines = body.count(CRLF) + 1
    return {
        "linetest.ans": data + EOF_MARK + sauce_record("Wrenfield line test", len(data), lines),
        "linetest.asc": line_test_body(False),
    }


def build_screens():
    """File name -> bytes for all eight screens."""
    screens = {}
    rows, last = main_menu_ansi()
    screens["main.ans"] = ansi_file(rows, last, "Wrenfield main menu")
    screens["main.asc"] = ascii_file(*main_menu_ascii())
    for name, (reason, title) in REFUSALS.items():
        screens[name + ".ans"] = ansi_file(*refusal_ansi(reason), title)
        screens[name + ".asc"] = ascii_file(*refusal_ascii(reason))
    screens.update(line_test_screens())
    return screens


# ---------------------------------------------------------------------------
# Checking: an independent reading of the bytes as a terminal would draw
# them, so a mistake in the builders above cannot hide itself.


class ScreenError(Exception):
    pass


def split_sauce(name, data):
    """The screen data before the ^Z, after checking the SAUCE record."""
    if len(data) < 129 or data[-128:-121] != b"SAUCE00":
        raise ScreenError("%s: no SAUCE record at the end" % name)
    cut = data.find(EOF_MARK)
    if cut != len(data) - 129:
        raise ScreenError("%s: ^Z is not directly before SAUCE" % name)
    record = data[-128:]
    (size, data_type, file_type, width, lines, _, _, comments,
     _) = struct.unpack("<IBBHHHHBB", record[90:106])
    if (data_type, file_type, width, comments) != (1, 1, SCREEN_COLUMNS, 0):
        raise ScreenError("%s: SAUCE types or width wrong" % name)
    if size != cut:
        raise ScreenError("%s: SAUCE FileSize %d, data is %d" % (name, size, cut))
    return data[:cut], lines


def draw(name, data, ansi):
    """Draws the bytes on an 80 x 25 grid; returns the grid and the number
    of rows down to the last one with a character in it."""
    grid = [[" "] * SCREEN_COLUMNS for _ in range(SCREEN_ROWS)]
    row = col = 0
    used = 0
    index = 0
    while index < len(data):
        byte = data[index]
        where = "%s row %d col %d" % (name, row + 1, col + 1)
        if byte == 0x1B:
            if not ansi:
                raise ScreenError("%s: ESC in a plain screen" % where)
            end = index + 2
            while end < len(data) and not 0x40 <= data[end] <= 0x7E:
                end += 1
            if data[index + 1:index + 2] != b"[" or end >= len(data):
                raise ScreenError("%s: bad control sequence" % where)
            params = data[index + 2:end].decode("ascii")
            final = chr(data[end])
            if final == "C":
                col += int(params or "1")
                if col > ROW_CELLS:
                    raise ScreenError("%s: CUF beyond column 79" % where)
            elif final == "J" and params == "2":
                grid = [[" "] * SCREEN_COLUMNS for _ in range(SCREEN_ROWS)]
            elif final != "m" or not all(p.isdigit() for p in params.split(";")):
                raise ScreenError("%s: unexpected sequence %r" % (where, params + final))
            index = end + 1
            continue
        if byte == 0x0D:
            if data[index + 1:index + 2] != b"\n":
                raise ScreenError("%s: CR without LF" % where)
            row += 1
            col = 0
            if row >= SCREEN_ROWS:
                raise ScreenError("%s: the screen scrolls" % where)
            index += 2
            continue
        if byte < 0x20 or byte == 0x7F:
            raise ScreenError("%s: control byte 0x%02X" % (where, byte))
        if byte >= 0x80 and not ansi and name not in LINE_TEST_PLAIN_CP437:
            raise ScreenError("%s: non-ASCII byte in a plain screen" % where)
        if col >= ROW_CELLS:
            raise ScreenError("%s: reaches column 80 and wraps" % where)
        grid[row][col] = bytes([byte]).decode("cp437")
        col += 1
        used = row + 1
        index += 1
    return grid, used


def check(name, data):
    ansi = name.endswith(".ans")
    lines = None
    if ansi:
        data, lines = split_sauce(name, data)
        if not data.startswith(b"\x1b[0m\x1b[2J") or not data.endswith(b"\x1b[0m"):
            raise ScreenError("%s: must open with a reset and clear, end with a reset" % name)
    grid, used = draw(name, data, ansi)
    if lines is not None and lines != used:
        raise ScreenError("%s: SAUCE says %d rows, screen uses %d" % (name, lines, used))
    return grid, used


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output", nargs="?", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parents[2]
                        / "examples" / "door")
    parser.add_argument("--preview", action="store_true",
                        help="print each screen as drawn, in Unicode")
    args = parser.parse_args()

    screens = build_screens()
    try:
        drawings = {name: check(name, data) for name, data in screens.items()}
    except ScreenError as error:
        sys.exit("make_screens: %s" % error)

    args.output.mkdir(parents=True, exist_ok=True)
    for name, data in screens.items():
        path = args.output / name
        try:
            path.write_bytes(data)
        except OSError as error:
            sys.exit("make_screens: writing %s: %s" % (path, error.strerror))
        grid, used = drawings[name]
        print("%-12s %5d bytes, %2d rows" % (name, len(data), used))
        if args.preview:
            for line in grid[:used]:
                print("  |" + "".join(line) + "|")


if __name__ == "__main__":
    main()
