#!/usr/bin/env python3
"""Writes the pictures of the resource scripts: the viewer's two icons, the framework's context-help
cursor and small-caption button, and the telephone icon that roster and demo both carry. Run it after
changing a picture; its output is committed.

    tools/make_images.py   (writes viewer/res/helix.ico, viewer/res/document.ico,
                            framework/res/help.cur, framework/res/minifwnd.bmp,
                            resources/telephone.ico)
"""
import math
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# The system's 16 colours, in palette order, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
    (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER, GRAY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)
CLEAR = None  # transparent pixel of an icon


def blank(size, colour=CLEAR):
    return [[colour] * size for _ in range(size)]


def helix_picture(size):
    """The viewer's scene: a twisted tube striped red and blue on its axis and a ruler, on black."""
    s = size / 32.0
    picture = blank(size, BLACK)
    for x in range(size):  # the x ruler: red on the left half, green on the right
        picture[int(27 * s)][x] = RED if x < size // 2 else GREEN
    for y in range(size):  # the y ruler through the tube
        picture[y][size // 2] = GREEN if y < int(27 * s) else RED
    radius = 9 * s
    top, bottom = 4 * s, 26 * s
    strips = 8
    centre = size / 2
    for y in range(int(top), int(bottom) + 1):
        height = (bottom - y) / (bottom - top)  # 0 at the bottom ring, 1 at the top
        twist = height * math.pi / 2
        for x in range(int(centre - radius), int(centre + radius) + 1):
            across = (x + 0.5 - centre) / radius
            if abs(across) > 1:
                continue
            angle = math.acos(across) - twist  # the front of the tube, turned back by the twist
            strip = int(math.floor(angle / (2 * math.pi / strips))) % strips
            picture[y][x] = RED if strip % 2 == 0 else BLUE
    return picture


def document_picture(size):
    """A page of a document: white with a folded corner, a black edge and grey lines of text."""
    s = size / 32.0
    picture = blank(size)
    left, right, top, bottom = int(5 * s), int(26 * s), int(1 * s), int(30 * s)
    fold = max(3, int(6 * s))
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:
                continue  # cut away by the fold
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            picture[y][x] = BLACK if edge else WHITE
    for y in range(top, top + fold + 1):  # the folded-over corner
        for x in range(right - fold, right - fold + (y - top) + 1):
            picture[y][x] = BLACK if y == top + fold or x == right - fold else SILVER
    step = max(2, int(3 * s))
    for y in range(top + fold + step, bottom - 1, step):
        for x in range(left + 2, right - 1):
            picture[y][x] = GRAY
    return picture


def telephone_picture(size, two_colours=False):
    """A desk telephone: the handset across the top, the body below it and the round dial on its front.
    The two-colour version is black on white: 0 draws black and 1 white."""
    s = size / 32.0
    ink = 0 if two_colours else BLACK
    body_colour = 0 if two_colours else RED
    shade = 0 if two_colours else DARK_RED
    face = 1 if two_colours else WHITE
    hole = 0 if two_colours else GRAY
    picture = blank(size)
    def inside_body(x, y):
        # a trapezoid from (9, 14)-(22, 14) widening to (3, 28)-(28, 28)
        if y < 14 * s or y > 28 * s:
            return False
        spread = (y - 14 * s) / (14 * s) * 6 * s
        return 9 * s - spread <= x <= 22 * s + spread
    for y in range(size):
        for x in range(size):
            cx, cy = x + 0.5, y + 0.5
            if inside_body(cx, cy):
                edge = not inside_body(cx - 1, cy) or not inside_body(cx + 1, cy) or cy > 27 * s
                picture[y][x] = shade if edge else body_colour
    for y in range(size):  # the handset: a bar with the ear and mouth pieces hanging from its ends
        for x in range(size):
            cx, cy = (x + 0.5) / s, (y + 0.5) / s
            bar = 4 <= cy <= 8 and 6 <= cx <= 26
            pieces = 4 <= cy <= 12 and (2 <= cx <= 9 or 23 <= cx <= 30)
            if bar or pieces:
                picture[y][x] = ink
    centre_x, centre_y, radius = 15.5 * s, 21 * s, 5.5 * s
    for y in range(size):  # the dial: a white face, finger holes around it and a centre
        for x in range(size):
            dx, dy = x + 0.5 - centre_x, y + 0.5 - centre_y
            distance = math.hypot(dx, dy)
            if distance > radius:
                continue
            picture[y][x] = face
            if distance < 1.6 * s:
                picture[y][x] = ink
            elif size >= 32 and 2.8 * s < distance < 4.6 * s:
                angle = math.degrees(math.atan2(dy, dx)) % 360
                if angle % 36 < 14 and not 20 < angle < 80:  # ten holes but for the finger stop's gap
                    picture[y][x] = hole
    return picture


def icon_image(picture, bits):
    """One image of an icon or cursor file: header, palette, colour rows and mask rows, bottom up."""
    size = len(picture)
    colours = 1 << bits
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, bits, 0, 0, 0, 0, 0, 0)
    if bits == 4:
        palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    else:
        palette = struct.pack('<BBBBBBBB', 0, 0, 0, 0, 255, 255, 255, 0)
    colour_rows = b''
    mask_rows = b''
    for row in reversed(picture):
        values = [0 if p is CLEAR else p for p in row]
        colour_rows += pack_row(values, bits)
        mask_rows += pack_row([1 if p is CLEAR else 0 for p in row], 1)
    assert len(palette) == 4 * colours
    return header + palette + colour_rows + mask_rows


def pack_row(values, bits):
    per_byte = 8 // bits
    data = bytearray()
    for start in range(0, len(values), per_byte):
        byte = 0
        for value in values[start:start + per_byte]:
            byte = (byte << bits) | value
        byte <<= bits * (per_byte - len(values[start:start + per_byte]))
        data.append(byte)
    while len(data) % 4:
        data.append(0)
    return bytes(data)


def write_group(path, kind, images):
    """kind 1: icon file; kind 2: cursor file. images: (picture, bits, hotspot or None)."""
    blobs = [icon_image(picture, bits) for picture, bits, _ in images]
    data = struct.pack('<HHH', 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for (picture, bits, hotspot), blob in zip(images, blobs):
        size = len(picture)
        colours = 0 if bits >= 8 else 1 << bits
        first, second = hotspot if kind == 2 else (1, bits)
        data += struct.pack('<BBBBHHII', size, size, colours, 0, first, second, len(blob), offset)
        offset += len(blob)
    data += b''.join(blobs)
    with open(path, 'wb') as out:
        out.write(data)


ARROW = [  # the system's pointer, X black with an O white outline... drawn as rows of the 16 x 16 cell
    "X...............",
    "XX..............",
    "XOX.............",
    "XOOX............",
    "XOOOX...........",
    "XOOOOX..........",
    "XOOOOOX.........",
    "XOOOOOOX........",
    "XOOOOOOOX.......",
    "XOOOOOOOOX......",
    "XOOOOOXXXXX.....",
    "XOOXOOX.........",
    "XOX.XOOX........",
    "XX..XOOX........",
    "X....XOOX.......",
    ".....XXXX.......",
]
QUESTION = [
    "XXXXXXX",
    "XOOOOOXX",
    "XOOXXOOX",
    "XXXXXOOX",
    "...XOOXX",
    "..XOOXX.",
    "..XOOX..",
    "..XXXX..",
    "..XOOX..",
    "..XOOX..",
    "..XXXX..",
]


def help_cursor_picture(size):
    """The context-help pointer: the arrow with a question mark beside it (black, white outline)."""
    scale = size // 16
    picture = blank(size)
    def put(rows, left, top):
        for y, row in enumerate(rows):
            for x, mark in enumerate(row):
                if mark == '.':
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        # one bit per pixel: 0 draws black, 1 (white) with the mask clear draws white
                        picture[top + y * scale + dy][left + x * scale + dx] = 0 if mark == 'X' else 1
    put(ARROW, 0, 0)
    put(QUESTION, 8 * scale, 1 * scale if scale > 1 else 0)
    return picture


MINIFRAME_BUTTON = [  # 12 x 10: a raised grey button bearing a dash, as the small-caption system menu
    "FFFFFFFFFFF0",
    "F77777777780",
    "F77777777780",
    "F77777777780",
    "F70000000780",
    "F78888888780",
    "F77777777780",
    "F77777777780",
    "F88888888880",
    "000000000000",
]


def write_bitmap(path, rows):
    width, height = len(rows[0]), len(rows)
    pixels = b''.join(pack_row([int(c, 16) for c in row], 4) for row in reversed(rows))
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(path, 'wb') as out:
        out.write(header + info + palette + pixels)


def main():
    write_group(os.path.join(ROOT, 'viewer/res/helix.ico'), 1,
                [(helix_picture(32), 4, None), (helix_picture(16), 4, None)])
    write_group(os.path.join(ROOT, 'viewer/res/document.ico'), 1,
                [(document_picture(32), 4, None), (document_picture(16), 4, None)])
    write_group(os.path.join(ROOT, 'framework/res/help.cur'), 2,
                [(help_cursor_picture(32), 1, (0, 0)), (help_cursor_picture(16), 1, (0, 0))])
    write_bitmap(os.path.join(ROOT, 'framework/res/minifwnd.bmp'), MINIFRAME_BUTTON)
    write_group(os.path.join(ROOT, 'resources/telephone.ico'), 1,
                [(telephone_picture(32, two_colours=True), 1, None), (telephone_picture(32), 4, None),
                 (telephone_picture(16), 4, None)])


if __name__ == '__main__':
    main()
