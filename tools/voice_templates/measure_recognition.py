#!/usr/bin/env python3
"""Measures what the README says of voice recognition, with `orvane evaluate voice`:

1. the built-in table on synthetic voices it never heard: the eight espeak-ng
   voice variants that generate.py keeps out of the templates and their
   development set, reading tone-numbered pinyin with the Mandarin pinyin
   voice (the front end the templates were made with), and the same variants
   reading the words' characters with the plain Mandarin voice (another front
   end: its own readings, rhythm and tones);
2. enrolment: per voice, a table made by `orvane enroll` from four takes of
   every word, and the built-in table, on four other takes of every word of
   that voice (other speeds and pitches; one with 20 dB white noise);
3. the recording's form: the same test takes as 16 kHz mono, at other sample
   rates and in stereo, against the built-in and the enrolled table.

    measure_recognition.py --orvane BUILD/bin/orvane [--work DIR] [--parts 1,2,3]

Every take is 16-bit, with a quarter second of silence either side, made by
espeak-ng and sox (Debian packages espeak-ng, sox). Deterministic: the same
tools give the same figures. Prints one line per figure. All three parts take
about half an hour on two busy cores.
"""
import argparse
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate import HELDOUT_VOICES, PINYIN, read_words  # noqa: E402
from measure_enrolment import add_noise  # noqa: E402

RATE = 16000
# (label, words a minute, pitch, SNR in dB or None)
UNSEEN_TAKES = [("slow", 130, 40, None), ("plain", 175, 50, None), ("fast", 220, 60, None)]
ENROL_TAKES = [("e1", 150, 40, None), ("e2", 170, 55, None), ("e3", 190, 45, None), ("e4", 160, 60, None)]
TEST_TAKES = [("t1", 140, 50, None), ("t2", 200, 35, None), ("t3", 175, 65, None), ("t4", 165, 45, 20)]
# (label, sample rate, channels) of the form part.
FORMS = [("16000 mono", 16000, 1), ("8000 mono", 8000, 1), ("11025 mono", 11025, 1),
         ("22050 mono", 22050, 1), ("32000 mono", 32000, 1), ("44100 mono", 44100, 1),
         ("48000 mono", 48000, 1), ("16000 stereo", 16000, 2), ("44100 stereo", 44100, 2)]


def render(path, voice, text, speed, pitch, rate=RATE, channels=1, snr=None, seed=0):
    if os.path.exists(path):
        return path
    raw = path + ".raw.wav"
    subprocess.run(["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "-w", raw, text], check=True)
    subprocess.run(["sox", "-V1", "-R", raw, "-r", str(rate), "-b", "16", "-c", str(channels), path,
                    "pad", "0.25", "0.25"], check=True)
    os.remove(raw)
    if snr is not None:
        add_noise(path, snr, seed)
    return path


def evaluate(orvane, manifest, table=None):
    option = ["--templates", table] if table else ["--builtin"]
    out = subprocess.run([orvane, "evaluate", "voice"] + option + [manifest], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("evaluation of %s failed: %s" % (manifest, out.stderr))
    result = json.loads(out.stdout)
    return result["correct"], result["files"]


def write_manifest(path, rows):
    with open(path, "w") as f:
        for file, word in rows:
            f.write("%s\t%d\n" % (file, word))
    return path


def figure(label, right, total):
    print("%-58s %5d / %5d  %5.1f %%" % (label, right, total, 100.0 * right / total), flush=True)


def unseen(orvane, work, words):
    for front, voice_of, text_of in (
            ("pinyin voice, tone-numbered pinyin", lambda v: "cmn-latn-pinyin+" + v, lambda w: PINYIN[w]),
            ("characters read as English (not the words)", lambda v: "cmn+" + v, lambda w: words[w][0])):
        folder = os.path.join(work, "unseen", voice_of("x").split("+")[0])
        os.makedirs(folder, exist_ok=True)
        rows, per_voice = [], {}
        for voice in HELDOUT_VOICES:
            vrows = []
            for w, (_, name) in enumerate(words):
                for label, speed, pitch, _ in UNSEEN_TAKES:
                    path = render(os.path.join(folder, "%s_%s_%s.wav" % (name, voice, label)), voice_of(voice),
                                  text_of(w), speed, pitch)
                    vrows.append((os.path.basename(path), w))
            per_voice[voice] = write_manifest(os.path.join(folder, voice + ".tsv"), vrows)
            rows += vrows
        right, total = evaluate(orvane, write_manifest(os.path.join(folder, "all.tsv"), rows))
        figure("built-in, unseen voices, " + front, right, total)
        for voice, manifest in per_voice.items():
            figure("  " + voice, *evaluate(orvane, manifest))


def enrolled(orvane, work, words, forms, per_voice):
    totals = {}
    for voice in HELDOUT_VOICES:
        enrol_dir = os.path.join(work, "enrol", voice, "takes")
        test_dir = os.path.join(work, "enrol", voice, "test")
        os.makedirs(enrol_dir, exist_ok=True)
        os.makedirs(test_dir, exist_ok=True)
        for w, (_, name) in enumerate(words):
            for t, (label, speed, pitch, snr) in enumerate(ENROL_TAKES):
                render(os.path.join(enrol_dir, "%s_%s.wav" % (name, label)), "cmn-latn-pinyin+" + voice, PINYIN[w],
                       speed, pitch, snr=snr, seed=w * 100 + t)
        table = os.path.join(work, "enrol", voice, "table.bin")
        out = subprocess.run([orvane, "enroll", "--out", table, enrol_dir], capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit("enrolment of %s failed: %s" % (voice, out.stderr))
        for form, rate, channels in forms:
            rows = []
            for w, (_, name) in enumerate(words):
                for t, (label, speed, pitch, snr) in enumerate(TEST_TAKES):
                    file = "%s_%s_%d_%d.wav" % (name, label, rate, channels)
                    render(os.path.join(test_dir, file), "cmn-latn-pinyin+" + voice, PINYIN[w], speed, pitch,
                           rate, channels, snr, 7919 * w + t)
                    rows.append((file, w))
            manifest = write_manifest(os.path.join(test_dir, "%d_%d.tsv" % (rate, channels)), rows)
            for which, result in (("built-in", evaluate(orvane, manifest)),
                                  ("enrolled", evaluate(orvane, manifest, table))):
                if per_voice and form == forms[0][0]:
                    figure("%s, test takes %s, %s table" % (voice, form, which), *result)
                a, b = totals.get((form, which), (0, 0))
                totals[(form, which)] = (a + result[0], b + result[1])
    for (form, which), (right, total) in totals.items():
        figure("all voices, test takes %s, %s table" % (form, which), right, total)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--orvane", required=True, help="the orvane tool built from this tree")
    ap.add_argument("--work", default="/tmp/orvane-recognition")
    ap.add_argument("--parts", default="1,2,3")
    args = ap.parse_args()
    words = read_words()
    parts = args.parts.split(",")
    if "1" in parts:
        unseen(args.orvane, args.work, words)
    if "2" in parts or "3" in parts:
        enrolled(args.orvane, args.work, words, FORMS if "3" in parts else FORMS[:1], "2" in parts)


if __name__ == "__main__":
    main()
