#!/usr/bin/env python3
"""Draws the program icon (a window list on a blue tile) into a .ico file.

The picture is computed, not copied from anywhere, so it can be changed here and made again.
Usage: make_icon.py OUTPUT.ico
"""
import struct
import sys


def pixel(x, y, n):
    """RGBA of the icon at (x, y) for an n-by-n image, y growing downwards."""
    u, v = (x + 0.5) / n, (y + 0.5) / n
    r = 0.18  # corner radius of the tile, as a fraction of the side
    cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
    if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    # white window with a title bar and three list rows
    if 0.16 <= u <= 0.84 and 0.18 <= v <= 0.84:
        if v <= 0.32:
            return (0, 40, 120, 255)
        for row in (0.44, 0.58, 0.72):
            if row - 0.04 <= v <= row + 0.04 and 0.24 <= u <= 0.76:
                return (255, 40, 40, 255) if row == 0.58 else (60, 120, 220, 255)
        return (255, 255, 255, 255)
    shade = int(200 - 90 * v)
    return (20, 80, shade, 255)


def bmp_entry(n):
    rows = []
    for y in reversed(range(n)):  # bottom-up
        for x in range(n):
            r, g, b, a = pixel(x, y, n)
            rows.append(struct.pack("BBBB", b, g, r, a))
    xor = b"".join(rows)
    mask_row = ((n + 31) // 32) * 4
    and_mask = b"\x00" * (mask_row * n)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main():
    sizes = (16, 32, 48)
    images = [bmp_entry(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
