"""The furniture bottles stand on, one template each, with the surfaces a level can put bottles
on. A template's origin is on the floor under its middle, its front facing +Z (the player).

A surface is (height of its top, half its usable width, its depth centre) in the template's
own frame. Boards sit on layer 10, so a coin that lands on one pays; nothing here is tagged
"Environmant", since a bottle touching such a surface breaks.
"""

BOARD_LAYER = 10


def box(name, position, scale, material, collider=True, layer=None, shadows=True, rotation=None):
    """One box part of a template: a unit box sized by its scale."""
    part = {"name": name, "position": list(position), "scale": list(scale)}
    if rotation:
        part["rotation"] = list(rotation)
    renderer = {"type": "MeshRenderer", "mesh": "box", "material": material}
    if not shadows:
        renderer["castShadows"] = False
    part["components"] = [renderer] + ([{"type": "BoxCollider"}] if collider else [])
    if layer is not None:
        part["layer"] = layer
    return part


def board(name, x, top, z, width, depth, material, thickness=0.03):
    """A horizontal board whose upper face is at `top`."""
    return box(name, (x, top - thickness / 2, z), (width, thickness, depth), material,
               layer=BOARD_LAYER)


class Furniture:
    def __init__(self, name, parts, surfaces):
        self.name = name
        self.parts = parts
        self.surfaces = surfaces  # name -> (top, half width, z)

    def template(self):
        return {"name": self.name, "children": self.parts}

    def footprint(self):
        """(left, right, back, front) of its sized parts on the floor, in its own space."""
        sized = [(p["position"], p["scale"]) for p in self.parts if "scale" in p]
        return (min(x - w / 2 for (x, _, _), (w, _, _) in sized),
                max(x + w / 2 for (x, _, _), (w, _, _) in sized),
                min(z - d / 2 for (_, _, z), (_, _, d) in sized),
                max(z + d / 2 for (_, _, z), (_, _, d) in sized))


def _shelf():
    parts = [
        board("Board0", 0, 1.2, 0, 2.0, 0.45, "ShelfWood"),
        box("SideLeft", (-1.03, 0.6, 0), (0.06, 1.2, 0.45), "ShelfWood"),
        box("SideRight", (1.03, 0.6, 0), (0.06, 1.2, 0.45), "ShelfWood"),
        box("Back", (0, 0.75, -0.23), (2.12, 1.5, 0.02), "ShelfBack"),
    ]
    return Furniture("Shelf", parts, {"top": (1.2, 0.96, 0)})


def _shelf_tall():
    parts = [
        board("Board0", 0, 0.5, 0, 3.2, 0.45, "ShelfWood"),
        board("Board1", 0, 1.2, 0, 3.2, 0.45, "ShelfWood"),
        board("Board2", 0, 1.9, 0, 3.2, 0.45, "ShelfWood"),
        box("SideLeft", (-1.63, 0.95, 0), (0.06, 1.9, 0.45), "ShelfWood"),
        box("SideRight", (1.63, 0.95, 0), (0.06, 1.9, 0.45), "ShelfWood"),
        box("Back", (0, 1.1, -0.23), (3.32, 2.2, 0.02), "ShelfBack"),
    ]
    return Furniture("ShelfTall", parts,
                     {"low": (0.5, 1.5, 0), "mid": (1.2, 1.5, 0), "high": (1.9, 1.5, 0)})


def _wall_shelf():
    # Mounted: the level gives its height; the board's upper face is at the origin.
    parts = [
        board("Board", 0, 0, 0, 1.6, 0.3, "ShelfWood"),
        box("BracketLeft", (-0.6, -0.12, -0.02), (0.03, 0.2, 0.25), "SteelDark", collider=False),
        box("BracketRight", (0.6, -0.12, -0.02), (0.03, 0.2, 0.25), "SteelDark", collider=False),
    ]
    return Furniture("WallShelf", parts, {"top": (0, 0.72, 0)})


def _table():
    legs = [box(f"Leg{i}", (x, 0.425, z), (0.06, 0.85, 0.06), "TableWood", collider=False)
            for i, (x, z) in enumerate([(-0.72, -0.33), (0.72, -0.33), (-0.72, 0.33), (0.72, 0.33)])]
    parts = [board("Top", 0, 0.9, 0, 1.6, 0.8, "TableWood", thickness=0.05),
             box("Apron", (0, 0.82, 0), (1.5, 0.1, 0.7), "TableWood", collider=False)] + legs
    return Furniture("Table", parts, {"top": (0.9, 0.72, 0)})


def _crate():
    parts = [
        box("Body", (0, 0.3, 0), (0.6, 0.6, 0.6), "CrateWood"),
        box("BattenTop", (0, 0.55, 0.305), (0.6, 0.08, 0.02), "TableWood", collider=False),
        box("BattenBottom", (0, 0.05, 0.305), (0.6, 0.08, 0.02), "TableWood", collider=False),
        box("BattenCross", (0, 0.3, 0.305), (0.74, 0.08, 0.02), "TableWood", collider=False,
            rotation=(0, 0, 45)),
    ]
    return Furniture("Crate", parts, {"top": (0.6, 0.24, 0)})


def _plank():
    # Laid across crates or barrels: the level gives its height; its upper face is the origin.
    return Furniture("Plank", [board("Board", 0, 0, 0, 2.0, 0.3, "ShelfWood", thickness=0.04)],
                     {"top": (0, 0.95, 0)})


def _fence():
    pickets = [box(f"Picket{i}", (-1.35 + 0.3 * i, 0.5, 0.04), (0.12, 1.0, 0.02), "FencePlank",
                   collider=False) for i in range(10)]
    parts = [
        box("PostLeft", (-1.5, 0.55, 0), (0.1, 1.1, 0.1), "FencePlank"),
        box("PostRight", (1.5, 0.55, 0), (0.1, 1.1, 0.1), "FencePlank"),
        box("RailLow", (0, 0.3, 0), (3.0, 0.08, 0.05), "FencePlank", collider=False),
        box("RailHigh", (0, 0.8, 0), (3.0, 0.08, 0.05), "FencePlank"),
        board("Cap", 0, 1.1, 0.01, 3.1, 0.16, "FencePlank"),
    ] + pickets
    return Furniture("Fence", parts, {"top": (1.1, 1.45, 0.01)})


def _wall():
    parts = [
        box("Bricks", (0, 0.5, 0), (2.4, 1.0, 0.3), "BrickWall"),
        board("Cap", 0, 1.05, 0, 2.5, 0.36, "ConcreteCap", thickness=0.05),
    ]
    return Furniture("Wall", parts, {"top": (1.05, 1.15, 0)})


# The steps of the pyramid stand: (width, top, z centre); each step 0.25 m deep, higher and
# further back than the one below, so every row of the pyramid shows.
PYRAMID_STEPS = [(1.5, 0.9, 0.375), (1.15, 1.2, 0.125), (0.8, 1.5, -0.125), (0.45, 1.8, -0.375)]


def _pyramid_base():
    parts = []
    for i, (width, top, z) in enumerate(PYRAMID_STEPS):
        parts.append(box(f"Step{i}", (0, top / 2 - 0.015, z), (width, top - 0.03, 0.25),
                         "PyramidPaint"))
        parts.append(board(f"Tread{i}", 0, top, z, width + 0.04, 0.25, "ShelfWood"))
    surfaces = {f"step{i}": (top, width / 2 - 0.1, z)
                for i, (width, top, z) in enumerate(PYRAMID_STEPS)}
    return Furniture("PyramidBase", parts, surfaces)


def _sandbags():
    # A low row of sandbags laid along the front of a surface: the bottles behind it show
    # only above it. The level puts it on the surface; its origin is its underside.
    bags = [{"name": f"Bag{i}", "position": [-0.525 + 0.35 * i, 0.045, 0],
             "components": [{"type": "MeshRenderer", "mesh": "rounded_box",
                             "meshParams": [0.34, 0.09, 0.1, 0.03], "material": "SandbagCloth"}]}
            for i in range(4)]
    parts = [{"name": "Bags", "position": [0, 0.045, 0],
              "components": [{"type": "BoxCollider", "size": [1.4, 0.09, 0.1]}]}] + bags
    return Furniture("Sandbags", parts, {})


FURNITURE = {f.name: f for f in [_shelf(), _shelf_tall(), _wall_shelf(), _table(), _crate(),
                                 _plank(), _fence(), _wall(), _pyramid_base(), _sandbags()]}
