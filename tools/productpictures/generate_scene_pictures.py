#!/usr/bin/env python3
"""Draws the mode pages' scene pictures: the computer on its desk with the product lit.

The pages stretch a scene over their whole picture area (1600 x 1080) and draw
the model overlays, transparent but for their product, in the same frame. The
lower part stays free for the page's controls. Written under the names the
pages' picture chooser asks for: assets/fake/<page>_computer[_link].dll and
assets/fake/<model folder>/<page>_<model>.dll. The content is SVG.

    python3 tools/productpictures/generate_scene_pictures.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import generate_product_pictures as gp  # noqa: E402  (the family's colours and shapes)

from generate_product_pictures import fmt, rect, line_points  # noqa: E402

SIZE = (1600, 1080)
CX = 800          # the monitor's centre
TOP = 170         # the monitor's top edge
DESK_Y = 676      # the desk's front edge

# The white page's light: warm and cool white LEDs together.
WARM = "#FFE2B8"
COOL = "#E6F4FF"
GLOW = "#FFE9CC"


def led(x, y, r, colour):
    """A lit LED: a small bright core in a faint glow of its colour."""
    return (f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * 2.6)}" fill="{colour}" opacity="0.16"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{colour}"/>')


def glow(cx, cy, rx, ry, colour=GLOW, strength=0.55, name="glow"):
    return (f'<defs><radialGradient id="{name}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="{strength}"/>'
            f'<stop offset="0.55" stop-color="{colour}" stop-opacity="{strength * 0.35:.3f}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient></defs>'
            f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="url(#{name})"/>')


def desk():
    return (f'<path d="M150 {DESK_Y} L1450 {DESK_Y} L1530 {DESK_Y + 46} L70 {DESK_Y + 46} Z" '
            f'fill="#20262E" stroke="{gp.OUTLINE}" stroke-width="3" stroke-linejoin="round" opacity="0.9"/>')


def monitor(w=720, h=405, lit_screen=True):
    x = CX - w / 2
    parts = [rect(CX - 20, TOP + h - 4, 40, DESK_Y - (TOP + h) - 14, rx=4, width=3),
             rect(CX - 140, DESK_Y - 20, 280, 18, rx=7, width=3),
             rect(x, TOP, w, h, rx=12, fill=gp.SCREEN, width=4)]
    inner = (x + 14, TOP + 14, w - 28, h - 40)
    if lit_screen:
        parts.append('<defs><linearGradient id="screen" x1="0" y1="0" x2="1" y2="1">'
                     '<stop offset="0" stop-color="#243047"/><stop offset="1" stop-color="#161B22"/>'
                     '</linearGradient></defs>')
        parts.append(rect(*inner, rx=5, fill="url(#screen)", stroke=gp.DIM, width=2))
    else:
        parts.append(rect(*inner, rx=5, fill="none", stroke=gp.DIM, width=2))
    return parts


def backlight(w=720, h=405, count=(14, 8, 6), colours=(WARM,)):
    """White LEDs just outside the monitor's edges and their halo on the wall."""
    x0, x1, y0, y1 = CX - w / 2 - 14, CX + w / 2 + 14, TOP - 14, TOP + h + 14
    top, side, bottom = count
    points = (line_points(x1 - 24, y0, x0 + 24, y0, top) + line_points(x0, y0 + 24, x0, y1 - 24, side)
              + line_points(x1, y0 + 24, x1, y1 - 24, side)
              + line_points(x0 + 30, y1, CX - 60, y1, bottom) + line_points(CX + 60, y1, x1 - 30, y1, bottom))
    parts = [glow(CX, TOP + h / 2, w * 0.85, h * 0.95, name="halo")]
    parts += [led(px, py, 4, colours[i % len(colours)]) for i, (px, py) in enumerate(points)]
    return parts


def standing_bar(cx, tall, leds, name):
    top = DESK_Y - 10 - tall
    parts = [glow(cx, top + tall / 2, 150, tall * 0.75, name=name),
             rect(cx - 20, top, 40, tall, rx=16, width=4),
             rect(cx - 52, DESK_Y - 12, 104, 14, rx=6, width=3)]
    parts += [led(px, py, 5.5, WARM if i % 2 else COOL)
              for i, (px, py) in enumerate(line_points(cx, top + 24, cx, top + tall - 24, leds))]
    return parts


def screen_bar(rows, w=720):
    """A light bar hung on the monitor's top edge, lighting the desk below."""
    bw = w * 0.62
    parts = [f'<path d="M{fmt(CX - bw / 2 + 20)} {TOP + 8} L{fmt(CX - bw / 2 - 90)} {DESK_Y} '
             f'L{fmt(CX + bw / 2 + 90)} {DESK_Y} L{fmt(CX + bw / 2 - 20)} {TOP + 8} Z" fill="{GLOW}" opacity="0.12"/>',
             rect(CX - bw / 2, TOP - 34, bw, 30 + 10 * (rows - 1), rx=12, width=4),
             rect(CX - 30, TOP - 6, 60, 22, rx=4, width=3)]
    for row in range(rows):
        y = TOP - 19 + row * 10 - (5 if rows > 1 else 0)
        parts += [led(px, y, 5.5 if rows > 1 else 6.5, WARM if (i + row) % 2 else COOL)
                  for i, (px, _) in enumerate(line_points(CX - bw / 2 + 26, y, CX + bw / 2 - 26, y, 16))]
    return parts


def low_bar():
    """A bar lying at the desk's front, lighting the desk."""
    y = DESK_Y + 8
    parts = [glow(CX, y + 8, 560, 90, name="lowglow"),
             rect(CX - 300, y, 600, 28, rx=13, width=4)]
    parts += [led(px, y + 14, 5, WARM if i % 2 else COOL)
              for i, (px, _) in enumerate(line_points(CX - 276, y, CX + 276, y, 20))]
    return parts


def desk_lamp(x, facing, head="round", usb=False):
    """A desk lamp standing at x, its head reaching toward the monitor (facing -1 or 1)."""
    base_y = DESK_Y - 8
    hx, hy = x + facing * 120, 360
    parts = [f'<path d="M{fmt(hx - 70)} {fmt(hy + 20)} L{fmt(hx - 150)} {DESK_Y} L{fmt(hx + 150)} {DESK_Y} '
             f'L{fmt(hx + 70)} {fmt(hy + 20)} Z" fill="{GLOW}" opacity="0.16"/>',
             rect(x - 70, base_y - 16, 140, 20, rx=8, width=3),
             f'<path d="M{fmt(x)} {fmt(base_y - 16)} L{fmt(x - facing * 40)} {fmt(hy + 130)} L{fmt(hx)} {fmt(hy - 10)}" '
             f'fill="none" stroke="{gp.OUTLINE}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>']
    if head == "round":
        parts.append(f'<ellipse cx="{fmt(hx)}" cy="{fmt(hy)}" rx="64" ry="26" fill="{gp.BODY}" '
                     f'stroke="{gp.OUTLINE}" stroke-width="4"/>')
    else:
        parts.append(rect(hx - 80, hy - 20, 160, 32, rx=12, width=4))
    parts.append(led(hx, hy + 14, 10, WARM))
    parts += [led(px, py, 5, COOL) for px, py in
              line_points(x - facing * 8, base_y - 60, x - facing * 34, hy + 150, 4)]
    if usb:
        parts.append(f'<path d="M{fmt(x + facing * 70)} {fmt(base_y - 6)} C{fmt(x + facing * 130)} {fmt(base_y)} '
                     f'{fmt(x + facing * 150)} {fmt(base_y - 60)} {fmt(x + facing * 150)} {fmt(base_y - 110)}" '
                     f'fill="none" stroke="{gp.DIM}" stroke-width="5"/>')
        parts.append(rect(x + facing * 150 - 16, base_y - 150, 32, 42, rx=5, width=3))
    return parts


def ring_lamp(cx):
    cy, r = 420, 120
    parts = [glow(cx, cy, 260, 260, name="ringglow"),
             f'<circle cx="{fmt(cx)}" cy="{cy}" r="{r}" fill="none" stroke="{gp.OUTLINE}" stroke-width="16"/>',
             f'<circle cx="{fmt(cx)}" cy="{cy}" r="{r}" fill="none" stroke="{GLOW}" stroke-width="6" opacity="0.8"/>',
             rect(cx - 9, cy + r + 8, 18, DESK_Y - cy - r - 26, rx=4, width=3),
             rect(cx - 70, DESK_Y - 20, 140, 18, rx=7, width=3)]
    return parts


def tree_lamp(folder, pairs, lit):
    """A tree lamp on the wall right of the monitor, its dots in white."""
    segments = gp.tree_layout(folder, pairs)
    s, dx, dy = 2.7, 1150, 90
    parts = [glow(dx + 80 * s, dy + 85 * s, 300, 300, name="treeglow")]
    for a, b in segments:
        parts.append(f'<line x1="{fmt(dx + a[0] * s)}" y1="{fmt(dy + a[1] * s)}" x2="{fmt(dx + b[0] * s)}" '
                     f'y2="{fmt(dy + b[1] * s)}" stroke="{gp.OUTLINE}" stroke-width="8" stroke-linecap="round"/>')
    parts += [led(dx + px * s, dy + py * s, 6.5, WARM if i % 2 else COOL)
              for i, (px, py) in enumerate(gp.dots_on(segments, lit))]
    return parts


def scene(parts, title):
    w, h = SIZE
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <title>{title}</title>\n  ' + "\n  ".join(parts) + "\n</svg>\n")


def computer(lit=True):
    return [desk()] + (backlight() if lit else []) + monitor()


def white_pictures():
    yield "white_computer.dll", "Computer in white light", computer()
    yield ("white_computer_link.dll", "Linked products in white light",
           computer() + standing_bar(250, 420, 10, "left") + standing_bar(1350, 420, 10, "right")
           + low_bar())
    wide = [desk()] + backlight(880, 370, (18, 7, 8), (WARM, COOL)) + monitor(880, 370)
    yield "kelto_7_34_dl/white_kelto_7_34_dl.dll", "Kelto 7-34 in white light", wide
    yield ("nolva_vantu4/white_nolva_vantu4.dll", "Nolva Vantu 4 in white light",
           [desk()] + standing_bar(300, 520, 12, "left") + standing_bar(1300, 520, 12, "right")
           + monitor())
    yield ("nolva_tesk4/white_nolva_tesk4.dll", "Nolva Tesk4 in white light",
           [desk()] + monitor() + ring_lamp(1330))
    for folder, (_, all_leds, pairs) in gp.TREE_SIZES.items():
        yield (f"{folder}/white_{folder}.dll", f"{folder} in white light",
               [desk()] + monitor() + tree_lamp(folder, pairs, all_leds))
    # Overlays: only their product, over the computer.
    yield ("nolva_vantu/white_nolva_vantu.dll", "Nolva Vantu 1 in white light",
           standing_bar(230, 380, 9, "left") + standing_bar(1370, 380, 9, "right"))
    yield "nolva_vantu2/white_nolva_vantu2.dll", "Nolva Vantu 2 in white light", screen_bar(1)
    yield "nolva_vantu3_27/white_nolva_vantu3.dll", "Nolva Vantu 3 in white light", screen_bar(2)
    yield "nolva_vantu5/white_nolva_vantu5.dll", "Nolva Vantu 5 in white light", low_bar()
    yield ("nolva_tesk2_usb/white_nolva_tesk2_usb.dll", "Nolva Tesk2-USB in white light",
           desk_lamp(1400, -1, head="bar", usb=True))
    yield "nolva_tesk1/white_nolva_tesk1.dll", "Nolva Tesk1 in white light", desk_lamp(200, 1)
    yield ("nolva_tesk2j/white_nolva_tesk2j.dll", "Nolva Tesk2J in white light",
           desk_lamp(200, 1, head="bar"))


def main():
    count = 0
    for relative, title, parts in white_pictures():
        path = os.path.join(gp.FAKE, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(scene(parts, title))
        count += 1
    print(f"wrote {count} pictures")


if __name__ == "__main__":
    main()
