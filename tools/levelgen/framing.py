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
# The rows of the screen, as shares of its height from the top, between the HUD's top bar and
# the gun, FIRE button and ammo panel at the bottom: the start view puts the bottles there.
CLEAR_BAND = (0.175, 0.66)
WIDEST_SCREEN = 21 / 9  # bottles beyond the sides of the widest screen do not count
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


def screen_row(eye, yaw, pitch, point):
    """Where `point` shows on the screen, as a share of its height from the top, seen from
    `eye` turned to `yaw` and `pitch` (degrees, up positive); None behind the eye or beyond
    the sides of the widest screen."""
    dx, dy, dz = (point[i] - eye[i] for i in range(3))
    a, p = math.radians(yaw), math.radians(pitch)
    # Into the view's axes: undo the yaw about the upright axis, then the pitch.
    x, z = dx * math.cos(a) - dz * math.sin(a), dx * math.sin(a) + dz * math.cos(a)
    y, z = dy * math.cos(p) + z * math.sin(p), z * math.cos(p) - dy * math.sin(p)
    tangent = math.tan(math.radians(FIELD_OF_VIEW / 2))
    if z >= -1e-6 or abs(x / -z) > tangent * WIDEST_SCREEN:
        return None
    return 0.5 - y / -z / (2 * tangent)


def start_pitch(eye, yaw, bottles):
    """The pitch, degrees (up positive), of the start view that keeps the (template, foot,
    scale) bottles, from their feet to their tops, inside the clear band (or overruns it
    least), their middle row as near the crosshair in the screen's middle as the band lets."""
    points = [[foot[0] + dx, foot[1] + height, foot[2] + dz]
              for template, foot, scale in bottles
              for height in (0.0, bottle_height(template) * scale)
              for reach in (bottle_radius(template) * scale,)
              for dx, dz in ((-reach, -reach), (reach, -reach), (-reach, reach), (reach, reach))]
    if not points:
        return 0.0
    best, best_score = 0.0, (math.inf, math.inf)
    for tenth in range(int(PITCH_LIMITS[0] * 10), int(PITCH_LIMITS[1] * 10) + 1):
        rows = [screen_row(eye, yaw, tenth / 10, point) for point in points]
        rows = [row for row in rows if row is not None]
        if not rows:
            continue
        overrun = max(CLEAR_BAND[0] - min(rows), max(rows) - CLEAR_BAND[1], 0.0)
        # Inside the band, the crosshair starts as near the bottles' middle row as it may.
        score = (round(overrun, 4), abs((min(rows) + max(rows)) / 2 - 0.5))
        if score < best_score:
            best, best_score = tenth / 10, score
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
