#!/usr/bin/env python3
"""Times whole face detections of this engine against OpenCV's Haar cascade on the same photographs
in one run, and prints the ratio.

  python3 tests/facedetect/compare_haar.py BUILD_DIR PHOTO...

Needs the Debian packages python3-opencv and opencv-data (default frontal cascade); neither is
needed to build or test. The engine is timed by bench_facedetect (Google Benchmark, one worker
thread per detection); the cascade by detectMultiScale with its default parameters on the
grey image, once with OpenCV's default threads and once on one thread, best of the repetitions.
"""
import json
import os
import subprocess
import sys
import time

import cv2

CASCADE = '/usr/share/opencv4/haarcascades/haarcascade_frontalface_default.xml'


def engine_times(build_dir, photos):
    env = dict(os.environ, ORVANE_FACE_PHOTOS=':'.join(photos), QT_QPA_PLATFORM='offscreen')
    out = subprocess.run([os.path.join(build_dir, 'bin', 'bench_facedetect'), '--benchmark_filter=WholeDetection',
                          '--benchmark_format=json', '--benchmark_min_time=1'],
                         env=env, capture_output=True, text=True, check=True).stdout
    times = {}
    for b in json.loads(out)['benchmarks']:
        name = b['name'][len('WholeDetection/'):].rsplit('/real_time', 1)[0]
        times[name] = b['real_time']  # milliseconds
    return times


def haar_time(cascade, path, threads, repeats=5):
    cv2.setNumThreads(threads)
    image = cv2.imread(path)
    best = None
    faces = ()
    for _ in range(repeats):
        start = time.perf_counter()
        grey = cv2.cvtColor(image, cv2.COLOR_BGR2GRAY)
        faces = cascade.detectMultiScale(grey)
        elapsed = (time.perf_counter() - start) * 1000
        best = elapsed if best is None else min(best, elapsed)
    return best, len(faces)


def main():
    build_dir, photos = sys.argv[1], sys.argv[2:]
    default_threads = cv2.getNumThreads()
    cascade = cv2.CascadeClassifier(CASCADE)
    engine = engine_times(build_dir, photos)
    print(f'{"photograph":40} {"size":>10} {"engine ms":>10} {"haar ms":>9} {"haar 1t ms":>10} {"ratio":>6} {"ratio 1t":>8}')
    total = [0.0, 0.0, 0.0]
    for path in photos:
        h, w = cv2.imread(path).shape[:2]
        ours = engine[path]
        haar, _ = haar_time(cascade, path, default_threads)
        haar1, _ = haar_time(cascade, path, 1)
        total[0] += ours
        total[1] += haar
        total[2] += haar1
        print(f'{os.path.basename(path):40} {f"{w}x{h}":>10} {ours:10.1f} {haar:9.1f} {haar1:10.1f} '
              f'{haar / ours:6.2f} {haar1 / ours:8.2f}')
    print(f'{"all":40} {"":>10} {total[0]:10.1f} {total[1]:9.1f} {total[2]:10.1f} '
          f'{total[1] / total[0]:6.2f} {total[2] / total[0]:8.2f}')
    print(f'(ratio = Haar time / engine time; above 1 the engine is faster; OpenCV default threads: {default_threads})')


if __name__ == '__main__':
    main()
