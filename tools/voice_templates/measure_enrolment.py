#!/usr/bin/env python3
"""Measures speaker-dependent recognition: for each synthesised "speaker" (an
espeak-ng voice), enrols a table from four takes of every command word with
`orvane enroll`, then recognises four other takes of every word with
`orvane recognize --templates`.

    measure_enrolment.py --orvane BUILD/bin/orvane [--work DIR] [--voices V,V,...]

Enrolment takes: four speeds and pitches, 16 000 Hz, a quarter second of
silence either side. Test takes, at speeds and pitches the enrolment does not
use: two clean, one with white noise (20 dB SNR), one with a second of silence
either side. Prints the accuracy per voice, per test take and overall.

Needs espeak-ng and sox. Deterministic: the same tools give the same figures.
"""
import argparse
import array
import json
import os
import random
import subprocess
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate import PINYIN, read_words  # noqa: E402

RATE = 16000
DEFAULT_VOICES = ["m1", "m3", "f2", "f4", "klatt", "Andy", "anika", "robert"]
# (label, words a minute, pitch, seconds of silence either side, SNR in dB or None)
ENROL_TAKES = [("e1", 150, 40, 0.25, None), ("e2", 170, 55, 0.25, None),
               ("e3", 190, 45, 0.25, None), ("e4", 160, 60, 0.25, None)]
TEST_TAKES = [("clean_slow", 140, 50, 0.25, None), ("clean_fast", 200, 35, 0.25, None),
              ("noise_20db", 175, 65, 0.25, 20), ("silence_1s", 155, 50, 1.0, None)]


def add_noise(path, snr, seed):
    with wave.open(path, "rb") as f:
        params = f.getparams()
        samples = array.array("h", f.readframes(params.nframes))
    power = sum(s * s for s in samples) / max(1, len(samples))
    sigma = (power / (10 ** (snr / 10.0))) ** 0.5
    rng = random.Random(seed)
    for i, s in enumerate(samples):
        samples[i] = max(-32768, min(32767, int(round(s + rng.gauss(0.0, sigma)))))
    with wave.open(path, "wb") as f:
        f.setparams(params)
        f.writeframes(samples.tobytes())


def render(folder, pinyin_name, word, voice, take, seed):
    label, speed, pitch, pad, snr = take
    path = os.path.join(folder, "%s_%s.wav" % (pinyin_name, label))
    if os.path.exists(path):
        return path
    raw = path + ".raw.wav"
    subprocess.run(["espeak-ng", "-v", "cmn-latn-pinyin+" + voice, "-s", str(speed), "-p", str(pitch),
                    "-w", raw, PINYIN[word]], check=True)
    subprocess.run(["sox", "-V1", "-R", raw, "-r", str(RATE), "-b", "16", "-c", "1", path,
                    "pad", str(pad), str(pad)], check=True)
    os.remove(raw)
    if snr is not None:
        add_noise(path, snr, seed)
    return path


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orvane", required=True, help="the orvane tool built from this tree")
    ap.add_argument("--work", default="/tmp/orvane-enrolment")
    ap.add_argument("--voices", default=",".join(DEFAULT_VOICES))
    args = ap.parse_args()
    words = read_words()
    voices = args.voices.split(",")
    totals = {}
    overall = [0, 0]
    for voice in voices:
        enrol_dir = os.path.join(args.work, voice, "enrol")
        test_dir = os.path.join(args.work, voice, "test")
        os.makedirs(enrol_dir, exist_ok=True)
        os.makedirs(test_dir, exist_ok=True)
        for w, (_, name) in enumerate(words):
            for t, take in enumerate(ENROL_TAKES):
                render(enrol_dir, name, w, voice, take, w * 100 + t)
        table = os.path.join(args.work, voice, "table.bin")
        out = subprocess.run([args.orvane, "enroll", "--out", table, enrol_dir], capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit("enrolment of %s failed: %s" % (voice, out.stderr))
        report = json.loads(out.stdout)
        per_take = {}
        for w, (_, name) in enumerate(words):
            for t, take in enumerate(TEST_TAKES):
                path = render(test_dir, name, w, voice, take, 7919 * w + t)
                res = subprocess.run([args.orvane, "recognize", "--templates", table, path],
                                     capture_output=True, text=True)
                good = res.returncode == 0 and json.loads(res.stdout)["word_index"] == w
                a, b = per_take.get(take[0], (0, 0))
                per_take[take[0]] = (a + good, b + 1)
        line = "%-8s enrolment leave-one-out %.3f |" % (voice, report["leave_one_out"])
        ok = n = 0
        for label, (a, b) in per_take.items():
            line += " %s %.2f" % (label, a / b)
            ta, tb = totals.get(label, (0, 0))
            totals[label] = (ta + a, tb + b)
            ok, n = ok + a, n + b
        print(line + " | all %.3f" % (ok / n), flush=True)
        overall = [overall[0] + ok, overall[1] + n]
    print("per take over %d voices:" % len(voices))
    clean = [0, 0]
    for label, (a, b) in totals.items():
        print("  %-12s %4d / %4d  %.3f" % (label, a, b, a / b))
        if label.startswith("clean"):
            clean = [clean[0] + a, clean[1] + b]
    print("clean takes: %d / %d  %.3f" % (clean[0], clean[1], clean[0] / clean[1]))
    print("overall:     %d / %d  %.3f" % (overall[0], overall[1], overall[0] / overall[1]))


if __name__ == "__main__":
    main()
