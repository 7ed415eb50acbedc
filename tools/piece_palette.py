#!/usr/bin/env python3
# Piece colours of assets/startup_config.json: check them, search new ones, preview a
# screenshot as a colour-blind player sees it.
#
#   tools/piece_palette.py check [CONFIG]
#   tools/piece_palette.py search [CONFIG] [--world W] [--seed S] [--rounds N] [--write]
#   tools/piece_palette.py simulate protan|deutan|tritan IN.png OUT.png
#
# Distances are CIELAB ΔE76 (sRGB, D65). Colour blindness is simulated with the dichromat
# matrices of Machado, Oliveira & Fernandes, "A Physiologically-based Model for Simulation
# of Color Vision Deficiency", IEEE TVCG 15(6), 2009, at severity 1.0, applied to linear RGB
# and clamped. tests/config/startup_config_test.cpp repeats this maths and holds the same
# thresholds.
import argparse
import json
import math
import os
import random
import struct
import sys
import zlib

CONFIG = os.path.join(os.path.dirname(__file__), "..", "assets", "startup_config.json")

PIECES_PER_LEVEL = 8  # a level has at most eight pieces
MIN_NORMAL = 20.0  # ΔE between two piece colours of one level, normal sight
MIN_CVD = 12.0  # the same under each simulated dichromacy
MIN_CONTRAST = 4.5  # contrast ratio against darkColor: pieces stay bright on the board
SEARCH_CONTRAST = 4.9  # the search keeps to today's brightness (the darkest shipped piece)
MIN_RGB = 0.3  # any two piece colours of a world stay this far apart in RGB (0..1)
MARGIN = 4.0  # ΔE the search keeps above the thresholds: pieces are drawn at 0.75 alpha

MACHADO = {
    "protan": ((0.152286, 1.052583, -0.204868),
               (0.114503, 0.786281, 0.099216),
               (-0.003882, -0.048116, 1.051998)),
    "deutan": ((0.367322, 0.860646, -0.227968),
               (0.280085, 0.672501, 0.047413),
               (-0.011820, 0.042940, 0.968881)),
    "tritan": ((1.255528, -0.076749, -0.178779),
               (-0.078411, 0.930809, 0.147602),
               (0.004733, 0.691367, 0.303900)),
}
VIEWS = ("normal", "protan", "deutan", "tritan")


def to_linear(v):
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def to_srgb(v):
    v = min(1.0, max(0.0, v))
    return v * 12.92 if v <= 0.0031308 else 1.055 * v ** (1 / 2.4) - 0.055


def simulate_linear(rgb, view):
    if view == "normal":
        return rgb
    m = MACHADO[view]
    return tuple(min(1.0, max(0.0, m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2]))
                 for i in range(3))


def lab(rgb):
    r, g, b = rgb
    x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def parse_hex(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def to_hex(rgb):
    return "#%02X%02X%02X" % rgb


def linear8(rgb8):
    return tuple(to_linear(c / 255) for c in rgb8)


def views_lab(rgb8):
    lin = linear8(rgb8)
    return tuple(lab(simulate_linear(lin, v)) for v in VIEWS)


def luminance(rgb8):
    r, g, b = linear8(rgb8)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(rgb8, dark8):
    a, b = luminance(rgb8), luminance(dark8)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def rgb_distance(a, b):
    return math.dist([c / 255 for c in a], [c / 255 for c in b])


def load(path):
    with open(path) as f:
        config = json.load(f)
    dark = tuple(round(c * 255) for c in config["darkColor"][:3])
    return config, dark


def minimum_pairs(colors):
    """Closest pair among the first colours of a level, per view: (ΔE, i, j)."""
    first = [views_lab(c) for c in colors[:PIECES_PER_LEVEL]]
    result = []
    for v in range(len(VIEWS)):
        best = (math.inf, -1, -1)
        for i in range(len(first)):
            for j in range(i):
                best = min(best, (math.dist(first[i][v], first[j][v]), j, i))
        result.append(best)
    return result


def command_check(args):
    config, dark = load(args.config)
    ok = True
    print("world  " + "  ".join("%-13s" % v for v in VIEWS) + "  contrast")
    for w, entry in enumerate(config["demonBlockColors"]):
        colors = [parse_hex(h) for h in entry["colors"]]
        pairs = minimum_pairs(colors)
        low = min(contrast(c, dark) for c in colors)
        cells = []
        for v, (d, i, j) in enumerate(pairs):
            need = MIN_NORMAL if v == 0 else MIN_CVD
            mark = " " if d >= need else "!"
            ok = ok and d >= need
            cells.append("%5.1f%s(%d,%d)" % (d, mark, i, j))
        ok = ok and feasible(colors, dark)
        print("%5d  %s  %5.2f" % (w, "  ".join("%-13s" % c for c in cells), low))
    return 0 if ok else 1


class Search:
    """Annealing over 8-bit RGB that keeps each colour near today's value."""

    def __init__(self, start, dark, rng):
        self.start = start
        self.start_lab = [views_lab(c)[0] for c in start]
        self.dark = dark
        self.rng = rng

    def colour_cost(self, k, c, lab_views):
        weight = 3.0 if k == 0 else 1.0  # the first colour leads the world's mood
        cost = weight * math.dist(lab_views[0], self.start_lab[k])
        short = SEARCH_CONTRAST - contrast(c, self.dark)
        if short > 0:
            cost += 400 * short
        return cost

    def pair_cost(self, i, j, ci, cj, li, lj):
        cost = 0.0
        if i < PIECES_PER_LEVEL and j < PIECES_PER_LEVEL:
            for v in range(len(VIEWS)):
                need = (MIN_NORMAL if v == 0 else MIN_CVD) + MARGIN
                short = need - math.dist(li[v], lj[v])
                if short > 0:
                    cost += 40 * short
        else:
            short = MIN_NORMAL + MARGIN - math.dist(li[0], lj[0])
            if short > 0:
                cost += 40 * short
        short = MIN_RGB + 0.02 - rgb_distance(ci, cj)
        if short > 0:
            cost += 2000 * short
        return cost

    def total(self, colors, labs):
        cost = sum(self.colour_cost(k, c, labs[k]) for k, c in enumerate(colors))
        for i in range(len(colors)):
            for j in range(i):
                cost += self.pair_cost(i, j, colors[i], colors[j], labs[i], labs[j])
        return cost

    def cost_of(self, k, colors, labs):
        cost = self.colour_cost(k, colors[k], labs[k])
        for j in range(len(colors)):
            if j != k:
                cost += self.pair_cost(k, j, colors[k], colors[j], labs[k], labs[j])
        return cost

    def run(self, steps):
        colors = list(self.start)
        labs = [views_lab(c) for c in colors]
        cost = self.total(colors, labs)
        best = (cost, list(colors))
        for step in range(steps):
            heat = 8.0 * (1 - step / steps) + 0.05
            k = self.rng.randrange(len(colors))
            spread = 6 + 40 * (1 - step / steps)
            moved = tuple(min(255, max(0, round(c + self.rng.gauss(0, spread)))) for c in colors[k])
            before = self.cost_of(k, colors, labs)
            old_color, old_lab = colors[k], labs[k]
            colors[k], labs[k] = moved, views_lab(moved)
            after = self.cost_of(k, colors, labs)
            if after <= before or self.rng.random() < math.exp((before - after) / heat):
                cost += after - before
                if cost < best[0]:
                    best = (cost, list(colors))
            else:
                colors[k], labs[k] = old_color, old_lab
        return self.tidy(*best)

    def tidy(self, cost, colors):
        """Puts colours and channels back to today's values where that costs nothing."""
        colors = list(colors)
        labs = [views_lab(c) for c in colors]
        for k in range(len(colors)):
            tries = [self.start[k]] + [
                tuple(self.start[k][i] if i == ch else colors[k][i] for i in range(3))
                for ch in range(3)]
            for c in tries:
                old_color, old_lab = colors[k], labs[k]
                before = self.cost_of(k, colors, labs)
                colors[k], labs[k] = c, views_lab(c)
                after = self.cost_of(k, colors, labs)
                if after <= before:
                    cost += after - before
                else:
                    colors[k], labs[k] = old_color, old_lab
        return cost, colors


def feasible(colors, dark):
    pairs = minimum_pairs(colors)
    if pairs[0][0] < MIN_NORMAL or any(p[0] < MIN_CVD for p in pairs[1:]):
        return False
    if min(contrast(c, dark) for c in colors) < MIN_CONTRAST:
        return False
    labs = [views_lab(c)[0] for c in colors]
    for i in range(len(colors)):
        for j in range(i):
            if rgb_distance(colors[i], colors[j]) < MIN_RGB:
                return False
            if i >= PIECES_PER_LEVEL and math.dist(labs[i], labs[j]) < MIN_NORMAL:
                return False
    return True


def command_search(args):
    config, dark = load(args.config)
    worlds = range(len(config["demonBlockColors"])) if args.world is None else [args.world]
    for w in worlds:
        start = [parse_hex(h) for h in config["demonBlockColors"][w]["colors"]]
        rng = random.Random(args.seed + w)
        best = None
        for _ in range(args.rounds):
            cost, colors = Search(start, dark, rng).run(args.steps)
            if feasible(colors, dark) and (best is None or cost < best[0]):
                best = (cost, colors)
        if best is None:
            print("world %d: no palette found" % w)
            continue
        moved = [math.dist(views_lab(a)[0], views_lab(b)[0]) for a, b in zip(start, best[1])]
        print("world %d: cost %.1f, mean move ΔE %.1f" % (w, best[0], sum(moved) / len(moved)))
        print("  " + " ".join(to_hex(c) for c in best[1]))
        config["demonBlockColors"][w]["colors"] = [to_hex(c) for c in best[1]]
    if args.write:
        with open(args.config, "w") as f:
            json.dump(config, f, indent=2, ensure_ascii=False)
            f.write("\n")
    return 0


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(path + ": not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color_type, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(color_type)
    if depth != 8 or channels is None or interlace:
        raise SystemExit(path + ": only 8-bit RGB or RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = prev[x]
            c = prev[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def write_png(path, width, height, channels, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    color_type = 2 if channels == 3 else 6
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def command_simulate(args):
    width, height, channels, rows = read_png(args.input)
    linear = [to_linear(v / 255) for v in range(256)]
    cache = {}
    for line in rows:
        for x in range(0, len(line), channels):
            key = bytes(line[x:x + 3])
            out = cache.get(key)
            if out is None:
                sim = simulate_linear(tuple(linear[v] for v in key), args.view)
                out = bytes(round(to_srgb(v) * 255) for v in sim)
                cache[key] = out
            line[x:x + 3] = out
    write_png(args.output, width, height, channels, rows)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    sub = parser.add_subparsers(dest="command", required=True)
    check = sub.add_parser("check", help="closest piece colours per world and view")
    check.add_argument("config", nargs="?", default=CONFIG)
    search = sub.add_parser("search", help="find piece colours near today's that pass")
    search.add_argument("config", nargs="?", default=CONFIG)
    search.add_argument("--world", type=int)
    search.add_argument("--seed", type=int, default=1)
    search.add_argument("--rounds", type=int, default=4)
    search.add_argument("--steps", type=int, default=20000)
    search.add_argument("--write", action="store_true", help="store the result in CONFIG")
    simulate = sub.add_parser("simulate", help="a PNG as a dichromat sees it")
    simulate.add_argument("view", choices=MACHADO.keys())
    simulate.add_argument("input")
    simulate.add_argument("output")
    args = parser.parse_args()
    return {"check": command_check, "search": command_search,
            "simulate": command_simulate}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
