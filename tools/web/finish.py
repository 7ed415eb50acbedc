#!/usr/bin/env python3
"""Finishes the browser build after the link: the page, the app manifest, the icons and the
offline worker, all stamped with the build's version, and a brotli and a gzip copy of each
file worth compressing. usage: finish.py --build DIR --page tools/web --icons assets/icons"""
import argparse
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from serve import TYPES  # noqa: E402  (one table of types for the server and the worker)

ICONS = ["zirka_32.png", "zirka_128.png", "zirka_256.png", "zirka_512.png"]
GAME = ["zirka.js", "zirka.wasm", "zirka.data"]
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest"}
MARK = re.compile(r"/\*build\*/.*?/\*build\*/", re.S)


def stamp(template, value):
    text = template.read_text(encoding="utf-8")
    if not MARK.search(text):
        raise SystemExit(f"finish: {template} has no /*build*/ mark")
    return MARK.sub(lambda _: "/*build*/" + json.dumps(value, sort_keys=True) + "/*build*/", text,
                    count=1)


def compress(path):
    raw = path.read_bytes()
    with open(f"{path}.gz", "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as gz:
            gz.write(raw)
    br = pathlib.Path(f"{path}.br")
    subprocess.run(["brotli", "-f", "-Z", "-n", f"--output={br}", str(path)], check=True)
    return len(raw), pathlib.Path(f"{path}.gz").stat().st_size, br.stat().st_size


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--icons", required=True)
    args = parser.parse_args()
    build, page = pathlib.Path(args.build), pathlib.Path(args.page)

    (build / "icons").mkdir(exist_ok=True)
    for icon in ICONS:
        shutil.copyfile(pathlib.Path(args.icons) / icon, build / "icons" / icon)
    shutil.copyfile(page / "manifest.webmanifest", build / "manifest.webmanifest")

    # The version: the game's files, the page's sources and the icons. Two builds that differ
    # only in the worker get two caches too: an installing worker never touches the one in use.
    digest = hashlib.sha256()
    for f in [*(build / n for n in GAME), page / "index.html", page / "manifest.webmanifest",
              page / "sw.js", *(build / "icons" / i for i in ICONS)]:
        digest.update(f.name.encode() + b"\0" + f.read_bytes())
    version = digest.hexdigest()[:16]

    sizes = {n: (build / n).stat().st_size for n in GAME}
    (build / "index.html").write_text(stamp(page / "index.html", {"version": version, "sizes": sizes}),
                                      encoding="utf-8")

    names = ["index.html", "manifest.webmanifest", *GAME, *(f"icons/{i}" for i in ICONS)]
    files = {}
    for n in names:
        files[n] = {"sha256": hashlib.sha256((build / n).read_bytes()).hexdigest(),
                    "type": TYPES[pathlib.Path(n).suffix]}
    (build / "sw.js").write_text(stamp(page / "sw.js", {"version": version, "files": files}),
                                 encoding="utf-8")

    rows, totals = [], [0, 0, 0]
    for n in [*names, "sw.js"]:
        path = build / n
        if path.suffix in COMPRESSED:
            sizes3 = compress(path)
        else:
            size = path.stat().st_size
            sizes3 = (size, size, size)
            for stale in (f"{path}.gz", f"{path}.br"):
                pathlib.Path(stale).unlink(missing_ok=True)
        totals = [a + b for a, b in zip(totals, sizes3)]
        rows.append(f"  {n:22} {sizes3[0]:>9} {sizes3[1]:>9} {sizes3[2]:>9}")
    print(f"zirka web: build {version}   bytes: raw, gzip, brotli")
    print("\n".join(rows))
    print(f"  {'total':22} {totals[0]:>9} {totals[1]:>9} {totals[2]:>9}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
