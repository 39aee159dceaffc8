#!/usr/bin/env python3
"""Draws the tile pictures of the built-in music effects as SVG.

One picture per music of the installed musicConfig.json, in list order
(music_0.png, music_1.png, ...): the music's own colours as a soft diagonal
glow, and over it a white level meter shaped like the effect's music template
(bars rising at both sides or from the centre, rays from a corner,
breathing rings, a calm line under the bars of the silent templates). The tiles are shown clipped
to a circle, so everything that matters stays in the middle. Run it from
anywhere; it rewrites the files under assets/images. The content is SVG
whatever the extension.

    python3 tools/productpictures/generate_music_pictures.py
"""

import json
import math
import os
import random

from effect_tiles import fmt, glows, tile, tile_colours

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
IMAGES = os.path.join(ROOT, "assets", "images")
CONFIG = os.path.join(ROOT, "assets", "config", "musicConfig.json")

BARS = 9


def bar_heights(template, rng):
    """Relative heights 0..1 of the meter's bars for a music template."""
    mid = (BARS - 1) / 2
    heights = []
    for i in range(BARS):
        edge = abs(i - mid) / mid  # 0 in the middle, 1 at the sides
        jitter = rng.uniform(-0.08, 0.08)
        if template == "TwoSidesUpAudioTemplate":
            h = 0.3 + 0.65 * edge
        elif template == "CenterToTwoSidesAudioTemplate":
            h = 0.95 - 0.65 * edge
        elif template == "SilentLightOffMusicTemplate":
            h = 0.25 + 0.6 * abs(math.sin(i * 0.9 + 0.4))
        elif template == "SilentFirstColorMusicTemplate":
            h = 0.35 + 0.55 * abs(math.cos(i * 0.7))
        else:
            h = 0.3 + 0.6 * rng.random()
        heights.append(min(1.0, max(0.15, h + jitter)))
    return heights


def meter(template, rng):
    parts = []
    if template == "BreatheMusicTemplate":
        for k, (r, o) in enumerate(((64, 0.22), (46, 0.4), (28, 0.85))):
            width = 7 if k == 2 else 5
            parts.append(f'<circle cx="100" cy="100" r="{r}" fill="none" stroke="#FFFFFF" '
                         f'stroke-width="{width}" stroke-opacity="{o}"/>')
        parts.append('<circle cx="100" cy="100" r="10" fill="#FFFFFF"/>')
        return "\n  ".join(parts)
    if template == "EnterTheCornerMusicTemplate":
        # Rays of light entering from the lower left corner.
        ox, oy = 50, 150
        for k in range(6):
            angle = math.radians(6 + k * 15.6)
            length = 55 + 40 * abs(math.sin(k * 1.3 + 0.5)) + rng.uniform(-5, 5)
            x0, y0 = ox + 16 * math.cos(angle), oy - 16 * math.sin(angle)
            x1, y1 = ox + length * math.cos(angle), oy - length * math.sin(angle)
            parts.append(f'<path d="M{fmt(x0)} {fmt(y0)} L{fmt(x1)} {fmt(y1)}" stroke="#FFFFFF" '
                         f'stroke-width="8" stroke-linecap="round" stroke-opacity="0.92"/>')
        parts.append(f'<circle cx="{ox}" cy="{oy}" r="8" fill="#FFFFFF"/>')
        return "\n  ".join(parts)
    heights = bar_heights(template, rng)
    gap = 5
    width = (118 - gap * (BARS - 1)) / BARS
    left = 100 - 118 / 2
    base = 140
    tall = 80
    for i, h in enumerate(heights):
        x = left + i * (width + gap)
        top = base - tall * h
        parts.append(f'<rect x="{fmt(x)}" y="{fmt(top)}" width="{fmt(width)}" '
                     f'height="{fmt(base - top)}" rx="{fmt(width / 2)}" fill="#FFFFFF" '
                     f'fill-opacity="0.92"/>')
    # The silent templates: a calm line under the meter.
    if template.startswith("Silent"):
        parts.append(f'<path d="M{fmt(left)} 156 H{fmt(200 - left)}" stroke="#FFFFFF" '
                     f'stroke-width="4" stroke-linecap="round" stroke-opacity="0.55"/>')
    return "\n  ".join(parts)


def picture(music, seed):
    rng = random.Random(seed)
    colours = tile_colours(music["colors"])
    glow = glows(colours, rng, 0.7, 30, 170)
    shade = ('<stop offset="0.55" stop-color="#000000" stop-opacity="0"/>'
             '<stop offset="1" stop-color="#000000" stop-opacity="0.45"/>')
    return tile(music["name"], colours, glow, shade, meter(music["effectTransform"], rng))


def main():
    with open(CONFIG, encoding="utf-8") as f:
        musics = json.load(f)["musics"]
    for index, music in enumerate(musics):
        path = os.path.join(IMAGES, f"music_{index}.png")
        with open(path, "w", encoding="utf-8") as out:
            out.write(picture(music, music["id"]))
    print(f"{len(musics)} music pictures in {IMAGES}")


if __name__ == "__main__":
    main()
