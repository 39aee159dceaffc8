"""What the music and scene tile pictures share: the effect's own colours
as a diagonal blend with soft glows over it, darkened towards the edge, and
a white drawing on top.

The pictures are drawn by an SVG Tiny renderer, which has no blur filter:
the glows are radial gradients.
"""

SIZE = 200


def fmt(value):
    text = f"{value:.1f}"
    return text[:-2] if text.endswith(".0") else text


def hex_colour(c):
    return "#{:02X}{:02X}{:02X}".format(c["r"], c["g"], c["b"])


def tile_colours(records):
    """The hex colours of an effect's colour records, two at least."""
    colours = [hex_colour(c) for c in records] or ["#475DD5"]
    return colours * 2 if len(colours) == 1 else colours


def glows(colours, rng, opacity, low, high):
    """One soft glow a colour at a random place between low and high on
    both axes: the gradients for <defs>, and the circles that use them."""
    defs = []
    circles = []
    for k, c in enumerate(colours):
        cx, cy = rng.uniform(low, high), rng.uniform(low, high)
        defs.append(f'<radialGradient id="glow{k}" cx="0.5" cy="0.5" r="0.5"><stop offset="0" '
                    f'stop-color="{c}" stop-opacity="{opacity}"/><stop offset="1" stop-color="{c}" '
                    f'stop-opacity="0"/></radialGradient>')
        circles.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(rng.uniform(55, 85))}" '
                       f'fill="url(#glow{k})"/>')
    return "".join(defs), "".join(circles)


def tile(title, colours, glow, shade_stops, drawing):
    """The picture: the blend of colours, the glows (a pair from glows()),
    the edge shade (its gradient's stops) and the drawing."""
    stops = "".join(f'<stop offset="{i / (len(colours) - 1):.3f}" stop-color="{c}"/>'
                    for i, c in enumerate(colours))
    glow_defs, glow_circles = glow
    return f"""<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <title>{title}</title>
  <defs>
    <linearGradient id="mix" x1="0" y1="1" x2="1" y2="0">{stops}</linearGradient>
    <radialGradient id="shade" cx="0.5" cy="0.5" r="0.6">
      {shade_stops}
    </radialGradient>
    {glow_defs}
  </defs>
  <rect width="{SIZE}" height="{SIZE}" fill="url(#mix)"/>
  {glow_circles}
  <rect width="{SIZE}" height="{SIZE}" fill="url(#shade)"/>
  {drawing}
</svg>
"""
