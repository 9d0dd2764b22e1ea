#!/usr/bin/env python3
# Draws the program's own pictures into resources/images: the main tool bar's button strip
# (128.bmp: the base buttons, then the context sets' in image-list order) and the big one's (980.bmp to 982.bmp), the drawing tool bar's buttons (804.bmp), the caption bar's pictures (IDB_CAPTIONBAR_*), the unified login window's buttons (IDR_BT_*), the side bars' images (240.bmp), the program icon (128.ico), the formulas' chart
# icons (821.ico to 861.ico) and the custom T-quote column dialog's item picture (595.ico); and
# into resources/program/images the start-up's shared pictures: the image-list strips 242..272, the
# cursors and the icons, the charts' signal icons among them. Also the dialogs' list icons (324, 325,
# 534, 535, 377) and the help icon (814), the credits' picture and the splash picture (progdir);
# and the option strategy strip's pictures (932 to 965, PNG): each strategy's payoff at expiry;
# the trade-direction strip (241.bmp) and the seat-tracking dialog's icon (812); the grids' image
# lists (IDB_GRIDLIST3, 5, 9, 10); the toolkit's image lists (IDB_TOOLKITLIST2, 3, 5, 10, 11) and
# the K-line title's system-indicator icons (IDB_FXTSYSICONS).
# Run it after changing a picture here; the files it writes are kept.
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGES = os.path.join(HERE, "..", "images")
PROGRAM_IMAGES = os.path.join(HERE, "..", "program", "images")

FACE = (192, 192, 192)     # the tool bar's face colour: transparent in its buttons
GREEN = (0, 255, 0)        # the side bars' mask colour

# Glyphs as rows of characters; a palette letter per pixel, "." for the background.
PALETTE = {
    "k": (0, 0, 0), "w": (255, 255, 255), "r": (220, 30, 30), "g": (20, 150, 40),
    "b": (30, 80, 200), "y": (240, 200, 30), "o": (230, 120, 20), "n": (120, 120, 120),
    "c": (40, 170, 200), "p": (150, 60, 180), "d": (90, 90, 90),
}


def glyph(rows, w, h):
    rows = [r.ljust(w, ".")[:w] for r in rows] + ["." * w] * (h - len(rows))
    return rows[:h]


# The main tool bar's buttons (16 x 15), in the order of tool-bar resource 128.
TOOLBAR = [
    ("4439 back", [
        "................", "................", "......k.........", ".....kk.........",
        "....kbk.........", "...kbbkkkkkkk...", "..kbbbbbbbbbbk..", ".kbbbbbbbbbbbk..",
        "..kbbbbbbbbbbk..", "...kbbkkkkkkk...", "....kbk.........", ".....kk.........",
        "......k.........", "................", "................"]),
    ("6001 page up", [
        "................", ".......k........", "......kgk.......", ".....kgggk......",
        "....kgggggk.....", "...kgggggggk....", "..kkkkgggkkkk...", ".....kgggk......",
        ".....kgggk......", ".....kgggk......", ".....kgggk......", ".....kkkkk......",
        "................", "..kkkkkkkkkkk...", "................"]),
    ("6002 page down", [
        "................", "..kkkkkkkkkkk...", "................", ".....kkkkk......",
        ".....krrrk......", ".....krrrk......", ".....krrrk......", ".....krrrk......",
        "..kkkkrrrkkkk...", "...krrrrrrrk....", "....krrrrrk.....", ".....krrrk......",
        "......krk.......", ".......k........", "................"]),
    ("645 layouts", [
        "................", ".kkkkkkkkkkkkkk.", ".kbbbbbbkwwwwwk.", ".kbbbbbbkwwwwwk.",
        ".kbbbbbbkwwwwwk.", ".kbbbbbbkkkkkkk.", ".kbbbbbbkyyyyyk.", ".kkkkkkkkyyyyyk.",
        ".kwwwwwwkyyyyyk.", ".kwwwwwwkyyyyyk.", ".kwwwwwwkyyyyyk.", ".kkkkkkkkkkkkkk.",
        "................", "................", "................"]),
    ("33039 quote board", [
        "................", ".kkkkkkkkkkkkkk.", ".knnnnnnnnnnnnk.", ".kkkkkkkkkkkkkk.",
        ".kwwwwkrrrkgggk.", ".kkkkkkkkkkkkkk.", ".kwwwwkrrrkgggk.", ".kkkkkkkkkkkkkk.",
        ".kwwwwkgggkrrrk.", ".kkkkkkkkkkkkkk.", ".kwwwwkrrrkgggk.", ".kkkkkkkkkkkkkk.",
        "................", "................", "................"]),
    ("33040 intraday", [
        "................", ".k..............", ".k..........yy..", ".k.........y..y.",
        ".k...yy...y.....", ".k..y..y..y.....", ".k.y....yy......", ".ky.............",
        ".k..............", ".k..k.k..k..k...", ".k..k.k.kk.kk.k.", ".kkkkkkkkkkkkkkk",
        "................", "................", "................"]),
    ("33041 k-line", [
        "................", "...........k....", "....k......k....", "....k.....rrr...",
        "...ggg....rrr...", "...ggg....rrr...", "...ggg..k.rrr...", "...ggg..k..k....",
        "....k..rrr......", "....k..rrr......", ".......rrr......", "........k.......",
        "................", ".kkkkkkkkkkkkkk.", "................"]),
    ("33065 report", [
        "................", "..kkkkkkkkkk....", "..kwwwwwwwwkk...", "..kwkkkkwwwkwk..",
        "..kwwwwwwwwkkkk.", "..kwkkkkkkwwwwk.", "..kwwwwwwwwwwwk.", "..kwkkkkkkkkwwk.",
        "..kwwwwwwwwwwwk.", "..kwkkkkkkkkwwk.", "..kwwwwwwwwwwwk.", "..kkkkkkkkkkkkk.",
        "................", "................", "................"]),
    ("622 company data", [
        "................", "..kkkkkkkkkkk...", "..kcccccccccck..", "..kcwwcwcwwwck..",
        "..kcwccwcwcwck..", "..kcwwcwcwcwck..", "..kcwccwcwcwck..", "..kcwccwcwwwck..",
        "..kcccccccccck..", "..kcccccccccck..", "..kkkkkkkkkkkk..", "...kwwwwwwwwwk..",
        "...kkkkkkkkkkk..", "................", "................"]),
    ("605 information", [
        "................", "......kkkk......", "....kkwwwwkk....", "...kwwwbbwwwk...",
        "..kwwwwbbwwwwk..", "..kwwwwwwwwwwk..", "..kwwwbbbwwwwk..", "..kwwwwbbwwwwk..",
        "..kwwwwbbwwwwk..", "...kwwwbbwwwk...", "....kkwbbwkk....", "......kkkk......",
        "................", "................", "................"]),
    ("570 help", [
        "................", ".....kkkkk......", "....kpppppk.....", "...kpp...ppk....",
        "...kpk...kpk....", ".........kpk....", "........kppk....", ".......kppk.....",
        "......kppk......", "......kppk......", "......kkkk......", "......kppk......",
        "......kppk......", "......kkkk......", "................"]),
    ("33029 orders", [
        "................", ".....kkkkkk.....", "...kkyyyyyykk...", "..kyyyykkyyyyk..",
        "..kyyykyyyyyyk..", ".kyyyyykkyyyyyk.", ".kyyyyyyykyyyyk.", ".kyyyykkkyyyyyk.",
        ".kyyyyykyyyyyyk.", "..kyyyyykkyyyk..", "..kyyyyyyyyyyk..", "...kkyyyyyykk...",
        ".....kkkkkk.....", "................", "................"]),
    ("33031 formulas", [
        "................", "................", ".....kkk........", "....k...........",
        "....k...........", "..kkkkk.........", "....k...k...k...", "....k....k.k....",
        "....k.....k.....", "....k....k.k....", "....k...k...k...", "...k............",
        "..k.............", "................", "................"]),
    ("33188 tools", [
        "................", "......kk........", ".....kddk.......", "....kdddk..kk...",
        "....kddk..kddk..", "....kdddkkdddk..", ".....kdddddddk..", "......kdddddk...",
        ".....kdddddk....", "....kdddkkk.....", "...kdddk........", "..kdddk.........",
        "..kddk..........", "...kk...........", "................"]),
]

# The side bars' images (13 x 13, mask pure green).
SIDEBAR = [
    ("folder", [
        ".............", ".kkkkk.......", "kyyyyyk......", "kyyyyyykkkkk.",
        "kyyyyyyyyyyk.", "kyyyyyyyyyyk.", "kyyyyyyyyyyk.", "kyyyyyyyyyyk.",
        "kyyyyyyyyyyk.", "kkkkkkkkkkkk."]),
    ("open folder", [
        ".............", ".kkkkk.......", "kyyyyyk......", "kyyyyyykkkkk.",
        "kyykkkkkkkkkk", "kyykoooooooko", "kykooooooook.", "kykoooooook..",
        "kkoooooooook.", "kkkkkkkkkkk.."]),
    ("page", [
        "..kkkkkkk....", "..kwwwwwkk...", "..kwkkkwkwk..", "..kwwwwwkkkk.",
        "..kwkkkkkwwk.", "..kwwwwwwwwk.", "..kwkkkkkkwk.", "..kwwwwwwwwk.",
        "..kwkkkkkkwk.", "..kwwwwwwwwk.", "..kkkkkkkkkk."]),
    ("chart", [
        "k............", "k.........r..", "k........r...", "k...r...r....",
        "k..r.r.r.....", "k.r...r......", "kr...........", "k............",
        "kkkkkkkkkkkkk"]),
    ("indicator", [
        ".............", "...kkkkkkk...", "..kbbbbbbbk..", ".kbbwwwwwbbk.",
        ".kbbwbbbbbbk.", ".kbbwwwwbbbk.", ".kbbwbbbbbbk.", ".kbbwbbbbbbk.",
        "..kbbbbbbbk..", "...kkkkkkk..."]),
    ("star", [
        "......k......", ".....kyk.....", ".....kyk.....", "kkkkkyyykkkkk",
        ".kyyyyyyyyyk.", "..kyyyyyyyk..", "...kyyyyyk...", "..kyyyyyyyk..",
        "..kyyk.kyyk..", ".kyk.....kyk.", ".kk.......kk."]),
    ("information", [
        "....kkkkk....", "..kkcccccck..", ".kccccwcccck.", ".kcccccccccck.",
        "kccccwwcccck.", "kcccccwcccck.", "kcccccwcccck.", ".kccccwcccck.",
        ".kcccwwwccck.", "..kkcccccck..", "....kkkkk...."]),
    ("trade", [
        ".............", "..kkkkkkkkk..", ".kgggggggggk.", ".kgkkkkkkkgk.",
        ".kgkwwwwwkgk.", ".kgkkkkkkkgk.", ".kgggggggggk.", ".kgkgkgkgkgk.",
        ".kgggggggggk.", ".kgkgkgkgkgk.", ".kgggggggggk.", "..kkkkkkkkk.."]),
]


# The context sets' buttons (16 x 15), in the order of the tool bar's image list after the base
# pictures: drawn with a few strokes on a blank cell.
class Cell:
    def __init__(self):
        self.px = [["."] * 16 for _ in range(15)]

    def dot(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 15:
            self.px[y][x] = c
        return self

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)
        return self

    def box(self, x0, y0, x1, y1, edge, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                on_edge = x in (x0, x1) or y in (y0, y1)
                if on_edge or fill:
                    self.dot(x, y, edge if on_edge else fill)
        return self

    def text(self, s, x, y, c):
        for ch in s:
            rows = FONT35[ch]
            for dy, row in enumerate(rows):
                for dx, bit in enumerate(row):
                    if bit == "#":
                        self.dot(x + dx, y + dy, c)
            x += len(rows[0]) + 1
        return self

    def art(self, rows, x, y):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch != ".":
                    self.dot(x + dx, y + dy, ch)
        return self

    def rows(self):
        return ["".join(r) for r in self.px]


FONT35 = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#", "##", ".#", ".#", ".#"],
    "3": ["###", "..#", "###", "..#", "###"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "E": ["###", "#..", "##.", "#..", "###"],
    "T": ["###", ".#.", ".#.", ".#.", ".#."], "F": ["###", "#..", "##.", "#..", "#.."],
    "N": ["#..#", "##.#", "#.##", "#..#", "#..#"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "K": ["#.#", "##.", "#..", "##.", "#.#"], "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "S": ["###", "#..", "###", "..#", "###"], "?": ["###", "..#", ".##", "...", ".#."],
    "m": [".....", "####.", "#.#.#", "#.#.#", "#.#.#"], "i": ["#", ".", "#", "#", "#"],
}


def arrow(c, colour, right):
    head = [(0, 0), (1, -1), (1, 1), (2, -2), (2, 2), (3, -3), (3, 3)]
    for dx, dy in head:
        c.dot(11 - dx if right else 4 + dx, 7 + dy, colour)
    for dy in (-1, 0, 1):
        c.line(7 if right else 7, 7 + dy, 2 if right else 13, 7 + dy, colour)
    return c


def candles(c, x, colours):
    for i, (top, bottom, colour) in enumerate(colours):
        c.line(x + i * 4 + 1, top - 1, x + i * 4 + 1, bottom + 1, "k")
        c.box(x + i * 4, top, x + i * 4 + 2, bottom, "k", colour)
    return c


def clock(c, hand):
    c.art(["...kkkkk...", "..k.....k..", ".k.......k.", "k.........k", "k.........k", "k.........k",
           "k.........k", "k.........k", ".k.......k.", "..k.....k..", "...kkkkk..."], 2, 2)
    for y in range(3, 12):
        for x in range(3, 13):
            if c.px[y][x] == "." and (x - 7) ** 2 + (y - 7) ** 2 < 22:
                c.dot(x, y, "w")
    c.line(7, 7, 7, 4, "k")
    c.line(7, 7, hand[0], hand[1], "r")
    return c


def globe(c, colour):
    c.art(["...kkkkk...", "..k" + colour * 5 + "k..", ".k" + colour * 7 + "k.", "k" + colour * 9 + "k",
           "k" + colour * 9 + "k", "k" + colour * 9 + "k", "k" + colour * 9 + "k", "k" + colour * 9 + "k",
           ".k" + colour * 7 + "k.", "..k" + colour * 5 + "k..", "...kkkkk..."], 2, 2)
    c.line(7, 3, 7, 11, "w").line(3, 7, 11, 7, "w").line(5, 4, 5, 10, "w").line(9, 4, 9, 10, "w")
    return c


def period(label, colour):
    c = Cell().box(1, 1, 14, 13, "k", "w")
    width = sum(len(FONT35[ch][0]) + 1 for ch in label) - 1
    return c.text(label, 8 - (width + 1) // 2, 5, colour)


def hanzi(rows, colour):
    c = Cell().box(1, 1, 14, 13, "k", "w")
    return c.art([r.replace("#", colour) for r in rows], 3, 3)


def set_pictures():
    pics = []

    def add(name, cell):
        pics.append((name, cell.rows()))

    add("33669 ETF", Cell().box(0, 3, 15, 11, "k", "y").text("ETF", 2, 5, "k"))
    c = Cell()
    for x0, y0 in ((1, 1), (8, 1), (1, 8), (8, 8)):
        c.box(x0, y0, x0 + 6, y0 + 5, "k", "w").line(x0 + 1, y0 + 4, x0 + 5, y0 + 1, "r")
    add("33235 several securities", c)
    c = Cell().line(3, 12, 11, 4, "y").line(4, 12, 12, 4, "o").line(3, 11, 11, 3, "y")
    add("4104 drawing tools", c.line(12, 3, 13, 2, "k").line(2, 13, 3, 12, "k").line(12, 4, 13, 3, "k"))
    c = Cell().box(1, 1, 14, 13, "k", "w").line(2, 10, 5, 6, "r").line(5, 6, 8, 8, "r").line(8, 8, 13, 3, "r")
    add("33187 trend mode", c.line(2, 11, 13, 11, "b"))
    c = Cell().line(2, 1, 2, 13, "k").line(2, 13, 14, 13, "k")
    add("33234 axis kind", c.line(3, 12, 6, 9, "b").line(6, 9, 9, 5, "b").line(9, 5, 13, 2, "b"))
    c = Cell().box(1, 1, 14, 13, "k", "w")
    for i, n in enumerate((10, 8, 6, 4)):
        c.line(3, 3 + i * 3, 3 + n, 3 + i * 3, "r").line(3, 4 + i * 3, 3 + n, 4 + i * 3, "r")
    add("33082 ranking report", c)
    c = Cell().box(1, 1, 14, 13, "k", "w")
    for y in (4, 7, 10):
        c.line(2, y, 13, y, "n")
    add("33083 indicator report", c.line(6, 2, 6, 12, "n").line(10, 2, 10, 12, "n").box(1, 1, 14, 3, "k", "b"))
    c = Cell().box(2, 6, 4, 13, "k", "r").box(6, 3, 8, 13, "k", "r").box(10, 8, 12, 13, "k", "g")
    add("33084 strength report", c)
    c = Cell().box(1, 2, 9, 12, "k", "w").line(3, 5, 7, 5, "n").line(3, 7, 7, 7, "n").line(3, 9, 7, 9, "n")
    add("33199 report pages", c.box(10, 4, 14, 10, "k", "y"))
    c = Cell().art(["......k......", ".....kyk.....", ".....kyk.....", "kkkkkyyykkkkk", ".kyyyyyyyyyk.",
                    "..kyyyyyyyk..", "...kyyyyyk...", "..kyyykyyyk..", "..kyyk.kyyk..", ".kyk.....kyk.",
                    ".kk.......kk."], 1, 2)
    add("32963 marked", c)
    c = Cell().box(3, 1, 12, 13, "k", "c").text("i", 7, 4, "w").dot(7, 9, "w")
    add("31700 information", c)
    c = Cell().art(["....kk....", "...kyyk...", "..kyyyyk..", "..kyyyyk..", "..kyyyyk..", ".kyyyyyyk.",
                    ".kyyyyyyk.", "kyyyyyyyyk", "kkkkkkkkkk", "....kk...."], 3, 2)
    add("33768 alerts", c)
    c = Cell().box(1, 2, 14, 13, "k", "w").box(1, 2, 14, 4, "k", "r").line(4, 1, 4, 3, "k").line(11, 1, 11, 3, "k")
    for y in (6, 9, 11):
        for x in (3, 6, 9, 12):
            c.dot(x, y, "n")
    add("33066 trading day", c.box(8, 8, 10, 10, "b", "b"))
    add("33068 previous day", arrow(Cell().line(2, 3, 2, 11, "k"), "g", False))
    add("33067 next day", arrow(Cell().line(13, 3, 13, 11, "k"), "g", True))
    c = Cell().line(2, 2, 2, 12, "k").line(2, 2, 4, 2, "k").line(2, 12, 4, 12, "k")
    c.line(13, 2, 13, 12, "k").line(11, 2, 13, 2, "k").line(11, 12, 13, 12, "k")
    add("33070 interval", c.box(5, 6, 10, 8, "b", "c"))
    c = Cell().line(4, 2, 4, 12, "r").line(3, 3, 5, 3, "r").line(2, 4, 6, 4, "r")
    add("33078 sort key", c.line(11, 2, 11, 12, "g").line(10, 11, 12, 11, "g").line(9, 10, 13, 10, "g"))
    c = Cell().art(["....kkkkk....", "..kk.....kk..", ".k....r....k.", ".k....r....k.", "k.....r.....k",
                    "k..rrrrrrr..k", "k.....r.....k", ".k....r....k.", ".k....r....k.", "..kk.....kk..",
                    "....kkkkk...."], 1, 1)
    add("33077 reference security", c)
    add("31701 extended markets", globe(Cell(), "b"))
    add("31702 extended markets 2", globe(Cell(), "g"))
    add("31703 extended markets 3", globe(Cell(), "p"))
    c = Cell().box(1, 4, 11, 13, "k", "y").line(1, 3, 5, 3, "k")
    add("32792 add to sector", c.box(10, 1, 14, 5, "k", "g").line(12, 2, 12, 4, "w").line(11, 3, 13, 3, "w"))
    c = Cell().art(["......kkkk", ".....kyyk.", "....kyyk..", "...kyyk...", "..kyyyyyk.", ".kkkkyyk..",
                    "....kyk...", "...kyk....", "..kyk.....", "..kk......", ".k........"], 3, 2)
    add("33228 quick", c)
    c = Cell().art([".kkkkk.....", "k.....k....", "k.ccc.k....", "k.ccc.k....", "k.....k....", ".kkkkkk....",
                    "......kk...", ".......kk..", "........kk."], 2, 2)
    add("4002 watch", c)
    c = Cell().line(3, 1, 3, 13, "k").box(4, 2, 12, 7, "r", "r")
    add("4869 flag", c)
    c = candles(Cell(), 2, [(4, 8, "r"), (6, 11, "g"), (3, 9, "r")])
    add("33274 candles", c.line(1, 10, 5, 7, "y").line(5, 7, 9, 8, "y").line(9, 8, 14, 4, "y"))
    c = Cell()
    for i, h in enumerate((4, 7, 5, 9, 6, 3)):
        c.box(1 + i * 2 + i // 2, 13 - h, 2 + i * 2 + i // 2, 13, "r" if i % 2 else "g", "r" if i % 2 else "g")
    add("33263 volume", c)
    add("33292 periods", clock(Cell(), (10, 9)))
    add("33293 periods 2", clock(Cell(), (4, 9)))
    c = Cell().box(2, 1, 13, 13, "k", "b").line(4, 1, 4, 13, "w").line(6, 4, 11, 4, "w").line(6, 6, 11, 6, "w")
    add("33181 index history", c)
    add("33299 F5", Cell().box(1, 3, 14, 11, "k", "w").text("F5", 4, 5, "b"))
    add("33310 back", arrow(Cell(), "b", False))
    add("33311 forward", arrow(Cell(), "b", True))
    add("33312 stop", Cell().box(2, 2, 13, 12, "k", "r").line(5, 4, 10, 10, "w").line(10, 4, 5, 10, "w"))
    c = Cell().art(["....kkkk.k", "..kk....kk", ".k.....kkk", ".k........", "k.........", "k........k",
                    "k........k", ".k......k.", ".k......k.", "..kk..kk..", "....kk...."], 3, 2)
    add("33313 refresh", c)
    add("57667 help", Cell().box(2, 1, 13, 13, "k", "y").text("?", 6, 5, "b"))
    c = Cell().box(5, 3, 9, 13, "k", "y").box(1, 7, 5, 13, "k", "n").box(9, 9, 13, 13, "k", "o")
    add("33061 period ranking", c.text("1", 6, 5, "k"))
    c = Cell().line(1, 13, 14, 13, "k").line(1, 10, 1, 13, "k").line(14, 10, 14, 13, "k")
    c.line(7, 1, 7, 9, "g").line(8, 1, 8, 9, "g").line(4, 7, 7, 10, "g").line(11, 7, 8, 10, "g")
    add("9279 download", c.line(5, 7, 7, 9, "g").line(10, 7, 8, 9, "g"))
    c = Cell().art(["......kk......", "..kk.kddk.kk..", "..kdkddddkdk..", "...kddddddk...", ".kkdddkkdddkk.",
                    "kdddddk..kdddk", "kdddddk..kdddk", ".kkdddkkdddkk.", "...kddddddk...", "..kdkddddkdk..",
                    "..kk.kddk.kk..", "......kk......"], 1, 1)
    add("32958 settings", c)
    c = Cell().box(1, 1, 14, 13, "k", "w").box(1, 1, 14, 3, "k", "b").line(7, 3, 7, 13, "k").line(7, 8, 14, 8, "k")
    add("34393 layout manager", c)
    c = Cell().box(1, 1, 11, 11, "k", "w").box(1, 1, 11, 3, "k", "b").line(6, 3, 6, 11, "k")
    add("33654 layout setting", c.line(9, 13, 14, 8, "o").line(10, 13, 14, 9, "o").dot(8, 14, "k"))
    for cmd, label in ((4207, "1"), (4200, "5"), (4201, "15"), (4202, "30"), (4203, "60"), (4208, "Nm")):
        add("%d period %s" % (cmd, label), period(label, "b"))
    ri = ["#######", "#.....#", "#.....#", "#######", "#.....#", "#.....#", "#######"]
    zhou = ["#########", "#.......#", "#..###..#", "#...#...#", "#.#####.#", "#.......#", "#.#####.#",
            "#.#...#.#", "#.#####.#"]
    yue = ["..#####", "..#...#", "..#####", "..#...#", "..#####", ".#....#", "#....##"]
    add("4204 day", hanzi(["." + r for r in ri], "r"))
    add("4205 week", hanzi(zhou, "r"))
    add("4206 month", hanzi(["." + r for r in yue], "r"))
    days = Cell().box(1, 1, 14, 13, "k", "w").text("N", 2, 5, "r")
    add("4209 days", days.art(["rrrrr", "r...r", "r...r", "rrrrr", "r...r", "r...r", "rrrrr"], 8, 4))
    ji = [".....##..", "#########", "...###...", "..#.#.#..", ".#..#..#.", "..#####..", "....#....",
          "#########", "...##...."]
    nian = [".#.......", ".#######.", "#...#....", ".######..", "....#....", "#########", "....#....",
            "....#....", "....#...."]
    add("4210 season", hanzi(ji, "r"))
    add("4211 year", hanzi(nian, "r"))
    return pics


def pixels_of(rows, w, h, back):
    rows = glyph(rows, w, h)
    return [[PALETTE.get(ch, back) if ch != "." else back for ch in row] for row in rows]


def write_bmp(path, pix):
    """A 24-bit bottom-up BMP of rows of (r, g, b)."""
    h, w = len(pix), len(pix[0])
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pix):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header))
    with open(path, "wb") as f:
        f.write(file_header + header + data)


def strip(glyphs, w, h, back):
    rows = [[] for _ in range(h)]
    for _, g in glyphs:
        p = pixels_of(g, w, h, back)
        for y in range(h):
            rows[y] += p[y]
    return rows


def icon_image(size):
    """The program icon: a blue tile with a red and a green candle over a yellow price line."""
    pix = [[None] * size for _ in range(size)]
    s = size / 32.0
    for y in range(size):
        for x in range(size):
            inside = 2 * s <= x < size - 2 * s and 2 * s <= y < size - 2 * s
            if inside:
                pix[y][x] = (20, 60, 150, 255)
            elif 1 * s <= x < size - 1 * s and 1 * s <= y < size - 1 * s:
                pix[y][x] = (10, 30, 80, 255)
            else:
                pix[y][x] = (0, 0, 0, 0)

    def box(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)):
                if 0 <= x < size and 0 <= y < size:
                    pix[y][x] = c + (255,)

    box(9.5, 6, 10.5, 26, (230, 230, 230))
    box(7, 10, 13, 21, (220, 40, 40))
    box(21.5, 8, 22.5, 24, (230, 230, 230))
    box(19, 13, 25, 20, (40, 190, 70))
    span = int(24 * s)
    for i in range(span):
        x = int(4 * s) + i
        y = int(22 * s - 10 * s * i / span)
        if 0 <= x < size and 0 <= y < size:
            pix[y][x] = (250, 210, 40, 255)
    return pix


def write_ico(path, sizes):
    images = []
    for n in sizes:
        pix = icon_image(n)
        xor = bytearray()
        for row in reversed(pix):
            for r, g, b, a in row:
                xor += bytes((b, g, r, a))
        mask_stride = ((n + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(pix):
            bits = bytearray(mask_stride)
            for x, (_, _, _, a) in enumerate(row):
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        images.append((n, header + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in images:
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


# ---- The start-up's shared pictures (image lists, cursors, icons) ----------------------------

BLACK = (0, 0, 0)
# Bright colours only: black (and pure green) are the strips' mask colours.
MARKS = [(220, 40, 40), (40, 170, 60), (40, 90, 210), (240, 200, 30), (230, 120, 20),
         (40, 180, 200), (160, 70, 190), (200, 200, 200), (250, 120, 160), (140, 100, 60)]


def shape_hit(kind, u, v):
    """Whether the point (u, v) in [0, 1) x [0, 1) lies on shape `kind` (0..11)."""
    du, dv = u - 0.5, v - 0.5
    k = kind % 12
    if k == 0:   # disc
        return du * du + dv * dv <= 0.16
    if k == 1:   # square
        return abs(du) <= 0.36 and abs(dv) <= 0.36
    if k == 2:   # up triangle
        return 0.12 <= v <= 0.88 and abs(du) <= (v - 0.12) * 0.5
    if k == 3:   # down triangle
        return 0.12 <= v <= 0.88 and abs(du) <= (0.88 - v) * 0.5
    if k == 4:   # diamond
        return abs(du) + abs(dv) <= 0.42
    if k == 5:   # plus
        return (abs(du) <= 0.12 and abs(dv) <= 0.4) or (abs(dv) <= 0.12 and abs(du) <= 0.4)
    if k == 6:   # ring
        r = du * du + dv * dv
        return 0.06 <= r <= 0.17
    if k == 7:   # right arrow
        return (abs(dv) <= 0.1 and -0.4 <= du <= 0.05) or (0.0 <= du <= 0.4 and abs(dv) <= (0.4 - du) * 0.9)
    if k == 8:   # left arrow
        return (abs(dv) <= 0.1 and -0.05 <= du <= 0.4) or (-0.4 <= du <= 0.0 and abs(dv) <= (du + 0.4) * 0.9)
    if k == 9:   # bar
        return abs(dv) <= 0.14 and abs(du) <= 0.4
    if k == 10:  # cross
        return abs(abs(du) - abs(dv)) <= 0.09 and abs(du) <= 0.38
    return abs(du) <= 0.14 and abs(dv) <= 0.4   # upright bar


def shape_cell(kind, colour, w, h, back):
    """One image: the shape scaled to the cell, its outline drawn in a lighter tone."""
    light = tuple(min(255, c + 60) for c in colour)
    cell = [[back] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            # Keep the shape square in wide or tall cells.
            side = min(w, h)
            u = (x - (w - side) / 2 + 0.5) / side
            v = (y - (h - side) / 2 + 0.5) / side
            if 0 <= u < 1 and 0 <= v < 1 and shape_hit(kind, u, v):
                edge = not all(shape_hit(kind, u + a / side, v + b / side)
                               for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                cell[y][x] = light if edge and side >= 12 else colour
    return cell


def image_strip(count, w, h, back, start):
    rows = [[] for _ in range(h)]
    for i in range(count):
        cell = shape_cell(start + i, MARKS[(start + i) % len(MARKS)], w, h, back)
        for y in range(h):
            rows[y] += cell[y]
    return rows


# The image lists of the start-up: (bitmap, cell width, cell height, images, mask colour).
IMAGE_LISTS = [
    (242, 12, 12, 11, GREEN), (243, 12, 12, 6, BLACK), (244, 16, 16, 13, BLACK),
    (250, 64, 70, 7, GREEN), (251, 7, 21, 9, BLACK), (252, 20, 20, 4, BLACK),
    (253, 30, 15, 4, BLACK), (269, 6, 7, 6, BLACK), (270, 16, 16, 36, BLACK),
    (271, 12, 12, 12, BLACK), (272, 60, 18, 3, BLACK),
]

PROGRAM_CURSORS = [134, 361, 471, 362, 451, 453, 819, 4004, 407, 473, 474, 493, 516, 517]
PROGRAM_ICONS = [475, 476, 480, 481, 477, 478, 482, 483, 485, 486, 487, 488, 479, 484, 536, 537,
                 576, 577, 578, 579, 639, 652, 9108, 9158, 9159, 9160, 666, 9106, 9107, 9105,
                 730, 9112, 731, 9113, 9114, 9115, 9116, 9117, 9162, 9167, 9168, 1024]

ARROW = [
    "k...........", "kk..........", "kwk.........", "kwwk........", "kwwwk.......",
    "kwwwwk......", "kwwwwwk.....", "kwwwwwwk....", "kwwwwwwwk...", "kwwwwwwwwk..",
    "kwwwwwkkkkk.", "kwwkwwk.....", "kwk.kwwk....", "kk..kwwk....", "k....kwwk...",
    ".....kwwk...", "......kk....",
]


def cursor_image(n, index):
    """32 x 32 (r, g, b, a): the drawing, move and point cursors by their look, the others an
    arrow with a coloured mark of their own at the lower right; and the hot spot."""
    pix = [[(0, 0, 0, 0)] * 32 for _ in range(32)]

    def put(x, y, c):
        if 0 <= x < 32 and 0 <= y < 32:
            pix[y][x] = c + (255,)

    if n == 407:   # drawing: a pencil, its point at the lower left
        for i in range(20):
            for t in range(-2, 3):
                put(4 + i + t, 27 - i + t, (240, 200, 30) if abs(t) < 2 else BLACK)
        for i in range(3):
            put(2 + i, 29 - i, BLACK)
        return pix, (2, 29)
    if n == 473:   # move: four arrows
        for i in range(-11, 12):
            for t in (-1, 0, 1):
                put(16 + i, 16 + t, BLACK)
                put(16 + t, 16 + i, BLACK)
        for d in range(5):
            for t in range(-d, d + 1):
                put(16 + t, 4 + d, BLACK)
                put(16 + t, 28 - d, BLACK)
                put(4 + d, 16 + t, BLACK)
                put(28 - d, 16 + t, BLACK)
        return pix, (16, 16)
    if n == 474:   # point: a cross-hair with a ring
        for i in range(-12, 13):
            if abs(i) > 2:
                put(16 + i, 16, BLACK)
                put(16, 16 + i, BLACK)
        for y in range(32):
            for x in range(32):
                r = (x - 16) ** 2 + (y - 16) ** 2
                if 30 <= r <= 45:
                    put(x, y, (220, 40, 40))
        return pix, (16, 16)
    for y, row in enumerate(ARROW):
        for x, ch in enumerate(row):
            if ch != ".":
                put(x, y, PALETTE[ch])
    cell = shape_cell(index, MARKS[index % len(MARKS)], 12, 12, None)
    for y in range(12):
        for x in range(12):
            if cell[y][x] is not None:
                put(18 + x, 18 + y, cell[y][x])
    return pix, (0, 0)


def icon_tile(index):
    """32 x 32 (r, g, b, a): a framed tile in one of the colours, a shape of its own on it."""
    back = MARKS[(index * 7 + 3) % len(MARKS)]
    dark = tuple(c // 3 for c in back)
    pix = [[(0, 0, 0, 0)] * 32 for _ in range(32)]
    for y in range(1, 31):
        for x in range(1, 31):
            edge = x in (1, 30) or y in (1, 30)
            pix[y][x] = (dark if edge else back) + (255,)
    cell = shape_cell(index, (255, 255, 255) if sum(back) < 450 else (30, 30, 30), 22, 22, None)
    for y in range(22):
        for x in range(22):
            if cell[y][x] is not None:
                pix[5 + y][5 + x] = cell[y][x] + (255,)
    return pix


def dib_entry(pix, n):
    xor = bytearray()
    for row in reversed(pix):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    stride = ((n + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pix):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def write_one_image(path, kind, data, n, hot):
    out = struct.pack("<HHH", 0, kind, 1)
    planes, bits = (hot[0], hot[1]) if kind == 2 else (1, 32)
    out += struct.pack("<BBBBHHII", n, n, 0, 0, planes, bits, len(data), 22)
    with open(path, "wb") as f:
        f.write(out + data)


def draw_startup_pictures():
    os.makedirs(PROGRAM_IMAGES, exist_ok=True)
    # The splitter cursors are the toolkit's pictures; the program holds copies of them.
    for n in (463, 470):
        shutil.copyfile(os.path.join(IMAGES, "%d.cur" % n), os.path.join(PROGRAM_IMAGES, "%d.cur" % n))
    for start, (bitmap, w, h, count, mask) in enumerate(IMAGE_LISTS):
        write_bmp(os.path.join(PROGRAM_IMAGES, "%d.bmp" % bitmap),
                  image_strip(count, w, h, mask, start * 3))
    for i, n in enumerate(PROGRAM_CURSORS):
        pix, hot = cursor_image(n, i)
        write_one_image(os.path.join(PROGRAM_IMAGES, "%d.cur" % n), 2, dib_entry(pix, 32), 32, hot)
    for i, n in enumerate(PROGRAM_ICONS):
        write_one_image(os.path.join(PROGRAM_IMAGES, "%d.ico" % n), 1,
                        dib_entry(icon_tile(i), 32), 32, None)


# ---- The chart icons: plain shapes in the formula colours, with a dark outline.

CHART_COLOURS = [(220, 30, 30), (20, 150, 40), (30, 80, 200), (240, 200, 30), (150, 60, 180),
                 (40, 170, 200)]
OUTLINE = (40, 40, 40)


def inside_polygon(px, py, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def flipped(pts):
    return [(x, 1.0 - y) for x, y in pts]


UP_ARROW = [(0.5, 0.03), (0.95, 0.5), (0.68, 0.5), (0.68, 0.97), (0.32, 0.97), (0.32, 0.5),
            (0.05, 0.5)]
UP_TRIANGLE = [(0.5, 0.06), (0.95, 0.92), (0.05, 0.92)]

# Each shape: a test of a point of the unit square.
CHART_SHAPES = [
    lambda x, y: inside_polygon(x, y, UP_ARROW),
    lambda x, y: inside_polygon(x, y, flipped(UP_ARROW)),
    lambda x, y: (x - 0.5) ** 2 + (y - 0.5) ** 2 < 0.45 ** 2,
    lambda x, y: 0.1 < x < 0.9 and 0.1 < y < 0.9,
    lambda x, y: abs(x - 0.5) + abs(y - 0.5) < 0.47,
    lambda x, y: inside_polygon(x, y, UP_TRIANGLE),
    lambda x, y: inside_polygon(x, y, flipped(UP_TRIANGLE)),
]


def shape_picture(size, shape, colour):
    """The shape filled in the colour over transparency, its edge pixels in the outline colour."""
    fill = [[shape((x + 0.5) / size, (y + 0.5) / size) for x in range(size)] for y in range(size)]

    def filled(x, y):
        return 0 <= x < size and 0 <= y < size and fill[y][x]

    pix = [[(0, 0, 0, 0)] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if not fill[y][x]:
                continue
            edge = not all(filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            pix[y][x] = (OUTLINE if edge else colour) + (255,)
    return pix


def write_formula_icons():
    """Icons 821 to 861 (16 x 16) of the icon-drawing function: icon 820 + n is shape (n - 1) mod 7
    (up arrow, down arrow, circle, square, diamond, up and down triangle) in colour (n - 1) / 7."""
    for n in range(1, 42):
        pix = shape_picture(16, CHART_SHAPES[(n - 1) % 7], CHART_COLOURS[(n - 1) // 7])
        write_one_image(os.path.join(IMAGES, "%d.ico" % (820 + n)), 1, dib_entry(pix, 16), 16, None)


# The signal icons (32 x 32) among the start-up's icons, drawn over their tiles: those drawn below
# the price point up to it, those above point down.
SIGNAL_ICONS = [
    (475, 0, (220, 30, 30)), (476, 6, (20, 150, 40)), (477, 5, (220, 30, 30)),
    (478, 1, (20, 150, 40)), (485, 0, (230, 120, 20)), (486, 1, (30, 80, 200)),
    (487, 6, (150, 60, 180)), (488, 5, (40, 170, 200)),
]


def write_signal_icons():
    for number, shape, colour in SIGNAL_ICONS:
        pix = shape_picture(32, CHART_SHAPES[shape], colour)
        write_one_image(os.path.join(PROGRAM_IMAGES, "%d.ico" % number), 1, dib_entry(pix, 32), 32, None)


# ---- The custom T-quote column dialog's item picture (595.ico) ----------------------------------

COLUMN_HEAD = (30, 80, 200)
COLUMN_BODY = (255, 255, 255)
COLUMN_LINE = (120, 120, 120)


def keyguy_picture(w, h):
    """The keyboard wizard's background: rounded corners in the transparent green, a dark caption
    strip with a close box, a lighter body framing the edit line and the list."""
    caption, body, edge, box = (36, 60, 112), (214, 222, 236), (20, 32, 70), (200, 60, 60)
    pix = [[body for _ in range(w)] for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if y < 22:
                pix[y][x] = caption
            if x in (0, w - 1) or y in (0, h - 1):
                pix[y][x] = edge
    for y in range(4, 19):
        for x in range(w - 22, w - 7):
            pix[y][x] = box if (x - (w - 22)) not in (0, 14) and y not in (4, 18) else edge
    for k in range(4):
        for y, x in ((k, 0), (0, k), (k, w - 1), (0, w - 1 - k), (h - 1 - k, 0), (h - 1, k),
                     (h - 1 - k, w - 1), (h - 1, w - 1 - k)):
            if k < 3 or (y, x) in ((0, 0), (0, w - 1), (h - 1, 0), (h - 1, w - 1)):
                pix[y][x] = GREEN
    return pix


def draw_keyguy_pictures():
    write_bmp(os.path.join(IMAGES, "701.bmp"), keyguy_picture(173, 228))
    write_bmp(os.path.join(IMAGES, "702.bmp"), keyguy_picture(285, 340))


def column_item_icon():
    """16 x 16 (r, g, b, a): a white column with a blue head and grey lines, framed in grey."""
    pix = [[(0, 0, 0, 0)] * 16 for _ in range(16)]
    for y in range(1, 15):
        for x in range(3, 13):
            if x in (3, 12) or y in (1, 14):
                colour = COLUMN_LINE
            elif y <= 4:
                colour = COLUMN_HEAD
            elif y % 3 == 0 and 5 <= x <= 10:
                colour = COLUMN_LINE
            else:
                colour = COLUMN_BODY
            pix[y][x] = colour + (255,)
    return pix


def draw_column_item_icon():
    write_one_image(os.path.join(IMAGES, "595.ico"), 1, dib_entry(column_item_icon(), 16), 16, None)


# The dialogs' list icons (16 x 16) and the help dialog's big icon (814, 32 x 32, drawn at twice
# the size): 324 a security and 325 a my-stock in the ex-rights query (324 also a binding of the
# indicator templates, 806 a template), 618 a user line in the line browser, 534 the program, 535 data and connections and 377
# information in the status dialog.
DIALOG_ICONS = {
    324: ["................", ".nnnnnnnnnnnn...", ".nwwwwwwwwwwn...", ".nwwwwwwwwbwn...",
          ".nwwwwwwwbwwn...", ".nwwbwwwbwwwn...", ".nwbwbwbwwwwn...", ".nbwwwbwwwwwn...",
          ".nwwwwwwwwwwn...", ".nwrwgwrwgwwn...", ".nwrwgwrwgwwn...", ".nwrwgwrwgwwn...",
          ".nwwwwwwwwwwn...", ".nnnnnnnnnnnn...", "................", "................"],
    325: ["................", ".......r........", "......rrr.......", "......rrr.......",
          ".....rrrrr......", "rrrrrrryrrrrrrr.", ".rrrrryyyrrrrr..", "..rrrryyyrrrr...",
          "...rrrrrrrrr....", "...rrrrrrrrr....", "..rrrrr.rrrrr...", "..rrrr...rrrr...",
          ".rrr.......rrr..", ".rr.........rr..", "................", "................"],
    534: ["................", "bbbbbbbbbbbbbbb.", "bwbbbbbbbbbbwbb.", "bbbbbbbbbbbbbbb.",
          "bwwwwwwwwwwwwwb.", "bwwwwwwwwwwwwwb.", "bwwrwwwwwwwwwwb.", "bwwrwwwwwgwwwwb.",
          "bwrrrwwwgggwwwb.", "bwwrwwwwwgwwwwb.", "bwwrwwwwwgwwwwb.", "bwwwwwwwwwwwwwb.",
          "bwwwwwwwwwwwwwb.", "bbbbbbbbbbbbbbb.", "................", "................"],
    535: ["................", "....gggggggg....", "..gg........gg..", "..g..........g..",
          "..gg........gg..", "..g.gggggggg.g..", "..g..........g..", "..gg........gg..",
          "..g.gggggggg.g..", "..g..........g..", "..gg........gg..", "..g.gggggggg.g..",
          "..g..........g..", "...gg......gg...", ".....gggggg.....", "................"],
    377: ["................", ".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbbbwwbbbbb..",
          "..bbbbbwwbbbbb..", ".bbbbbbbbbbbbbb.", ".bbbbbwwwbbbbbb.", ".bbbbbbwwbbbbbb.",
          ".bbbbbbwwbbbbbb.", ".bbbbbbwwbbbbbb.", "..bbbbbwwbbbbb..", "..bbbbwwwwbbbb..",
          "...bbbbbbbbbb...", ".....bbbbbb.....", "................", "................"],
    618: ["................", "..............r.", ".............r..", "............r...",
          "...........r....", "..........r.....", ".........r......", "........r.......",
          ".......r........", "......r.........", ".....r..........", "....r...........",
          "...r............", "..b.............", ".bbb............", "..b............."],
    806: ["................", ".bbbbbbbbbbbbbb.", ".bwwwwwwwwwwwwb.", ".bwrwwwwwwrwwwb.",
          ".bwrrwwwwrrrwwb.", ".bwwrrwwrrwrwwb.", ".bwwwrrrrwwwrwb.", ".bbbbbbbbbbbbbb.",
          ".bwwwwwwwwwwwwb.", ".bwgwgwwgwwwgwb.", ".bwgwgwgggwggwb.", ".bbbbbbbbbbbbbb.",
          ".bwwwwwwwwwwwwb.", ".bwyyywyyywyywb.", ".bbbbbbbbbbbbbb.", "................"],
    812: ["................", "....bbbbbbbb....", "...bwwwwwwwwb...", "...bwwwwwwwwb...",
          "...bwwwwwwwwb...", "...bwwwwwwwwb...", "...bbbbbbbbbb...", "..bbbbbbbbbbbb..",
          "..bwwwwwwwwwwb..", "..bbbbbbbbbbbb..", "...b........b...", "...b........b...",
          "..bbb......bbb..", "................", "................", "................"],
    814: ["................", ".....bbbbbb.....", "...bbbbbbbbbb...", "..bbbbwwwwbbbb..",
          "..bbbwwbbwwbbb..", ".bbbbbbbbwwbbbb.", ".bbbbbbbwwbbbbb.", ".bbbbbbwwbbbbbb.",
          ".bbbbbbwwbbbbbb.", ".bbbbbbbbbbbbbb.", "..bbbbbwwbbbbb..", "..bbbbbwwbbbbb..",
          "...bbbbbbbbbb...", ".....bbbbbb.....", "................", "................"],
}


def glyph_icon(rows, scale):
    """(r, g, b, a) rows of a 16 x 16 glyph, each pixel drawn scale x scale; "." is transparent."""
    out = []
    for row in glyph(rows, 16, 16):
        line = []
        for ch in row:
            px = (0, 0, 0, 0) if ch == "." else PALETTE[ch] + (255,)
            line += [px] * scale
        out += [list(line) for _ in range(scale)]
    return out


# The trade-direction strip (241.bmp, 16 x 16 cells masked by pure blue): active buy, active
# sell, neutral; the host speed test's rows take the second for a measured host, the third for a
# failed one.
MASK_BLUE = (0, 0, 255)
DIRECTIONS = [
    ("active buy", [
        "................", ".......r........", "......rrr.......", ".....rrrrr......",
        "....rrrrrrr.....", "...rrrrrrrrr....", "..rrrrrrrrrrr...", "......rrr.......",
        "......rrr.......", "......rrr.......", "......rrr.......", "......rrr.......",
        "......rrr.......", "......rrr.......", "................", "................"]),
    ("active sell", [
        "................", "......ggg.......", "......ggg.......", "......ggg.......",
        "......ggg.......", "......ggg.......", "......ggg.......", "......ggg.......",
        "..ggggggggggg...", "...ggggggggg....", "....ggggggg.....", ".....ggggg......",
        "......ggg.......", ".......g........", "................", "................"]),
    ("neutral", [
        "................", "................", "................", "................",
        "................", "................", "..nnnnnnnnnnnn..", "..nnnnnnnnnnnn..",
        "..nnnnnnnnnnnn..", "................", "................", "................",
        "................", "................", "................", "................"]),
]


def draw_dialog_icons():
    for number, rows in DIALOG_ICONS.items():
        scale = 2 if number == 814 else 1
        write_one_image(os.path.join(IMAGES, "%d.ico" % number), 1,
                        dib_entry(glyph_icon(rows, scale), 16 * scale), 16 * scale, None)


def draw_credits_picture():
    """The credits' picture line (CREDITS.bmp, 96 x 28): the program's candles on a blue band."""
    w, h = 96, 28
    pix = [[(10, 30, 80)] * w for _ in range(h)]
    for y in range(2, h - 2):
        for x in range(2, w - 2):
            pix[y][x] = (20, 60 + y * 2, 150)
    for x0, top, bottom, colour in ((14, 6, 20, (220, 40, 40)), (30, 10, 24, (40, 190, 70)),
                                    (46, 4, 18, (220, 40, 40)), (62, 8, 22, (40, 190, 70)),
                                    (78, 5, 16, (220, 40, 40))):
        for y in range(top - 2, bottom + 2):
            pix[y][x0 + 2] = (230, 230, 230)
        for y in range(top, bottom):
            for x in range(x0, x0 + 5):
                pix[y][x] = colour
    write_bmp(os.path.join(IMAGES, "CREDITS.bmp"), pix)


def draw_splash_picture():
    """The splash window's picture (progdir/load.bmp, 480 x 280): candles over a price line on a
    dark blue field, framed."""
    w, h = 480, 280
    pix = [[(10, 24, 60)] * w for _ in range(h)]
    for y in range(h):
        for x in range(w):
            if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
                pix[y][x] = (200, 170, 60)
            else:
                pix[y][x] = (12, 30 + y // 6, 70 + y // 4)
    closes = [150, 138, 144, 126, 118, 124, 108, 112, 96, 102, 88, 92, 76, 84, 70]
    for i, close in enumerate(closes):
        x0 = 40 + i * 27
        opening = closes[i - 1] if i else 160
        top, bottom = min(opening, close), max(opening, close) + 1
        colour = (220, 40, 40) if close < opening else (40, 190, 70)
        for y in range(top - 12, bottom + 12):
            pix[y][x0 + 7] = (230, 230, 230)
        for y in range(top, bottom + 6):
            for x in range(x0, x0 + 15):
                pix[y][x] = colour
    for x in range(30, w - 30):
        y = int(230 - (x - 30) * 90 / (w - 60))
        for d in (0, 1):
            pix[y + d][x] = (250, 210, 40)
    for y in range(250, 262):
        for x in range(40, w - 40):
            pix[y][x] = (60, 90, 150) if x < 40 + (w - 80) * 2 // 3 else (30, 50, 90)
    write_bmp(os.path.join(HERE, "..", "progdir", "load.bmp"), pix)


# The drawing tool bar's buttons (16 x 15, bitmap 804), in the order of the frame's button list:
# each a small figure of the line or mark the tool draws.
DRAW_TOOLS = [
    (4105, "line"), (4106, "ray"), (4107, "segment"), (4129, "arrow"), (4130, "hline"),
    (4134, "vline"), (4141, "parallel"), (4142, "channel"), (4135, "rect"), (4138, "ellipse"),
    (4124, "arc"), (4125, "fan"), (4136, "fib"), (4120, "gann"), (4131, "cycle"), (4132, "wave"),
    (4146, "up"), (4147, "down"), (4148, "flag"), (4149, "star"), (4150, "cross"), (4127, "tri"),
    (4128, "zigzag"), (4108, "line"), (4109, "ray"), (4110, "parallel"), (4111, "channel"),
    (4112, "fib"), (4113, "gann"), (4114, "cycle"), (4145, "rect"), (4143, "ellipse"),
    (4115, "arc"), (4144, "fan"), (4121, "wave"), (4116, "zigzag"), (4117, "tri"), (4126, "up"),
    (4140, "down"), (4119, "text"), (4122, "flag"), (4123, "star"), (4139, "cross"),
    (4118, "hline"), (4133, "vline"), (33665, "lock"), (4195, "copy"), (4196, "delete"),
    (33668, "eye"), (4137, "segment"), (33666, "list"), (4101, "pointer"), (33695, "arrow"),
    (33696, "hline"), (5350, "bell"), (4101, "pointer"), (33697, "up"), (33698, "down"),
    (33699, "cross"),
]

DRAW_COLOURS = [(30, 80, 200), (220, 30, 30), (20, 150, 40), (150, 60, 180), (230, 120, 20)]


def draw_tool_cell(kind, colour, w=16, h=15):
    pix = [[FACE] * w for _ in range(h)]
    k = (0, 0, 0)

    def dot(x, y, c=colour):
        if 0 <= x < w and 0 <= y < h:
            pix[y][x] = c

    def line(x0, y0, x1, y1, c=colour):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            dot(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ring(cx, cy, rx, ry, c=colour, a0=0, a1=360):
        import math
        for a in range(a0, a1, 6):
            t = math.radians(a)
            dot(round(cx + rx * math.cos(t)), round(cy - ry * math.sin(t)), c)

    if kind == "line":
        line(1, 13, 14, 1)
    elif kind == "ray":
        line(2, 12, 15, 2); dot(2, 12, k); dot(3, 12, k); dot(2, 11, k)
    elif kind == "segment":
        line(2, 12, 13, 2); [dot(x, y, k) for x, y in ((2, 12), (13, 2), (1, 12), (14, 2))]
    elif kind == "arrow":
        line(2, 12, 13, 2); line(13, 2, 9, 2); line(13, 2, 13, 6)
    elif kind == "hline":
        line(1, 7, 14, 7); dot(1, 6, k); dot(14, 6, k)
    elif kind == "vline":
        line(7, 1, 7, 13); dot(6, 1, k); dot(6, 13, k)
    elif kind == "parallel":
        line(1, 10, 12, 2); line(3, 13, 14, 5)
    elif kind == "channel":
        line(1, 9, 14, 3); line(1, 13, 14, 7); line(1, 11, 14, 5, k)
    elif kind == "rect":
        line(2, 3, 13, 3); line(2, 11, 13, 11); line(2, 3, 2, 11); line(13, 3, 13, 11)
    elif kind == "ellipse":
        ring(7, 7, 6, 4)
    elif kind == "arc":
        ring(7, 11, 6, 8, colour, 0, 181)
    elif kind == "fan":
        for y in (1, 5, 9):
            line(1, 13, 14, y)
    elif kind == "fib":
        for y in (2, 5, 8, 10, 13):
            line(1, y, 14, y, colour if y % 2 else k)
    elif kind == "gann":
        line(1, 13, 14, 1); line(1, 13, 14, 7); line(1, 13, 8, 1)
    elif kind == "cycle":
        for x in (2, 6, 10, 14):
            line(x, 2, x, 12)
        line(1, 13, 14, 13, k)
    elif kind == "wave":
        ring(4, 8, 3, 4, colour, 0, 181); ring(11, 8, 3, 4, colour, 180, 361)
    elif kind == "zigzag":
        line(1, 12, 4, 3); line(4, 3, 8, 10); line(8, 10, 11, 4); line(11, 4, 14, 8)
    elif kind == "up":
        line(7, 2, 2, 8); line(7, 2, 12, 8); line(7, 2, 7, 13); line(5, 4, 9, 4)
    elif kind == "down":
        line(7, 12, 2, 6); line(7, 12, 12, 6); line(7, 1, 7, 12); line(5, 10, 9, 10)
    elif kind == "flag":
        line(3, 1, 3, 13, k); line(4, 2, 12, 2); line(12, 2, 9, 5); line(9, 5, 12, 8); line(4, 8, 12, 8)
    elif kind == "star":
        line(7, 1, 7, 13); line(1, 7, 13, 7); line(3, 3, 11, 11); line(3, 11, 11, 3)
    elif kind == "cross":
        line(2, 2, 12, 12); line(2, 12, 12, 2)
    elif kind == "tri":
        line(7, 2, 1, 12); line(7, 2, 13, 12); line(1, 12, 13, 12)
    elif kind == "text":
        line(3, 2, 12, 2); line(7, 2, 7, 12); line(5, 12, 9, 12)
    elif kind == "lock":
        ring(7, 5, 3, 3, k, 0, 181); line(3, 6, 11, 6); line(3, 12, 11, 12); line(3, 6, 3, 12); line(11, 6, 11, 12)
    elif kind == "copy":
        line(2, 2, 9, 2, k); line(2, 2, 2, 9, k); line(5, 5, 13, 5); line(5, 12, 13, 12); line(5, 5, 5, 12); line(13, 5, 13, 12)
    elif kind == "delete":
        line(3, 3, 11, 11, (220, 30, 30)); line(3, 11, 11, 3, (220, 30, 30)); line(2, 13, 12, 13, k)
    elif kind == "eye":
        ring(7, 7, 6, 3, k); ring(7, 7, 1, 1)
    elif kind == "list":
        for y in (3, 7, 11):
            dot(2, y, k); line(5, y, 13, y)
    elif kind == "pointer":
        line(4, 1, 4, 12, k); line(4, 1, 11, 8, k); line(4, 12, 7, 9, k); line(7, 9, 11, 8, k)
    elif kind == "bell":
        ring(7, 7, 4, 5, colour, 0, 181); line(3, 7, 3, 11); line(11, 7, 11, 11); line(2, 11, 12, 11); dot(7, 13, k)
    return pix


def draw_drawing_toolbar():
    rows = [[] for _ in range(15)]
    for n, (_, kind) in enumerate(DRAW_TOOLS):
        cell = draw_tool_cell(kind, DRAW_COLOURS[n % len(DRAW_COLOURS)])
        for y in range(15):
            rows[y] += cell[y]
    write_bmp(os.path.join(IMAGES, "804.bmp"), rows)


# The caption bar's pictures (resource library, by name): the background strip, the menu buttons'
# face (normal, pressed), the four caption buttons (web site, trading, information, quotes: a
# sign on a face, normal and pressed) and the system buttons (close, restore, minimise,
# maximise; normal, pressed, hover). Green is transparent.
def caption_face(w, h, top, bottom):
    return [[tuple(top[c] + (bottom[c] - top[c]) * y // max(1, h - 1) for c in range(3)) for _ in range(w)]
            for y in range(h)]


def draw_caption_pictures():
    write_bmp(os.path.join(IMAGES, "IDB_CAPTIONBAR_BK.bmp"), caption_face(8, 24, (70, 110, 170), (28, 58, 110)))
    write_bmp(os.path.join(IMAGES, "IDB_CAPTIONBAR_MENUBK_N.bmp"), caption_face(8, 20, (70, 110, 170), (40, 80, 140)))
    write_bmp(os.path.join(IMAGES, "IDB_CAPTIONBAR_MENUBK_D.bmp"), caption_face(8, 20, (20, 40, 90), (45, 75, 130)))
    signs = {
        0: ["....kkkk....", "..kkwwwwkk..", ".kwwkwwkwwk.", ".kwkwwwwkwk.", "kkkkkkkkkkkk",
            ".kwkwwwwkwk.", ".kwwkwwkwwk.", "..kkwwwwkk..", "....kkkk...."],
        1: ["....yy......", "...yyyy.....", "..yy..yy....", "...yyyy.....", "....yy..yy..",
            "......yyyy..", ".....yy..yy.", "......yyyy..", ".......yy..."],
        2: ["kkkkkkkkkkk.", "kwwwwwwwwwk.", "kwkkkkwwwwk.", "kwkkkkwkkwk.", "kwwwwwwwwwk.",
            "kwkkkkkkkwk.", "kwwwwwwwwwk.", "kwkkkkkkkwk.", "kkkkkkkkkkk."],
        3: ["..........r.", ".........rr.", "........r.r.", "..r....r....", ".r.r..r.....",
            "r...rr......", "............", "kkkkkkkkkkkk", "............"],
    }
    for n, rows in signs.items():
        for state, (top, bottom) in (("N", ((80, 125, 185), (40, 80, 140))), ("D", ((25, 50, 100), (50, 85, 140)))):
            pix = caption_face(36, 20, top, bottom)
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch != ".":
                        pix[5 + y][12 + x] = PALETTE[ch]
            write_bmp(os.path.join(IMAGES, "IDB_CAPTIONBAR_BT%d_%s.bmp" % (n, state)), pix)
    marks = {
        "CLOSEBT": ["k.....k", ".k...k.", "..k.k..", "...k...", "..k.k..", ".k...k.", "k.....k"],
        "STOREBT": ["..kkkkk", "..k...k", "kkkkk.k", "k...kkk", "k...k..", "k...k..", "kkkkk.."],
        "MINBT": [".......", ".......", ".......", ".......", ".......", ".......", "kkkkkkk"],
        "MAXBT": ["kkkkkkk", "kkkkkkk", "k.....k", "k.....k", "k.....k", "k.....k", "kkkkkkk"],
    }
    for name, rows in marks.items():
        for state, face, ink in (("N", (60, 100, 160), (255, 255, 255)), ("D", (20, 40, 90), (220, 220, 220)),
                                 ("O", (200, 60, 60) if name == "CLOSEBT" else (100, 145, 205), (255, 255, 255))):
            pix = [[face] * 18 for _ in range(16)]
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch == "k":
                        pix[4 + y][5 + x] = ink
            write_bmp(os.path.join(IMAGES, "IDB_CAPTIONBAR_SYS_%s_%s.bmp" % (name, state)), pix)


# The big tool bar (tool-bar resource 980): the main tool bar's pictures twice their size, normal
# (980), hot (981, lighter) and disabled (982, grey), on the true-colour bar's transparent magenta.
def draw_big_toolbar():
    magenta = (255, 0, 255)
    def big(glyphs, tone):
        rows = [[] for _ in range(30)]
        for _, g in glyphs:
            p = pixels_of(g, 16, 15, None)
            for y in range(30):
                for x in range(32):
                    c = p[y // 2][x // 2]
                    rows[y].append(magenta if c is None else tone(c))
        return rows
    glyphs = TOOLBAR + set_pictures()
    write_bmp(os.path.join(IMAGES, "980.bmp"), big(glyphs, lambda c: c))
    write_bmp(os.path.join(IMAGES, "981.bmp"), big(glyphs, lambda c: tuple(min(255, v + (255 - v) // 3) for v in c)))
    write_bmp(os.path.join(IMAGES, "982.bmp"), big(glyphs, lambda c: (sum(c) // 3 // 2 + 100,) * 3))


# The unified login window's windowless buttons (IDR_BT_*): four frames side by side (normal,
# hover, pressed, disabled) on pure green, which the window shows through; a caption drawn by the
# window goes over the faces without a sign.
def login_button_strip(w, h, top, bottom, rows=None, ink=(255, 255, 255)):
    shades = ((0, 0), (30, 30), (-35, -35), None)
    out = [[] for _ in range(h)]
    for shade in shades:
        if shade is None:
            t, b, k = (200, 200, 200), (170, 170, 170), (235, 235, 235)
        else:
            t = tuple(max(0, min(255, c + shade[0])) for c in top)
            b = tuple(max(0, min(255, c + shade[1])) for c in bottom)
            k = ink
        pix = caption_face(w, h, t, b)
        edge = tuple(max(0, c - 60) for c in b)
        for y in range(h):
            for x in range(w):
                if x in (0, w - 1) or y in (0, h - 1):
                    pix[y][x] = edge
        for y, x in ((0, 0), (0, w - 1), (h - 1, 0), (h - 1, w - 1)):
            pix[y][x] = GREEN
        if rows:
            gy, gx = (h - len(rows)) // 2, (w - len(rows[0])) // 2
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch == "k":
                        pix[gy + y][gx + x] = k
        for y in range(h):
            out[y] += pix[y]
    return out


def draw_login_buttons():
    blue = ((90, 140, 210), (40, 85, 160))
    grey = ((150, 160, 175), (100, 110, 130))
    signs = {
        "IDR_BT_CLOSE": (20, 20, ((220, 90, 80), (170, 40, 40)),
                         ["k.....k", ".k...k.", "..k.k..", "...k...", "..k.k..", ".k...k.", "k.....k"]),
        "IDR_BT_MIN": (20, 20, blue, [".......", ".......", ".......", ".......", ".......", "kkkkkkk"]),
        "IDR_BT_SET": (20, 20, blue, ["kkkkkkk", ".......", "kkkkkkk", ".......", "kkkkkkk"]),
        "IDR_BT_SOFTKEY": (24, 22, grey, ["kkkkkkkkkkk", "k.k.k.k.k.k", "kkkkkkkkkkk", "k.k.k.k.k.k",
                                          "kkkkkkkkkkk", "k..kkkkk..k", "kkkkkkkkkkk"]),
        "IDR_BT_DROP_DOWN": (18, 22, grey, ["kkkkkkk", ".kkkkk.", "..kkk..", "...k..."]),
        "IDR_BT_CA": (24, 22, grey, ["..kkk......", ".k...k.....", ".k...kkkkkk", ".k...k..k.k", "..kkk......"]),
    }
    for name, (w, h, (top, bottom), rows) in signs.items():
        write_bmp(os.path.join(IMAGES, name + ".bmp"), login_button_strip(w, h, top, bottom, rows))
    faces = {
        "IDR_BT_OK": (90, 28, ((235, 120, 40), (200, 70, 20))),
        "IDR_BT_CANCEL": (90, 28, grey),
        "IDR_BT_ADDZH2": (90, 28, ((235, 120, 40), (200, 70, 20))),
        "IDR_BT_CANCELADDZH": (90, 28, grey),
        "IDR_BT_SEL2": (100, 24, blue),
        "IDR_BT_ADDZH1": (26, 22, blue),
        "IDR_BT_CHANGEZHTYPE": (26, 22, blue),
    }
    for name, (w, h, (top, bottom)) in faces.items():
        write_bmp(os.path.join(IMAGES, name + ".bmp"), login_button_strip(w, h, top, bottom))


def write_png(path, pix):
    """An 8-bit RGBA PNG of rows of (r, g, b, a)."""
    import zlib
    h, w = len(pix), len(pix[0])
    raw = bytearray()
    for row in pix:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# The strategy strip's pictures: (normal id, current id, payoff points over the price, u and v in
# 0..1 and -1..1, profit up). Strategies that share a pair in the strip take its first payoff.
STRATEGY_PICTURES = [
    (938, 937, [(0, -0.35), (0.45, -0.35), (1, 0.9)]),                 # protective put
    (934, 949, [(0, -0.9), (0.55, 0.35), (1, 0.35)]),                  # covered call
    (946, 945, [(0, -0.5), (0.3, -0.5), (0.7, 0.5), (1, 0.5)]),        # collar, bull call spread
    (932, 933, [(0, -0.4), (0.5, -0.4), (1, 0.9)]),                    # long call
    (936, 935, [(0, 0.9), (0.5, -0.4), (1, -0.4)]),                    # long put
    (940, 939, [(0, 0.4), (0.5, 0.4), (1, -0.9)]),                     # short call
    (942, 941, [(0, 0.9), (0.5, -0.5), (1, 0.9)]),                     # long straddle
    (944, 943, [(0, -0.9), (0.5, 0.5), (1, -0.9)]),                    # short straddle
    (948, 947, [(0, 0.5), (0.3, 0.5), (0.7, -0.5), (1, -0.5)]),        # bear put spread
    (951, 950, [(0, -0.6), (0.35, -0.6), (0.65, 0.4), (1, 0.4)]),      # bull put spread
    (953, 952, [(0, 0.4), (0.35, 0.4), (0.65, -0.6), (1, -0.6)]),      # bear call spread
    (964, 963, [(0, 0.1), (0.5, -0.7), (1, 0.6)]),                     # calendars
    (962, 965, [(0, 0.6), (0.5, -0.7), (1, 0.1)]),
    (955, 954, [(0, -0.6), (0.5, 0.7), (1, -0.1)]),
    (957, 956, [(0, -0.1), (0.5, 0.7), (1, -0.6)]),
    (959, 958, [(0, -0.9), (1, 0.9)]),                                 # reversal
    (961, 960, [(0, 0.9), (1, -0.9)]),                                 # conversion
]
STRATEGY_SIZE = 24
PROFIT, LOSS, AXIS = (220, 30, 30), (20, 150, 40), (128, 128, 128)


def payoff_picture(points, current):
    """The payoff line over a dotted zero line; the current picture on a white disc."""
    n, sub = STRATEGY_SIZE, 4
    pts = [(2 + u * (n - 5), n / 2 - v * (n / 2 - 3)) for u, v in points]

    def near_line(x, y):
        best = 9e9
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            px, py = x0 + t * dx, y0 + t * dy
            best = min(best, (x - px) ** 2 + (y - py) ** 2)
        return best

    half = 1.1 if current else 0.8
    out = []
    for y in range(n):
        row = []
        for x in range(n):
            hits = [0, 0]
            for sy in range(sub):
                for sx in range(sub):
                    fx, fy = x + (sx + 0.5) / sub, y + (sy + 0.5) / sub
                    if near_line(fx, fy) <= half * half:
                        hits[0 if fy < n / 2 else 1] += 1
            cover = (hits[0] + hits[1]) / (sub * sub)
            back = None
            if current:
                d = ((x + 0.5 - n / 2) ** 2 + (y + 0.5 - n / 2) ** 2) ** 0.5
                if d <= n / 2 - 0.5:
                    back = (255, 255, 255)
            if cover > 0:
                colour = PROFIT if hits[0] >= hits[1] else LOSS
                if back:
                    colour = tuple(round(c * cover + b * (1 - cover)) for c, b in zip(colour, back))
                    row.append(colour + (255,))
                else:
                    row.append(colour + (round(255 * min(1.0, cover * 1.4)),))
            elif y == n // 2 and x % 2 == 0 and 1 <= x <= n - 2:
                row.append(AXIS + (255,))
            elif back:
                row.append(back + (255,))
            else:
                row.append((0, 0, 0, 0))
        out.append(row)
    return out


def draw_strategy_pictures():
    for normal, current, points in STRATEGY_PICTURES:
        write_png(os.path.join(IMAGES, "%d.png" % normal), payoff_picture(points, False))
        write_png(os.path.join(IMAGES, "%d.png" % current), payoff_picture(points, True))


# The grids' image lists (IDB_GRIDLIST3, 5, 9 and 10, masked by pure green), in image order; an
# image the grids draw nothing with is an empty cell.
# List 3 (8 x 8): 11 margin buying and short selling, 12 margin buying only, 13 short selling only,
# 20 the Hong Kong class mark, 22 the Hong Kong flag.
GRID_LIST3 = {
    11: ["..rrgg..", ".rrrggg.", "rrrrgggg", "rrrrgggg", "rrrrgggg", "rrrrgggg", ".rrrggg.", "..rrgg.."],
    12: ["..rrrr..", ".rrrrrr.", "rrwwwrrr", "rrwrrwrr", "rrwwwrrr", "rrwrwrrr", ".rrrrwr.", "..rrrr.."],
    13: ["..gggg..", ".gggggg.", "ggwwwggg", "ggwggggg", "gggwwggg", "ggggwggg", ".gwwwgg.", "..gggg.."],
    20: ["........", "..bbbb..", ".bbbbbb.", ".bbbbbb.", ".bbbbbb.", ".bbbbbb.", "..bbbb..", "........"],
    22: ["........", ".oooooo.", ".oooooo.", ".ow..wo.", ".owwwwo.", ".ow..wo.", ".oooooo.", "........"],
}
# List 5 (20 x 15): 1 the help icon.
GRID_LIST5 = {
    1: ["....................", "......bbbbbbb.......", "....bbbbbbbbbbb.....", "...bbbbwwwwwbbbb....",
        "...bbbwwbbbwwbbb....", "..bbbbbbbbbwwbbbb...", "..bbbbbbbbwwbbbbb...", "..bbbbbbbwwbbbbbb...",
        "..bbbbbbbwwbbbbbb...", "...bbbbbbbbbbbbb....", "...bbbbbbwwbbbbb....", "....bbbbbwwbbbb.....",
        "......bbbbbbb.......", "....................", "...................."],
}
# List 9 (12 x 12): 0 rise, 1 fall, 2 new, 11 the lock of the fixed columns.
GRID_LIST9 = {
    0: ["............", ".....r......", "....rrr.....", "...rrrrr....", "..rrrrrrr...", ".....r......",
        ".....r......", ".....r......", ".....r......", "............"],
    1: ["............", ".....g......", ".....g......", ".....g......", ".....g......", "..ggggggg...",
        "...ggggg....", "....ggg.....", ".....g......", "............"],
    2: ["............", "..yyyyyyy...", "..y.....y...", "..y.yyy.y...", "..y.yyy.y...", "..y.yyy.y...",
        "..y.....y...", "..yyyyyyy...", "............"],
    11: ["............", "....nnnn....", "...n....n...", "...n....n...", "...n....n...", "..yyyyyyyy..",
         "..yyyyyyyy..", "..yyykkyyy..", "..yyykkyyy..", "..yyyyyyyy..", "..yyyyyyyy..", "............"],
}
# List 10 (16 x 16): 1 the alert mark while alerts are switched on, 3 the alert mark, 4 unlocked,
# 5 locked.
GRID_LIST10 = {
    1: ["................", "................", "................", "................", ".......rr.......",
        "......rrrr......", ".....rrrrrr.....", ".....rrrrrr.....", ".....rrrrrr.....", "....rrrrrrrr....",
        "...rrrrrrrrrr...", ".......rr.......", "................"],
    4: ["................", "........dddd....", ".......d....d...", ".......d....d...", ".......d........",
        "...yyyyyyyy.....", "...yyyyyyyy.....", "...yyyyyyyy.....", "...yyykkyyy.....", "...yyykkyyy.....",
        "...yyyyyyyy.....", "...yyyyyyyy.....", "................"],
    5: ["................", ".....dddd.......", "....d....d......", "....d....d......", "....d....d......",
        "...yyyyyyyy.....", "...yyyyyyyy.....", "...yyyyyyyy.....", "...yyykkyyy.....", "...yyykkyyy.....",
        "...yyyyyyyy.....", "...yyyyyyyy.....", "................"],
}
GRID_LIST10[3] = [row.replace("r", "n") for row in GRID_LIST10[1]]


def draw_grid_lists():
    for n, images, count, w, h in ((3, GRID_LIST3, 23, 8, 8), (5, GRID_LIST5, 2, 20, 15),
                                   (9, GRID_LIST9, 12, 12, 12), (10, GRID_LIST10, 6, 16, 16)):
        cells = [("", images.get(i, [])) for i in range(count)]
        write_bmp(os.path.join(IMAGES, "IDB_GRIDLIST%d.bmp" % n), strip(cells, w, h, GREEN))



# The toolkit's image lists (IDB_TOOLKITLIST2, 3, 5, 10 and 11, masked by pure green), in image
# order; an image nothing draws with is an empty cell.
def _mine_picture(kind):
    """The information-mine kinds 20 to 31: a diamond (20 to 24), a disc (25 to 29) or a square
    (30, 31), each kind in its colour, outlined in black."""
    colour = "roygcbpnroyg"[kind - 20]
    if kind <= 24:
        half = [5 - abs(5 - y) for y in range(11)]
        return [("." * (5 - h) + "k" + colour * (2 * h - 1) + "k" if h else ".....k") for h in half]
    if kind <= 29:
        return ["...kkkkk....", "..k" + colour * 5 + "k...", ".k" + colour * 7 + "k..", "k" + colour * 9 + "k.",
                "k" + colour * 9 + "k.", "k" + colour * 9 + "k.", "k" + colour * 9 + "k.",
                ".k" + colour * 7 + "k..", "..k" + colour * 5 + "k...", "...kkkkk...."]
    return ["kkkkkkkkkk", "k" + colour * 8 + "k"] * 1 + ["k" + colour * 8 + "k"] * 7 + ["kkkkkkkkkk"]


# List 2 (12 x 12): the information-mine kinds 20 to 31 as images 0 to 11.
TOOLKIT_LIST2 = {k - 20: _mine_picture(k) for k in range(20, 32)}
# List 3 (16 x 15): 15 the close button of the strips and bands.
TOOLKIT_LIST3 = {
    15: ["................", ".nnnnnnnnnnnnnn.", ".nddddddddddddn.", ".ndwwddddddwwdn.", ".nddwwddddwwddn.",
         ".ndddwwddwwdddn.", ".nddddwwwwddddn.", ".ndddddwwdddddn.", ".nddddwwwwddddn.", ".ndddwwddwwdddn.",
         ".nddwwddddwwddn.", ".ndwwddddddwwdn.", ".nddddddddddddn.", ".nnnnnnnnnnnnnn.", "................"],
}
# List 5 (30 x 15): 3 the explanation button, a question mark on a blue pill.
TOOLKIT_LIST5 = {
    3: ["..............................", "....bbbbbbbbbbbbbbbbbbbbbb....", "...bbbbbbbbbbbbbbbbbbbbbbbb...",
        "..bbbbbbbbbbwwwwwbbbbbbbbbbb..", "..bbbbbbbbbwwbbbwwbbbbbbbbbb..", "..bbbbbbbbbbbbbbwwbbbbbbbbbb..",
        "..bbbbbbbbbbbbbwwbbbbbbbbbbb..", "..bbbbbbbbbbbbwwbbbbbbbbbbbb..", "..bbbbbbbbbbbbwwbbbbbbbbbbbb..",
        "..bbbbbbbbbbbbbbbbbbbbbbbbbb..", "..bbbbbbbbbbbbwwbbbbbbbbbbbb..", "...bbbbbbbbbbbwwbbbbbbbbbbb...",
        "....bbbbbbbbbbbbbbbbbbbbbb....", "..............................", ".............................."],
}
# List 10 (12 x 12), the intraday title icons: 1 the alert bell while alerts are switched on, 2 the
# axis-centre switch (a frame split at its middle by an arrowed line), 3 the alert bell.
TOOLKIT_LIST10 = {
    1: ["............", ".....rr.....", "....rrrr....", "...rrrrrr...", "...rrrrrr...", "...rrrrrr...",
        "..rrrrrrrr..", ".rrrrrrrrrr.", ".rrrrrrrrrr.", ".....rr.....", "............", "............"],
    2: ["cccccccccccc", "c..........c", "c....o.....c", "c...ooo....c", "c..........c", "cooooooooooc",
        "c..........c", "c...ooo....c", "c....o.....c", "c..........c", "cccccccccccc", "............"],
}
TOOLKIT_LIST10[3] = [row.replace("r", "n") for row in TOOLKIT_LIST10[1]]
# List 11 (12 x 12), the trading pictures: 0/1 a buy/sell order with nothing filled (a frame with a
# dot), 2/3 all filled or a deal (filled), 4/5 a pending buy/sell order (an arrow), 6/7 partly
# filled (the lower half filled), 8 the pending-order button, 9 the order-marks switch.
_FRAME = ["xxxxxxxxxxxx"] + ["x..........x"] * 10 + ["xxxxxxxxxxxx"]
TOOLKIT_LIST11 = {
    0: _FRAME[:5] + ["x....xx....x"] * 2 + _FRAME[7:],
    2: ["xxxxxxxxxxxx"] * 12,
    4: ["............", ".....xx.....", "....xxxx....", "...xxxxxx...", "..xxxxxxxx..", ".xxxxxxxxxx.",
        "....xxxx....", "....xxxx....", "....xxxx....", "....xxxx....", "....xxxx....", "............"],
    6: _FRAME[:6] + ["xxxxxxxxxxxx"] * 6,
    8: ["kkkkkkkkkkkk", "kyyyyyyyyyyk", "kyyyykkyyyyk", "kyyyykkyyyyk", "kyyyykkyyyyk", "kyyyykkkkkyk",
        "kyyyykkkkkyk", "kyyyyyyyyyyk", "kyyyyyyyyyyk", "kyyyyyyyyyyk", "kyyyyyyyyyyk", "kkkkkkkkkkkk"],
    9: ["bbbbbbbbbbbb", "bwwwbbbbwwwb", "bwbbwbbwbbbb", "bwwwbbbbwwbb", "bwbbwbbbbbwb", "bwwwbbbwwwbb",
        "bbbbbbbbbbbb", "brrrrrgggggb", "brrrrrgggggb", "bbbbbbbbbbbb", "............", "............"],
}
for _buy in (0, 2, 6):
    TOOLKIT_LIST11[_buy + 1] = [row.replace("x", "g") for row in TOOLKIT_LIST11[_buy]]
    TOOLKIT_LIST11[_buy] = [row.replace("x", "r") for row in TOOLKIT_LIST11[_buy]]
TOOLKIT_LIST11[5] = [row.replace("x", "g") for row in reversed(TOOLKIT_LIST11[4])]
TOOLKIT_LIST11[4] = [row.replace("x", "r") for row in TOOLKIT_LIST11[4]]


# The K-line title's system-indicator icons (IDB_FXTSYSICONS, 16 x 16, masked by pure green): 0 the
# colour K-line, 1 selected, 2 the expert system, 3 selected. Drawn 8 pixels left of the title's
# x, their pictures keep to the right half and a little more.
FXT_SYS_ICONS = {
    0: ["................", "................", "........r.......", "........r...g...", ".......rrr..g...",
        ".......rrr.ggg..", ".......rrr.ggg..", ".......rrr.ggg..", "........r..ggg..", "........r..ggg..",
        "...........ggg..", "............g...", "............g...", "................"],
    2: ["................", "................", "........r.......", ".......rrr......", "......rrrrr.....",
        "........r.......", "........r.......", "........r...g...", "........r...g...", "............g...",
        "............g...", "..........ggggg.", "...........ggg..", "............g...", "................"],
}
for _n in (0, 2):
    _rows = glyph(FXT_SYS_ICONS[_n], 16, 16)
    FXT_SYS_ICONS[_n + 1] = ["......" + "y" * 10 if y in (0, 15) else
                             "......y" + row[7:15] + "y" for y, row in enumerate(_rows)]


def draw_toolkit_lists():
    for n, images, count, w, h in ((2, TOOLKIT_LIST2, 12, 12, 12), (3, TOOLKIT_LIST3, 16, 16, 15),
                                   (5, TOOLKIT_LIST5, 4, 30, 15), (10, TOOLKIT_LIST10, 4, 12, 12),
                                   (11, TOOLKIT_LIST11, 10, 12, 12)):
        cells = [("", images.get(i, [])) for i in range(count)]
        write_bmp(os.path.join(IMAGES, "IDB_TOOLKITLIST%d.bmp" % n), strip(cells, w, h, GREEN))
    cells = [("", FXT_SYS_ICONS[i]) for i in range(4)]
    write_bmp(os.path.join(IMAGES, "IDB_FXTSYSICONS.bmp"), strip(cells, 16, 16, GREEN))


def main():
    write_bmp(os.path.join(IMAGES, "128.bmp"), strip(TOOLBAR + set_pictures(), 16, 15, FACE))
    write_bmp(os.path.join(IMAGES, "240.bmp"), strip(SIDEBAR, 13, 13, GREEN))
    write_bmp(os.path.join(IMAGES, "241.bmp"), strip(DIRECTIONS, 16, 16, MASK_BLUE))
    write_ico(os.path.join(IMAGES, "128.ico"), [32, 16])
    draw_startup_pictures()
    write_formula_icons()
    draw_keyguy_pictures()
    write_signal_icons()
    draw_column_item_icon()
    draw_dialog_icons()
    draw_credits_picture()
    draw_splash_picture()
    draw_drawing_toolbar()
    draw_caption_pictures()
    draw_big_toolbar()
    draw_login_buttons()
    draw_strategy_pictures()
    draw_grid_lists()
    draw_toolkit_lists()
    return 0


if __name__ == "__main__":
    sys.exit(main())
