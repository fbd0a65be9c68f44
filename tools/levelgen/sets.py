"""The three settings a level can be played in: each a template with its own light, air,
colours, shell and dressing. The playing area of every set spans x -5..5 and z -14..8 (the
player stands near z 6 looking toward -Z); its floor is tagged "Environmant" (what falls on it
breaks) and on layer 10 (coins that land on it pay), and a SetBounds box around it breaks
a bottle that leaves the set any other way.
"""

from furniture import box


def _bounds(centre, size):
    """The space the level is played in: a bottle whose foot leaves it (thrown over a wall, off
    the lawn, up through the ceiling) breaks and counts as if it had landed on the floor."""
    return {"type": "SetBounds", "center": list(centre), "size": list(size)}


def _floor(material, size, centre):
    part = box("Floor", (centre[0], -0.1, centre[1]), (size[0], 0.2, size[1]), material,
               shadows=False)
    part["tag"] = "Environmant"
    part["layer"] = 10
    return part


def _shell(name, position, scale, material, rotation=None):
    """Walls, ceilings and far scenery: solid to shots, but casting no shadow on the set."""
    return box(name, position, scale, material, shadows=False, rotation=rotation)


def _deco(name, position, scale, material, rotation=None, mesh="box", params=None,
          shadows=True):
    part = {"name": name, "position": list(position), "scale": list(scale)}
    if rotation:
        part["rotation"] = list(rotation)
    renderer = {"type": "MeshRenderer", "mesh": mesh, "material": material}
    if params:
        renderer["meshParams"] = params
    if not shadows:
        renderer["castShadows"] = False
    part["components"] = [renderer]
    return part


def _lights(sun_rotation, sun, ambient_sky, ambient_ground, ambient, fog, density,
            shadow_distance=12):
    return [
        {"name": "Sun", "rotation": list(sun_rotation), "components": [{
            "type": "DirectionalLight", "color": sun[0], "intensity": sun[1], "shadows": True,
            "shadowStrength": 0.75, "shadowDistance": shadow_distance,
            "shadowSoftness": 2.0}]},
        {"name": "Ambient", "components": [{
            "type": "AmbientLight", "skyColor": ambient_sky, "groundColor": ambient_ground,
            "intensity": ambient}]},
        {"name": "Air", "components": [{"type": "Fog", "color": fog, "density": density}]},
    ]


def _lamp(name, position, color, intensity, light_range):
    return {"name": name, "position": list(position), "components": [
        {"type": "PointLight", "color": color, "range": light_range, "intensity": intensity}]}


def indoor_range():
    """A basement shooting range: tiled floor, dark acoustic walls, brick at the far end,
    warm strip lights over the lanes."""
    children = _lights((-60, 20, 0), ([1.0, 0.9, 0.78, 1], 2.0), [0.62, 0.58, 0.52, 1],
                       [0.34, 0.27, 0.22, 1], 1.1, [0.16, 0.14, 0.13, 1], 0.018)
    children += [
        _floor("RangeTiles", (12, 24), (0, -3)),
        _shell("WallBack", (0, 1.7, -15.1), (12, 3.4, 0.2), "BrickWall"),
        _shell("WallFront", (0, 1.7, 9.1), (12, 3.4, 0.2), "AcousticPanel"),
        _shell("WallLeft", (-6.1, 1.7, -3), (0.2, 3.4, 24), "AcousticPanel"),
        _shell("WallRight", (6.1, 1.7, -3), (0.2, 3.4, 24), "AcousticPanel"),
        # Overhead surfaces stop nothing: a shot into the air flies on and is gone.
        _deco("Ceiling", (0, 3.5, -3), (12, 0.2, 24), "CeilingTile", shadows=False),
        # An orange band along both side walls at eye height reads the depth of the room.
        _deco("BandLeft", (-5.99, 1.3, -3), (0.02, 0.12, 24), "SafetyOrange", shadows=False),
        _deco("BandRight", (5.99, 1.3, -3), (0.02, 0.12, 24), "SafetyOrange", shadows=False),
        # The shooting bench the player leans on, below the line of sight.
        box("Bench", (0, 0.87, 5.3), (2.6, 0.06, 0.5), "TableWood"),
        box("BenchFront", (0, 0.42, 5.53), (2.6, 0.84, 0.04), "AcousticPanel", shadows=False),
        _deco("DividerLeft", (-1.6, 1.0, 5.6), (0.05, 2.0, 0.8), "AcousticPanel"),
        _deco("DividerRight", (1.6, 1.0, 5.6), (0.05, 2.0, 0.8), "AcousticPanel"),
    ]
    # Strip lights down the lanes and the target rails overhead.
    for i, z in enumerate([4, -1, -6, -11]):
        children.append(_deco(f"Strip{i}", (0, 3.38, z), (3.0, 0.04, 0.25), "LampGlow",
                              shadows=False))
    for i, x in enumerate([-3.5, 3.5]):
        children.append(_deco(f"Rail{i}", (x, 3.2, -3), (0.08, 0.08, 24), "SteelDark",
                              shadows=False))
    children += [_lamp("LampNear", (0, 3.1, 2), [1.0, 0.85, 0.62, 1], 1.4, 7),
                 _lamp("LampFar", (0, 3.1, -8), [1.0, 0.85, 0.62, 1], 1.4, 8)]
    # Out past the walls, up to the ceiling, a metre under the floor.
    bounds = _bounds((0, 1.25, -3), (12.4, 4.5, 24.4))
    return {"name": "SetIndoorRange", "components": [bounds], "children": children}


def backyard():
    """A back garden on a summer afternoon: grass, a hedge, a house wall and a tree. The
    sky is the view's own, painted from this set's ambient sky colour and fog."""
    children = _lights((-42, 35, 0), ([1.0, 0.93, 0.8, 1], 2.6), [0.55, 0.68, 0.9, 1],
                       [0.3, 0.36, 0.2, 1], 1.2, [0.7, 0.8, 0.92, 1], 0.012, shadow_distance=14)
    children += [
        _floor("Grass", (40, 40), (0, -4)),
        # Far hills over the garden's back hedge.
        _deco("HillLeft", (-16, -2, -34), (26, 9, 8), "HillGreen", mesh="sphere", params=[16],
              shadows=False),
        _deco("HillRight", (14, -3, -36), (32, 10, 8), "HillGreen", mesh="sphere", params=[16],
              shadows=False),
        _shell("BackHedge", (0, 0.8, -15.6), (30, 1.6, 0.9), "HedgeGreen"),
        _shell("House", (-9.5, 3, -2), (5, 6, 18), "HouseSiding"),
        _deco("Window0", (-6.98, 1.8, -4), (0.04, 1.1, 1.3), "WindowGlass", shadows=False),
        _deco("Window1", (-6.98, 1.8, 1.5), (0.04, 1.1, 1.3), "WindowGlass", shadows=False),
        _deco("Roof", (-9.5, 6.2, -2), (5.6, 0.4, 18.6), "RoofTile", shadows=False),
        # A tree on the right, casting its shade over the lawn.
        _deco("Trunk", (6.5, 1.6, -7), (0.35, 3.2, 0.35), "Bark", mesh="cylinder"),
        _deco("Crown0", (6.5, 4.0, -7), (3.2, 2.6, 3.2), "Leaves", mesh="sphere", params=[14]),
        _deco("Crown1", (5.6, 3.3, -6.2), (2.0, 1.8, 2.0), "Leaves", mesh="sphere", params=[14]),
        _deco("Shed", (8.5, 1.2, -11), (3, 2.4, 2.5), "ShedPaint", shadows=False),
        _deco("Path", (0, 0.005, 4), (1.2, 0.01, 8), "Gravel", shadows=False),
    ]
    # The lawn's edges, well above the roof and the tree.
    bounds = _bounds((0, 9, -4), (40, 20, 40))
    return {"name": "SetBackyard", "components": [bounds], "children": children}


def warehouse():
    """A goods warehouse at night: concrete, corrugated steel, pallet racks down the sides and
    cold lamps high under the roof."""
    children = _lights((-70, -30, 0), ([0.78, 0.86, 1.0, 1], 1.5), [0.46, 0.52, 0.6, 1],
                       [0.28, 0.27, 0.25, 1], 1.0, [0.2, 0.21, 0.24, 1], 0.02)
    children += [
        _floor("WarehouseConcrete", (20, 30), (0, -4)),
        _shell("WallBack", (0, 4, -18.1), (20, 8, 0.2), "CorrugatedSteel"),
        _shell("WallFront", (0, 4, 10.1), (20, 8, 0.2), "CorrugatedSteel"),
        _shell("WallLeft", (-9.1, 4, -4), (0.2, 8, 28), "CorrugatedSteel"),
        _shell("WallRight", (9.1, 4, -4), (0.2, 8, 28), "CorrugatedSteel"),
        _deco("Roof", (0, 8.1, -4), (20, 0.2, 28), "CorrugatedSteel", shadows=False),
        _deco("LaneLeft", (-2.6, 0.003, -4), (0.12, 0.01, 26), "SafetyYellow", shadows=False),
        _deco("LaneRight", (2.6, 0.003, -4), (0.12, 0.01, 26), "SafetyYellow", shadows=False),
    ]
    # Columns and roof beams.
    for i, z in enumerate([2, -6, -14]):
        for side, x in (("L", -5.5), ("R", 5.5)):
            children.append(_deco(f"Column{side}{i}", (x, 4, z), (0.3, 8, 0.3), "SteelBlue",
                                  shadows=False))
        children.append(_deco(f"Beam{i}", (0, 7.6, z), (11.3, 0.4, 0.25), "SteelBlue",
                              shadows=False))
    # Pallet racks down both walls, loaded with boxes.
    for side, x in (("L", -7.6), ("R", 7.6)):
        for i, z in enumerate([-12, -6, 0]):
            for end, dz in (("A", -2.4), ("B", 2.4)):
                children.append(_deco(f"Upright{side}{i}{end}", (x, 2, z + dz), (0.1, 4, 0.1),
                                      "SafetyOrange", shadows=False))
            for level, y in enumerate([0.15, 1.9, 3.65]):
                children.append(_deco(f"RackBeam{side}{i}{level}", (x, y, z), (1.4, 0.1, 4.8),
                                      "SafetyOrange", shadows=False))
                children.append(_deco(f"Load{side}{i}{level}", (x, y + 0.6, z + 0.2 * level),
                                      (1.1, 1.0, 1.2), "Cardboard", shadows=False))
    children += [
        _deco("PalletStack", (-3.8, 0.45, -9), (1.2, 0.9, 1.0), "PalletWood"),
        _deco("PalletStackTop", (-3.8, 1.15, -9), (1.0, 0.5, 0.9), "Cardboard"),
    ]
    for i, z in enumerate([0, -9]):
        children.append(_deco(f"Lamp{i}", (0, 7.0, z), (0.8, 0.06, 0.8), "LampCold",
                              mesh="cylinder", shadows=False))
        children.append(_lamp(f"LampLight{i}", (0, 6.6, z), [0.8, 0.9, 1.0, 1], 1.6, 11))
    # Out past the walls, up to the roof, a metre under the floor.
    bounds = _bounds((0, 3.5, -4), (18.4, 9, 28.4))
    return {"name": "SetWarehouse", "components": [bounds], "children": children}


SETS = {"IndoorRange": indoor_range, "Backyard": backyard, "Warehouse": warehouse}
