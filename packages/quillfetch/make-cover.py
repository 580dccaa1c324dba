#!/usr/bin/env python3
"""Draws the Quillfetcher cover picture (the tall picture at the wizard's left).

A deep blue field that lightens towards the bottom, two soft ink waves and a white quill in the
colours of the logo. Drawn at 1.5 times the window's design size, so that it stays sharp on a
150 % display; ImageMagick then reduces it to a small palette image.

Usage: make-cover.py [output.png]   (default: cover.png beside this script)
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

W, H = 338, 650  # 225 x 433 at 150 %


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


TOP, MIDDLE, BOTTOM = (17, 45, 102), (30, 86, 168), (46, 132, 214)
WHITE = (255, 255, 255)


def background(x, y):
    t = y / (H - 1)
    c = mix(TOP, MIDDLE, t / 0.6) if t < 0.6 else mix(MIDDLE, BOTTOM, (t - 0.6) / 0.4)
    # A soft glow behind the quill.
    d = math.hypot(x - W * 0.62, y - H * 0.42) / (W * 0.75)
    return mix(c, (88, 160, 235), 0.35 * max(0.0, 1 - d) ** 2)


def waves(x, y, c):
    for base, amp, freq, phase, alpha in ((0.80, 22, 1.6, 0.4, 0.16), (0.87, 16, 2.1, 2.2, 0.12)):
        edge = H * base + amp * math.sin(freq * math.pi * x / W + phase)
        c = mix(c, WHITE, alpha * smooth(edge - 1, edge + 1, y))
    return c


# The quill: a curved shaft from the lower left towards the upper right, with a vane that is
# widest in its upper half and notched twice, like a real feather.
SHAFT_START = (W * 0.20, H * 0.70)
SHAFT_END = (W * 0.86, H * 0.14)
LENGTH = math.hypot(SHAFT_END[0] - SHAFT_START[0], SHAFT_END[1] - SHAFT_START[1])
AXIS = ((SHAFT_END[0] - SHAFT_START[0]) / LENGTH, (SHAFT_END[1] - SHAFT_START[1]) / LENGTH)
BEND = 0.00055


def quill_coverage(x, y):
    dx, dy = x - SHAFT_START[0], y - SHAFT_START[1]
    u = dx * AXIS[0] + dy * AXIS[1]
    v = -dx * AXIS[1] + dy * AXIS[0]
    v += BEND * (u - LENGTH * 0.5) ** 2 - BEND * (LENGTH * 0.5) ** 2
    s = u / LENGTH
    if s < -0.02 or s > 1.02:
        return 0.0, 0.0
    shaft = 1 - smooth(1.2, 2.4, abs(v)) if s < 1.0 else 0.0
    vane = 0.0
    if 0.18 < s < 1.0:
        k = (s - 0.18) / 0.82
        half = 46 * math.sin(math.pi * k) ** 0.7 * (0.75 + 0.25 * k)
        if v > 0:
            half *= 0.72
        for notch, depth in ((0.42, 0.55), (0.71, 0.4)):
            half *= 1 - depth * math.exp(-((k - notch) / 0.018) ** 2) * (1 if v < 0 else 0.6)
        vane = 1 - smooth(half - 1.0, half + 1.0, abs(v))
    # The nib at the lower end.
    nib = 0.0
    if -0.02 <= s <= 0.18:
        half = 3.2 * (s + 0.02) / 0.2
        nib = 1 - smooth(half - 0.8, half + 0.8, abs(v))
    return max(shaft, nib), vane


def pixel(x, y):
    c = waves(x, y, background(x, y))
    shaft, vane = quill_coverage(x + 0.5, y + 0.5)
    if vane:
        shade = mix((234, 242, 252), WHITE, min(1.0, max(0.0, 0.5 + (y - H * 0.4) / H)))
        c = mix(c, shade, 0.93 * vane)
    if shaft:
        c = mix(c, (170, 196, 230), shaft)
    return tuple(int(round(max(0, min(255, ch)))) for ch in c)


def png(path, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "cover.png")
    rows = [[pixel(x, y) for x in range(W)] for y in range(H)]
    with tempfile.TemporaryDirectory() as tmp:
        full = os.path.join(tmp, "cover-full.png")
        png(full, rows)
        # A palette of 128 colours keeps the picture under 10 KB; dithering would triple that.
        subprocess.run(["convert", full, "+dither", "-colors", "128", "-strip",
                        "-define", "png:compression-level=9", "PNG8:" + out], check=True)
    print(out, os.path.getsize(out), "bytes")


if __name__ == "__main__":
    main()
