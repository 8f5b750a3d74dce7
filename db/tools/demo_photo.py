#!/usr/bin/env python3
"""Prints the demo pictures in the ERP's photo column form: the kind digit "3" (PNG) followed
by the upper-case hex text of a small PNG file drawn here with zlib and struct only.

usage: demo_photo.py cup|initials [file.png]   (with a file name, also writes the PNG)"""
import struct
import sys
import zlib

SIZE = 32


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)  # 8-bit RGB
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def cup():
    """A brown cup of coffee on a cream background."""
    cream, brown, dark, steam = (250, 240, 220), (140, 90, 50), (80, 45, 20), (200, 200, 200)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            c = cream
            if 12 <= y <= 26 and 6 <= x <= 21:
                c = brown
            if 12 <= y <= 14 and 7 <= x <= 20:
                c = dark
            if 15 <= y <= 21 and 22 <= x <= 25 and not (17 <= y <= 19 and x <= 23):
                c = brown
            if 27 <= y <= 28 and 3 <= x <= 24:
                c = dark
            if 3 <= y <= 9 and x in (10, 14, 18) and (y + x) % 3:
                c = steam
            row.append(c)
        rows.append(row)
    return rows


def initials():
    """A green disc with a white "J" (a customer's avatar)."""
    bg, green, white = (255, 255, 255), (30, 130, 80), (255, 255, 255)
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            c = green if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15 ** 2 else bg
            if (17 <= x <= 19 and 8 <= y <= 22) or (11 <= x <= 19 and 21 <= y <= 23) or (11 <= x <= 13 and 18 <= y <= 22):
                c = white
            row.append(c)
        rows.append(row)
    return rows


if __name__ == "__main__":
    data = png({"cup": cup, "initials": initials}[sys.argv[1]]())
    if len(sys.argv) > 2:
        with open(sys.argv[2], "wb") as f:
            f.write(data)
    print("3" + data.hex().upper())
