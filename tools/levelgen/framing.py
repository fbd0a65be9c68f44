"""How big the bottles look from where the player stands, and the pull that brings a level's
pieces near enough for every bottle to read. A bottle must stand at least MIN_PIXELS tall on a
1280x720 screen at the game's resting field of view, with the camera turned onto it."""

import json
import math
import pathlib

TEMPLATES = pathlib.Path(__file__).resolve().parents[2] / "assets" / "templates"
EYE_HEIGHT = 1.6
SCREEN_HEIGHT = 720
FIELD_OF_VIEW = 40.0  # degrees, vertical: the main camera's resting field of view
MIN_PIXELS = 60
NEEDED_PIXELS = MIN_PIXELS + 1.5  # a margin for the camera's own rounding
PULL_STEPS = 20  # the pull is tried in this many steps, the least that is enough kept
NEAREST = 2.4   # metres ahead of the player the nearest piece may be pulled to, no nearer
FARTHEST = 4.2  # metres ahead of the player the farthest piece is pulled to
SCALE_STEP = 0.05
# What stands in front of the view, on screens from 4:3 to 21:9: the HUD's panels (reference
# pixels of its 1920x1080 canvas, scaled to fit the screen, from the edge each is anchored to)
# and the guns in hand (shares of the screen's height, across from its middle and down from its
# top). The start view keeps the bottles clear of them where it can.
SCREEN_ASPECTS = (4 / 3, 16 / 9, 20 / 9, 21 / 9)
HUD_PANELS = (  # (anchored to: -1 left, 0 middle, 1 right, left, right, top, bottom)
    (-1, 105, 245, 60, 200),     # pause button
    (0, -210, 210, 60, 180),     # level
    (1, -670, -370, 60, 180),    # bottles left
    (1, -360, -100, 60, 180),    # coins
    (-1, 100, 620, 815, 1025),   # ammo panel
    (1, -360, -100, 720, 980),   # fire button
)
GUNS_IN_HAND = ((0.04, 0.345, 0.686, 1.0),)  # the three guns' bounds together
CLEAR_BAND = (0.175, 0.66)  # rows free of every cover, the start view's fallback
PITCH_LIMITS = (-30.0, 15.0)  # degrees the start view may look down or up


def bottle_height(template):
    """The height of a bottle template's collider, its foot at its origin."""
    document = json.loads((TEMPLATES / f"{template}.json").read_text())
    for component in document["components"]:
        if component["type"] == "ConvexHullCollider":
            heights = [point[1] for point in component["points"]]
            return max(heights) - min(heights)
        if component["type"] == "BoxCollider" and component.get("enabled", True):
            return component["size"][1]
    raise ValueError(f"{template}.json: no collider to measure the bottle's height by")


def bottle_radius(template):
    """How far a bottle template's collider reaches out from its upright axis."""
    document = json.loads((TEMPLATES / f"{template}.json").read_text())
    for component in document["components"]:
        if component["type"] == "ConvexHullCollider":
            return max(math.hypot(point[0], point[2]) for point in component["points"])
        if component["type"] == "BoxCollider" and component.get("enabled", True):
            return math.hypot(component["size"][0], component["size"][2]) / 2
    raise ValueError(f"{template}.json: no collider to measure the bottle's width by")


def projected_pixels(eye, foot, height):
    """Screen height of an upright bottle from `foot` to `foot + height` seen from `eye`, the
    camera turned to look at the bottle's middle."""
    focal = SCREEN_HEIGHT / 2 / math.tan(math.radians(FIELD_OF_VIEW / 2))
    across = math.hypot(foot[0] - eye[0], foot[2] - eye[2])
    low = math.atan2(foot[1] - eye[1], across)
    high = math.atan2(foot[1] + height - eye[1], across)
    middle = math.atan2(foot[1] + height / 2 - eye[1], across)
    return focal * (math.tan(high - middle) - math.tan(low - middle))


class Pull:
    """Moves points toward the player along the player's line of sight. At its full `amount`
    (1) the nearest piece goes to `nearest` ahead (or stays where it is if nearer), the
    farthest to `farthest`, the depths between in proportion; at 0 nothing moves; between, a
    share of that. `sideways` moves each point sideways in the same proportion as its depth,
    so it keeps its bearing from the player; otherwise sideways offsets stay. With no points
    it moves nothing."""

    def __init__(self, player, points, nearest=NEAREST, farthest=FARTHEST, amount=1.0,
                 sideways=False):
        px, pz, yaw = player
        a = math.radians(yaw)
        self.origin = (px, pz)
        self.forward = (-math.sin(a), -math.cos(a))
        self.right = (math.cos(a), -math.sin(a))
        self.fitted = bool(points)
        self.sideways = sideways
        depths = [self._split(x, z)[0] for x, z in points] or [0.0]
        self.near = min(depths)
        far = max(depths)
        pulled_near = min(self.near, nearest)
        ratio = 1.0 if far - self.near < 1e-6 else \
            min(1.0, (farthest - pulled_near) / (far - self.near))
        self.pulled_near = self.near + amount * (pulled_near - self.near)
        self.ratio = 1.0 + amount * (ratio - 1.0)

    def _split(self, x, z):
        dx, dz = x - self.origin[0], z - self.origin[1]
        return (dx * self.forward[0] + dz * self.forward[1],
                dx * self.right[0] + dz * self.right[1])

    def __call__(self, x, z):
        if not self.fitted:
            return x, z
        depth, side = self._split(x, z)
        pulled = self.pulled_near + (depth - self.near) * self.ratio
        if self.sideways and depth > 1e-6:
            side *= pulled / depth
        depth = pulled
        return (round(self.origin[0] + depth * self.forward[0] + side * self.right[0], 3),
                round(self.origin[1] + depth * self.forward[1] + side * self.right[1], 3))

    def eye(self):
        return (self.origin[0], EYE_HEIGHT, self.origin[1])


def _covers(aspect):
    """The (left, right, top, bottom) boxes, in shares of the screen's height (across from its
    middle, down from its top), of what stands in front of the view on that screen."""
    scale = min(aspect / 1920, 1 / 1080)
    boxes = [(edge * aspect / 2 + left * scale, edge * aspect / 2 + right * scale,
              top * scale, bottom * scale) for edge, left, right, top, bottom in HUD_PANELS]
    return boxes + list(GUNS_IN_HAND)


def _on_screen(eye, yaw, pitch, point):
    """(across, down) of `point` in shares of the screen's height from its middle and top, or
    None behind the eye."""
    dx, dy, dz = (point[i] - eye[i] for i in range(3))
    a, p = math.radians(yaw), math.radians(pitch)
    x, z = dx * math.cos(a) - dz * math.sin(a), dx * math.sin(a) + dz * math.cos(a)
    y, z = dy * math.cos(p) + z * math.sin(p), z * math.cos(p) - dy * math.sin(p)
    if z >= -1e-6:
        return None
    tangent = 2 * math.tan(math.radians(FIELD_OF_VIEW / 2))
    return x / -z / tangent, 0.5 - y / -z / tangent


def start_pitch(eye, yaw, bottles):
    """The pitch, degrees (up positive), of the start view that leaves the fewest of the
    (template, foot, scale) bottles behind the HUD or a gun on any screen from 4:3 to 21:9;
    among those, the one that overruns the clear band least, then the one with the bottles'
    middle row nearest the crosshair in the screen's middle."""
    corners = []
    for template, foot, scale in bottles:
        reach = bottle_radius(template) * scale
        corners.append([[foot[0] + dx, foot[1] + height, foot[2] + dz]
                        for height in (0.0, bottle_height(template) * scale)
                        for dx, dz in ((-reach, -reach), (reach, -reach), (-reach, reach),
                                       (reach, reach))])
    if not corners:
        return 0.0
    covers = {aspect: _covers(aspect) for aspect in SCREEN_ASPECTS}
    best, best_score = 0.0, None
    for tenth in range(int(PITCH_LIMITS[0] * 10), int(PITCH_LIMITS[1] * 10) + 1):
        pitch = tenth / 10
        boxes = []
        for points in corners:
            seen = [_on_screen(eye, yaw, pitch, point) for point in points]
            seen = [point for point in seen if point is not None]
            if seen:
                boxes.append((min(x for x, _ in seen), max(x for x, _ in seen),
                              min(y for _, y in seen), max(y for _, y in seen)))
        if not boxes:
            continue
        # A bottle in sight across is covered where a cover meets it or the top or bottom
        # edge of the screen cuts it.
        covered = sum(1 for aspect, cover in covers.items() for box in boxes
                      if abs((box[0] + box[1]) / 2) - (box[1] - box[0]) / 2 < aspect / 2
                      and (box[2] < 0.0 or box[3] > 1.0 or
                           any(box[0] < c[1] and c[0] < box[1] and box[2] < c[3] and c[2] < box[3]
                               for c in cover)))
        top, bottom = min(b[2] for b in boxes), max(b[3] for b in boxes)
        overrun = max(CLEAR_BAND[0] - top, bottom - CLEAR_BAND[1], 0.0)
        score = (covered, round(overrun, 4), abs((top + bottom) / 2 - 0.5))
        if best_score is None or score < best_score:
            best, best_score = pitch, score
    return best


def smallest_pixels(eye, bottles):
    """The screen height of the smallest-looking of the (template, foot) bottles."""
    return min(projected_pixels(eye, foot, bottle_height(template)) for template, foot in bottles)


def bottle_scale(eye, bottles):
    """The smallest scale, in SCALE_STEPs, at which every (template, foot) bottle reads."""
    smallest = smallest_pixels(eye, bottles)
    if smallest >= NEEDED_PIXELS:
        return 1.0
    return math.ceil(NEEDED_PIXELS / smallest / SCALE_STEP) * SCALE_STEP


def _corners(rectangle):
    (x, z, yaw), (left, right, back, front) = rectangle
    a = math.radians(yaw)
    return [(x + lx * math.cos(a) + lz * math.sin(a), z - lx * math.sin(a) + lz * math.cos(a))
            for lx, lz in ((left, back), (right, back), (right, front), (left, front))]


def overlap(first, second):
    """Whether two ((x, z, yaw), footprint) rectangles on the floor overlap, by more than a
    centimetre (pieces built to touch, as fences in a row, do not count)."""
    a, b = _corners(first), _corners(second)
    for shape in (a, b):
        for i in range(4):
            (x0, z0), (x1, z1) = shape[i], shape[(i + 1) % 4]
            length = math.hypot(x1 - x0, z1 - z0)
            axis = ((z0 - z1) / length, (x1 - x0) / length)
            pa = [px * axis[0] + pz * axis[1] for px, pz in a]
            pb = [px * axis[0] + pz * axis[1] for px, pz in b]
            if max(pa) < min(pb) + 0.01 or max(pb) < min(pa) + 0.01:
                return False
    return True
