#!/usr/bin/env python3
"""Draws the large scene pictures of the sync, game and white pages as SVG.

A desk with a monitor against a dark wall, drawn for the 1600 x 1080 picture area
of a mode page. Each page has its own screen content and light: the sync page a
sunset that the lights repeat on the wall, the game page a neon road, the white page
a warm white. Every lit picture has a dark twin (lights off) that the page shows
under the fading lit one while the picture blinks; the white page has none.

Base pictures hold the whole scene; model overlays hold only one product, in the
same coordinates, on a transparent background (the sync page draws them in a band
starting 2 units above the area, hence their view box). Run it from anywhere; it
rewrites the files under assets/fake. The content is SVG whatever the extension.

    python3 tools/productpictures/generate_mode_pictures.py
"""

import math
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
FAKE = os.path.join(ROOT, "assets", "fake")
IMAGES = os.path.join(ROOT, "assets", "images")

W, H = 1600, 1080
OUTLINE = "#C5CCD6"
EDGE = "#59626F"
BODY = "#2B313A"
DESK = "#1B2028"
SCREEN = "#0F131A"
UNLIT = "#4A525E"

# Where the computer stands.
MON_CX, MON_TOP, MON_W, MON_H = 690, 300, 720, 405
DESK_Y = 790
# The white page's controls stand higher (65 above the bottom, presets over the
# brightness row): its scenes are shown this much higher so the desk stays clear.
WHITE_LIFT = 120
WHITE_VIEW = f"0 {WHITE_LIFT} {W} {H}"


def fmt(value):
    text = f"{value:.1f}"
    return text[:-2] if text.endswith(".0") else text


class Doc:
    """An SVG body with its own gradient definitions."""

    def __init__(self):
        self.defs = []
        self.parts = []
        self.ids = 0

    def add(self, text):
        self.parts.append(text)

    def gradient_id(self):
        self.ids += 1
        return f"g{self.ids}"

    def radial(self, cx, cy, rx, ry, colour, opacity):
        gid = self.gradient_id()
        self.defs.append(
            f'<radialGradient id="{gid}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="{opacity:.2f}"/>'
            f'<stop offset="0.55" stop-color="{colour}" stop-opacity="{opacity * 0.35:.2f}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                 f'fill="url(#{gid})"/>')

    def linear(self, stops, x2=0, y2=1):
        gid = self.gradient_id()
        body = "".join(f'<stop offset="{o:.2f}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
                         f'{body}</linearGradient>')
        return f"url(#{gid})"

    def svg(self, title, view_box=f"0 0 {W} {H}", height=H):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{height}" '
                f'viewBox="{view_box}">\n  <title>{title}</title>\n'
                f'  <defs>{"".join(self.defs)}</defs>\n  ' + "\n  ".join(self.parts) + "\n</svg>\n")


def rect(x, y, w, h, rx=6, fill=BODY, stroke=OUTLINE, width=3, extra=""):
    return (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(rx)}" '
            f'fill="{fill}" stroke="{stroke}" stroke-width="{fmt(width)}"{extra}/>')


def led(doc, x, y, r, colour, lit):
    if lit:
        doc.add(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * 2.6)}" fill="{colour}" '
                f'opacity="0.22"/>')
        doc.add(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{colour}"/>')
    else:
        doc.add(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{UNLIT}"/>')


def line_points(x1, y1, x2, y2, count):
    if count == 1:
        return [((x1 + x2) / 2, (y1 + y2) / 2)]
    return [(x1 + (x2 - x1) * i / (count - 1), y1 + (y2 - y1) * i / (count - 1))
            for i in range(count)]


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(ca, cb))


def along(colours, t):
    """The colour at t (0..1) of a palette spread evenly."""
    t = min(max(t, 0.0), 1.0) * (len(colours) - 1)
    i = min(int(t), len(colours) - 2)
    return mix(colours[i], colours[i + 1], t - i)


# ---- what each page shows -----------------------------------------------------------------

class Theme:
    def __init__(self, name, left, top, right, bottom, screen):
        self.name = name
        # The edge colours of the screen picture, which the lights repeat.
        self.left, self.top, self.right, self.bottom = left, top, right, bottom
        self.screen = screen

    def edge_colour(self, x, y):
        """The light colour for a point of the scene, from the nearest screen edge."""
        dx = (x - MON_CX) / (MON_W / 2)
        dy = (y - (MON_TOP + MON_H / 2)) / (MON_H / 2)
        if abs(dx) >= abs(dy):
            return self.right if dx > 0 else self.left
        return self.bottom if dy > 0 else self.top

    def strip(self, count):
        """Colours along a strip from the left to the right."""
        return [along([self.left, self.top, self.right], i / max(count - 1, 1))
                for i in range(count)]


def sunset_screen(doc, x, y, w, h):
    sky = doc.linear([(0, "#27428F"), (0.45, "#7B4FA0"), (0.75, "#E8735A"), (1, "#F6B26B")])
    doc.add(rect(x, y, w, h * 0.68, rx=2, fill=sky, stroke="none", width=0))
    doc.add(f'<circle cx="{fmt(x + w * 0.62)}" cy="{fmt(y + h * 0.6)}" r="{fmt(h * 0.13)}" '
            f'fill="#FFD27A"/>')
    ridge = [(0, 0.62), (0.12, 0.5), (0.24, 0.58), (0.38, 0.44), (0.5, 0.56), (0.66, 0.47),
             (0.8, 0.57), (0.9, 0.5), (1, 0.56)]
    path = " ".join(f"L{fmt(x + w * px)} {fmt(y + h * py)}" for px, py in ridge)
    doc.add(f'<path d="M{fmt(x)} {fmt(y + h * 0.7)} {path} L{fmt(x + w)} {fmt(y + h * 0.7)} z" '
            f'fill="#3B2A5C"/>')
    lake = doc.linear([(0, "#F2A365"), (0.4, "#B5577A"), (1, "#23346E")])
    doc.add(rect(x, y + h * 0.68, w, h * 0.32, rx=2, fill=lake, stroke="none", width=0))
    for i in range(5):
        ly = y + h * (0.74 + i * 0.05)
        half = w * (0.07 - i * 0.01)
        doc.add(f'<line x1="{fmt(x + w * 0.62 - half)}" y1="{fmt(ly)}" x2="{fmt(x + w * 0.62 + half)}" '
                f'y2="{fmt(ly)}" stroke="#FFD27A" stroke-width="4" stroke-linecap="round" '
                f'opacity="{0.7 - i * 0.12:.2f}"/>')


def neon_screen(doc, x, y, w, h):
    sky = doc.linear([(0, "#10062A"), (0.55, "#3A0F5C"), (1, "#8A1E7A")])
    doc.add(rect(x, y, w, h * 0.56, rx=2, fill=sky, stroke="none", width=0))
    cx, cy, r = x + w / 2, y + h * 0.5, h * 0.22
    sun = doc.linear([(0, "#FFE066"), (1, "#FF4F9A")])
    doc.add(f'<path d="M{fmt(cx - r)} {fmt(cy)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(cx + r)} {fmt(cy)} z" '
            f'fill="{sun}"/>')
    for i in range(4):
        sy = cy - r * (0.15 + 0.18 * i)
        doc.add(rect(cx - r, sy, 2 * r, 4 + i, rx=0, fill="#3A0F5C", stroke="none", width=0))
    ground_y = y + h * 0.56
    doc.add(rect(x, ground_y, w, h * 0.44, rx=2, fill="#120726", stroke="none", width=0))
    for i in range(1, 8):
        gy = ground_y + (h * 0.44) * (i / 7) ** 1.8
        doc.add(f'<line x1="{fmt(x)}" y1="{fmt(gy)}" x2="{fmt(x + w)}" y2="{fmt(gy)}" '
                f'stroke="#2FE6FF" stroke-width="2" opacity="0.75"/>')
    for i in range(-6, 7):
        x1, y1, x2, y2 = cx + i * 12, ground_y, cx + i * w * 0.16, y + h
        if not x <= x2 <= x + w:
            # Cut the line where it leaves the screen's side.
            edge = x if x2 < x else x + w
            t = (edge - x1) / (x2 - x1)
            x2, y2 = edge, y1 + (y2 - y1) * t
        doc.add(f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
                f'y2="{fmt(y2)}" stroke="#2FE6FF" stroke-width="2" opacity="0.75"/>')
    car_y = y + h * 0.8
    doc.add(f'<path d="M{fmt(cx - 46)} {fmt(car_y + 24)} L{fmt(cx - 36)} {fmt(car_y)} '
            f'L{fmt(cx + 36)} {fmt(car_y)} L{fmt(cx + 46)} {fmt(car_y + 24)} z" fill="#1A1030" '
            f'stroke="#FF4F9A" stroke-width="3" stroke-linejoin="round"/>')
    for side in (-1, 1):
        doc.add(f'<circle cx="{fmt(cx + side * 28)}" cy="{fmt(car_y + 14)}" r="5" fill="#FF3B5C"/>')


def desktop_screen(doc, x, y, w, h):
    wall = doc.linear([(0, "#C9D6E8"), (1, "#9FB3CF")], x2=1, y2=1)
    doc.add(rect(x, y, w, h, rx=2, fill=wall, stroke="none", width=0))
    doc.add(rect(x + w * 0.12, y + h * 0.12, w * 0.5, h * 0.7, rx=6, fill="#FBFCFE",
                 stroke="#8C9BB3", width=2))
    doc.add(rect(x + w * 0.12, y + h * 0.12, w * 0.5, h * 0.08, rx=6, fill="#E4E9F2",
                 stroke="none", width=0))
    for i in range(9):
        length = 0.4 if i % 4 == 3 else 0.44
        ly = y + h * (0.27 + i * 0.058)
        doc.add(f'<line x1="{fmt(x + w * 0.15)}" y1="{fmt(ly)}" x2="{fmt(x + w * (0.15 + length))}" '
                f'y2="{fmt(ly)}" stroke="#A9B4C6" stroke-width="5" stroke-linecap="round"/>')
    doc.add(rect(x + w * 0.67, y + h * 0.2, w * 0.22, h * 0.3, rx=6, fill="#FFFFFF",
                 stroke="#8C9BB3", width=2))
    doc.add(f'<circle cx="{fmt(x + w * 0.78)}" cy="{fmt(y + h * 0.35)}" r="{fmt(h * 0.08)}" '
            f'fill="#F2C46D"/>')


SYNC = Theme("sync", "#3D6BE0", "#A552C8", "#E8735A", "#F29D5C", sunset_screen)
GAME = Theme("game", "#2FE6FF", "#9B3DFF", "#FF4F9A", "#FF4F9A", neon_screen)
WARM = "#FFE4BC"
WHITE = Theme("white", WARM, WARM, WARM, WARM, desktop_screen)


# ---- the room ---------------------------------------------------------------------------

def wall_glow(doc, theme, cx=MON_CX, cy=MON_TOP + MON_H / 2, w=MON_W, h=MON_H, strength=1.0):
    """The lights' reflection on the wall around a monitor."""
    doc.radial(cx, cy, w * 0.85, h * 1.05, theme.top, 0.45 * strength)
    doc.radial(cx - w * 0.5, cy + h * 0.05, w * 0.42, h * 0.95, theme.left, 0.6 * strength)
    doc.radial(cx + w * 0.5, cy + h * 0.05, w * 0.42, h * 0.95, theme.right, 0.6 * strength)
    doc.radial(cx, cy - h * 0.58, w * 0.55, h * 0.42, theme.top, 0.55 * strength)


def desk(doc):
    top = doc.linear([(0, "#262C36"), (1, DESK)])
    # It ends left of the page's sound-sync column.
    doc.add(f'<path d="M130 {DESK_Y} L1230 {DESK_Y} L1262 {DESK_Y + 70} L98 {DESK_Y + 70} z" '
            f'fill="{top}" stroke="{EDGE}" stroke-width="2" stroke-linejoin="round"/>')
    doc.add(rect(98, DESK_Y + 70, 1164, 16, rx=3, fill="#151920", stroke=EDGE, width=2))


def keyboard(doc, theme, lit):
    x, y, w, h = MON_CX - 230, DESK_Y + 22, 400, 34
    doc.add(f'<path d="M{x} {y + h} L{x + 12} {y} L{x + w - 12} {y} L{x + w} {y + h} z" '
            f'fill="#20262F" stroke="{EDGE}" stroke-width="2" stroke-linejoin="round"/>')
    for row in range(3):
        ky = y + 7 + row * 9
        inset = 16 - row * 3
        doc.add(f'<line x1="{fmt(x + inset)}" y1="{fmt(ky)}" x2="{fmt(x + w - inset)}" y2="{fmt(ky)}" '
                f'stroke="#39414D" stroke-width="5" stroke-dasharray="14 4"/>')
    if lit and theme.name == "game":
        doc.add(f'<line x1="{x + 6}" y1="{y + h + 3}" x2="{x + w - 6}" y2="{y + h + 3}" '
                f'stroke="{theme.right}" stroke-width="3" opacity="0.8"/>')
    mx, my = MON_CX + 250, DESK_Y + 40
    doc.add(f'<ellipse cx="{mx}" cy="{my}" rx="22" ry="14" fill="#20262F" stroke="{EDGE}" '
            f'stroke-width="2"/>')


def monitor(doc, theme, cx=MON_CX, top=MON_TOP, w=MON_W, h=MON_H, screen_on=True):
    x = cx - w / 2
    doc.add(rect(cx - 14, top + h, 28, DESK_Y - top - h - 8, rx=3, width=2.5))
    doc.add(f'<path d="M{fmt(cx - 90)} {DESK_Y + 4} L{fmt(cx - 70)} {DESK_Y - 10} '
            f'L{fmt(cx + 70)} {DESK_Y - 10} L{fmt(cx + 90)} {DESK_Y + 4} z" fill="{BODY}" '
            f'stroke="{OUTLINE}" stroke-width="2.5" stroke-linejoin="round"/>')
    doc.add(rect(x - 12, top - 12, w + 24, h + 24, rx=10, fill=SCREEN, width=3))
    if screen_on:
        theme.screen(doc, x, top, w, h)
    doc.add(f'<circle cx="{fmt(cx)}" cy="{fmt(top + h + 6)}" r="2.5" fill="{EDGE}"/>')


def backlight_leds(doc, theme, lit, cx=MON_CX, top=MON_TOP, w=MON_W, h=MON_H, rgbw=False):
    """The back-light strip's LEDs peeking out around the monitor."""
    gap = 20
    x0, y0, x1, y1 = cx - w / 2 - gap, top - gap, cx + w / 2 + gap, top + h + gap
    points = (line_points(x1, y1 - 20, x1, y0 + 20, 8) + line_points(x1 - 20, y0, x0 + 20, y0, 20)
              + line_points(x0, y0 + 20, x0, y1 - 20, 8))
    for i, (px, py) in enumerate(points):
        colour = theme.edge_colour(px, py)
        if rgbw and i % 3 == 1:
            colour = "#FFF6E6"
        led(doc, px, py, 4.5, colour, lit)


def scene(theme, lit, extra=None, wide=False, glow=True):
    """The whole room; extra(doc, lit) draws the product that the picture is about."""
    doc = Doc()
    w = 900 if wide else MON_W
    h = 385 if wide else MON_H
    top = MON_TOP + (MON_H - h)
    if lit and glow:
        wall_glow(doc, theme, w=w, h=h, cy=top + h / 2)
    desk(doc)
    if glow:
        backlight_leds(doc, theme, lit, w=w, h=h, top=top, rgbw=wide)
    monitor(doc, theme, w=w, h=h, top=top)
    keyboard(doc, theme, lit)
    if extra:
        extra(doc, lit)
    return doc


# ---- the products -----------------------------------------------------------------------

def standing_bars(count, tall, spread=120):
    def draw(doc, theme, lit):
        for side in (-1, 1):
            cx = MON_CX + side * (MON_W / 2 + spread)
            top = DESK_Y - 18 - tall
            if lit:
                doc.radial(cx, top + tall / 2, 150, tall * 0.75, theme.edge_colour(cx, top + tall / 2),
                           0.5)
            doc.add(rect(cx - 18, top, 36, tall, rx=14, width=3))
            doc.add(rect(cx - 46, DESK_Y - 18, 92, 14, rx=5, width=2.5))
            pts = line_points(cx, top + 22, cx, top + tall - 22, count)
            for i, (px, py) in enumerate(pts):
                t = i / max(count - 1, 1)
                colour = mix(theme.top, theme.left if side < 0 else theme.right, t)
                led(doc, px, py, 6, colour, lit)
    return draw


def screen_bar(count, rows):
    def draw(doc, theme, lit):
        w = 460
        x, y = MON_CX - w / 2, MON_TOP - 46
        if lit:
            warm = "#FFE7B0"
            doc.add(f'<path d="M{fmt(x + 40)} {MON_TOP} L{fmt(x - 10)} {MON_TOP + 250} '
                    f'L{fmt(x + w + 10)} {MON_TOP + 250} L{fmt(x + w - 40)} {MON_TOP} z" '
                    f'fill="{warm}" opacity="0.14"/>')
            doc.radial(MON_CX, y - 10, 420, 150, theme.top, 0.55)
        doc.add(rect(x, y, w, 30 + 10 * (rows - 1), rx=12, width=3))
        doc.add(rect(MON_CX - 30, y + 28 + 10 * (rows - 1), 60, 26, rx=4, width=2.5))
        for row in range(rows):
            ry = y + 15 + row * 10
            colours = theme.strip(count)
            for i, (px, py) in enumerate(line_points(x + 26, ry, x + w - 26, ry, count)):
                led(doc, px, py, 4.6 if rows == 1 else 3.8, colours[(i + row * 3) % count], lit)
    return draw


def low_bar(count):
    def draw(doc, theme, lit):
        w = 620
        x, y = MON_CX - w / 2, DESK_Y - 44
        if lit:
            doc.radial(MON_CX, y + 10, 520, 120, theme.bottom, 0.55)
        doc.add(rect(x, y, w, 30, rx=14, width=3))
        for fx in (x + 40, x + w - 40):
            doc.add(rect(fx - 16, y + 30, 32, 10, rx=3, width=2.5))
        colours = theme.strip(count)
        for i, (px, py) in enumerate(line_points(x + 28, y + 15, x + w - 28, y + 15, count)):
            led(doc, px, py, 5, colours[i], lit)
    return draw


def desk_lamp(head, ambient, usb=False):
    def draw(doc, theme, lit):
        bx, by = 1110, DESK_Y + 6
        hx, hy = 1000, 470
        warm = "#FFD98A" if theme.name != "white" else WARM
        if lit:
            doc.add(f'<path d="M{hx - 40} {hy} L{hx - 130} {by} L{hx + 110} {by} L{hx + 40} {hy} z" '
                    f'fill="{warm}" opacity="0.13"/>')
            doc.radial(bx - 60, 560, 160, 260, theme.right, 0.45)
        doc.add(f'<ellipse cx="{bx}" cy="{by}" rx="62" ry="12" fill="{BODY}" stroke="{OUTLINE}" '
                f'stroke-width="2.5"/>')
        arm = f"M{bx} {by - 8} L{bx - 40} 600 L{hx + 20} {hy - 18}"
        doc.add(f'<path d="{arm}" fill="none" stroke="{OUTLINE}" stroke-width="9" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
        doc.add(f'<path d="{arm}" fill="none" stroke="{BODY}" stroke-width="4" '
                f'stroke-linecap="round" stroke-linejoin="round"/>')
        if head == "round":
            doc.add(f'<ellipse cx="{hx}" cy="{hy - 12}" rx="52" ry="22" fill="{BODY}" '
                    f'stroke="{OUTLINE}" stroke-width="3"/>')
        else:
            doc.add(rect(hx - 70, hy - 30, 140, 26, rx=10, width=3))
        led(doc, hx, hy + 2, 9, warm, lit)
        if ambient:
            pts = line_points(bx - 6, by - 40, bx - 36, 620, ambient)
            for i, (px, py) in enumerate(pts):
                led(doc, px, py, 5, mix(theme.right, theme.top, i / max(ambient - 1, 1)), lit)
        if usb:
            doc.add(f'<path d="M{bx + 60} {by} C{bx + 120} {by} {bx + 110} {by + 40} {bx + 150} '
                    f'{by + 44}" fill="none" stroke="{EDGE}" stroke-width="4"/>')
            doc.add(rect(bx + 148, by + 34, 26, 18, rx=3, width=2.5))
    return draw


def ring_lamp(count):
    def draw(doc, theme, lit):
        cx, cy, r = 1168, 560, 88
        if lit:
            doc.radial(cx, cy, 260, 260, theme.right, 0.5)
        doc.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{OUTLINE}" stroke-width="22"/>')
        doc.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{BODY}" stroke-width="16"/>')
        doc.add(rect(cx - 7, cy + r + 10, 14, DESK_Y - cy - r - 14, rx=3, width=2.5))
        doc.add(f'<ellipse cx="{cx}" cy="{DESK_Y}" rx="56" ry="10" fill="{BODY}" stroke="{OUTLINE}" '
                f'stroke-width="2.5"/>')
        for i in range(count):
            a = -math.pi / 2 + i * 2 * math.pi / count
            colour = along([theme.top, theme.right, theme.bottom, theme.left, theme.top],
                           i / count)
            led(doc, cx + r * math.cos(a), cy + r * math.sin(a), 5.5, colour, lit)
    return draw


def tree_lamp(branch_pairs, leds_count, seed, scale, foot_x=190):
    """A tree-shaped wall lamp on the wall left of the monitor: a trunk, pairs of
    branches and a twig near each branch's end."""
    def draw(doc, theme, lit):
        rnd = random.Random(seed)
        foot_y = DESK_Y - 70
        height = 560 * scale
        crown_y = foot_y - height
        segments = [((foot_x, foot_y), (foot_x, crown_y))]
        for i in range(branch_pairs):
            y = foot_y - height * (0.2 + 0.62 * i / max(branch_pairs - 1, 1))
            length = height * (0.5 - 0.24 * i / max(branch_pairs, 1)) * rnd.uniform(0.85, 1.05)
            for side in (-1, 1):
                angle = math.radians(rnd.uniform(30, 48))
                room = foot_x - 30 if side < 0 else MON_CX - MON_W / 2 - 40 - foot_x
                reach = min(length, room / math.cos(angle))
                end = (foot_x + side * reach * math.cos(angle), y - reach * math.sin(angle))
                segments.append(((foot_x, y), end))
                mid = (foot_x + side * reach * 0.62 * math.cos(angle),
                       y - reach * 0.62 * math.sin(angle))
                twig = reach * 0.32
                tip = (mid[0] + side * twig * 0.3, mid[1] - twig)
                if side < 0 and tip[0] < 30:
                    tip = (30, tip[1])
                segments.append((mid, tip))
        if lit:
            doc.radial(foot_x, (foot_y + crown_y) / 2, 200 + 160 * scale, height * 0.75,
                       theme.left, 0.55)
        doc.add(rect(foot_x - 26, foot_y - 4, 52, 16, rx=6, width=2.5))
        for a, b in segments:
            doc.add(f'<line x1="{fmt(a[0])}" y1="{fmt(a[1])}" x2="{fmt(b[0])}" y2="{fmt(b[1])}" '
                    f'stroke="{OUTLINE}" stroke-width="9" stroke-linecap="round"/>')
        for a, b in segments:
            doc.add(f'<line x1="{fmt(a[0])}" y1="{fmt(a[1])}" x2="{fmt(b[0])}" y2="{fmt(b[1])}" '
                    f'stroke="{BODY}" stroke-width="4" stroke-linecap="round"/>')
        lengths = [math.dist(a, b) for a, b in segments]
        total = sum(lengths)
        for i in range(leds_count):
            d = total * (i + 0.5) / leds_count
            for (a, b), length in zip(segments, lengths):
                if d <= length:
                    t = d / length
                    px, py = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                    colour = mix(theme.left, theme.top, (foot_y - py) / height)
                    led(doc, px, py, 5.5, colour, lit)
                    break
                d -= length
    return draw


def linked_products(doc, theme, lit):
    tree_lamp(3, 26, 7, 0.72, foot_x=140)(doc, theme, lit)
    standing_bars(8, 300, spread=70)(doc, theme, lit)
    screen_bar(18, 1)(doc, theme, lit)


# ---- the file names ---------------------------------------------------------------------

BASES = [
    # (folder, stem, title, product drawing, wide monitor)
    ("nolva_tesk4", "nolva_tesk4", "Nolva Tesk4", ring_lamp(12), False),
    ("nolva_rosk1_5", "nolva_rosk1_5", "Nolva Rosk1-5", tree_lamp(2, 18, 2, 0.6), False),
    ("nolva_rosk1_9", "nolva_rosk1_9", "Nolva Rosk1-9", tree_lamp(3, 30, 3, 0.78), False),
    ("nolva_rosk1_12", "nolva_rosk1_12", "Nolva Rosk1-12", tree_lamp(4, 41, 4, 0.95), False),
    ("nolva_vantu4", "nolva_vantu4", "Nolva Vantu 4", standing_bars(12, 380), False),
    ("kelto_7_34_dl", "kelto_7_34_dl", "Kelto 7-34", None, True),
]

OVERLAYS = [
    ("nolva_vantu", "nolva_vantu", "Nolva Vantu 1", standing_bars(9, 290)),
    ("nolva_vantu2", "nolva_vantu2", "Nolva Vantu 2", screen_bar(18, 1)),
    ("nolva_vantu3_27", "nolva_vantu3", "Nolva Vantu 3", screen_bar(20, 2)),
    ("nolva_vantu5", "nolva_vantu5", "Nolva Vantu 5", low_bar(22)),
    ("nolva_tesk2_usb", "nolva_tesk2_usb", "Nolva Tesk2-USB", desk_lamp("bar", 5, usb=True)),
    ("nolva_tesk1", "nolva_tesk1", "Nolva Tesk1", desk_lamp("round", 4)),
    ("nolva_tesk2j", "nolva_tesk2j", "Nolva Tesk2J", desk_lamp("bar", 4)),
]

THEMES = [SYNC, GAME, WHITE]


def bound(draw, theme):
    return None if draw is None else (lambda doc, lit: draw(doc, theme, lit))


def pictures():
    """(relative path, svg text) of every scene picture."""
    for theme in THEMES:
        variants = [(True, "")] if theme.name == "white" else [(True, ""), (False, "_dark")]
        view = {"view_box": WHITE_VIEW} if theme.name == "white" else {}
        for lit, dark in variants:
            state = "" if lit else " (lights off)"
            yield (f"{theme.name}_computer{dark}.dll",
                   scene(theme, lit).svg(f"Computer, {theme.name}{state}", **view))
            yield (f"{theme.name}_computer{dark}_link.dll",
                   scene(theme, lit, bound(linked_products, theme)).svg(
                       f"Linked products, {theme.name}{state}", **view))
            for folder, stem, title, draw, wide in BASES:
                extra = bound(draw, theme)
                # The product replaces the computer's generic back-light.
                yield (f"{folder}/{theme.name}_{stem}{dark}.dll",
                       scene(theme, lit, extra, wide=wide, glow=wide).svg(
                           f"{title}, {theme.name}{state}", **view))
            for folder, stem, title, draw in OVERLAYS:
                doc = Doc()
                draw(doc, theme, lit)
                # The sync page's band starts 2 units above the area and is 1070 high.
                if theme.name == "sync":
                    text = doc.svg(f"{title}, {theme.name}{state}", f"0 -2 {W} 1070", 1070)
                else:
                    text = doc.svg(f"{title}, {theme.name}{state}", **view)
                yield f"{folder}/{theme.name}_{stem}{dark}.dll", text


# ---- the speed icons --------------------------------------------------------------------

def speed_icon(title, path):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="70" height="70" viewBox="0 0 70 70">\n'
            f'  <title>{title}</title>\n  <path d="{path}" fill="none" stroke="#FFFFFF" '
            f'stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>\n</svg>\n')


SPEED_ICONS = [
    ("slowest_speed.png", "Soft", "M17 35 C24 27 28 27 35 35 S46 43 53 35"),
    ("normal_speed.png", "Normal", "M15 35 C19 22 24 22 28 35 S37 48 42 35 S51 22 55 35"),
    ("fast_speed.png", "Strong", "M15 37 L22 24 L29 46 L36 20 L43 48 L50 26 L55 37"),
]


def main():
    for relative, text in pictures():
        path = os.path.join(FAKE, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    for name, title, path in SPEED_ICONS:
        with open(os.path.join(IMAGES, name), "w", encoding="utf-8") as out:
            out.write(speed_icon(title, path))


if __name__ == "__main__":
    main()
