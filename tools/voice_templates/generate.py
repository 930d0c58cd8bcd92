#!/usr/bin/env python3
"""Makes voice/data/templates.bin: four reference spectrograms of each of the
fifty command words, from Mandarin speech synthesised with espeak-ng.

    generate.py --lab BUILD/tools/voice_lab [--work DIR] [--out FILE]
    generate.py --lab BUILD/tools/voice_lab --evaluate [--templates FILE]

Every utterance goes through voice_lab, which runs the device's own feature
extraction, so the stored frames are exactly what the device computes.
Candidates (several voices, speeds, pitches and sample rates per word, and the
clean renditions of the development set) are scored against a development set
of renditions, some noisy, and the four templates of each word are chosen
greedily for the development set's recognition rate (a rendition never counts
for itself).
--evaluate measures a held-out set made with voices, rates and noise that
neither the candidates nor the development set use.

Needs espeak-ng, sox and Debian's unicode-data (tone check). Deterministic: the
same tools give the same file.
"""
import argparse
import array
import bz2
import concurrent.futures
import os
import random
import re
import struct
import subprocess
import sys
import unicodedata
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
WORDS_SOURCE = os.path.join(ROOT, "voice", "command_words.cpp")
UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"

# Tone-numbered pinyin of each command word, in the device's word order. 粘贴 is
# read as the word list spells it (nian2), not zhan1 as dictionaries give it.
PINYIN = [
    "bang1 zhu4", "bao3 cun2", "bei4 jing3", "bian1 ji2", "biao3 ge2",
    "bi3 li4", "cai4 dan1", "cha1 ru4", "cha2 zhao3", "cheng2 xu4",
    "che4 xiao1", "chuang1 kou3", "da4 gang1", "da3 kai1", "da3 yin4",
    "ding4 wei4", "duan4 luo4", "dui4 xiang4", "fa1 yin1", "fu2 hao4",
    "ge2 shi4", "gong1 ju4", "guan1 bi4", "huan2 yuan2", "kai1 shi3",
    "kao3 bei4", "kuang4 jia4", "ling4 cun2", "nian2 tie1", "quan2 ping2",
    "quan2 xuan3", "shan1 chu2", "she4 zhi4", "shi4 tu2", "shu1 qian1",
    "shu4 zi4", "suo1 xiao3", "ti4 huan4", "tui4 chu1", "tu2 pian4",
    "wen2 jian4", "xiang4 mu4", "xiang3 ying4", "xian3 shi4", "xin1 jian4",
    "yang4 shi4", "ye4 mian4", "yu4 lan3", "zhu3 ti2", "zi4 ti3",
]

# espeak-ng's Mandarin tone contours (before a following tone a third tone is 21).
TONE_CONTOURS = {"1": ("55",), "2": ("35",), "3": ("214", "21"), "4": ("51",)}

# Renditions: (voice variant, words per minute, pitch, sample rate, SNR in dB or None).
CANDIDATE_VOICES = ["", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "f1", "f2", "f3", "f4", "f5",
                    "klatt", "klatt2", "klatt3", "klatt4"]
DEV_VOICES = CANDIDATE_VOICES + ["adam", "linda", "paul", "steph", "max", "klatt5", "klatt6"]
HELDOUT_VOICES = ["Andy", "Gene", "david", "michel", "robert", "anika", "iven", "edward"]
CANDIDATE_RATES = [8000, 11025, 16000, 22050, 32000, 44100]
DEV_RATES = [8000, 11025, 16000, 22050, 32000, 44100, 48000]
HELDOUT_RATES = [8000, 12000, 16000, 22050, 24000, 44100, 48000]
CANDIDATES_PER_WORD = 40
DEV_PER_WORD = 44
HELDOUT_PER_WORD = 24


def read_words():
    text = open(WORDS_SOURCE, encoding="utf-8").read()
    words = re.findall(r'"([^"(]+)\(([a-z]+)\)"', text)
    if len(words) != 50:
        sys.exit("generate.py: expected 50 words in %s, found %d" % (WORDS_SOURCE, len(words)))
    return words


def unihan_readings():
    readings = {}
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 3 and parts[1] in ("kMandarin", "kHanyuPinyin", "kXHC1983", "kHanyuPinlu"):
                ch = chr(int(parts[0][2:], 16))
                for r in re.split(r"[ ,]", parts[2]):
                    r = r.split(":")[-1].split("(")[0]
                    if r:
                        readings.setdefault(ch, set()).add(numbered(r))
    return readings


def numbered(marked):
    """zhù -> zhu4, lüè -> lve4."""
    tone = "5"
    plain = ""
    for c in unicodedata.normalize("NFD", marked):
        if c == "\u0304": tone = "1"
        elif c == "\u0301": tone = "2"
        elif c == "\u030c": tone = "3"
        elif c == "\u0300": tone = "4"
        elif c == "\u0308": plain += "v"  # the u before it is dropped below
        else: plain += c
    plain = plain.replace("uv", "v")
    return plain + tone


def check_words():
    words = read_words()
    readings = unihan_readings()
    problems = []
    for i, ((hanzi, spelled), pinyin) in enumerate(zip(words, PINYIN)):
        syllables = pinyin.split()
        if "".join(s[:-1] for s in syllables) != spelled:
            problems.append("%d: %s does not spell %s" % (i, pinyin, spelled))
        for ch, syl in zip(hanzi, syllables):
            if syl not in readings.get(ch, set()):
                problems.append("%d: %s is not read %s (%s)" % (i, ch, syl, sorted(readings.get(ch, []))))
        phonemes = subprocess.run(["espeak-ng", "-q", "-x", "-v", "cmn-latn-pinyin", pinyin],
                                  capture_output=True, text=True, check=True).stdout.split()
        if len(phonemes) != len(syllables):
            problems.append("%d: espeak-ng says %s for %s" % (i, phonemes, pinyin))
        for syl, ph in zip(syllables, phonemes):
            if not any(c in ph for c in TONE_CONTOURS[syl[-1]]):
                problems.append("%d: espeak-ng gives %s no tone %s" % (i, ph, syl[-1]))
    return problems


def renditions(voices, rates, per_word, seed, noisy):
    rng = random.Random(seed)
    table = []
    for w in range(50):
        for _ in range(per_word):
            voice = rng.choice(voices)
            speed = rng.randrange(120, 230, 10)
            pitch = rng.randrange(25, 80, 5)
            rate = rng.choice(rates)
            snr = rng.choice([None, None, 30, 20]) if noisy else None
            table.append((w, voice, speed, pitch, rate, snr))
    return table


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


def synthesise(work, item):
    w, voice, speed, pitch, rate, snr = item
    name = "%02d_%s_s%d_p%d_r%d_n%s.wav" % (w, voice or "base", speed, pitch, rate, snr or 0)
    path = os.path.join(work, "wav", name)
    if os.path.exists(path):
        return path
    raw = path + ".raw.wav"
    v = "cmn-latn-pinyin" + ("+" + voice if voice else "")
    subprocess.run(["espeak-ng", "-v", v, "-s", str(speed), "-p", str(pitch), "-w", raw, PINYIN[w]], check=True)
    # A quarter second of silence either side, as a recording has.
    subprocess.run(["sox", "-V1", "-R", raw, "-r", str(rate), "-b", "16", "-c", "1", path, "pad", "0.25", "0.25"],
                   check=True)
    os.remove(raw)
    if snr is not None:
        add_noise(path, snr, hash_name(name))
    return path


def hash_name(name):
    h = 0
    for c in name.encode():
        h = (h * 131 + c) % 2**32
    return h


def features(lab, work, label, items):
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        paths = list(pool.map(lambda it: synthesise(work, it), items))
    out = os.path.join(work, label + ".feat")
    for i in range(0, len(paths), 400):
        part = out + ".%d" % i
        subprocess.run([lab, "features", part] + paths[i:i + 400], check=True)
    rows = []
    for i in range(0, len(paths), 400):
        part = out + ".%d" % i
        rows += open(part).read().splitlines()
        os.remove(part)
    with open(out, "w") as f:
        f.write("\n".join(rows) + "\n")
    parsed = []
    for row in rows:
        name, frames, hexbytes = row.split("\t")
        parsed.append((name, int(frames), b"" if hexbytes == "-" else bytes.fromhex(hexbytes)))
    return out, parsed


def score_matrix(lab, work, cand_file, dev_file, ncand, ndev):
    out = os.path.join(work, "scores.bin")
    subprocess.run([lab, "scores", cand_file, dev_file, out], check=True)
    m = array.array("d")
    with open(out, "rb") as f:
        m.fromfile(f, ncand * ndev)
    return [m[c * ndev:(c + 1) * ndev] for c in range(ncand)]


def select(scores, cand_words, dev_words):
    """Four candidates per word, chosen for the development set's recognition rate."""
    ndev = len(dev_words)
    by_word = [[c for c, w in enumerate(cand_words) if w == word] for word in range(50)]

    # Start from the candidates that score lowest, on average rank, on their own word.
    chosen = []
    for word in range(50):
        own = [u for u in range(ndev) if dev_words[u] == word]
        def rank(c):
            return sum(scores[c][u] for u in own)
        chosen.append(sorted(by_word[word], key=rank)[:4])

    # Per word, its best score against each rendition; a change to one word's
    # templates is judged against the two best other words of each rendition.
    mins = [[min(scores[c][u] for c in chosen[w]) for u in range(ndev)] for w in range(50)]

    def contribution(own, other):
        return (1 if own < other else 0), max(-1.0, min(1.0, (other - own) / max(1.0, own)))

    def runners_up():
        table = []
        for u in range(ndev):
            t = dev_words[u]
            ranked = sorted((mins[w][u], w) for w in range(50) if w != t)[:2]
            table.append(ranked)
        return table

    def total():
        correct = margin = 0
        for u in range(ndev):
            c, m = contribution(mins[dev_words[u]][u], others[u][0][0])
            correct += c
            margin += m
        return (correct, margin)

    others = runners_up()
    best = total()
    for sweep in range(4):
        improved = False
        for word in range(50):
            for slot in range(4):
                for c in by_word[word]:
                    if c in chosen[word]:
                        continue
                    trial = list(chosen[word])
                    trial[slot] = c
                    new = [min(scores[x][u] for x in trial) for u in range(ndev)]
                    correct = margin = 0
                    for u in range(ndev):
                        t = dev_words[u]
                        if t == word:
                            own, other = new[u], others[u][0][0]
                        else:
                            own = mins[t][u]
                            first, second = others[u]
                            other = min(second[0] if first[1] == word else first[0], new[u])
                        a, m = contribution(own, other)
                        correct += a
                        margin += m
                    if (correct, margin) > best:
                        best = (correct, margin)
                        chosen[word] = trial
                        mins[word] = new
                        others = runners_up()
                        improved = True
        print("sweep %d: %d of %d development renditions recognised" % (sweep, best[0], ndev), flush=True)
        if not improved:
            break
    return chosen


def write_templates(path, chosen, cand):
    records = []
    for word in range(50):
        for c in sorted(chosen[word]):
            name, frames, values = cand[c]
            assert 0 < frames <= 100 and values[-8:] == bytes(8), name
            records.append(struct.pack("<ii", word, frames) + values + bytes(800 - len(values)))
    with open(path, "wb") as f:
        f.write(b"".join(records))


def evaluate(lab, work, templates, known):
    if known:  # fresh renditions of the template voices
        items = renditions(CANDIDATE_VOICES, HELDOUT_RATES, HELDOUT_PER_WORD, 4, True)
    else:
        items = renditions(HELDOUT_VOICES, HELDOUT_RATES, HELDOUT_PER_WORD, 3, True)
    feat, parsed = features(lab, work, "heldout-known" if known else "heldout", items)
    out = subprocess.run([lab, "evaluate", templates, feat], capture_output=True, text=True, check=True).stdout
    results = [line.split("\t") for line in out.splitlines()]
    by = {}
    total = ok = 0
    for it, (name, frames, _), res in zip(items, parsed, results):
        w, voice, speed, pitch, rate, snr = it
        good = frames > 0 and int(res[2]) == w
        total += 1
        ok += good
        for key in ("voice " + (voice or "base"), "rate %d" % rate, "snr %s" % (snr or "clean"),
                    "speed %s" % ("<150" if speed < 150 else "<190" if speed < 190 else ">=190")):
            a, b = by.get(key, (0, 0))
            by[key] = (a + good, b + 1)
    print("held-out: %d of %d recognised (%.1f %%)" % (ok, total, 100.0 * ok / total))
    for key in sorted(by):
        a, b = by[key]
        print("  %-14s %4d / %4d  %.1f %%" % (key, a, b, 100.0 * a / b))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--lab", required=True, help="the voice_lab helper built from this tree")
    ap.add_argument("--work", default="/tmp/orvane-voice-templates")
    ap.add_argument("--out", default=os.path.join(ROOT, "voice", "data", "templates.bin"))
    ap.add_argument("--evaluate", action="store_true", help="measure a held-out set instead")
    ap.add_argument("--known-voices", action="store_true",
                    help="with --evaluate: fresh renditions of the template voices instead")
    ap.add_argument("--templates", default=os.path.join(ROOT, "voice", "data", "templates.bin"))
    args = ap.parse_args()
    os.makedirs(os.path.join(args.work, "wav"), exist_ok=True)

    problems = check_words()
    for p in problems:
        print("check:", p)
    if problems:
        sys.exit("generate.py: the word list does not check out")

    if args.evaluate:
        evaluate(args.lab, args.work, args.templates, args.known_voices)
        return

    cand_items = [it for it in renditions(CANDIDATE_VOICES, CANDIDATE_RATES, CANDIDATES_PER_WORD, 1, False)]
    dev_items = renditions(DEV_VOICES, DEV_RATES, DEV_PER_WORD, 2, True)
    cand_file, cand = features(args.lab, args.work, "candidates", cand_items)
    dev_file, dev = features(args.lab, args.work, "development", dev_items)
    # Clean development renditions are candidates too; each is kept from
    # counting its own rendition.
    pool = cand + dev
    pool_items = cand_items + dev_items
    with open(cand_file) as f:
        rows = f.read().splitlines()
    with open(dev_file) as f:
        rows += f.read().splitlines()
    usable = [i for i, (_, frames, values) in enumerate(pool) if 0 < frames <= 100
              and (i < len(cand) or pool_items[i][5] is None)]
    print("%d candidates fit a record" % len(usable), flush=True)
    usable_file = cand_file + ".usable"
    with open(usable_file, "w") as f:
        f.write("\n".join(rows[i] for i in usable) + "\n")
    scores = score_matrix(args.lab, args.work, usable_file, dev_file, len(usable), len(dev))
    for c, i in enumerate(usable):
        if i >= len(cand):
            scores[c][i - len(cand)] = float("inf")
    cand_words = [pool_items[i][0] for i in usable]
    dev_words = [it[0] for it in dev_items]
    chosen = select(scores, cand_words, dev_words)
    write_templates(args.out, [[usable[c] for c in chosen[w]] for w in range(50)], pool)
    print("wrote", args.out)


if __name__ == "__main__":
    main()
