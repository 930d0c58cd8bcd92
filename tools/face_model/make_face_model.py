#!/usr/bin/env python3
"""Writes the face model bitmaps compiled into the face engine:

  resources/face_template_201.bmp  39 x 39 grey average upright face, centred on (19, 19)
  resources/face_mask_202.bmp      39 x 39 weight mask for comparing windows with the template

Both are 24-bit bottom-up BMP files with blue = green = red. The template is the average of the
real faces of fit_faces.txt (photographs from Debian packages), aligned on the eyes as the 19 x 19
search window and the face engine's tilt model expect them (eyes about 11 px apart on row 4.5 of
the window), grey, mirrored. Rows and columns 0-7 and 31-38 are background 74; values within the
face square lie in 49...197.

Deterministic; needs Debian's python3-pil and python3-numpy, and fetches the photographs' packages
with apt-get download as evaluate.py does:
  /usr/bin/python3 tools/face_model/make_face_model.py [--leave-out FOLD] [OUTPUT_DIR] [CACHE_DIR]
(default: resources/, /tmp/orvane-face-photos; --leave-out drops one fold's faces, for
evaluate_folds.py).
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


# Where the template's eyes lie (column, row of the 39 x 39 bitmap, pixel centres): about 11
# pixels apart and 4.5 rows below the top of the 19 x 19 search window (rows and columns
# 10...28), as the face engine's ring-profile tilt model expects them.
LEFT_EYE = (13.5, 14.5)
RIGHT_EYE = (24.5, 14.5)
# Eyes of a face listed without them, as parts of its box's width (the box frames the face as
# the development boxes do).
DEFAULT_EYES = ((0.31, 0.39), (0.69, 0.39))
SUPERSAMPLE = 8


def read_faces(path, fold_left_out=None):
    faces = []
    for line in open(path):
        if not line.strip() or line.startswith('#'):
            continue
        package, name, fold, x, y, w, *eyes = line.split()
        if fold_left_out is not None and fold == fold_left_out:
            continue
        x, y, w = float(x), float(y), float(w)
        if eyes == ['-']:
            eyes = [x + DEFAULT_EYES[0][0] * w, y + DEFAULT_EYES[0][1] * w,
                    x + DEFAULT_EYES[1][0] * w, y + DEFAULT_EYES[1][1] * w]
        faces.append((package, name, tuple(float(v) for v in eyes)))
    return faces


def aligned_face(grey, eyes):
    """The photograph's grey values sampled onto the 39 x 39 grid so that its eyes fall on
    LEFT_EYE and RIGHT_EYE (a similarity transform), each pixel the mean of 8 x 8 bilinear
    samples so that a large face is downscaled without aliasing."""
    import numpy as np
    # Pixel centres: the photograph's pixel k covers [k, k + 1) in the eye coordinates.
    src = np.array([[eyes[0] - 0.5, eyes[1] - 0.5], [eyes[2] - 0.5, eyes[3] - 0.5]])
    dst = np.array([LEFT_EYE, RIGHT_EYE])
    ds, dd = src[1] - src[0], dst[1] - dst[0]
    scale = np.hypot(*ds) / np.hypot(*dd)
    angle = math.atan2(ds[1], ds[0]) - math.atan2(dd[1], dd[0])
    c, s = scale * math.cos(angle), scale * math.sin(angle)
    offsets = (np.arange(SUPERSAMPLE) + 0.5) / SUPERSAMPLE - 0.5
    grid = np.arange(SIZE)[:, None] + offsets[None, :]
    gy, gx = np.meshgrid(grid.ravel(), grid.ravel(), indexing='ij')
    u, v = gx - dst[0, 0], gy - dst[0, 1]
    px = src[0, 0] + c * u - s * v
    py = src[0, 1] + s * u + c * v
    h, w = grey.shape
    px = np.clip(px, 0, w - 1.001)
    py = np.clip(py, 0, h - 1.001)
    x0, y0 = np.floor(px).astype(int), np.floor(py).astype(int)
    fx, fy = px - x0, py - y0
    val = ((1 - fx) * (1 - fy) * grey[y0, x0] + fx * (1 - fy) * grey[y0, x0 + 1]
           + (1 - fx) * fy * grey[y0 + 1, x0] + fx * fy * grey[y0 + 1, x0 + 1])
    return val.reshape(SIZE, SUPERSAMPLE, SIZE, SUPERSAMPLE).mean(axis=(1, 3))


def make_template(faces, photo_root):
    """Average of the listed faces and their mirror images, each brought to a mean of 0 and a
    spread of 1 over the face square first so that dark, pale and sepia prints weigh alike."""
    import numpy as np
    from PIL import Image
    inner = (slice(FACE_LO, FACE_HI + 1), slice(FACE_LO, FACE_HI + 1))
    total = np.zeros((SIZE, SIZE))
    for package, name, eyes in faces:
        rgb = np.asarray(Image.open(os.path.join(photo_root, package) + name).convert('RGB')).astype(float)
        grey = (rgb[..., 2] + rgb[..., 1] + 2 * rgb[..., 0]) / 4   # the face engine's grey
        face = aligned_face(grey, eyes)
        for view in (face, face[:, ::-1]):
            part = view[inner]
            total += (view - part.mean()) / part.std()
    part = total[inner]
    lo, hi = part.min(), part.max()
    out = [[BACKGROUND] * SIZE for _ in range(SIZE)]
    for y in range(FACE_LO, FACE_HI + 1):
        for x in range(FACE_LO, FACE_HI + 1):
            out[y][x] = int(round(49 + (total[y, x] - lo) * (197 - 49) / (hi - lo)))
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
    args = sys.argv[1:]
    fold_left_out = None
    if args[:1] == ['--leave-out']:
        fold_left_out, args = args[1], args[2:]
    out_dir = args[0] if args else os.path.join(root, 'resources')
    cache = args[1] if len(args) > 1 else os.path.join('/tmp', 'orvane-face-photos')
    os.makedirs(out_dir, exist_ok=True)
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from evaluate import fetch
    faces = read_faces(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fit_faces.txt'),
                       fold_left_out)
    fetch(sorted({package for package, _, _ in faces}), cache)
    template = make_template(faces, cache)
    mask = make_mask()
    write_bmp(os.path.join(out_dir, 'face_template_201.bmp'), template)
    write_bmp(os.path.join(out_dir, 'face_mask_202.bmp'), mask)
    differ = sum(1 for row in template for v in row if v != BACKGROUND)
    vals = [v for row in template for v in row if v != BACKGROUND]
    inner = sum(1 for row in mask for v in row if v >= 80)
    outer = sum(1 for row in mask for v in row if 4 <= v <= 79)
    cut = [v for row in mask[10:29] for v in row[10:29]]
    spread = sum(cut) ** 2 / sum(v * v for v in cut)
    print(f'template: {len(faces)} faces, {differ} pixels differ from {BACKGROUND}, values {min(vals)}...{max(vals)}')
    print(f'mask: {inner} weights 80...{max(max(r) for r in mask)}, {outer} weights 4...79, '
          f'(sum w)^2 / sum w^2 of the window {spread:.1f}')


if __name__ == '__main__':
    main()
