#!/usr/bin/env python3
"""Recall and precision of a face template measured on photographs it was not averaged from:
two-fold cross-validation over the development photographs.

  python3 tools/face_model/evaluate_folds.py BUILD_DIR [CACHE_DIR]

For each fold, the template is rebuilt from fit_faces.txt without that fold's faces, written to
resources/, the build's orvane is rebuilt, and evaluate.py scores that fold's photographs only
(photographs without faces are split between the folds too). resources/face_template_201.bmp is
restored from all faces at the end. Needs what make_face_model.py needs.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from evaluate import read_photos, score  # noqa: E402

FOLD_A = {'O0.jpg', '654px-Aksel_Andersson.jpg', 'Gunnlaugur_Larusson_-_Yawn.jpg', 'O2.jpg', 'O5.jpg',
          '1897_expeditionsmannschaft_rio_a.jpg', 'person.jpg', 'eagle.jpg', 'horses.jpg',
          'tmshre_riaphotographs_srgb8.png'}


def fold_of(path):
    return 'a' if os.path.basename(path) in FOLD_A else 'b'


def rebuild(build_dir, cache, leave_out):
    root = os.path.dirname(os.path.dirname(HERE))
    args = [sys.executable, os.path.join(HERE, 'make_face_model.py')]
    if leave_out:
        args += ['--leave-out', leave_out]
    subprocess.run(args + [os.path.join(root, 'resources'), cache], check=True, capture_output=True)
    subprocess.run(['cmake', '--build', build_dir, '--target', 'orvane'], check=True, capture_output=True)


def main():
    build_dir = sys.argv[1]
    cache = sys.argv[2] if len(sys.argv) > 2 else os.path.join('/tmp', 'orvane-face-photos')
    totals = [0, 0, 0, 0]
    try:
        for fold in ('a', 'b'):
            rebuild(build_dir, cache, fold)
            print(f'fold {fold}, template without its faces:')
            got = score(build_dir, cache, read_photos(lambda package, path: fold_of(path) == fold))
            totals = [t + g for t, g in zip(totals, got)]
    finally:
        rebuild(build_dir, cache, None)
    found, false, faces, searched = totals
    print(f'held out: recall {found}/{faces}, precision {found}/{found + false}, '
          f'faces in a searched skin region {searched}/{faces}')


if __name__ == '__main__':
    main()
