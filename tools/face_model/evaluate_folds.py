#!/usr/bin/env python3
"""The face model's figures on the development photographs, as `orvane evaluate faces` scores
them: the committed model on each fold (it was fitted on both, so these are development figures)
and, by two-fold cross-validation, templates fitted on one fold scored on the other (held out).

  python3 tools/face_model/evaluate_folds.py BUILD_DIR FOLDER

FOLDER receives the photographs (fetch_photos.py). For the held-out rows the template is rebuilt
from the other fold's faces into resources/, the build's orvane rebuilt and the fold scored; the
committed bitmaps are written back from average_face.txt and orvane rebuilt at the end. Needs what
make_face_model.py --photos needs.
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from fetch_photos import fetch  # noqa: E402

MAKE = os.path.join(HERE, 'make_face_model.py')


def rebuild(build_dir, *model_args):
    subprocess.run([sys.executable, MAKE, *model_args], check=True, capture_output=True)
    subprocess.run(['cmake', '--build', build_dir, '--target', 'orvane'], check=True, capture_output=True)


def fold_folder(photos, folder, fold, scratch):
    """A folder of the fold's photographs (links) and its truth file."""
    with open(os.path.join(HERE, 'truth.json'), encoding='utf-8') as f:
        truth = json.load(f)
    root = os.path.join(scratch, fold)
    os.makedirs(root)
    names = [p.name for p in photos if p.fold == fold]
    for name in names:
        os.symlink(os.path.abspath(os.path.join(folder, name)), os.path.join(root, name))
    truth_file = os.path.join(scratch, f'truth_{fold}.json')
    with open(truth_file, 'w', encoding='utf-8') as f:
        json.dump({name: truth[name] for name in names if name in truth}, f)
    return root, truth_file


def score(build_dir, fold_files):
    root, truth_file = fold_files
    out = subprocess.run([os.path.join(build_dir, 'bin', 'orvane'), 'evaluate', 'faces', '--truth', truth_file, root],
                         check=True, capture_output=True, text=True).stdout
    result = json.loads(out)
    return result['matched'], result['marked'], result['false_positives']


def row(what, counts):
    found, faces, elsewhere = counts
    marked = found + elsewhere
    precision = f'{found / marked:.2f}' if marked else '-'
    return f'| {what} | {found} of {faces} | {elsewhere} | {found / faces:.2f} | {precision} |'


def total(*counts):
    return tuple(sum(c) for c in zip(*counts))


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: evaluate_folds.py BUILD_DIR FOLDER')
    build_dir, folder = sys.argv[1], sys.argv[2]
    photos = fetch(folder)
    lines = ['| model, photographs | faces found | marks elsewhere | recall | precision |',
             '| --- | --- | --- | --- | --- |']
    with tempfile.TemporaryDirectory() as scratch:
        folds = {fold: fold_folder(photos, folder, fold, scratch) for fold in 'ab'}
        try:
            rebuild(build_dir)
            committed = {fold: score(build_dir, folds[fold]) for fold in 'ab'}
            held_out = {}
            for fold, other in (('a', 'b'), ('b', 'a')):
                rebuild(build_dir, '--photos', folder, '--fit-fold', other)
                held_out[fold] = score(build_dir, folds[fold])
        finally:
            rebuild(build_dir)
    for fold in 'ab':
        lines.append(row(f'committed model, fold {fold} (development)', committed[fold]))
    lines.append(row('committed model, both folds (development)', total(*committed.values())))
    for fold, other in (('a', 'b'), ('b', 'a')):
        lines.append(row(f'fitted on fold {other}, scored on fold {fold} (held out)', held_out[fold]))
    lines.append(row('both folds held out', total(*held_out.values())))
    print('\n'.join(lines))


if __name__ == '__main__':
    main()
