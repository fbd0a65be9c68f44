#!/usr/bin/env python3
"""Writes the game's levels from the compact descriptions in levels.py: the furniture and set
templates (assets/templates), one file per level (assets/levels) and the level lists of the
Game scene (assets/scenes/Game.json, only the level controller's lists and the Levels and
BonusLevels objects; the bench levels are in no list). Run it from anywhere: tools/levelgen/levelgen.py
"""

import math
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import framing  # noqa: E402
import jsonfmt  # noqa: E402
from furniture import FURNITURE  # noqa: E402
from levels import BENCH_LEVELS, BONUS_LEVELS, LEVELS  # noqa: E402
from sets import SETS  # noqa: E402

ASSETS = pathlib.Path(__file__).resolve().parents[2] / "assets"

BOTTLES = {
    "W": "BottleWine", "B": "BottleBeer", "S": "BottleSoda", "F": "BottleFlask",
    "X": "BottleExplosive", "A": "BottleAmmo", "P": "BottlePieces",
}
BARRELS = {"R": "Barrel", "U": "FuelBarrel"}
DEFAULT_SPACING = 0.35
PROBLEMS = []  # mistakes in the descriptions, reported together


def _yawed(x, z, yaw):
    a = math.radians(yaw)
    return x * math.cos(a) + z * math.sin(a), -x * math.sin(a) + z * math.cos(a)


class Placed:
    """One piece of furniture in a level, as (kind, x, z, y=0, yaw=0), or as (kind, ("on",
    index, surface, along, toward)) on the surface of a piece placed before it."""

    def __init__(self, entry, placed, pull):
        self.kind = entry[0]
        if self.kind not in FURNITURE:
            raise ValueError(f"unknown furniture {self.kind}")
        self.on = isinstance(entry[1], tuple)
        if self.on:
            _, index, surface, along, toward = entry[1]
            base = placed[index]
            top, _, z = FURNITURE[base.kind].surfaces[surface]
            self.x, self.y, self.z = base.point(along, top, z + toward)
            self.yaw = base.yaw
            return
        self.x, self.z = pull(entry[1], entry[2])
        self.y = entry[3] if len(entry) > 3 else 0.0
        self.yaw = entry[4] if len(entry) > 4 else 0.0

    def point(self, local_x, local_y, local_z):
        dx, dz = _yawed(local_x, local_z, self.yaw)
        return [self.x + dx, self.y + local_y, self.z + dz]


def _problem(text):
    if text not in PROBLEMS:  # a level is placed several times while it is fitted
        PROBLEMS.append(text)


def _bottle_entries(level, furniture, pull):
    """(template, foot, yaw) of the bottles from the level's rows: (furniture index, surface, pattern[, spacing[,
    offset along the surface[, offset toward the front]]]); "." in a pattern leaves a gap."""
    entries = []
    for row in level.get("rows", []):
        index, surface, pattern = row[0], row[1], row[2]
        spacing = row[3] if len(row) > 3 else DEFAULT_SPACING
        along = row[4] if len(row) > 4 else 0.0
        toward = row[5] if len(row) > 5 else 0.0
        piece = furniture[index]
        top, half_width, z = FURNITURE[piece.kind].surfaces[surface]
        for i, letter in enumerate(pattern):
            if letter == ".":
                continue
            x = (i - (len(pattern) - 1) / 2) * spacing + along
            if abs(x) > half_width + 1e-6:
                _problem(f"{level['name']}: bottle {letter} at {x:.2f} is off the "
                                f"{piece.kind}'s {surface} ({half_width} each side)")
            entries.append((BOTTLES[letter], piece.point(x, top, z + toward), piece.yaw))
    for letter, x, y, z in level.get("loose", []):
        x, z = pull(x, z)
        entries.append((BOTTLES[letter], [x, y, z], 0.0))
    return entries


def _bottles(entries, scale):
    return [{"template": t, "name": f"Bottle{i + 1}", "position": p}
            | ({"rotation": [0, yaw, 0]} if yaw else {})
            | ({"scale": [scale] * 3} if scale != 1.0 else {})
            for i, (t, p, yaw) in enumerate(entries)]


def _at(ground, height):
    return ground[0], height, ground[1]


def _group(name, entries):
    return [{"name": name, "children": entries}] if entries else []


def _anchors(level):
    """Where the level's pieces stand on the floor, before the pull: what it is fitted to."""
    points = [(e[1], e[2]) for e in level.get("furniture", []) if not isinstance(e[1], tuple)]
    points += [(x, z) for _, x, z in level.get("barrels", [])]
    points += [(x, z) for _, x, _, z in level.get("loose", [])]
    return points


def _placed(level, pull):
    furniture = []
    for entry in level.get("furniture", []):
        furniture.append(Placed(entry, furniture, pull))
    return furniture, _bottle_entries(level, furniture, pull)


def _overlaps(furniture):
    """The pairs of pieces standing apart on the floor whose footprints overlap."""
    rectangles = [((p.x, p.z, p.yaw), FURNITURE[p.kind].footprint()) for p in furniture
                  if not p.on]
    return {(i, j) for i in range(len(rectangles)) for j in range(i + 1, len(rectangles))
            if rectangles[i][0][:2] != rectangles[j][0][:2]
            and framing.overlap(rectangles[i], rectangles[j])}


def _fit(level, player):
    """The least pull toward the player at which every bottle reads, keeping each piece's
    bearing where that makes no pieces overlap; where even the full pull is not enough, the
    bottles are made larger as well. Returns the pull and the scale."""
    reach = level.get("reach", (framing.NEAREST, framing.FARTHEST))
    designed = _overlaps(_placed(level, framing.Pull(player, []))[0])
    for sideways in (True, False):
        for step in range(framing.PULL_STEPS + 1):
            pull = framing.Pull(player, _anchors(level), *reach, step / framing.PULL_STEPS,
                                sideways)
            furniture, entries = _placed(level, pull)
            if sideways and _overlaps(furniture) - designed:
                break
            if framing.smallest_pixels(pull.eye(), [(t, p) for t, p, _ in entries]) >= \
                    framing.NEEDED_PIXELS:
                return pull, 1.0
        else:
            break  # the full pull kept every bearing
    return pull, framing.bottle_scale(pull.eye(), [(t, p) for t, p, _ in entries])


def level_file(level, fitted=True):
    """The level's file; `fitted` pulls its pieces near and sizes its bottles to read (the
    bench levels stay as they were measured)."""
    px, pz, pyaw = (list(level.get("player", (0, 6, 0))) + [0])[:3]
    pull, scale = _fit(level, (px, pz, pyaw)) if fitted else (framing.Pull((px, pz, pyaw), []), 1.0)
    furniture, entries = _placed(level, pull)
    pitch = level.get("pitch", None) if fitted else 0.0
    if pitch is None:
        pitch = framing.start_pitch(pull.eye(), pyaw, [(t, p, scale) for t, p, _ in entries])
    player = {"name": "PlayerPosition", "position": [px, framing.EYE_HEIGHT, pz]}
    if pyaw or pitch:
        player["rotation"] = [pitch, pyaw, 0]
    pieces = [{"template": p.kind, "name": f"{p.kind}{i + 1}", "position": [p.x, p.y, p.z]}
              | ({"rotation": [0, p.yaw, 0]} if p.yaw else {})
              for i, p in enumerate(furniture)]
    barrels = [{"template": BARRELS[letter], "name": f"Barrel{i + 1}",
                "position": [*_at(pull(x, z), 0.4)]}
               for i, (letter, x, z) in enumerate(level.get("barrels", []))]
    coins = [{"template": "Coin", "name": f"Coin{i + 1}", "position": [*_at(pull(x, z), y)]}
             for i, (x, y, z) in enumerate(level.get("coins", []))]
    return {
        "name": level["name"],
        "components": [{"type": "LevelInfo", "breakableObjectsParent": "Bottles",
                        "BulletsInLevel": level["budget"]}],
        "children": [player, {"template": "Set" + level["set"], "name": "Set"}]
        + _group("Furniture", pieces)
        + [{"name": "Bottles", "children": _bottles(entries, scale)}]
        + _group("Barrels", barrels) + _group("Coins", coins),
    }


def _write(path, document):
    path.write_text(jsonfmt.dumps(document))


def _scene_lists(levels, bonus):
    """Rewrites only the level lists of the Game scene, leaving the rest of the file as it is."""
    path = ASSETS / "scenes" / "Game.json"
    text = path.read_text()

    def paths(prefix, group, items, indent=12):
        names = [f'"{group}/{prefix}{i + 1}"' for i in range(len(items))]
        lines, line = [], ""
        for name in names:
            if line and indent + len(line) + len(name) + 2 > 100:
                lines.append(line + ",")
                line = ""
            line = name if not line else line + ", " + name
        lines.append(line)
        if len(lines) == 1:
            return "[" + lines[0] + "]"
        pad = " " * indent
        return "[\n" + "\n".join(pad + entry for entry in lines) + "\n" + " " * (indent - 2) + "]"

    def children(indent, prefix, items):
        pad = " " * indent
        rows = [f'{pad}{{ "template": "{item["name"]}", "name": "{prefix}{i + 1}", '
                f'"active": false }}' for i, item in enumerate(items)]
        return ",\n".join(rows)

    def replace(pattern, new, text):
        text, count = re.subn(pattern, lambda m: m.group(1) + new + m.group(2), text, count=1,
                              flags=re.S)
        if count != 1:
            raise RuntimeError(f"{path}: cannot find {pattern}")
        return text

    text = replace(r'("levels": )\[[^\]]*\](,)', paths("Level", "Levels", levels), text)
    text = replace(r'("BonusLevels": )\[[^\]]*\](\s)', paths("Bonus", "BonusLevels", bonus),
                   text)
    for group, prefix, items in (("Levels", "Level", levels), ("BonusLevels", "Bonus", bonus)):
        match = re.search(r'"name": "' + group + r'",\s*"components": \[\],\s*"children": \[\n'
                          r'( *)', text)
        if not match:
            raise RuntimeError(f"{path}: cannot find the {group} object")
        indent = len(match.group(1))
        text = replace(r'("name": "' + group + r'",\s*"components": \[\],\s*"children": \[\n)'
                       r'.*?(\n *\])', children(indent, prefix, items), text)
    path.write_text(text)


def main():
    for furniture in FURNITURE.values():
        _write(ASSETS / "templates" / f"{furniture.name}.json", furniture.template())
    for make in SETS.values():
        document = make()
        _write(ASSETS / "templates" / f"{document['name']}.json", document)
    files = {level["name"]: level_file(level) for level in LEVELS + BONUS_LEVELS}
    files |= {level["name"]: level_file(level, fitted=False) for level in BENCH_LEVELS}
    if PROBLEMS:
        sys.exit("\n".join(PROBLEMS))
    for name, document in files.items():
        _write(ASSETS / "levels" / f"{name}.json", document)
    _scene_lists(LEVELS, BONUS_LEVELS)
    print(f"{len(LEVELS)} levels, {len(BONUS_LEVELS)} bonus levels and {len(BENCH_LEVELS)} "
          "bench levels written")


if __name__ == "__main__":
    main()
