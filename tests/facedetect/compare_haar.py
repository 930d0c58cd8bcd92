#!/usr/bin/env python3
"""Times whole face detections of this engine against OpenCV's Haar cascade on the same photographs
in one run, and prints the ratio.

  python3 tests/facedetect/compare_haar.py BUILD_DIR PHOTO...
  python3 tests/facedetect/compare_haar.py --command [--rounds N] [--baseline ORVANE] ORVANE PHOTO...
  python3 tests/facedetect/compare_haar.py --evaluate [--rounds N] [--jobs N] ORVANE FOLDER

The second form times what a user waits for: each round runs `ORVANE detect --out DIR PHOTO` as a
process (start, load, detection, the three images written, exit), then the cascade on one thread
(imread, grey, detectMultiScale, in this process), photo by photo, alternately, so that both see the
same load on the machine. With --baseline, another build of orvane takes its turn in the same
rounds. Per photograph the median of the rounds counts; the ratio is orvane's time over the
cascade's (below 1 orvane is faster). The load average is printed before and after.

The third form times a whole evaluation of a folder: `ORVANE evaluate faces --jobs N` (default 2)
over the folder's images, as one process, against the cascade on one thread over the same files,
one after the other in this process (imread, grey, detectMultiScale), alternately in each round;
the medians of the rounds and their ratio, in wall and in CPU time.

Needs the Debian packages python3-opencv and opencv-data (default frontal cascade); neither is
needed to build or test. The engine is timed by bench_facedetect (Google Benchmark, one worker
thread per detection); the cascade by detectMultiScale with its default parameters on the
grey image, once with OpenCV's default threads and once on one thread, best of the repetitions.
"""
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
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


def run_detect(orvane, path, out_dir):
    """Wall and CPU seconds of one `orvane detect --out` process."""
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([orvane, 'detect', '--out', out_dir, path], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)


def run_haar(cascade, path):
    """Wall and CPU seconds of one single-threaded cascade detection, reading included."""
    start, cpu = time.perf_counter(), time.process_time()
    grey = cv2.cvtColor(cv2.imread(path), cv2.COLOR_BGR2GRAY)
    cascade.detectMultiScale(grey)
    return time.perf_counter() - start, time.process_time() - cpu


def command_main(args):
    rounds, baseline = 5, None
    while args and args[0].startswith('--'):
        option = args.pop(0)
        if option == '--rounds':
            rounds = int(args.pop(0))
        elif option == '--baseline':
            baseline = args.pop(0)
    orvane, photos = args[0], args[1:]
    cv2.setNumThreads(1)
    cascade = cv2.CascadeClassifier(CASCADE)
    runners = {'orvane': lambda p: run_detect(orvane, p, out_dir), 'haar': lambda p: run_haar(cascade, p)}
    if baseline:
        runners['baseline'] = lambda p: run_detect(baseline, p, out_dir)
    print(f'load average before: {" ".join(f"{x:.2f}" for x in os.getloadavg())}')
    times = {name: {p: [] for p in photos} for name in runners}
    with tempfile.TemporaryDirectory() as out_dir:
        for _ in range(rounds):
            for path in photos:
                for name, run in runners.items():
                    times[name][path].append(run(path))
    names = list(runners)
    print(f'{"photograph":36} ' + ' '.join(f'{n + " ms":>12}' for n in names) + f' {"ratio":>7}')
    totals = {n: [0.0, 0.0] for n in names}
    for path in photos:
        row = {}
        for n in names:
            wall = statistics.median(t[0] for t in times[n][path])
            cpu = statistics.median(t[1] for t in times[n][path])
            totals[n][0] += wall
            totals[n][1] += cpu
            row[n] = wall
        print(f'{os.path.basename(path)[:36]:36} ' + ' '.join(f'{row[n] * 1000:12.1f}' for n in names) +
              f' {row["orvane"] / row["haar"]:7.2f}')
    print(f'{"all (wall)":36} ' + ' '.join(f'{totals[n][0] * 1000:12.1f}' for n in names) +
          f' {totals["orvane"][0] / totals["haar"][0]:7.2f}')
    print(f'{"all (cpu)":36} ' + ' '.join(f'{totals[n][1] * 1000:12.1f}' for n in names) +
          f' {totals["orvane"][1] / totals["haar"][1]:7.2f}')
    if baseline:
        print(f'baseline ratio: wall {totals["baseline"][0] / totals["haar"][0]:.2f}, '
              f'cpu {totals["baseline"][1] / totals["haar"][1]:.2f}')
    print(f'load average after: {" ".join(f"{x:.2f}" for x in os.getloadavg())}')
    print(f'(ratio = orvane time / Haar time, medians of {rounds} rounds; orvane as a whole process, the '
          'cascade in process on one thread)')


IMAGE_EXTENSIONS = ('.bmp', '.jpg', '.jpeg', '.png')


def run_evaluate(orvane, jobs, truth, folder):
    """Wall and CPU seconds of one `orvane evaluate faces` process over the folder."""
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run([orvane, 'evaluate', 'faces', '--jobs', str(jobs), '--truth', truth, folder], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)


def run_haar_all(cascade, photos):
    start, cpu = time.perf_counter(), time.process_time()
    for path in photos:
        grey = cv2.cvtColor(cv2.imread(path), cv2.COLOR_BGR2GRAY)
        cascade.detectMultiScale(grey)
    return time.perf_counter() - start, time.process_time() - cpu


def evaluate_main(args):
    rounds, jobs = 5, 2
    while args and args[0].startswith('--'):
        option = args.pop(0)
        if option == '--rounds':
            rounds = int(args.pop(0))
        elif option == '--jobs':
            jobs = int(args.pop(0))
    orvane, folder = args
    photos = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                    if name.lower().endswith(IMAGE_EXTENSIONS))
    cv2.setNumThreads(1)
    cascade = cv2.CascadeClassifier(CASCADE)
    print(f'{len(photos)} images in {folder}; load average before: {" ".join(f"{x:.2f}" for x in os.getloadavg())}')
    times = {'orvane': [], 'haar': []}
    with tempfile.TemporaryDirectory() as scratch:
        truth = os.path.join(scratch, 'truth.json')
        with open(truth, 'w') as f:
            f.write('{}')
        for r in range(rounds):
            times['orvane'].append(run_evaluate(orvane, jobs, truth, folder))
            times['haar'].append(run_haar_all(cascade, photos))
            print(f'round {r + 1}: orvane {times["orvane"][-1][0] * 1000:.0f} ms (cpu {times["orvane"][-1][1] * 1000:.0f}), '
                  f'haar {times["haar"][-1][0] * 1000:.0f} ms (cpu {times["haar"][-1][1] * 1000:.0f}), '
                  f'load {os.getloadavg()[0]:.2f}')
    wall = {n: statistics.median(t[0] for t in times[n]) for n in times}
    cpu = {n: statistics.median(t[1] for t in times[n]) for n in times}
    print(f'median wall: orvane {wall["orvane"] * 1000:.0f} ms, haar {wall["haar"] * 1000:.0f} ms, '
          f'ratio {wall["orvane"] / wall["haar"]:.3f}')
    print(f'median cpu:  orvane {cpu["orvane"] * 1000:.0f} ms, haar {cpu["haar"] * 1000:.0f} ms, '
          f'ratio {cpu["orvane"] / cpu["haar"]:.3f}')
    print(f'load average after: {" ".join(f"{x:.2f}" for x in os.getloadavg())}')
    print(f'(ratio = orvane evaluate faces --jobs {jobs} as a whole process / the cascade on one thread over the '
          'same files; below 1 orvane is faster)')


def main():
    if sys.argv[1] == '--command':
        command_main(sys.argv[2:])
        return
    if sys.argv[1] == '--evaluate':
        evaluate_main(sys.argv[2:])
        return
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
