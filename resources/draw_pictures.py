#!/usr/bin/env python3
"""Draws Quillet's six pictures into this folder.

Each picture is written as SVG and rendered to a PNG of its exact size by rsvg-convert (Debian:
librsvg2-bin). The PNGs are committed, so a build never runs this; run it again after changing
the artwork:  python3 resources/draw_pictures.py

The pictures sit on the windows' background, RGB(177,207,230). Their backgrounds are transparent,
because the About window lays "quil" and "lett" over the logo "QL150".
"""

import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent

NAVY = "#17294d"
BLUE = "#2f5d95"
GOLD = "#c98b1e"
PALE = "#f4f8fc"
SERIF = "font-family='serif'"
SANS = "font-family='sans-serif'"


def svg(width, height, body):
    return (
        f"<svg xmlns='http://www.w3.org/2000/svg' width='{width}' height='{height}' "
        f"viewBox='0 0 {width} {height}'>{body}</svg>"
    )


def haloed_text(x, y, size, text):
    """Large lettering with a white halo, so it stays readable where it lies over the logo."""
    attrs = f"x='{x}' y='{y}' font-size='{size}' {SERIF} font-weight='bold' text-anchor='middle'"
    return (
        f"<text {attrs} fill='none' stroke='{PALE}' stroke-opacity='0.85' stroke-width='5' "
        f"stroke-linejoin='round'>{text}</text>"
        f"<text {attrs} fill='{NAVY}'>{text}</text>"
    )


def help_button():
    """A round, raised button with a question mark: light from the top left, a shadow below."""
    return svg(48, 48, f"""
<defs>
  <radialGradient id='face' cx='0.38' cy='0.32' r='0.75'>
    <stop offset='0' stop-color='#7fb0e3'/>
    <stop offset='0.55' stop-color='{BLUE}'/>
    <stop offset='1' stop-color='{NAVY}'/>
  </radialGradient>
  <linearGradient id='shine' x1='0' y1='0' x2='0' y2='1'>
    <stop offset='0' stop-color='white' stop-opacity='0.75'/>
    <stop offset='1' stop-color='white' stop-opacity='0'/>
  </linearGradient>
</defs>
<circle cx='24' cy='26' r='21' fill='black' fill-opacity='0.28'/>
<circle cx='24' cy='23.5' r='21' fill='{NAVY}'/>
<circle cx='24' cy='23' r='19.5' fill='url(#face)'/>
<ellipse cx='24' cy='13.5' rx='13' ry='8' fill='url(#shine)'/>
<text x='24' y='33' font-size='28' {SANS} font-weight='bold' text-anchor='middle'
      fill='{NAVY}' fill-opacity='0.6'>?</text>
<text x='24' y='32' font-size='28' {SANS} font-weight='bold' text-anchor='middle'
      fill='white'>?</text>
""")


def logo():
    """A pale disc holding a quill behind a small factor diagram: one second-order factor, three
    first-order factors, nine observed variables. The disc keeps inside 156 x 158, the size of the
    About window's logo control, and the diagram keeps to the rows that the title lettering leaves
    free there."""
    cx, top, mid, low = 79, 50, 86, 119
    firsts = [cx - 44, cx, cx + 44]
    variables = [cx + (i - 4) * 13 for i in range(9)]
    lines = "".join(
        f"<line x1='{cx}' y1='{top}' x2='{x}' y2='{mid}'/>" for x in firsts
    ) + "".join(
        f"<line x1='{firsts[i // 3]}' y1='{mid}' x2='{x}' y2='{low}'/>"
        for i, x in enumerate(variables)
    )
    first_nodes = "".join(
        f"<circle cx='{x}' cy='{mid}' r='9' fill='{BLUE}' stroke='{NAVY}' stroke-width='2'/>"
        for x in firsts
    )
    variable_nodes = "".join(
        f"<rect x='{x - 5}' y='{low - 5}' width='10' height='10' rx='1.5' fill='{PALE}' "
        f"stroke='{NAVY}' stroke-width='1.6'/>"
        for x in variables
    )
    return svg(162, 159, f"""
<defs>
  <radialGradient id='disc' cx='0.45' cy='0.4' r='0.65'>
    <stop offset='0' stop-color='white' stop-opacity='0.95'/>
    <stop offset='1' stop-color='#d6e6f3' stop-opacity='0.95'/>
  </radialGradient>
  <linearGradient id='vane' x1='0' y1='1' x2='1' y2='0'>
    <stop offset='0' stop-color='{GOLD}' stop-opacity='0.15'/>
    <stop offset='1' stop-color='{GOLD}' stop-opacity='0.45'/>
  </linearGradient>
</defs>
<circle cx='{cx}' cy='79' r='74' fill='url(#disc)' stroke='{NAVY}' stroke-width='3'/>
<circle cx='{cx}' cy='79' r='69' fill='none' stroke='{GOLD}' stroke-width='1.2'/>
<g transform='rotate(35 {cx} 79)'>
  <path d='M {cx} 10 C {cx + 20} 34, {cx + 15} 86, {cx + 2} 118 L {cx - 2} 118
           C {cx - 12} 88, {cx - 15} 40, {cx} 10 Z' fill='url(#vane)'/>
  <line x1='{cx}' y1='16' x2='{cx}' y2='132' stroke='{GOLD}' stroke-opacity='0.7'
        stroke-width='1.6'/>
  <path d='M {cx - 2.5} 130 L {cx + 2.5} 130 L {cx} 146 Z' fill='{NAVY}' fill-opacity='0.55'/>
</g>
<g stroke='{NAVY}' stroke-width='1.6' stroke-linecap='round'>{lines}</g>
{first_nodes}
{variable_nodes}
<circle cx='{cx}' cy='{top}' r='11' fill='{GOLD}' stroke='{NAVY}' stroke-width='2'/>
""")


def title_banner():
    """The program's name with what it computes."""
    return svg(393, 53, f"""
<text x='2' y='40' font-size='40' {SERIF} font-weight='bold' fill='{NAVY}'>Quillet</text>
<line x1='4' y1='48' x2='172' y2='48' stroke='{GOLD}' stroke-width='2.5' stroke-linecap='round'/>
<line x1='186' y1='10' x2='186' y2='46' stroke='{GOLD}' stroke-width='2' stroke-linecap='round'/>
<text font-size='17' {SERIF} font-style='italic' fill='{BLUE}'>
  <tspan x='198' y='24'>Second-order</tspan><tspan x='198' y='44'>factor loadings</tspan>
</text>
""")


def credit_line():
    return svg(359, 63, f"""
<text x='2' y='24' font-size='17' {SERIF} font-style='italic'
      fill='{NAVY}'>Hierarchical factor analysis made simple</text>
<text x='2' y='50' font-size='14' {SANS} fill='{BLUE}'>by the Quillet authors</text>
""")


def quil():
    """The first part of the name, centred over the logo in the About window."""
    return svg(206, 86, haloed_text(103, 66, 74, "Quil"))


def lett():
    """The second part of the name, centred under the logo in the About window (this picture
    starts 10 points further left than the first part)."""
    return svg(216, 67, haloed_text(113, 52, 74, "let"))


PICTURES = {
    "Q.png": (48, 48, help_button),
    "QL150.png": (162, 159, logo),
    "QL.png": (393, 53, title_banner),
    "by.png": (359, 63, credit_line),
    "quil.png": (206, 86, quil),
    "lett.png": (216, 67, lett),
}


def main():
    for name, (width, height, draw) in PICTURES.items():
        subprocess.run(
            ["rsvg-convert", "--width", str(width), "--height", str(height), "--format", "png",
             "--output", str(HERE / name)],
            input=draw().encode(),
            check=True,
        )


if __name__ == "__main__":
    main()
