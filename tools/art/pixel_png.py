"""Writes small RGB pictures as indexed-colour PNG files, using the standard library only."""
import os
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, pixels):
    """pixels: a list of rows, each a list of (r, g, b) tuples. Written as 8-bit indexed colour.

    The file appears only when complete: it is written to a temporary name and renamed."""
    height, width = len(pixels), len(pixels[0])
    palette = sorted({p for row in pixels for p in row})
    if len(palette) > 256:
        raise ValueError(f"{path}: {len(palette)} colours, an indexed PNG holds at most 256")
    index = {colour: i for i, colour in enumerate(palette)}
    raw = b"".join(b"\0" + bytes(index[p] for p in row) for row in pixels)
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    data += _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    data += _chunk(b"IDAT", zlib.compress(raw, 9))
    data += _chunk(b"IEND", b"")
    temporary = path + ".part"
    with open(temporary, "wb") as out:
        out.write(data)
    os.replace(temporary, path)


def blank(width, height, colour=(0, 0, 0)):
    return [[colour] * width for _ in range(height)]
