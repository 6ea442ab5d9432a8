#!/usr/bin/env python3
"""Draws Quillet's six pictures and its icon into this folder.

Each picture is written as SVG and rendered by rsvg-convert twice: at its size in points (Q.png)
and at twice that size for high-resolution displays (Q@2x.png). The icon, the logo's disc, goes to
icons/quillet-48.png, -128.png and -256.png. The PNGs are committed, so a build never runs this;
run it again after changing the artwork:  python3 resources/draw_pictures.py

The pictures sit on the windows' background, RGB(177,207,230). Their backgrounds are transparent,
because the About window lays "quil" and "lett" over the logo "QL150".

The same artwork gives the same files only with the same fonts and the same renderer. rsvg-convert
therefore sees no font but four files of Debian's fonts-dejavu-core (a private fontconfig
configuration lists only them), and the script names the packages it was last run with; it warns
when the installed ones differ, since another version may place a glyph or a shade differently.
"""

import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent

FONT_FOLDER = pathlib.Path("/usr/share/fonts/truetype/dejavu")
FONT_FILES = ["DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"]

# The packages, as on Debian 12, that this script last drew the committed files with.
RUN_WITH = {
    "fonts-dejavu-core": "2.37-6",
    "librsvg2-bin": "2.54.7+dfsg-1~deb12u2",
    "librsvg2-2": "2.54.7+dfsg-1~deb12u2",
    "libcairo2": "1.16.0-7",
    "libpango-1.0-0": "1.50.12+ds-1",
    "libharfbuzz0b": "6.0.0+dfsg-3",
    "libfreetype6": "2.12.1+dfsg-5+deb12u4",
    "libfontconfig1": "2.14.1-4",
}

NAVY = "#17294d"
BLUE = "#2f5d95"
GOLD = "#c98b1e"
PALE = "#f4f8fc"
SERIF = "font-family='DejaVu Serif'"
SANS = "font-family='DejaVu Sans'"


def svg(width, height, body, view=None):
    """A picture of that size in points; `view` (left, top, width, height) picks the part of the
    drawing it shows, by default all of it from the origin."""
    left, top, view_width, view_height = view or (0, 0, width, height)
    return (
        f"<svg xmlns='http://www.w3.org/2000/svg' width='{width}' height='{height}' "
        f"viewBox='{left} {top} {view_width} {view_height}'>{body}</svg>"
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


# The logo's disc: its centre and its outer radius, stroke included.
DISC_CENTRE = 79
DISC_REACH = 75.5


def disc():
    """A pale disc holding a quill behind a small factor diagram: one second-order factor, three
    first-order factors, nine observed variables. The disc keeps inside 156 x 158, the size of the
    About window's logo control, and the diagram keeps to the rows that the title lettering leaves
    free there."""
    cx = cy = DISC_CENTRE
    top, mid, low = 50, 86, 119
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
    return f"""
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
<circle cx='{cx}' cy='{cy}' r='74' fill='url(#disc)' stroke='{NAVY}' stroke-width='3'/>
<circle cx='{cx}' cy='{cy}' r='69' fill='none' stroke='{GOLD}' stroke-width='1.2'/>
<g transform='rotate(35 {cx} {cy})'>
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
"""


def logo():
    return svg(162, 159, disc())


def icon():
    """The program's icon: the logo's disc, filling a square with a small margin."""
    side = 2 * DISC_REACH + 4
    corner = DISC_CENTRE - side / 2
    return svg(side, side, disc(), view=(corner, corner, side, side))


def title_banner():
    """The program's name with what it computes."""
    return svg(393, 53, f"""
<text x='2' y='40' font-size='40' {SERIF} font-weight='bold' fill='{NAVY}'>Quillet</text>
<line x1='4' y1='48' x2='172' y2='48' stroke='{GOLD}' stroke-width='2.5' stroke-linecap='round'/>
<line x1='186' y1='10' x2='186' y2='46' stroke='{GOLD}' stroke-width='2' stroke-linecap='round'/>
<text font-size='17' {SERIF} fill='{BLUE}'>
  <tspan x='198' y='24'>Second-order</tspan><tspan x='198' y='44'>factor loadings</tspan>
</text>
""")


def credit_line():
    return svg(359, 63, f"""
<text x='2' y='24' font-size='17' {SERIF}
      fill='{NAVY}'>Hierarchical factor analysis made simple</text>
<text x='2' y='50' font-size='14' {SANS} fill='{BLUE}'>by the Quillet authors</text>
""")


def quil():
    """The first part of the name, centred over the logo in the About window."""
    return svg(206, 86, haloed_text(103, 66, 74, "Quil"))


def lett():
    """The second part of the name, centred under the logo in the About window (this picture
    starts 10 points further left than the first part). The baseline leaves the same margin above
    the tall "l" as below the halo."""
    return svg(216, 67, haloed_text(113, 61, 74, "let"))


# Each picture's size in points, as its control has it.
PICTURES = {
    "Q": (48, 48, help_button),
    "QL150": (162, 159, logo),
    "QL": (393, 53, title_banner),
    "by": (359, 63, credit_line),
    "quil": (206, 86, quil),
    "lett": (216, 67, lett),
}

ICON_SIZES = [48, 128, 256]


def warn_of_other_tools():
    differ = []
    for package, version in RUN_WITH.items():
        found = subprocess.run(
            ["dpkg-query", "--show", "--showformat=${Version}", package],
            capture_output=True, text=True,
        ).stdout or "not installed"
        if found != version:
            differ.append(f"{package} {found}, drawn with {version}")
    if differ:
        print("draw_pictures.py: the files may differ from the committed ones:",
              *differ, sep="\n  ", file=sys.stderr)


def private_fonts(folder):
    """Writes a fontconfig configuration into `folder` that offers only FONT_FILES, so that no
    other installed font, and no local font setting, can change a picture; returns its path."""
    fonts = folder / "fonts"
    fonts.mkdir()
    for name in FONT_FILES:
        if not (FONT_FOLDER / name).is_file():
            sys.exit(f"draw_pictures.py: {FONT_FOLDER / name} is missing "
                     "(apt-get install fonts-dejavu-core)")
        (fonts / name).symlink_to(FONT_FOLDER / name)
    config = folder / "fonts.conf"
    config.write_text(
        "<?xml version='1.0'?>\n<!DOCTYPE fontconfig SYSTEM 'urn:fontconfig:fonts.dtd'>\n"
        f"<fontconfig><dir>{fonts}</dir><cachedir>{folder / 'cache'}</cachedir></fontconfig>\n"
    )
    return config


def render(drawing, width, height, path, env):
    subprocess.run(
        ["rsvg-convert", "--width", str(width), "--height", str(height), "--format", "png",
         "--output", str(path)],
        input=drawing.encode(), env=env, check=True,
    )


def main():
    warn_of_other_tools()
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, FONTCONFIG_FILE=str(private_fonts(pathlib.Path(folder))))
        for name, (width, height, draw) in PICTURES.items():
            render(draw(), width, height, HERE / f"{name}.png", env)
            render(draw(), 2 * width, 2 * height, HERE / f"{name}@2x.png", env)
        (HERE / "icons").mkdir(exist_ok=True)
        for size in ICON_SIZES:
            render(icon(), size, size, HERE / "icons" / f"quillet-{size}.png", env)


if __name__ == "__main__":
    main()
