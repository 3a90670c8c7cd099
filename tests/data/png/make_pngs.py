#!/usr/bin/env python3
"""Writes the PNG files the image decoder is tested on: every colour type and bit depth, plain
and interlaced, each scanline with a different filter, compressed by zlib (dynamic and fixed
Huffman blocks). The pixels follow the formula of tests/platform_sim/test_image_decode.cpp."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def sample(x, y, c, depth):
    if depth == 16:
        return (x * 4099 + y * 257 + c * 7919 + x * y * 13) & 0xFFFF
    return (x * 37 + y * 11 + c * 101 + x * y * 3) & ((1 << depth) - 1)


def palette():
    return [((i * 7) % 256, (i * 13) % 256, (i * 29) % 256) for i in range(256)]


def pack_row(xs, y, colour, depth):
    ch = CHANNELS[colour]
    if depth == 16:
        return b"".join(struct.pack(">H", sample(x, y, c, 16)) for x in xs for c in range(ch))
    if depth == 8:
        return bytes(sample(x, y, c, 8) for x in xs for c in range(ch))
    bits, out, acc, n = depth, bytearray(), 0, 0
    for x in xs:
        acc = (acc << bits) | sample(x, y, 0, depth)
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filter_rows(rows, bpp):
    out, prev = bytearray(), bytes(len(rows[0])) if rows else b""
    for y, row in enumerate(rows):
        f = y % 5
        out.append(f)
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][f]
            out.append((v - pred) & 0xFF)
        prev = row
    return bytes(out)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write(name, w, h, colour, depth, interlace, level=9):
    bpp = max(1, CHANNELS[colour] * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = list(range(x0, w, dx))
        ys = list(range(y0, h, dy))
        if xs and ys:
            raw += filter_rows([pack_row(xs, y, colour, depth) for y in ys], bpp)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace))
    png += chunk(b"tEXt", b"Comment\0made for the decoder tests")
    if colour == 3:
        png += chunk(b"PLTE", b"".join(bytes(e) for e in palette()[: 1 << depth]))
        # No more alpha values than palette entries, as PNG requires.
        png += chunk(b"tRNS", bytes(255 - i * 5 for i in range(min(16, 1 << depth))))
    if colour == 0:
        png += chunk(b"tRNS", struct.pack(">H", sample(0, 0, 0, depth)))
    if colour == 2:
        png += chunk(b"tRNS", struct.pack(">HHH", *(sample(0, 0, c, depth) for c in range(3))))
    data = zlib.compress(raw, level)
    # Split the data over two IDAT chunks, as encoders do.
    png += chunk(b"IDAT", data[: len(data) // 2]) + chunk(b"IDAT", data[len(data) // 2:])
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


for colour, depths in {0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16],
                       6: [8, 16]}.items():
    for depth in depths:
        for interlace in (0, 1):
            write(f"c{colour}d{depth}i{interlace}.png", 37, 23, colour, depth, interlace)
write("tiny_interlaced.png", 3, 2, 6, 8, 1, level=1)
write("large.png", 300, 200, 2, 8, 0)
