#!/usr/bin/env python3
"""Writes the face model bitmaps compiled into the face engine:

  resources/face_template_201.bmp  39 x 39 grey average upright face, centred on (19, 19)
  resources/face_mask_202.bmp      39 x 39 weight mask for comparing windows with the template

Both are 24-bit bottom-up BMP files with blue = green = red. The face is a reasoned model of an
average frontal face as seen through the 19 x 19 search window (eyes about 11 px apart on row 4.5
of the window, mouth 11 px below them, brows, nose, cheeks and the darker borders of the face),
blurred like a downscaled photograph. Its ring profile follows the face engine's tilt model.
Rows and columns 0-7 and 31-38 are background 74; values within the face lie in 49...197.

Deterministic, Python 3 standard library only:
  python3 tools/face_model/make_face_model.py [OUTPUT_DIR]   (default: resources/)
"""
import math
import os
import struct
import sys

SIZE = 39
CENTRE = 19
BACKGROUND = 74
FACE_LO, FACE_HI = 8, 30      # rows and columns that may differ from the background
MASK_LO, MASK_HI = 9, 29      # the mask's weighted square


def blob(x, y, cx, cy, rx, ry):
    """Smooth bump, 1 at the centre, about 0.37 at the ellipse (rx, ry)."""
    d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
    return math.exp(-d)


def smoothstep(e0, e1, v):
    t = min(1.0, max(0.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def face_value(x, y):
    """Brightness of the sharp model at display position (x right, y down), before blurring.

    The search window is the central 19 x 19 (rows and columns 10...28): it reaches from the brows
    to just below the mouth and from the outer corner of one eye to the other, as the tilt
    model's ring profile expects (eyes about 45 degrees above the horizontal from the centre).
    """
    # Face oval: wider and taller than the window, so cheeks and forehead fill the square.
    ox, oy, ax, ay = 19.0, 19.8, 12.6, 14.8
    r = math.hypot((x - ox) / ax, (y - oy) / ay)
    inside = 1.0 - smoothstep(0.82, 1.0, r)    # soft, shaded border of the face

    skin = 150.0
    skin += 18.0 * smoothstep(12.5, 9.0, y)                                      # lit forehead
    skin -= 24.0 * smoothstep(0.6, 0.95, r)                                      # turning sides
    for sx in (12.8, 25.2):                                                      # cheeks
        skin += 18.0 * blob(x, y, sx, 20.8, 2.8, 2.4)
    skin += 16.0 * blob(x, y, 19.0, 17.5, 1.2, 4.0)                              # nose ridge
    skin += 14.0 * blob(x, y, 19.0, 21.0, 1.7, 1.3)                              # nose tip
    for ex in (13.5, 24.5):
        skin -= 38.0 * blob(x, y, ex, 14.4, 3.4, 2.3)                            # eye sockets
        skin -= 60.0 * blob(x, y, ex, 14.6, 1.8, 1.0)                            # eyes
        skin -= 46.0 * blob(x, y, ex - 0.2 * (ex - 19) / 5.5, 11.9, 2.9, 0.8)    # brows
    for nx in (17.3, 20.7):
        skin -= 30.0 * blob(x, y, nx, 22.3, 0.8, 0.6)                            # nostrils
    skin -= 18.0 * blob(x, y, 19.0, 22.8, 3.0, 0.7)                              # under the nose
    skin -= 66.0 * blob(x, y, 19.0, 25.4, 3.6, 0.9)                              # mouth
    skin += 12.0 * blob(x, y, 19.0, 27.0, 2.6, 0.8)                              # lower lip
    skin -= 20.0 * blob(x, y, 19.0, 28.8, 2.8, 0.8)                              # shadow below lip

    # Outside the oval: the background grey of the bitmap.
    return BACKGROUND + (skin - BACKGROUND) * inside


def gaussian_kernel(sigma, radius):
    k = [math.exp(-(i * i) / (2 * sigma * sigma)) for i in range(-radius, radius + 1)]
    s = sum(k)
    return [v / s for v in k]


def blur(img, sigma):
    radius = 2
    k = gaussian_kernel(sigma, radius)
    n = len(img)
    tmp = [[sum(k[j + radius] * img[y][min(n - 1, max(0, x + j))] for j in range(-radius, radius + 1))
            for x in range(n)] for y in range(n)]
    return [[sum(k[j + radius] * tmp[min(n - 1, max(0, y + j))][x] for j in range(-radius, radius + 1))
             for x in range(n)] for y in range(n)]


def make_template():
    # Supersample each pixel 4 x 4, then blur as a camera and downscaling would.
    sharp = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = 0.0
            for sy in range(4):
                for sx in range(4):
                    acc += face_value(x + (sx + 0.5) / 4 - 0.5, y + (sy + 0.5) / 4 - 0.5)
            row.append(acc / 16)
        sharp.append(row)
    soft = blur(sharp, 0.7)
    # The face's values are spread over 49...197 (the engine stretches each template anyway).
    inner = [soft[y][x] for y in range(FACE_LO, FACE_HI + 1) for x in range(FACE_LO, FACE_HI + 1)]
    lo, hi = min(inner), max(inner)
    out = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if FACE_LO <= x <= FACE_HI and FACE_LO <= y <= FACE_HI:
                v = int(round(49 + (soft[y][x] - lo) * (197 - 49) / (hi - lo)))
            else:
                v = BACKGROUND
            row.append(v)
        out.append(row)
    return out


DISC_RADIUS = 9.0


def mask_weight(x, y):
    """Weight of the difference at display position (x, y).

    Within the disc of the face the band of the eyes and brows and the mouth weigh 143, the rest
    80; towards the edges of the square the weight falls off quickly, and outside it is 3. The
    split matters for the score: its mean term (0.0000654516987285052 = 472.5 / (361 * 20000))
    removes an overall offset between window and template as if 275.8 pixels were weighed alike.
    Where the mask's (sum w)^2 / sum w^2 over the window exceeds that, a window that is merely
    darker or brighter than the template is rewarded; this mask keeps it at about 263.
    """
    if not (MASK_LO <= x <= MASK_HI and MASK_LO <= y <= MASK_HI):
        return 3
    r = math.hypot(x - CENTRE, y - CENTRE)
    if r <= DISC_RADIUS:
        eyes = 12 <= y <= 16
        mouth = 24 <= y <= 26 and abs(x - CENTRE) <= 4
        return 143 if eyes or mouth else 80
    if r > 12.6:
        return 3
    return max(4, min(79, int(round(79 * math.exp(-(r - DISC_RADIUS) / 0.4)))))


def make_mask():
    return [[mask_weight(x, y) for x in range(SIZE)] for y in range(SIZE)]


def write_bmp(path, rows):
    """rows[0] is the top displayed row; the file is stored bottom-up, 24 bits, rows padded."""
    width = len(rows[0])
    height = len(rows)
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for v in row:
            line += bytes((v, v, v))
        line += bytes(stride - len(line))
        pixels += line
    header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, 'wb') as f:
        f.write(header + info + pixels)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'resources')
    os.makedirs(out_dir, exist_ok=True)
    template = make_template()
    mask = make_mask()
    write_bmp(os.path.join(out_dir, 'face_template_201.bmp'), template)
    write_bmp(os.path.join(out_dir, 'face_mask_202.bmp'), mask)
    differ = sum(1 for row in template for v in row if v != BACKGROUND)
    vals = [v for row in template for v in row if v != BACKGROUND]
    inner = sum(1 for row in mask for v in row if v >= 80)
    outer = sum(1 for row in mask for v in row if 4 <= v <= 79)
    cut = [v for row in mask[10:29] for v in row[10:29]]
    spread = sum(cut) ** 2 / sum(v * v for v in cut)
    print(f'template: {differ} pixels differ from {BACKGROUND}, values {min(vals)}...{max(vals)}')
    print(f'mask: {inner} weights 80...{max(max(r) for r in mask)}, {outer} weights 4...79, '
          f'(sum w)^2 / sum w^2 of the window {spread:.1f}')


if __name__ == '__main__':
    main()
