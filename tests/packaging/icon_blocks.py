"""icon_blocks.py XPM PNG SIZE: the PNG is SIZE x SIZE and holds the 32 x 32 XPM scaled by
the largest whole factor that fits, centred on transparency: each square block of the
factor's side is one colour, that of the XPM's pixel at the block's place (nearest
neighbour, no blur). ImageMagick's txt: form gives the pixels of both."""
import re
import subprocess
import sys

PIXEL = re.compile(r"^(\d+),(\d+): \((\d+),(\d+),(\d+),(\d+)\)")


def pixels(path):
    text = subprocess.run(["convert", path, "-depth", "8", "-colorspace", "sRGB", "-alpha",
                           "on", "txt:-"], check=True, capture_output=True, text=True).stdout
    found = {}
    for line in text.splitlines()[1:]:
        match = PIXEL.match(line)
        if not match:
            sys.exit(f"{path}: cannot read {line!r}")
        x, y, r, g, b, a = map(int, match.groups())
        # A fully transparent pixel has no colour worth comparing.
        found[(x, y)] = (r, g, b, a) if a else (0, 0, 0, 0)
    return found


def main():
    xpm, png, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
    source, scaled = pixels(xpm), pixels(png)
    if len(source) != 32 * 32 or len(scaled) != size * size:
        sys.exit(f"{png}: {len(scaled)} pixels, not {size}x{size}")
    factor = size // 32
    margin = (size - 32 * factor) // 2

    def expected(x, y):
        inside = (x - margin) // factor, (y - margin) // factor
        return source.get(inside, (0, 0, 0, 0)) if min(x, y) >= margin else (0, 0, 0, 0)

    wrong = [(x, y) for (x, y), colour in scaled.items() if colour != expected(x, y)]
    if wrong:
        sys.exit(f"{png}: {len(wrong)} pixels differ from their block, first at {wrong[0]}")


main()
