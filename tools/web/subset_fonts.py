#!/usr/bin/env python3
"""Cuts the browser build's fonts down to the characters the game can show.

Kept: printable ASCII (level codes, the editor, typed names and addresses) and every other
character of the shipped texts (the JSON files in assets/) and of the game's own strings in
src/ (written out, or as \\u, \\U and \\x escapes). usage:
  subset_fonts.py --assets DIR --src DIR --out DIR FONT.ttf...
Each font is written to DIR under its own file name.
"""
import argparse
import pathlib
import re
import subprocess
import sys


def characters(assets, src):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for f in sorted(pathlib.Path(assets).glob("*.json")):
        chars.update(c for c in f.read_text(encoding="utf-8") if ord(c) > 0x7E)
    sources = [*pathlib.Path(src).rglob("*.cpp"), *pathlib.Path(src).rglob("*.h")]
    for f in sorted(sources):
        text = f.read_text(encoding="utf-8")
        chars.update(c for c in text if ord(c) > 0x7E)
        for m in re.finditer(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})", text):
            chars.add(chr(int(m.group(1) or m.group(2), 16)))
        for m in re.finditer(r"(?:\\x[0-9a-fA-F]{2})+", text):
            raw = bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-fA-F]{2})", m.group(0)))
            chars.update(raw.decode("utf-8", errors="ignore"))
    # Line ends and tabs of the texts are no glyphs.
    return sorted(c for c in chars if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", required=True)
    parser.add_argument("--src", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("fonts", nargs="+")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    unicodes = ",".join(f"U+{ord(c):04X}" for c in characters(args.assets, args.src))
    for font in args.fonts:
        target = out / pathlib.Path(font).name
        # What SDL_ttf draws with (outlines, metrics, the 'kern' table; it shapes no OpenType
        # layout), the basic names, and no hinting programs (FreeType hints by itself).
        cmd = ["pyftsubset", font, f"--unicodes={unicodes}", f"--output-file={target}",
               "--no-hinting", "--legacy-kern", "--name-IDs=1,2,3,4,6",
               "--drop-tables+=FFTM,GDEF,GPOS,GSUB,DSIG"]
        done = subprocess.run(cmd, capture_output=True, text=True)
        if done.returncode != 0:
            sys.stderr.write(done.stderr)
            print(f"subset_fonts: {font} could not be cut down", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
