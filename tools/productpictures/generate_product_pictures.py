#!/usr/bin/env python3
"""Draws Kelto's product pictures as SVG, under the file names the catalogue asks for.

One family of simple line drawings: light-grey outlines on a transparent
background (the pages are dark), the product's LEDs as bright dots with a soft
glow. Run it from anywhere; it rewrites the files under assets/fake and the two
application pictures under assets/images. The content is SVG whatever the
file's extension: the app decodes pictures by content.

    python3 tools/productpictures/generate_product_pictures.py
"""

import colorsys
import math
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FAKE = os.path.join(ROOT, "assets", "fake")
IMAGES = os.path.join(ROOT, "assets", "images")

OUTLINE = "#C5CCD6"
BODY = "#2B313A"
SCREEN = "#161B22"
DIM = "#56606C"
WHITE_LED = "#FFF4DC"

LARGE = (480, 300)
SMALL = (160, 160)


def fmt(value):
    text = f"{value:.1f}"
    return text[:-2] if text.endswith(".0") else text


def rainbow(count, start=0.55, span=0.85):
    """Colours along a strip, as an addressable strip shows a rainbow."""
    colours = []
    for i in range(count):
        hue = (start + span * i / max(count - 1, 1)) % 1.0
        r, g, b = colorsys.hls_to_rgb(hue, 0.6, 0.95)
        colours.append(f"#{int(r * 255):02X}{int(g * 255):02X}{int(b * 255):02X}")
    return colours


def led(x, y, r, colour):
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * 2.3)}" fill="{colour}" '
            f'opacity="0.25"/><circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{colour}"/>')


def leds(points, r, colours=None):
    colours = colours or rainbow(len(points))
    return "\n  ".join(led(x, y, r, c) for (x, y), c in zip(points, colours))


def line_points(x1, y1, x2, y2, count):
    """count points spread evenly along a segment, ends included when count > 1."""
    if count == 1:
        return [((x1 + x2) / 2, (y1 + y2) / 2)]
    return [(x1 + (x2 - x1) * i / (count - 1), y1 + (y2 - y1) * i / (count - 1))
            for i in range(count)]


def rect(x, y, w, h, rx=6, fill=BODY, stroke=OUTLINE, width=3, extra=""):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{fmt(width)}"{extra}/>')


def svg(size, body, title):
    w, h = size
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n  <title>{title}</title>\n  {body}\n</svg>\n')


# ---- monitors and their back-light strips -------------------------------------------------

def monitor(cx, top, w, h, stand=True, feet=False):
    x = cx - w / 2
    parts = []
    if stand and not feet:
        parts.append(rect(cx - 9, top + h - 2, 18, 34, rx=2, width=2.5))
        parts.append(rect(cx - 55, top + h + 30, 110, 9, rx=4, width=2.5))
    if feet:
        for fx in (x + w * 0.18, x + w * 0.82):
            parts.append(f'<path d="M{fmt(fx)} {fmt(top + h)} l-14 26 h28 z" fill="{BODY}" '
                         f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>')
    parts.append(rect(x, top, w, h, rx=7, fill=SCREEN, width=3))
    parts.append(rect(x + 8, top + 8, w - 16, h - 22, rx=3, fill="none", stroke=DIM, width=1.5))
    return parts


def backlight(cx, top, w, h, per_side, sides=("rb", "r", "t", "l", "lb"), gap=10, r=4.2,
              colours=None):
    """LED dots just outside the screen edges, in strip order: right bottom, right, top,
    left, left bottom."""
    x0, y0, x1, y1 = cx - w / 2 - gap, top - gap, cx + w / 2 + gap, top + h + gap
    t, s, b = per_side
    runs = {
        "rb": line_points(cx + 26, y1, x1 - 16, y1, b),
        "r": line_points(x1, y1 - 14, x1, y0 + 14, s),
        "t": line_points(x1 - 14, y0, x0 + 14, y0, t),
        "l": line_points(x0, y0 + 14, x0, y1 - 14, s),
        "lb": line_points(x0 + 16, y1, cx - 26, y1, b),
    }
    points = [p for side in sides for p in runs[side]]
    return leds(points, r, colours)


def spot_lamp(cx, base_y, ring=False):
    """The spot lamp that stands in front of the screen on the centre-bottom LED."""
    parts = [f'<path d="M{fmt(cx - 26)} {fmt(base_y - 34)} L{fmt(cx - 9)} {fmt(base_y - 14)} '
             f'L{fmt(cx + 9)} {fmt(base_y - 14)} L{fmt(cx + 26)} {fmt(base_y - 34)} z" '
             f'fill="#FFD98A" opacity="0.18"/>',
             rect(cx - 14, base_y - 14, 28, 14, rx=4, width=2.5)]
    if ring:
        parts.append(f'<circle cx="{fmt(cx)}" cy="{fmt(base_y - 26)}" r="13" fill="none" '
                     f'stroke="{OUTLINE}" stroke-width="2.5"/>')
        ring_points = [(cx + 13 * math.cos(a), base_y - 26 + 13 * math.sin(a))
                       for a in [i * math.pi / 4 for i in range(8)]]
        parts.append(leds(ring_points, 2.4, rainbow(8, 0.0, 0.9)))
    else:
        parts.append(led(cx, base_y - 20, 6, "#FFD98A"))
    return parts


def kelto_monitor(w, h, per_side, sides=("rb", "r", "t", "l", "lb"), spot=None, feet=False,
                  colours=None):
    cx, top = LARGE[0] / 2, 40 if h > 170 else 55
    parts = monitor(cx, top, w, h, feet=feet)
    parts.insert(0, backlight(cx, top, w, h, per_side, sides, colours=colours))
    if spot:
        parts += spot_lamp(cx + w / 2 - 36, top + h + 56, ring=(spot == "ring"))
    return "\n  ".join(parts)


def curved_monitor(w, h, count_top, count_side):
    cx, top = LARGE[0] / 2, 55
    x0, x1 = cx - w / 2, cx + w / 2
    bow = 16

    def curve(y, n):
        # Points on the quadratic edge drawn below (control point 2 * bow lower).
        return [(x1 - (x1 - x0) * i / (n - 1), y + 4 * bow * (i / (n - 1)) * (1 - i / (n - 1)))
                for i in range(n)]

    top_points = [(x, y - 10) for x, y in curve(top, count_top)]
    bottom = [(x, y + h + 10) for x, y in reversed(curve(top, count_top))]
    right = line_points(x1 + 10, top + h - 8, x1 + 10, top + 8, count_side)
    left = line_points(x0 - 10, top + 8, x0 - 10, top + h - 8, count_side)
    half = count_top // 2
    points = bottom[half + 1:] + right + top_points + left + bottom[:half - 1]
    body = (f'<path d="M{fmt(x0)} {fmt(top)} Q{fmt(cx)} {fmt(top + 2 * bow)} {fmt(x1)} {fmt(top)} '
            f'L{fmt(x1)} {fmt(top + h)} Q{fmt(cx)} {fmt(top + h + 2 * bow)} {fmt(x0)} {fmt(top + h)} z" '
            f'fill="{SCREEN}" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>')
    stand = [rect(cx - 9, top + h + bow, 18, 30, rx=2, width=2.5),
             rect(cx - 55, top + h + bow + 28, 110, 9, rx=4, width=2.5)]
    return "\n  ".join([leds(points, 4.2)] + stand + [body])


# ---- light bars -------------------------------------------------------------------------

def standing_bars(count, tall=200, colours=None):
    parts = []
    for cx in (150, 330):
        top = 250 - tall
        parts.append(rect(cx - 13, top, 26, tall, rx=10, width=3))
        parts.append(rect(cx - 34, 250, 68, 10, rx=4, width=2.5))
        points = line_points(cx, top + 16, cx, top + tall - 16, count)
        parts.append(leds(points, 4.5, colours or rainbow(count, 0.5 if cx < 200 else 0.0, 0.5)))
    return "\n  ".join(parts)


def screen_bar(count, rows=1, width=330):
    cx = LARGE[0] / 2
    parts = [rect(cx - 160, 78, 320, 176, rx=7, fill=SCREEN, stroke=DIM, width=2)]
    parts.append(rect(cx - width / 2, 52, width, 24, rx=10, width=3))
    for row in range(rows):
        y = 64 if rows == 1 else 59 + row * 10
        points = line_points(cx - width / 2 + 16, y, cx + width / 2 - 16, y, count)
        parts.append(leds(points, 3.6 if rows > 1 else 4.2, rainbow(count, 0.55 + row * 0.3)))
    parts.append(f'<path d="M{fmt(cx - 130)} 80 L{fmt(cx - 150)} 200 L{fmt(cx + 150)} 200 '
                 f'L{fmt(cx + 130)} 80 z" fill="#FFE7B0" opacity="0.08"/>')
    return "\n  ".join(parts)


def low_bar(count):
    cx = LARGE[0] / 2
    parts = [rect(cx - 150, 50, 300, 160, rx=7, fill=SCREEN, stroke=DIM, width=2),
             rect(cx - 190, 222, 380, 26, rx=12, width=3)]
    for fx in (cx - 160, cx + 160):
        parts.append(rect(fx - 12, 248, 24, 10, rx=3, width=2.5))
    points = line_points(cx - 170, 235, cx + 170, 235, count)
    parts.append(leds(points, 4.2))
    return "\n  ".join(parts)


# ---- lamps, strips and the other small products -----------------------------------------

def desk_lamp(size, ambient, head="round", usb=False, arm_colours=None, head_colours=None):
    """A desk lamp; head_colours: a row of LEDs along its head in place of the spot."""
    w, h = size
    s = w / 160
    parts = []
    base_y = h - 18 * s
    parts.append(rect(30 * s, base_y, 64 * s, 10 * s, rx=4 * s, width=2.5))
    arm = f"M{fmt(62 * s)} {fmt(base_y)} L{fmt(48 * s)} {fmt(70 * s)} L{fmt(104 * s)} {fmt(40 * s)}"
    parts.append(f'<path d="{arm}" fill="none" stroke="{OUTLINE}" stroke-width="{fmt(5 * s)}" '
                 f'stroke-linecap="round" stroke-linejoin="round"/>')
    hx, hy = 112 * s, 46 * s
    if not head_colours:
        parts.append(f'<path d="M{fmt(hx - 22 * s)} {fmt(hy - 10 * s)} L{fmt(hx - 32 * s)} {fmt(hy + 60 * s)} '
                     f'L{fmt(hx + 32 * s)} {fmt(hy + 60 * s)} L{fmt(hx + 22 * s)} {fmt(hy - 10 * s)} z" '
                     f'fill="#FFD98A" opacity="0.12"/>')
    if head == "round":
        parts.append(f'<ellipse cx="{fmt(hx)}" cy="{fmt(hy - 8 * s)}" rx="{fmt(26 * s)}" ry="{fmt(12 * s)}" '
                     f'fill="{BODY}" stroke="{OUTLINE}" stroke-width="{fmt(3 * s)}"/>')
    else:
        parts.append(rect(hx - 28 * s, hy - 18 * s, 56 * s, 16 * s, rx=6 * s, width=3 * s))
    if head_colours:
        head_points = line_points(hx - 20 * s, hy - 10 * s, hx + 20 * s, hy - 10 * s,
                                  len(head_colours))
        parts.append(leds(head_points, 3.2 * s, head_colours))
    else:
        parts.append(led(hx, hy, 5 * s, "#FFD98A"))  # the spot
    arm_points = line_points(56 * s, base_y - 24 * s, 50 * s, 80 * s, ambient)
    if ambient:
        parts.append(leds(arm_points, 3.3 * s, arm_colours))
    if usb:
        parts.append(f'<path d="M{fmt(30 * s)} {fmt(base_y + 5 * s)} C{fmt(10 * s)} {fmt(base_y + 5 * s)} '
                     f'{fmt(12 * s)} {fmt(base_y - 40 * s)} {fmt(20 * s)} {fmt(base_y - 50 * s)}" fill="none" '
                     f'stroke="{DIM}" stroke-width="{fmt(2.5 * s)}"/>')
        parts.append(rect(12 * s, base_y - 66 * s, 16 * s, 16 * s, rx=2 * s, width=2.5 * s))
    return "\n  ".join(parts)


def ring_lamp(size, count):
    w, h = size
    cx, cy, r = w / 2, h / 2 - 8, w * 0.3
    parts = [f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{BODY}" stroke="{OUTLINE}" '
             f'stroke-width="3"/>',
             rect(cx - 4, cy + r, 8, h - (cy + r) - 16, rx=2, width=2.5),
             rect(cx - 26, h - 18, 52, 9, rx=4, width=2.5)]
    points = [(cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a))
              for a in [-math.pi / 2 + i * 2 * math.pi / count for i in range(count)]]
    parts.append(leds(points, 6))
    return "\n  ".join(parts)


def strip(size, segments, per_segment):
    w, h = size
    parts = [rect(18, 28, w - 36, 70, rx=5, fill=SCREEN, stroke=DIM, width=2)]
    y = 114
    seg_w = (w - 40) / segments
    colours = rainbow(segments * per_segment)
    for seg in range(segments):
        x = 20 + seg * seg_w
        parts.append(rect(x + 3, y - 8, seg_w - 6, 16, rx=8, width=2.5))
        points = line_points(x + 16, y, x + seg_w - 16, y, per_segment)
        parts.append(leds(points, 4.5, colours[seg * per_segment:(seg + 1) * per_segment]))
    return "\n  ".join(parts)


def orb(size):
    w, h = size
    cx, cy = w / 2, h / 2 - 6
    return "\n  ".join([
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="52" fill="#FF7AD9" opacity="0.12"/>',
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="40" fill="{BODY}" stroke="{OUTLINE}" stroke-width="3"/>',
        led(cx, cy, 11, "#FF7AD9"),
        f'<path d="M{fmt(cx - 30)} {fmt(cy + 44)} h60 l8 14 h-76 z" fill="{BODY}" stroke="{OUTLINE}" '
        f'stroke-width="2.5" stroke-linejoin="round"/>',
    ])


def usb_dongle(size):
    w, h = size
    s = w / 160
    cx = 62 * s
    parts = [rect(cx - 22 * s, 62 * s, 44 * s, 72 * s, rx=8 * s, width=3 * s),
             rect(cx - 14 * s, 34 * s, 28 * s, 30 * s, rx=2 * s, fill=SCREEN, width=3 * s),
             rect(cx - 8 * s, 42 * s, 5 * s, 6 * s, rx=1 * s, fill=DIM, stroke="none", width=0),
             rect(cx + 3 * s, 42 * s, 5 * s, 6 * s, rx=1 * s, fill=DIM, stroke="none", width=0),
             led(cx, 112 * s, 5 * s, "#6FB8FF")]
    for i, radius in enumerate((18, 32, 46)):
        r = radius * s
        ax, ay = cx + 30 * s, 90 * s
        parts.append(f'<path d="M{fmt(ax + r * math.cos(-0.7))} {fmt(ay + r * math.sin(-0.7))} '
                     f'A{fmt(r)} {fmt(r)} 0 0 1 {fmt(ax + r * math.cos(0.7))} {fmt(ay + r * math.sin(0.7))}" '
                     f'fill="none" stroke="#6FB8FF" stroke-width="{fmt(3.5 * s)}" stroke-linecap="round" '
                     f'opacity="{0.9 - 0.25 * i:.2f}"/>')
    return "\n  ".join(parts)


def plim_lamp(size):
    w, h = size
    cx = w / 2
    parts = [rect(cx - 16, 40, 32, 200, rx=14, width=3),
             rect(cx - 50, 250, 100, 12, rx=5, width=2.5),
             rect(cx - 4, 240, 8, 12, rx=2, width=2)]
    points = line_points(cx, 250 - 30, cx, 58, 14)
    parts.insert(0, f'<ellipse cx="{fmt(cx)}" cy="140" rx="70" ry="120" fill="#9C8CFF" opacity="0.08"/>')
    parts.append(leds(points, 4.2, rainbow(14, 0.7, 0.5)))
    return "\n  ".join(parts)


# ---- tree lamps -------------------------------------------------------------------------

def tree_layout(seed, branch_pairs):
    """Branch segments of one mounting shape, deterministic per seed."""
    rnd = random.Random(seed)
    cx, ground, crown = 80, 148, 22
    segments = [((cx, ground), (cx, crown))]
    lean = rnd.uniform(-0.35, 0.35)  # a shape may be mounted leaning to one side
    for i in range(branch_pairs):
        y = ground - 26 - (ground - crown - 46) * i / max(branch_pairs - 1, 1)
        length = 18 + 34 * (1 - i / max(branch_pairs, 1)) * rnd.uniform(0.75, 1.1)
        for side in (-1, 1):
            angle = math.radians(rnd.uniform(25, 55))
            reach = min(length * (1 + side * lean), (y - 10) / math.sin(angle))  # stay inside
            end = (cx + side * reach * math.cos(angle), y - reach * math.sin(angle))
            segments.append(((cx, y), end))
    return segments


def dots_on(segments, count):
    """count dots spread by length over the branches (the trunk's foot stays dark)."""
    lengths = [math.dist(a, b) for a, b in segments]
    total = sum(lengths)
    points = []
    for i in range(count):
        d = total * (i + 0.5) / count
        for (a, b), length in zip(segments, lengths):
            if d <= length:
                t = d / length
                points.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
                break
            d -= length
    return points


def tree(segments, lit, frame=False):
    parts = []
    if frame:
        parts.append(rect(8, 8, 144, 144, rx=14, fill="none", stroke=DIM, width=2,
                          extra=' stroke-dasharray="6 5"'))
    for (a, b) in segments:
        parts.append(f'<line x1="{fmt(a[0])}" y1="{fmt(a[1])}" x2="{fmt(b[0])}" y2="{fmt(b[1])}" '
                     f'stroke="{OUTLINE}" stroke-width="3" stroke-linecap="round"/>')
    parts.append(leds(dots_on(segments, lit), 2.6, rainbow(lit, 0.25, 0.6)))
    return "\n  ".join(parts)


TREE_SIZES = {
    "nolva_rosk1_5": ([15, 15, 15, 15, 11, 18, 13, 17, 17], 18, 2),
    "nolva_rosk1_9": ([21, 21, 21, 21, 21, 24, 24, 27, 24, 27, 30], 30, 3),
    "nolva_rosk1_12": ([19, 22, 21, 28, 21, 25, 29, 24, 22, 27, 26], 41, 4),
}


# ---- the catalogue's file names ---------------------------------------------------------

def pictures():
    """(relative path, size, title, body) for every picture."""
    full = (10, 6, 5)
    yield "kelto_2/kelto_2.dll", LARGE, "Kelto 2", kelto_monitor(250, 150, full, ("r", "t", "l"))
    yield ("kelto_2_argb_nolva_spot2/kelto_2_argb_nolva_spot2.dll", LARGE, "Kelto 2W with spot",
           kelto_monitor(250, 150, full, ("r", "t", "l"), spot="cone"))
    yield "kelto_3/kelto_3.dll", LARGE, "Kelto 3", kelto_monitor(250, 150, full)
    yield "kelto_3_34U/kelto_3_34U.dll", LARGE, "Kelto 3W-34U", kelto_monitor(330, 140, (14, 6, 7))
    yield "kelto_3_40U/kelto_3_40U.dll", LARGE, "Kelto 3W-40U", kelto_monitor(380, 150, (16, 6, 8))
    yield ("kelto_3_spot2/kelto_3_spot2.dll", LARGE, "Kelto 3W with spot",
           kelto_monitor(250, 150, full, spot="cone"))
    yield ("kelto_3_40u_spot2/kelto_3_40u_spot2.dll", LARGE, "Kelto 3W-40U with spot",
           kelto_monitor(380, 150, (16, 6, 8), spot="cone"))
    yield ("kelto_3_34u_spot2/kelto_3_34u_spot2.dll", LARGE, "Kelto 3W-34U with spot",
           kelto_monitor(330, 140, (14, 6, 7), spot="cone"))
    yield ("kelto_3_argb_spot2_circle/kelto_3_argb_spot2_circle.dll", LARGE,
           "Kelto 3W with ring spot", kelto_monitor(250, 150, full, spot="ring"))
    yield "kelto_5/kelto_5.dll", LARGE, "Kelto 5", kelto_monitor(360, 190, (14, 7, 7), feet=True)
    yield ("kelto_5_argb/kelto_5_argb.dll", LARGE, "Kelto 5 ARGB",
           kelto_monitor(360, 190, (20, 10, 9), feet=True))
    rgbw = [WHITE_LED if i % 3 == 1 else c for i, c in enumerate(rainbow(14 + 12 + 14))]
    yield ("kelto_7_34_dl/kelto_7_34_dl.dll", LARGE, "Kelto 7-34",
           kelto_monitor(330, 140, (14, 6, 7), colours=rgbw))
    yield "kelto_8/kelto_8.dll", LARGE, "Kelto 8", kelto_monitor(270, 175, (12, 8, 5))
    yield "kelto_9/kelto_9.dll", LARGE, "Kelto 9", curved_monitor(340, 140, 16, 6)
    yield "nolva_vantu/nolva_vantu.dll", LARGE, "Nolva Vantu 1", standing_bars(9)
    yield "nolva_vantu/nolva_vantu_small.dll", SMALL, "Nolva Vantu 1", small(standing_bars(7, 170))
    yield "nolva_vantu2/nolva_vantu2.dll", LARGE, "Nolva Vantu 2", screen_bar(14)
    yield "nolva_vantu2/nolva_vantu2_small.dll", SMALL, "Nolva Vantu 2", small(screen_bar(10))
    yield "nolva_vantu3_27/nolva_vantu3_27.dll", LARGE, "Nolva Vantu 3", screen_bar(16, rows=2)
    yield "nolva_vantu4/nolva_vantu4.dll", LARGE, "Nolva Vantu 4", standing_bars(12, 220)
    yield "nolva_vantu5/nolva_vantu5.dll", LARGE, "Nolva Vantu 5", low_bar(18)
    yield "usb_icon.dll", LARGE, "USB wireless manager", centred(usb_dongle((240, 240)), 240, 240)
    yield "usb_small.dll", SMALL, "USB wireless manager", usb_dongle(SMALL)
    yield "plim_310/plim_310.dll", LARGE, "Plim-310", centred(plim_lamp((160, 280)), 160, 280)
    yield ("nolva_tesk2_usb/nolva_tesk2_usb.dll", LARGE, "Nolva Tesk2-USB",
           centred(desk_lamp((240, 240), 4, head="bar", usb=True), 240, 240))
    yield "nolva_tesk1/nolva_tesk1_icon.dll", SMALL, "Nolva Tesk1", desk_lamp(SMALL, 4)
    yield "nolva_tesk2j/nolva_tesk2j_icon.dll", SMALL, "Nolva Tesk2J", desk_lamp(SMALL, 4, "bar")
    yield "nolva_tesk4/nolva_tesk4_small.dll", SMALL, "Nolva Tesk4", ring_lamp(SMALL, 3)
    yield "nolva_screl3m/nolva_screl3m_small.dll", SMALL, "Nolva Screl3M", strip(SMALL, 2, 2)
    yield "nolva_screl2m/nolva_screl2m_small.dll", SMALL, "Nolva Screl2M", strip(SMALL, 1, 3)
    yield "nolva_orbel20/nolva_orbel20_small.dll", SMALL, "Nolva Orbel20", orb(SMALL)
    for folder, (shapes, all_leds, pairs) in TREE_SIZES.items():
        full_tree = tree_layout(folder, pairs)
        yield f"{folder}/{folder}_small.dll", SMALL, folder, tree(full_tree, all_leds)
        for index, lit in enumerate(shapes):
            shape = tree_layout(f"{folder}-{index}", pairs + index % 2)
            yield f"{folder}/{folder}_pic_{index}.dll", SMALL, f"{folder} shape {index}", tree(shape, lit)
    yield ("above_pic.dll", SMALL, "None of the above: every LED",
           tree(tree_layout("above", 3), 30, frame=True))


# ---- the model pages: how a bar shows the identification colours -----------------------

RED = "#F0181E"    # the identification scene's colours
BLUE = "#21B6F6"
MODEL = (1100, 430)


def halves(count):
    """The identification colours along a run of LEDs, left to right: red, then blue."""
    return [RED if i < count / 2 else BLUE for i in range(count)]


def glow(cx, cy, rx, ry, colour, opacity, rings=14):
    """A soft light on the wall: rings of the colour, fainter towards the edge."""
    step = opacity / rings
    return "".join(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx * (rings - i) / rings)}" '
                   f'ry="{fmt(ry * (rings - i) / rings)}" fill="{colour}" opacity="{step:.3f}"/>'
                   for i in range(rings))


def side_glows(w, h, cy, spread=260):
    """The wall lit red on the left and blue on the right behind the product."""
    return "\n  ".join([glow(w / 2 - spread, cy, spread * 1.04, h * 0.48, RED, 0.22),
                        glow(w / 2 + spread, cy, spread * 1.04, h * 0.48, BLUE, 0.22)])


def model_frame(body, glow_y=215, spread=260, size=MODEL):
    """A large drawing placed in the middle of the wide model picture, over the glows."""
    w, h = size
    scale = 1.35
    dx, dy = (w - LARGE[0] * scale) / 2, (h - LARGE[1] * scale) / 2
    return "\n  ".join([side_glows(w, h, glow_y, spread),
                        f'<g transform="translate({fmt(dx)} {fmt(dy)}) scale({scale})">\n  {body}\n  </g>'])


def desk_line(w, y):
    return (f'<line x1="40" y1="{fmt(y)}" x2="{fmt(w - 40)}" y2="{fmt(y)}" stroke="{DIM}" '
            f'stroke-width="2" stroke-linecap="round" opacity="0.7"/>')


def screen_bar_halves(count, rows=1):
    cx = LARGE[0] / 2
    width = 330
    parts = [rect(cx - 160, 78, 320, 176, rx=7, fill=SCREEN, stroke=DIM, width=2),
             rect(cx - 9, 252, 18, 22, rx=2, width=2.5), rect(cx - 55, 272, 110, 8, rx=4, width=2.5),
             rect(cx - width / 2, 52, width, 24, rx=10, width=3)]
    for row in range(rows):
        y = 64 if rows == 1 else 59 + row * 10
        points = line_points(cx - width / 2 + 16, y, cx + width / 2 - 16, y, count)
        parts.append(leds(points, 3.6 if rows > 1 else 4.2, halves(count)))
    for x, colour in ((cx - 80, RED), (cx + 80, BLUE)):
        parts.append(f'<path d="M{fmt(x - 60)} 80 L{fmt(x - 75)} 190 L{fmt(x + 75)} 190 '
                     f'L{fmt(x + 60)} 80 z" fill="{colour}" opacity="0.10"/>')
    return "\n  ".join(parts)


def standing_bars_halves(count, tall):
    cx = LARGE[0] / 2
    parts = [rect(cx - 120, 60, 240, 150, rx=7, fill=SCREEN, stroke=DIM, width=2),
             rect(cx - 8, 208, 16, 36, rx=2, width=2.5), rect(cx - 50, 242, 100, 8, rx=4, width=2.5)]
    for bx, colour in ((cx - 175, RED), (cx + 175, BLUE)):
        top = 250 - tall
        parts.append(rect(bx - 13, top, 26, tall, rx=10, width=3))
        parts.append(rect(bx - 34, 250, 68, 10, rx=4, width=2.5))
        points = line_points(bx, top + 16, bx, top + tall - 16, count)
        parts.append(leds(points, 4.5, [colour] * count))
    return "\n  ".join(parts)


def low_bar_halves(count):
    cx = LARGE[0] / 2
    parts = [rect(cx - 150, 40, 300, 165, rx=7, fill=SCREEN, stroke=DIM, width=2),
             rect(cx - 190, 220, 380, 26, rx=12, width=3)]
    for fx in (cx - 160, cx + 160):
        parts.append(rect(fx - 12, 246, 24, 10, rx=3, width=2.5))
    points = line_points(cx - 170, 233, cx + 170, 233, count)
    parts.append(leds(points, 4.2, halves(count)))
    return "\n  ".join(parts)


def desk_lamp_halves():
    """The USB desk lamp with its head's and arm's LEDs in the two colours, on a wide desk."""
    w, h = MODEL
    size = 384
    ox, oy = w / 2 - size / 2, h - size - 10
    return "\n  ".join([side_glows(w, h, 215), desk_line(w, oy + size - 18 * size / 160 + 24),
                        f'<g transform="translate({fmt(ox)} {fmt(oy)})">',
                        desk_lamp((size, size), 4, "bar", usb=True, arm_colours=halves(4),
                                  head_colours=halves(6)),
                        "</g>"])


def mounting(hanging):
    """The standing bar's two mountings: clipped on the monitor's top edge, or on the desk."""
    w, h = 520, 285
    cx = w / 2
    parts = [desk_line(w, 262)]
    parts.append(rect(cx - 150, 50 if hanging else 30, 300, 170, rx=7, fill=SCREEN, width=3))
    top = 50 if hanging else 30
    parts.append(rect(cx - 10, top + 168, 20, 262 - top - 176, rx=2, width=2.5))
    parts.append(rect(cx - 60, 254, 120, 8, rx=4, width=2.5))
    if hanging:
        parts.append(rect(cx - 130, top - 22, 260, 20, rx=9, width=3))
        parts.append(rect(cx - 14, top - 4, 28, 14, rx=3, fill=BODY, width=2.5))
        points = line_points(cx - 116, top - 12, cx + 116, top - 12, 12)
        parts.append(f'<path d="M{fmt(cx - 120)} {fmt(top - 4)} L{fmt(cx - 140)} {fmt(top + 60)} '
                     f'L{fmt(cx + 140)} {fmt(top + 60)} L{fmt(cx + 120)} {fmt(top - 4)} z" '
                     f'fill="#FFE7B0" opacity="0.08"/>')
    else:
        parts.append(rect(cx - 150, 236, 300, 18, rx=8, width=3))
        points = line_points(cx - 136, 245, cx + 136, 245, 12)
        parts.append(f'<path d="M{fmt(cx - 140)} 236 L{fmt(cx - 120)} {fmt(top + 120)} '
                     f'L{fmt(cx + 120)} {fmt(top + 120)} L{fmt(cx + 140)} 236 z" '
                     f'fill="#FFE7B0" opacity="0.08"/>')
    parts.append(leds(points, 4.2))
    return "\n  ".join(parts)


def plim_direction(from_left):
    """The lamp lit in its direction's colour, a running light along it and the arrow of
    its direction: from the left in red, from the right in blue."""
    w, h = MODEL
    colour = RED if from_left else BLUE
    parts = [glow(w / 2, 220, 520, 200, colour, 0.2), desk_line(w, 372)]
    # The lamp: a long bar on two feet, its LEDs a running light towards the arrow's head.
    x0, x1, y = 190, 910, 250
    parts.append(rect(x0, y - 22, x1 - x0, 44, rx=20, width=3.5))
    for fx in (x0 + 90, x1 - 90):
        parts.append(rect(fx - 10, y + 22, 20, 92, rx=3, width=3))
        parts.append(rect(fx - 55, 362, 110, 12, rx=5, width=3))
    count = 24
    points = line_points(x0 + 24, y, x1 - 24, y, count)
    if not from_left:
        points.reverse()
    for i, (px, py) in enumerate(points):
        level = 0.18 + 0.82 * (i / (count - 1)) ** 1.6
        parts.append(f'<circle cx="{fmt(px)}" cy="{fmt(py)}" r="16" fill="{colour}" '
                     f'opacity="{0.28 * level:.2f}"/>')
        parts.append(f'<circle cx="{fmt(px)}" cy="{fmt(py)}" r="7" fill="{colour}" '
                     f'opacity="{level:.2f}"/>')
    # The arrow above the lamp.
    ay = 120
    start, end = (x0 + 60, x1 - 60) if from_left else (x1 - 60, x0 + 60)
    head = 34 if from_left else -34
    parts.append(f'<line x1="{fmt(start)}" y1="{ay}" x2="{fmt(end - head * 0.6)}" y2="{ay}" '
                 f'stroke="{colour}" stroke-width="10" stroke-linecap="round" opacity="0.9"/>')
    parts.append(f'<path d="M{fmt(end)} {ay} l{fmt(-head)} -26 v52 z" fill="{colour}" opacity="0.9" '
                 f'stroke="{colour}" stroke-width="4" stroke-linejoin="round"/>')
    parts.append(f'<circle cx="{fmt(start)}" cy="{ay}" r="13" fill="none" stroke="{colour}" '
                 f'stroke-width="6" opacity="0.9"/>')
    return "\n  ".join(parts)


def model_pictures():
    yield ("nolva_vantu2/nolva_vantu2_order.dll", MODEL, "Nolva Vantu 2: red left, blue right",
           model_frame(screen_bar_halves(14)))
    yield ("nolva_vantu3_27/nolva_vantu3_27_order.dll", MODEL,
           "Nolva Vantu 3: red left, blue right", model_frame(screen_bar_halves(16, rows=2)))
    yield ("nolva_vantu4/nolva_vantu4_order.dll", (1100, 380), "Nolva Vantu 4: red left, blue right",
           model_frame(standing_bars_halves(12, 220), glow_y=190, size=(1100, 380)))
    yield ("nolva_vantu5/nolva_vantu5_order.dll", MODEL, "Nolva Vantu 5: red left, blue right",
           model_frame(low_bar_halves(18)))
    yield ("nolva_tesk2_usb/nolva_tesk2_usb_order.dll", MODEL,
           "Nolva Tesk2-USB: red left, blue right", desk_lamp_halves())
    yield ("nolva_vantu/nolva_vantu_reversal_btn.dll", (520, 285), "Hanging on the screen",
           mounting(True))
    yield ("nolva_vantu/nolva_vantu_order_btn.dll", (520, 285), "Placed on the desktop",
           mounting(False))
    yield "plim_310/plim_310_order.dll", MODEL, "Plim-310 from the left", plim_direction(True)
    yield "plim_310/plim_310_reversal.dll", MODEL, "Plim-310 from the right", plim_direction(False)


def swap_button():
    """The swap button: a disc half red, half blue, with two arrows trading places."""
    c, r = 50, 46
    return "\n  ".join([
        f'<path d="M{c} {c - r} A{r} {r} 0 0 0 {c} {c + r} z" fill="{RED}"/>',
        f'<path d="M{c} {c - r} A{r} {r} 0 0 1 {c} {c + r} z" fill="{BLUE}"/>',
        f'<circle cx="{c}" cy="{c}" r="{r}" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.85"/>',
        '<path d="M30 40 H68 M58 30 L70 40 L58 50" fill="none" stroke="#FFFFFF" stroke-width="6" '
        'stroke-linecap="round" stroke-linejoin="round"/>',
        '<path d="M70 62 H32 M42 52 L30 62 L42 72" fill="none" stroke="#FFFFFF" stroke-width="6" '
        'stroke-linecap="round" stroke-linejoin="round"/>',
    ])


def small(large_body):
    """A large drawing scaled into the small frame."""
    scale = SMALL[0] / LARGE[0]
    dy = (SMALL[1] - LARGE[1] * scale) / 2
    return f'<g transform="translate(0 {fmt(dy)}) scale({scale:.4f})">\n  {large_body}\n  </g>'


def centred(body, w, h):
    """A drawing of w x h placed in the middle of the large frame."""
    scale = min(LARGE[0] / w, LARGE[1] / h) * 0.95
    dx, dy = (LARGE[0] - w * scale) / 2, (LARGE[1] - h * scale) / 2
    return f'<g transform="translate({fmt(dx)} {fmt(dy)}) scale({scale:.4f})">\n  {body}\n  </g>'


def app_pictures():
    # The unknown product: a generic back-light strip loop.
    loop = line_points(150, 30, 10, 30, 8) + line_points(10, 30, 10, 130, 5)[1:-1] + \
        line_points(10, 130, 150, 130, 8) + line_points(150, 130, 150, 30, 5)[1:-1]
    body = "\n  ".join([rect(22, 42, 116, 76, rx=6, fill=SCREEN, width=3), leds(loop, 3.2)])
    yield "kelto_product.png", SMALL, "Kelto product", body
    # The linked group: two chain links drawn with LED dots.
    parts = []
    for cx, start in ((58, 0.55), (102, 0.0)):
        parts.append(f'<ellipse cx="{cx}" cy="80" rx="36" ry="26" fill="none" stroke="{OUTLINE}" '
                     f'stroke-width="6"/>')
        ring = [(cx + 36 * math.cos(a), 80 + 26 * math.sin(a)) for a in
                [math.pi / 5 + i * 2 * math.pi / 10 for i in range(10)]]
        parts.append(leds(ring, 3, rainbow(10, start, 0.4)))
    yield "link_icon.png", SMALL, "Linked products", "\n  ".join(parts)
    yield "leftRightReversalColor.png", (100, 100), "Swap left and right", swap_button()


def write(folder, relative, size, title, body):
    path = os.path.join(folder, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(svg(size, body, title))


def main():
    count = 0
    for relative, size, title, body in list(pictures()) + list(model_pictures()):
        write(FAKE, relative, size, title, body)
        count += 1
    for relative, size, title, body in app_pictures():
        write(IMAGES, relative, size, title, body)
        count += 1
    print(f"wrote {count} pictures")


if __name__ == "__main__":
    main()
