#!/usr/bin/env python3
"""Writes tools/skin_cells/background_ratios.txt: how often each pair of chroma ratios (G/R, B/R)
occurs in photographs without faces (background_photos.txt), which make_skin_cells.py weighs
against the skin density so that cells common in ordinary scenes rank lower.

  python3 tools/skin_cells/measure_background.py [CACHE_DIR]

Pixels with red >= 60 (the red levels the cells cover), ratios binned by 0.05 over 0...1.5 (larger
ones fall in the last bin), each photograph weighing alike; the file holds 30 rows of 30 shares in
parts per million, row = G/R bin, column = B/R bin. Deterministic; needs Debian's python3-pil and
python3-numpy and fetches the packages as tools/face_model/evaluate.py does.
"""
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'face_model'))
from evaluate import fetch  # noqa: E402

BINS = 30
STEP = 0.05


def main():
    cache = sys.argv[1] if len(sys.argv) > 1 else os.path.join('/tmp', 'orvane-face-photos')
    photos = [line.split() for line in open(os.path.join(HERE, 'background_photos.txt'))
              if line.strip() and not line.startswith('#')]
    fetch(sorted({package for package, _ in photos}), cache)
    total = np.zeros((BINS, BINS))
    for package, path in photos:
        rgb = np.asarray(Image.open(os.path.join(cache, package) + path).convert('RGB')).reshape(-1, 3)
        rgb = rgb[rgb[:, 0] >= 60].astype(float)
        g = np.minimum((rgb[:, 1] / rgb[:, 0] / STEP).astype(int), BINS - 1)
        b = np.minimum((rgb[:, 2] / rgb[:, 0] / STEP).astype(int), BINS - 1)
        hist = np.zeros((BINS, BINS))
        np.add.at(hist, (g, b), 1)
        total += hist / hist.sum()
    shares = np.rint(total / len(photos) * 1e6).astype(int)
    with open(os.path.join(HERE, 'background_ratios.txt'), 'w', newline='\n') as out:
        out.write('# Written by measure_background.py: shares (ppm) of chroma ratios in photographs '
                  'without faces;\n# row = G/R bin, column = B/R bin, bins of 0.05 from 0.\n')
        for row in shares:
            out.write(' '.join(str(v) for v in row) + '\n')
    print(f'{len(photos)} photographs')


if __name__ == '__main__':
    main()
