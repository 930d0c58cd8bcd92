#!/usr/bin/env python3
"""Recall and precision of whole detections (`orvane detect`) on the development photographs of
dev_photos.txt, which come from Debian packages (fetched with apt-get download into a cache folder,
nothing installed):

  python3 tools/face_model/evaluate.py BUILD_DIR [CACHE_DIR]

A marked face counts as found when its centre lies in a face box not matched before; every other
marked face is a false detection. Also prints how many faces lie in a searched skin region (a
candidate larger than 25 pixels both ways), which bounds what the face search can find.
"""
import collections
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def fetch(packages, cache):
    os.makedirs(cache, exist_ok=True)
    for package in packages:
        root = os.path.join(cache, package)
        if os.path.isdir(root):
            continue
        subprocess.run(['apt-get', 'download', package], cwd=cache, check=True, capture_output=True)
        deb = next(f for f in os.listdir(cache) if f.startswith(package + '_') and f.endswith('.deb'))
        subprocess.run(['dpkg', '-x', deb, root], cwd=cache, check=True)


def read_photos(keep=None):
    """{(package, path): [face boxes]} of dev_photos.txt, those for which keep(package, path) holds."""
    photos = collections.OrderedDict()
    for line in open(os.path.join(HERE, 'dev_photos.txt')):
        if not line.strip() or line.startswith('#'):
            continue
        package, path, *box = line.split()
        boxes = photos.setdefault((package, path), [])
        if box != ['none']:
            boxes.append(tuple(int(v) for v in box))
    if keep:
        photos = collections.OrderedDict((k, v) for k, v in photos.items() if keep(*k))
    return photos


def score(build_dir, cache, photos):
    """Prints one line a photograph and returns (found, false, faces, searched)."""
    fetch(sorted({p for p, _ in photos}), cache)

    orvane = os.path.join(build_dir, 'bin', 'orvane')
    found = false = faces = searched = 0
    for (package, path), boxes in photos.items():
        result = subprocess.run([orvane, 'detect', os.path.join(cache, package) + path],
                                capture_output=True, text=True)
        if result.returncode != 0:
            print(f'{os.path.basename(path):45} {result.stderr.strip()}')
            faces += len(boxes)
            continue
        d = json.loads(result.stdout)
        height = d['height']
        matched = set()
        hits = misses = 0
        for f in d['faces']:
            cx, cy = (f['x0'] + f['x1']) / 2, height - (f['y0'] + f['y1']) / 2
            hit = [i for i, (x, y, w, h) in enumerate(boxes)
                   if x <= cx <= x + w and y <= cy <= y + h and i not in matched]
            if hit:
                matched.add(hit[0])
                hits += 1
            else:
                misses += 1
        for (x, y, w, h) in boxes:
            cx, cy = x + w / 2, y + h / 2
            searched += any(r[0] <= cx <= r[2] and height - r[3] <= cy <= height - r[1]
                            and r[2] - r[0] > 25 and r[3] - r[1] > 25 for r in d['regions'])
        found += hits
        false += misses
        faces += len(boxes)
        print(f'{os.path.basename(path):45} faces {len(boxes)} regions {len(d["regions"]):3} '
              f'marked {d["marked"]} found {hits} false {misses}')
    return found, false, faces, searched


def main():
    build_dir = sys.argv[1]
    cache = sys.argv[2] if len(sys.argv) > 2 else os.path.join('/tmp', 'orvane-face-photos')
    found, false, faces, searched = score(build_dir, cache, read_photos())
    print(f'recall {found}/{faces}, precision {found}/{found + false}, '
          f'faces in a searched skin region {searched}/{faces}')


if __name__ == '__main__':
    main()
