#!/usr/bin/env python3
"""Measures the skin model on the development photographs of tools/face_model/dev_photos.txt:

  python3 tools/skin_cells/measure_skin.py [CELLS_FILE] [CACHE_DIR]

Prints the chroma-ratio statistics (mean G/R and B/R, spreads, correlation) of the colour faces
that make_skin_cells.py's first component holds, and the share of skin pixels that CELLS_FILE
(default facedetect/data/skin_cells.txt) gives each face, the rest of the face photographs and
the photographs without faces. Face pixels are those inside an ellipse of 0.7 x 0.84 of each face
box, so hair and background at the box corners stay out. Needs Debian's python3-pil and
python3-numpy; the photographs are fetched as tools/face_model/evaluate.py does.
"""
import collections
import os
import sys

import numpy as np
from PIL import Image

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'face_model'))
from evaluate import fetch  # noqa: E402

COLOUR_FACES = ('O0.jpg', 'Gunnlaugur_Larusson_-_Yawn.jpg')


def load_cells(path):
    table = np.zeros(64 ** 3, bool)
    for line in open(path):
        if line.strip():
            table[int(line)] = True
    return table


def face_pixels(image, box):
    x, y, w, h = box
    part = image[y:y + h, x:x + w]
    yy, xx = np.mgrid[0:part.shape[0], 0:part.shape[1]]
    return part[((xx - w / 2) / (w * 0.35)) ** 2 + ((yy - h / 2) / (h * 0.42)) ** 2 < 1]


def main():
    cells = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'facedetect', 'data', 'skin_cells.txt')
    cache = sys.argv[2] if len(sys.argv) > 2 else os.path.join('/tmp', 'orvane-face-photos')
    photos = collections.OrderedDict()
    for line in open(os.path.join(ROOT, 'tools', 'face_model', 'dev_photos.txt')):
        if line.strip() and not line.startswith('#'):
            package, path, *box = line.split()
            boxes = photos.setdefault((package, path), [])
            if box != ['none']:
                boxes.append(tuple(int(v) for v in box))
    fetch(sorted({p for p, _ in photos}), cache)
    table = load_cells(cells)
    ratios, faces, others, empty = [], [], [], []
    for (package, path), boxes in photos.items():
        image = np.asarray(Image.open(os.path.join(cache, package) + path).convert('RGB')).astype(int)
        skin = table[((image[..., 0] >> 2) * 64 + (image[..., 1] >> 2)) * 64 + (image[..., 2] >> 2)]
        outside = np.ones(skin.shape, bool)
        name = os.path.basename(path)
        for box in boxes:
            px = face_pixels(image, box)
            faces.append((name, face_pixels(skin[..., None], box).mean()))
            x, y, w, h = box
            outside[y:y + h, x:x + w] = False
            if name in COLOUR_FACES:
                px = px[px[:, 0] >= 60].astype(float)
                ratios.append(np.stack([px[:, 1] / px[:, 0], px[:, 2] / px[:, 0]], 1))
        (others if boxes else empty).append(skin[outside].mean())
    # Each face weighs alike: average the per-face means and second moments.
    mean = np.mean([r.mean(0) for r in ratios], 0)
    cov = np.mean([np.cov(r.T) + np.outer(r.mean(0) - mean, r.mean(0) - mean) for r in ratios], 0)
    sd = np.sqrt(np.diag(cov))
    print('colour faces: mean G/R %.3f B/R %.3f, spread %.3f %.3f, correlation %.2f'
          % (mean[0], mean[1], sd[0], sd[1], cov[0, 1] / (sd[0] * sd[1])))
    for name, share in faces:
        print('  face %-40s skin %5.1f %%' % (name, 100 * share))
    print('all faces %.1f %%, outside the faces %.1f %%, photographs without faces %.1f %%'
          % (100 * np.mean([s for _, s in faces]), 100 * np.mean(others), 100 * np.mean(empty)))


if __name__ == '__main__':
    main()
