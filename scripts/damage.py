#!/usr/bin/env python3
"""Damages a preferences file as a failing disk would, and tells what of it still reads.

    damage.py break FILE SEED [BITS]
                                   flips bits in one page, fills one page with noise or cuts the file short after a
                                   page, or damages the save's own text: cut short, a NUL byte put inside or one
                                   domain removed; prints what it did, and for the save's text whether its progress
                                   is still whole; with BITS, flips that many bits in the key index instead
    damage.py readable FILE BASE   prints the keys that still read in FILE, each with "kept" if its value is as in
                                   BASE and "changed" if not
"""
import json
import random
import sqlite3
import sys

PAGE = 4096
SAVE = "Quiltmoor_SaveData"


def damage_save(path, rng, kind):
    """Damages the save's text as a bad write or edit would, and says whether its progress is still whole."""
    with sqlite3.connect(path) as db:
        text = db.execute("SELECT value FROM preferences WHERE key = ?", (SAVE,)).fetchone()[0]
        start = text.index('"_progress":') + len('"_progress":')
        end = json.JSONDecoder().raw_decode(text, start)[1]
        if kind == "save domain":
            root = json.loads(text)
            key = rng.choice(sorted(root))
            del root[key]
            text, whole, what = json.dumps(root, ensure_ascii=False, separators=(",", ":")), key != "_progress", key
        else:
            at = rng.randrange(1, len(text))
            whole, what = end <= at, f"at byte {at} of {len(text)}"
            text = text[:at] if kind == "save cut" else text[:at] + "\0" + text[at:]
        db.execute("UPDATE preferences SET value = ? WHERE key = ?", (text, SAVE))
    print(f"{kind} {what}, progress {'whole' if whole else 'lost'}")


def damage(path, seed, index_bits=None):
    rng = random.Random(seed)
    data = bytearray(open(path, "rb").read())
    pages = len(data) // PAGE
    with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
        index = db.execute("SELECT rootpage FROM sqlite_master WHERE type = 'index'").fetchone()[0] - 1
    kind = "index bits" if index_bits else rng.choice(
        ["index bits", "page bits", "page noise", "cut after page", "save cut", "save nul", "save domain"])
    if kind.startswith("save"):
        return damage_save(path, rng, kind)
    page = index if kind == "index bits" else rng.randrange(pages)
    if kind == "cut after page":
        page = rng.randrange(1, pages)
        del data[page * PAGE:]
        page -= 1
    elif kind == "page noise":
        data[page * PAGE:(page + 1) * PAGE] = rng.randbytes(PAGE)
    else:
        for _ in range(index_bits or rng.randint(1, 8)):
            data[page * PAGE + rng.randrange(PAGE)] ^= 1 << rng.randrange(8)
    open(path, "wb").write(data)
    print(f"{kind} in page {page + 1} of {pages}")


def readable(path, base):
    """What the game can salvage: the rows found without the index, from both ends, each read on its own, as far as
    a file cut short goes."""
    keys = {}
    try:
        db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        db.execute("PRAGMA writable_schema = ON")
        db.execute("ATTACH ? AS base", (f"file:{base}?mode=ro",))
    except sqlite3.DatabaseError:
        return keys
    ids = set()
    for order in ("ASC", "DESC"):
        try:
            for (rowid,) in db.execute(f"SELECT rowid FROM main.preferences NOT INDEXED ORDER BY rowid {order}"):
                ids.add(rowid)
        except sqlite3.DatabaseError:
            pass
    for rowid in ids:
        try:
            row = db.execute("SELECT CAST(key AS TEXT), value FROM main.preferences WHERE rowid = ?", (rowid,)).fetchone()
        except sqlite3.DatabaseError:
            continue
        if row and row[0] is not None:
            stored = db.execute("SELECT value FROM base.preferences WHERE key = ?", (row[0],)).fetchone()
            keys.setdefault(row[0], "kept" if stored and stored[0] == row[1] else "changed")
    return keys


if __name__ == "__main__":
    if sys.argv[1] == "break":
        damage(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else None)
    else:
        for key, state in sorted(readable(sys.argv[2], sys.argv[3]).items()):
            print(key, state)
