#!/usr/bin/env python3
"""Draws the pictures of the scene tab as SVG.

- scene_<id>.png, one per built-in scene of the installed sceneConfig.json:
  the scene's own colours as a soft diagonal glow, and over it a white line
  drawing of what the scene is about (a blossom for spring, a crescent for
  night, crossed swords for fight, ...). The tiles are shown clipped to a
  circle, so the drawing stays in the middle.
- scene_classify_<tab>_select.png and _unselect.png, the icons of the six
  category tabs (time, scene, emotion, game, festival, customize): white
  line drawings for the selected tab, a dim grey for the others.

The pictures are drawn by an SVG Tiny renderer: no filters and no clip paths.
Run it from anywhere; it rewrites the files under assets/images. The content
is SVG whatever the extension.

    python3 tools/productpictures/generate_scene_pictures.py
"""

import json
import math
import os
import random

from effect_tiles import fmt, glows, tile, tile_colours

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
IMAGES = os.path.join(ROOT, "assets", "images")
CONFIG = os.path.join(ROOT, "assets", "config", "sceneConfig.json")

WHITE = "#FFFFFF"
TAB_SELECTED = "#FFFFFF"
TAB_UNSELECTED = "#5A6275"  # a shade lighter than the inactive tab text, so it reads on black


def stroke(width=7, colour=WHITE, opacity=0.95):
    return (f'fill="none" stroke="{colour}" stroke-width="{fmt(width)}" stroke-linecap="round" '
            f'stroke-linejoin="round" stroke-opacity="{opacity}"')


def fill(colour=WHITE, opacity=0.95):
    return f'fill="{colour}" fill-opacity="{opacity}"'


def star_path(cx, cy, outer, inner, points=4, turn=0.0):
    parts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + math.pi * k / points - math.pi / 2
        parts.append(f"{fmt(cx + r * math.cos(a))} {fmt(cy + r * math.sin(a))}")
    return "M" + " L".join(parts) + " Z"


def heart_path(cx, cy, size):
    s = size / 2
    return (f"M{fmt(cx)} {fmt(cy + s * 0.9)} "
            f"C{fmt(cx - s * 1.6)} {fmt(cy - s * 0.1)} {fmt(cx - s * 0.9)} {fmt(cy - s * 1.3)} "
            f"{fmt(cx)} {fmt(cy - s * 0.5)} "
            f"C{fmt(cx + s * 0.9)} {fmt(cy - s * 1.3)} {fmt(cx + s * 1.6)} {fmt(cy - s * 0.1)} "
            f"{fmt(cx)} {fmt(cy + s * 0.9)} Z")


# The drawings of the scenes, each in the 200 x 200 box, centred at 100 100.

def spring():
    petals = []
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        petals.append(f'<ellipse cx="{fmt(100 + 25 * math.cos(a))}" cy="{fmt(96 + 25 * math.sin(a))}" '
                      f'rx="17" ry="17" {stroke(6)}/>')
    return "".join(petals) + f'<circle cx="100" cy="96" r="9" {fill()}/>' \
        f'<path d="M100 122 C98 138 104 146 100 152" {stroke(6)}/>'


def summer():
    rays = []
    for k in range(8):
        a = k * math.pi / 4
        rays.append(f'<path d="M{fmt(100 + 33 * math.cos(a))} {fmt(100 + 33 * math.sin(a))} '
                    f'L{fmt(100 + 48 * math.cos(a))} {fmt(100 + 48 * math.sin(a))}" {stroke(7)}/>')
    return f'<circle cx="100" cy="100" r="22" {fill()}/>' + "".join(rays)


def autumn():
    return (f'<path d="M62 138 C60 92 96 60 142 58 C144 104 112 138 62 138 Z" {stroke(7)}/>'
            f'<path d="M62 138 L118 82" {stroke(5)}/>'
            f'<path d="M84 116 L84 98 M100 100 L100 84 M96 104 L114 104 M80 120 L98 120" {stroke(4)}/>')


def winter():
    arms = []
    for k in range(6):
        a = k * math.pi / 3 - math.pi / 2
        x, y = 100 + 46 * math.cos(a), 100 + 46 * math.sin(a)
        arms.append(f'<path d="M100 100 L{fmt(x)} {fmt(y)}" {stroke(6)}/>')
        bx, by = 100 + 30 * math.cos(a), 100 + 30 * math.sin(a)
        for side in (-1, 1):
            b = a + side * math.pi / 4
            arms.append(f'<path d="M{fmt(bx)} {fmt(by)} L{fmt(bx + 13 * math.cos(b))} '
                        f'{fmt(by + 13 * math.sin(b))}" {stroke(5)}/>')
    return "".join(arms)


def sunset():
    rays = []
    for k in range(5):
        a = math.pi + (k + 1) * math.pi / 6
        rays.append(f'<path d="M{fmt(100 + 36 * math.cos(a))} {fmt(112 + 36 * math.sin(a))} '
                    f'L{fmt(100 + 50 * math.cos(a))} {fmt(112 + 50 * math.sin(a))}" {stroke(6)}/>')
    return (f'<path d="M74 112 A26 26 0 0 1 126 112 Z" {fill()}/>' + "".join(rays) +
            f'<path d="M50 124 H150" {stroke(6)}/><path d="M68 140 H132" {stroke(5, opacity=0.7)}/>')


def night():
    return (f'<path d="M112 54 A48 48 0 1 0 146 126 A38 38 0 1 1 112 54 Z" {fill()}/>'
            f'<path d="{star_path(136, 70, 11, 3.5)}" {fill()}/>')


def starry_sky():
    stars = [(100, 96, 26), (58, 70, 12), (142, 64, 15), (66, 134, 10), (140, 132, 12)]
    return "".join(f'<path d="{star_path(x, y, r, r * 0.3)}" {fill()}/>' for x, y, r in stars)


def aurora():
    waves = []
    for k, y in enumerate((78, 100, 122)):
        waves.append(f'<path d="M46 {y} C70 {y - 22} 88 {y + 22} 110 {y} S146 {y - 18} 156 {y - 4}" '
                     f'{stroke(7, opacity=0.95 - 0.2 * k)}/>')
    return "".join(waves)


def fun():
    return (f'<ellipse cx="84" cy="82" rx="22" ry="27" {stroke(6)}/>'
            f'<ellipse cx="122" cy="90" rx="20" ry="25" {fill(opacity=0.9)}/>'
            f'<path d="M84 109 C80 124 92 132 96 150 M122 115 C124 128 108 136 102 150" {stroke(4)}/>')


def work():
    return (f'<rect x="62" y="62" width="76" height="52" rx="6" {stroke(7)}/>'
            f'<path d="M48 134 H152 L144 122 H56 Z" {fill()}/>')


def film():
    holes = "".join(f'<rect x="{x}" y="{y}" width="8" height="8" rx="1.5" {fill()}/>'
                    for x in (62, 130) for y in (66, 84, 102, 120))
    return (f'<rect x="54" y="56" width="92" height="88" rx="8" {stroke(7)}/>' + holes +
            f'<path d="M90 86 L116 100 L90 114 Z" {fill()}/>')


def party():
    rays = []
    for k in range(7):
        a = -math.pi * 0.95 + k * math.pi * 0.15
        rays.append(f'<path d="M{fmt(100 + 20 * math.cos(a))} {fmt(92 + 20 * math.sin(a))} '
                    f'L{fmt(100 + 44 * math.cos(a))} {fmt(92 + 44 * math.sin(a))}" {stroke(5)}/>')
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="4.5" {fill()}/>'
                   for x, y in ((58, 112), (146, 108), (70, 140), (134, 142)))
    return (f'<path d="M82 150 L100 94 L118 150 Z" {stroke(6)}/>' + "".join(rays) + dots)


def meditation():
    return (f'<path d="M100 64 C114 80 114 104 100 124 C86 104 86 80 100 64 Z" {stroke(6)}/>'
            f'<path d="M96 124 C76 122 62 106 60 88 C76 90 90 100 98 112" {stroke(6)}/>'
            f'<path d="M104 124 C124 122 138 106 140 88 C124 90 110 100 102 112" {stroke(6)}/>'
            f'<path d="M62 138 C86 130 114 130 138 138" {stroke(6)}/>')


def cool():
    return (f'<path d="M52 88 H148" {stroke(6)}/>'
            f'<path d="M56 88 H94 C94 108 86 118 74 118 C62 118 56 106 56 88 Z" {fill()}/>'
            f'<path d="M106 88 H144 C144 106 138 118 126 118 C114 118 106 108 106 88 Z" {fill()}/>')


def miss_you():
    return (f'<rect x="54" y="70" width="92" height="64" rx="7" {stroke(6)}/>'
            f'<path d="M56 74 L100 106 L144 74" {stroke(6)}/>'
            f'<path d="{heart_path(138, 62, 26)}" {fill()}/>')


def enchanted():
    sparkles = "".join(f'<path d="{star_path(x, y, r, r * 0.28)}" {fill()}/>'
                       for x, y, r in ((124, 70, 16), (146, 104, 9), (92, 60, 8)))
    return f'<path d="M60 146 L118 88" {stroke(9)}/>' + sparkles


def excited():
    return f'<path d="M108 50 L70 106 H98 L88 150 L132 90 H104 Z" {fill()}/>'


def romantic():
    return (f'<path d="{heart_path(88, 98, 48)}" {fill(opacity=0.9)}/>'
            f'<path d="{heart_path(122, 110, 38)}" {stroke(6)}/>')


def chase():
    return "".join(f'<path d="M{x} 70 L{x + 28} 100 L{x} 130" {stroke(9, opacity=o)}/>'
                   for x, o in ((56, 0.45), (84, 0.7), (112, 0.95)))


def bounce():
    dots = "".join(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" {fill(opacity=o)}/>'
                   for x, y, r, o in ((60, 140, 4, 0.5), (72, 112, 4.5, 0.65), (86, 96, 5, 0.8)))
    return (dots + f'<circle cx="118" cy="102" r="18" {fill()}/>'
            f'<path d="M50 152 H150" {stroke(6)}/>')


def fight():
    def sword(flip):
        s = -1 if flip else 1
        tip = (100 + s * 44, 56)
        hilt = (100 - s * 34, 134)
        return (f'<path d="M{fmt(tip[0])} {fmt(tip[1])} L{fmt(hilt[0])} {fmt(hilt[1])}" {stroke(7)}/>'
                f'<path d="M{fmt(100 - s * 44)} {fmt(120)} L{fmt(100 - s * 20)} {fmt(144)}" {stroke(7)}/>'
                f'<path d="M{fmt(hilt[0])} {fmt(hilt[1])} L{fmt(hilt[0] - s * 10)} {fmt(hilt[1] + 10)}" {stroke(9)}/>')
    return sword(False) + sword(True)


DRAWINGS = {
    "spring": spring, "summer": summer, "autumn": autumn, "winter": winter, "sunset": sunset,
    "night": night, "starry_sky": starry_sky, "aurora": aurora, "fun": fun, "work": work,
    "film": film, "party": party, "meditation": meditation, "cool": cool, "miss_you": miss_you,
    "enchanted": enchanted, "excited": excited, "romantic": romantic, "chase": chase,
    "bounce": bounce, "fight": fight,
}


def scene_picture(scene):
    rng = random.Random(scene["id"] * 7919 + 13)
    colours = tile_colours(scene["colors"])
    glow = glows(colours, rng, 0.75, 35, 165)
    shade = ('<stop offset="0.5" stop-color="#000000" stop-opacity="0.12"/>'
             '<stop offset="1" stop-color="#000000" stop-opacity="0.5"/>')
    return tile(scene["name"], colours, glow, shade, DRAWINGS.get(scene["name"], starry_sky)())


# The category icons, in a 64 x 64 box.

def tab_time(c):
    return (f'<circle cx="32" cy="32" r="24" {stroke(5, c, 1)}/>'
            f'<path d="M32 18 V32 L42 38" {stroke(5, c, 1)}/>')


def tab_scene(c):
    return (f'<path d="M6 52 L24 26 L34 40 L42 30 L58 52 Z" {stroke(5, c, 1)}/>'
            f'<circle cx="46" cy="14" r="6" {fill(c, 1)}/>')


def tab_emotion(c):
    return (f'<circle cx="32" cy="32" r="24" {stroke(5, c, 1)}/>'
            f'<circle cx="24" cy="27" r="3.5" {fill(c, 1)}/><circle cx="40" cy="27" r="3.5" {fill(c, 1)}/>'
            f'<path d="M21 38 C26 46 38 46 43 38" {stroke(5, c, 1)}/>')


def tab_game(c):
    return (f'<path d="M18 20 H46 C54 20 58 28 60 38 C62 48 56 54 50 50 L44 44 H20 L14 50 '
            f'C8 54 2 48 4 38 C6 28 10 20 18 20 Z" {stroke(5, c, 1)}/>'
            f'<path d="M19 28 V38 M14 33 H24" {stroke(4, c, 1)}/>'
            f'<circle cx="42" cy="30" r="3" {fill(c, 1)}/><circle cx="49" cy="37" r="3" {fill(c, 1)}/>')


def tab_festival(c):
    return (f'<rect x="10" y="26" width="44" height="30" rx="3" {stroke(5, c, 1)}/>'
            f'<path d="M6 26 H58 M32 26 V56" {stroke(5, c, 1)}/>'
            f'<path d="M32 24 C24 10 12 14 18 24 M32 24 C40 10 52 14 46 24" {stroke(4, c, 1)}/>')


def tab_customize(c):
    return (f'<path d="M32 6 C16 6 6 18 6 32 C6 46 18 58 32 58 C38 58 38 52 35 48 C32 44 35 40 40 40 '
            f'H46 C53 40 58 35 58 28 C58 16 46 6 32 6 Z" {stroke(5, c, 1)}/>'
            f'<circle cx="20" cy="32" r="4" {fill(c, 1)}/><circle cx="26" cy="19" r="4" {fill(c, 1)}/>'
            f'<circle cx="40" cy="17" r="4" {fill(c, 1)}/><circle cx="48" cy="28" r="4" {fill(c, 1)}/>')


TABS = {"time": tab_time, "scene": tab_scene, "emotion": tab_emotion, "game": tab_game,
        "festival": tab_festival, "customize": tab_customize}


def tab_picture(name, colour):
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <title>{name}</title>
  {TABS[name](colour)}
</svg>
"""


def write(name, text):
    with open(os.path.join(IMAGES, name), "w", encoding="utf-8") as out:
        out.write(text)


def main():
    with open(CONFIG, encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    for scene in scenes:
        write(f"scene_{scene['id']}.png", scene_picture(scene))
    for name in TABS:
        write(f"scene_classify_{name}_select.png", tab_picture(name, TAB_SELECTED))
        write(f"scene_classify_{name}_unselect.png", tab_picture(name, TAB_UNSELECTED))
    print(f"{len(scenes)} scene pictures and {2 * len(TABS)} tab icons in {IMAGES}")


if __name__ == "__main__":
    main()
