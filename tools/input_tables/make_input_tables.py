#!/usr/bin/env python3
"""Builds the device's pinyin input tables in textentry/data/ from Debian's open
input-method data:

  syllables.txt  407 rows "key<TAB>characters", most frequent first
  words2.txt     16 741 words of two characters   } one word per line,
  words3.txt      3 161 words of three characters } in table order
  words4.txt      7 954 words of four characters  }

Sources (see textentry/data/SOURCES.md): rime-data-pinyin-simp, rime-data-luna-pinyin,
rime-data-terra-pinyin, rime-essay, unicode-data (Unihan readings), and opencc for
turning the essay's traditional words into simplified ones.

The device's tables have a few fixed rows and a few fixed look-up results (what
the first pages show). The frequency data decides everything else; where it
disagrees with a fixed result the result wins, and the binary searches of the
device are modelled here exactly so that the word choice can be adjusted until
each look-up hits the word it must hit. Every constraint is checked at the end;
any that does not hold stops the run with an error and no file is written.

Usage: make_input_tables.py [--out DIR] [--check]   (--check: compare with DIR instead of writing)
Deterministic: the same sources give byte-identical files.
"""

import argparse
import bz2
import collections
import os
import subprocess
import sys
import unicodedata

RIME = "/usr/share/rime-data/"
UNIHAN = "/usr/share/unicode/Unihan_Readings.txt.bz2"

KEYS = """a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai
can cang cao ce cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chuai chuan
chuang chui chun chuo ci cong cou cu cuan cui cun cuo da dai dan dang dao de dei deng di dian diao
die ding diu dong dou du duan dui dun duo e ei en eng er fa fan fang fei fen feng fo fou fu ga gai
gan gang gao ge gei gen geng gong gou gu gua guai guan guang gui gun guo ha hai han hang hao he hei
hen heng hong hou hu hua huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu
ju juan jue jun ka kai kan kang kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo la
lai lan lang lao le lei leng li lia lian liang liao lie lin ling liu lo long lou lu luan lue lun
luo lv m ma mai man mang mao me mei men meng mi mian miao mie min ming miu mo mou mu n na nai nan
nang nao ne nei nen neng ni nian niang niao nie nin ning niu nong nou nu nuan nue nuo nv o ou pa
pai pan pang pao pei pen peng pi pian piao pie pin ping po pou pu qi qia qian qiang qiao qie qin
qing qiong qiu qu quan que qun ran rang rao re ren reng ri rong rou ru ruan rui run ruo sa sai san
sang sao se sen seng sha shai shan shang shao she shen sheng shi shou shu shua shuai shuan shuang
shui shun shuo si song sou su suan sui sun suo ta tai tan tang tao te teng ti tian tiao tie ting
tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia xian xiang xiao xie xin xing
xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong you yu yuan yue yun za zai zan
zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu zhua zhuai
zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo""".split()

SYLLABLE_TOTAL = 27738

# Rows the device fixes: (beginning of the row, its length or None when free).
ROW_PREFIX = {
    "a": ("啊阿呵吖嗄腌锕錒", 8),
    "m": ("呒呣嘸", 3),
    "ai": ("爱矮挨哎碍癌艾唉哀蔼隘埃皑呆", 93),
    "hao": ("好号浩嚎壕郝毫豪耗貉镐昊颢灏", 73),
    "ni": ("你泥拟腻逆呢溺倪尼匿妮霓铌昵", 95),
    "shi": ("是使十时事室市石师试史式识虱", 242),
    "zhong": ("中重种钟肿众终盅忠仲衷踵舯螽", 74),
    "yi": ("一以已亿衣移依易医乙仪亦椅益", 469),
    "eng": ("鞥", 1),
    "ji": ("", 384),
    # First characters behind the merged first pages of "b" and "zho".
    "ben": ("本", None), "bei": ("被", None), "bao": ("包", None), "bang": ("帮", None),
    "ban": ("半", None), "bai": ("百", None), "ba": ("把", None), "beng": ("蹦", None),
    "bi": ("比", None), "bian": ("边", None), "zhou": ("周洲皱粥州", None),
}
MERGED_PAGES = {"b": "本被包帮半百把蹦比边", "zho": "周中洲重皱种粥钟州肿"}
MAX_ROW = 469  # yi, the only row this long

WORD_COUNTS = {2: 16741, 3: 3161, 4: 7954}

# Fixed ends of the word tables.
FIRST_WORDS = {
    2: ["一般", "一半", "一倍", "一边", "一并", "一步", "一侧", "一场"],
    3: ["一刀切", "一清早", "一月份"],
    4: ["一言一行", "一清二楚", "一分为二"],
}
LAST_WORDS = {2: ["绿洲"], 3: ["矿泉水", "绿油油"], 4: ["矿产资源", "绿化祖国"]}

# Heteronyms stored once per reading (pinyin of each word as the table sorts it).
HETERONYMS = {
    2: {"同行": ["tong hang", "tong xing"], "便宜": ["bian yi", "pian yi"], "发行": ["fa hang", "fa xing"]},
    3: {"和稀泥": ["he xi ni", "huo xi ni"]},
    4: {"半个世纪": ["ban ge shi ji", "ban ge shi ji"], "提高警惕": ["ti gao jing ti", "di gao jing ti"]},
}

# Runs of the two-character table that must read, in stored order, exactly so up
# to the word the look-up hits (the last one).
WORD2_BLOCKS = {
    "一": ["一如", "一色", "一身", "一生", "一事", "一是", "一世", "一双", "一瞬", "一体"],
    "中": ["中部", "中层", "中档", "中等", "中东", "中毒", "中断", "中科", "中方", "中国"],
    "人": ["人才", "人材", "人称", "人次", "人大", "人道"],
}

# Whole runs of the longer tables (leading characters -> words), with the word
# the look-up must hit.
EXACT_RUNS = {
    3: {"中国": (["中国队", "中国人"], "中国人")},
    4: {"中国": (["中国政府", "中国青年", "中国革命", "中国特色", "中国历史", "中国妇女",
                  "中国人民", "中国科学", "中国银行"], "中国革命"),
        "中国人": (["中国人民"], "中国人民")},
}
# Leading characters no word of a table may begin with.
NO_RUNS = {2: ["们"], 3: ["国人", "我们", "们"], 4: ["国人", "我们", "们"]}

# What the next-character look-up must offer: (text before the caret, count, beginning).
ASSOCIATES = [
    ("中", 50, "国方科断毒东等档层部"),
    ("中国", 46, "人队革青政特历妇科银"),
    ("中国人", 50, "民道大次称材才"),
    ("一", 50, "体瞬双世是事生身色如"),
    ("我们", 0, ""),
    ("。", 0, ""),
    ("ab", 0, ""),
]


class Failed(Exception):
    pass


def fail(msg):
    raise Failed(msg)


# ---------------------------------------------------------------- sources

def load_rime(name):
    rows = []
    body = False
    with open(RIME + name + ".dict.yaml", encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line == "...":
                body = True
                continue
            if not body or not line or line.startswith("#"):
                continue
            rows.append(line.split("\t"))
    return rows


def is_han(c):
    return "\u4e00" <= c <= "\u9fa5" or c == "\u3007"


def in_gbk(text):
    try:
        text.encode("gbk")
    except UnicodeEncodeError:
        return False
    return all(is_han(c) for c in text)


def norm_pinyin(p):
    p = "".join(ch for ch in p if not ch.isdigit()).strip()
    p = p.replace("ü", "v").replace("u:", "v")
    return " ".join(s.replace("lve", "lue").replace("nve", "nue") for s in p.split())


def weight(field):
    try:
        return int(field)
    except (ValueError, IndexError):
        return 0


def essay_weights():
    """Word -> weight, with the essay's traditional words also in simplified form."""
    words, weights = [], []
    with open(RIME + "essay.txt", encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) == 2:
                words.append(parts[0])
                weights.append(weight(parts[1]))
    converted = subprocess.run(["opencc", "-c", "t2s.json"], input="\n".join(words) + "\n",
                               capture_output=True, text=True, check=True).stdout.split("\n")
    if len(converted) < len(words):
        fail("opencc returned fewer lines than it was given")
    raw, simp = collections.defaultdict(int), collections.defaultdict(int)
    for w, s, x in zip(words, converted, weights):
        raw[w] = max(raw[w], x)
        simp[s] = max(simp[s], x)
    return raw, simp


def unihan_readings():
    """syllable -> {char: Hanyu Pinlu frequency (0 when none)} for GBK characters."""
    def plain(p):
        p = unicodedata.normalize("NFD", p).replace("u\u0308", "v")
        return "".join(ch for ch in p if unicodedata.category(ch) != "Mn")
    out = collections.defaultdict(dict)
    freq = {}
    with bz2.open(UNIHAN, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cp, field, val = line.rstrip("\n").split("\t")
            c = chr(int(cp[2:], 16))
            if not in_gbk(c):
                continue
            readings = []
            if field == "kMandarin":
                readings = val.split()
            elif field in ("kHanyuPinyin", "kXHC1983"):
                for part in val.split():
                    readings += part.split(":")[1].split(",")
            elif field == "kHanyuPinlu":
                for part in val.split():
                    p, n = part.rstrip(")").split("(")
                    freq[(c, plain(p))] = int(n)
                    readings.append(p)
            for p in readings:
                out[plain(p)].setdefault(c, 0)
    for (c, p), n in freq.items():
        out[p][c] = max(out[p].get(c, 0), n)
    return out


# ---------------------------------------------------------------- syllables

def build_syllables(simp_rows, essay_raw, essay_simp):
    # Tier 0: readings of the simplified dictionary, by its weight. Tier 1: readings
    # only the fuller dictionaries give (mostly rare and traditional forms), by the
    # essay's character frequency. Tier 2: Unihan readings, only to fill a row.
    cand = {k: {} for k in KEYS}
    for r in simp_rows:
        if len(r) >= 2 and len(r[0]) == 1 and in_gbk(r[0]):
            k = norm_pinyin(r[1])
            if k in cand:
                cur = cand[k].get(r[0])
                score = (0, weight(r[2] if len(r) > 2 else ""))
                if cur is None or score[1] > cur[1]:
                    cand[k][r[0]] = score
    for name in ("luna_pinyin", "terra_pinyin"):
        for r in load_rime(name):
            if len(r) >= 2 and len(r[0]) == 1 and in_gbk(r[0]):
                k = norm_pinyin(r[1])
                if k in cand and r[0] not in cand[k]:
                    cand[k][r[0]] = (1, max(essay_raw.get(r[0], 0), essay_simp.get(r[0], 0)))
    uni = unihan_readings()

    def ordered(k):
        return sorted(cand[k], key=lambda c: (cand[k][c][0], -cand[k][c][1], ord(c)))

    def fill(k, need):
        extra = sorted((c for c in uni.get(k, {}) if c not in cand[k]),
                       key=lambda c: (-uni[k][c], ord(c)))
        for c in extra[:max(0, need - len(cand[k]))]:
            cand[k][c] = (2, uni[k][c])

    rows = {}
    fixed_total = 0
    for k in KEYS:
        prefix, count = ROW_PREFIX.get(k, ("", None))
        fill(k, max(count or 0, 2))
        rest = [c for c in ordered(k) if c not in prefix]
        missing = [c for c in prefix if c not in cand[k]]
        if missing:
            fail(f"row {k}: the sources do not read {''.join(missing)} as {k}")
        row = list(prefix) + rest
        if count is not None:
            if len(row) < count:
                fail(f"row {k}: only {len(row)} characters for {count}")
            row = row[:count]
            fixed_total += count
        rows[k] = row

    # Trim the free rows to the table's total: drop the rarest readings first,
    # never a row's fixed beginning, never below two characters.
    free = [k for k in KEYS if ROW_PREFIX.get(k, ("", None))[1] is None]
    excess = sum(len(rows[k]) for k in free) - (SYLLABLE_TOTAL - fixed_total)
    if excess < 0:
        fail(f"syllables: {-excess} characters short of {SYLLABLE_TOTAL}")
    drops = []
    for k in free:
        keep = len(ROW_PREFIX.get(k, ("",))[0])
        for pos in range(max(keep, 2), len(rows[k])):
            c = rows[k][pos]
            tier, score = cand[k][c]
            drops.append((-tier, score, -pos, k, c))
    drops.sort()
    gone = collections.defaultdict(set)
    per_row = {k: len(rows[k]) for k in free}
    for _, _, _, k, c in drops:
        if excess == 0:
            break
        if per_row[k] <= 2:
            continue
        gone[k].add(c)
        per_row[k] -= 1
        excess -= 1
    if excess:
        fail("syllables: cannot trim to the total")
    for k in free:
        rows[k] = [c for c in rows[k] if c not in gone[k]]
    return rows


# The device's syllable search and merge (modelled byte for byte).

def prefix_compare(c, k):
    for i, ch in enumerate(c):
        kc = k[i] if i < len(k) else "\0"
        if ch > kc:
            return 1
        if ch < kc:
            return -1
    return 0


def syllable_search(c):
    n = len(c)
    mid = search_hit(len(KEYS), lambda i: prefix_compare(c, KEYS[i]))
    if mid is None:
        return None
    if len(KEYS[mid]) == n:
        return [mid]
    out = [mid]
    j = mid - 1
    while j >= 0 and prefix_compare(c, KEYS[j]) == 0:
        if len(KEYS[j]) == n:
            return [j]
        out.append(j)
        j -= 1
    j = mid + 1
    while j < len(KEYS) and prefix_compare(c, KEYS[j]) == 0:
        if len(KEYS[j]) == n:
            return [j]
        out.append(j)
        j += 1
    return out


def match_composition(rows, c):
    res = syllable_search(c)
    if res is None:
        return None
    if len(res) == 1:
        return rows[KEYS[res[0]]]
    pos = [0] * len(res)
    out = []
    appended = True
    while appended and len(out) < 50:
        appended = False
        for i, row in enumerate(res):
            if len(out) == 50:
                break
            value = rows[KEYS[row]]
            if pos[i] < len(value):
                out.append(value[pos[i]])
                pos[i] += 1
                appended = True
    return out


def check_syllables(rows):
    if list(rows) != KEYS or KEYS != sorted(KEYS):
        fail("syllables: keys not the 407 in byte order")
    total = 0
    for k in KEYS:
        row = rows[k]
        total += len(row)
        if len(set(row)) != len(row):
            fail(f"syllables: row {k} repeats a character")
        if not all(in_gbk(c) for c in row):
            fail(f"syllables: row {k} has a character outside GBK")
        prefix, count = ROW_PREFIX.get(k, ("", None))
        if "".join(row[:len(prefix)]) != prefix or (count is not None and len(row) != count):
            fail(f"syllables: row {k} does not begin {prefix} / hold {count}")
        if k != "yi" and not 1 <= len(row) < MAX_ROW:
            fail(f"syllables: row {k} has {len(row)} characters")
        if k != "eng" and len(row) < 2:
            fail(f"syllables: row {k} as short as eng")
    if total != SYLLABLE_TOTAL:
        fail(f"syllables: {total} characters, not {SYLLABLE_TOTAL}")
    for comp, page in MERGED_PAGES.items():
        got = "".join(match_composition(rows, comp)[:10])
        if got != page:
            fail(f"syllables: first page of {comp} is {got}, not {page}")


# ---------------------------------------------------------------- words

def le_bytes(text):
    return text.encode("utf-16-le")


class Entry:
    __slots__ = ("word", "pinyin", "score", "sort")

    def __init__(self, word, pinyin, score):
        self.word, self.pinyin, self.score = word, pinyin, score
        self.sort = None

    def __repr__(self):
        return f"{self.word}/{self.pinyin}/{self.score}"


def fixed_words(n):
    words = set(FIRST_WORDS[n]) | set(LAST_WORDS[n])
    if n == 2:
        for block in WORD2_BLOCKS.values():
            words |= set(block)
    for run, _ in EXACT_RUNS.get(n, {}).values():
        words |= set(run)
    return words


def main_readings(simp_rows):
    """Each character's most used reading in the simplified dictionary."""
    best = {}
    for r in simp_rows:
        if len(r) >= 3 and len(r[0]) == 1:
            x = weight(r[2])
            if r[0] not in best or x > best[r[0]][1]:
                best[r[0]] = (norm_pinyin(r[1]), x)
    return {c: p for c, (p, _) in best.items()}


def word_pool(n, simp_rows, essay_simp):
    """All candidate entries of an n-character table, heteronyms per reading."""
    best = {}
    readings = main_readings(simp_rows)
    for w in fixed_words(n) - set(HETERONYMS[n]):
        # A fixed word the dictionary lacks is read with its characters' main readings.
        if all(c in readings for c in w):
            best[w] = (" ".join(readings[c] for c in w), 0)
    for r in simp_rows:
        if len(r) >= 3 and len(r[0]) == n and in_gbk(r[0]):
            w, p, x = r[0], norm_pinyin(r[1]), weight(r[2])
            if len(p.split()) != n:
                continue
            if w not in best or x > best[w][1]:
                best[w] = (p, x)
    pool = []
    for w, (p, x) in best.items():
        if w not in HETERONYMS[n]:
            pool.append(Entry(w, p, max(x, essay_simp.get(w, 0))))
    if n > 2:
        # The longer tables sort on characters only: the essay's words serve too.
        for w, x in essay_simp.items():
            if len(w) == n and w not in best and w not in HETERONYMS[n] and in_gbk(w):
                pool.append(Entry(w, "", x))
    for w, readings in HETERONYMS[n].items():
        x = max(best.get(w, ("", 0))[1], essay_simp.get(w, 0))
        for p in readings:
            pool.append(Entry(w, p, x))
    return pool


class WordTableBuilder:
    """Chooses and orders the words of one table under the fixed results."""

    def __init__(self, n, pool):
        self.n = n            # characters per word
        self.lead = n - 1     # characters the table is sorted on
        self.count = WORD_COUNTS[n]
        blocks = WORD2_BLOCKS if n == 2 else {}
        self.block_of = {}
        for lead, words in blocks.items():
            for i, w in enumerate(words):
                self.block_of[w] = (lead, i)
        self.block_range = {}
        for e in pool:
            if e.word in self.block_of:
                lead = self.block_of[e.word][0]
                lo, hi = self.block_range.get(lead, (e.pinyin.split()[1], e.pinyin.split()[1]))
                p = e.pinyin.split()[1]
                self.block_range[lead] = (min(lo, p), max(hi, p))
        for e in pool:
            e.sort = self.sort_key(e)
        pool.sort(key=lambda e: e.sort)
        self.all = pool
        self.first_key = self.key_of(FIRST_WORDS[n][-1])
        self.last_key = self.key_of(LAST_WORDS[n][0])
        self.pool = [e for e in pool if self.allowed(e)]
        self.required = {id(e) for e in self.pool if self.is_required(e)}
        present = {e.word for e in self.pool if id(e) in self.required}
        for w in sorted(fixed_words(n) | set(HETERONYMS[n])):
            if w not in present:
                fail(f"words{n}: {w} missing from the sources")

    def sort_key(self, e):
        head = le_bytes(e.word[:self.lead])
        if self.n != 2:
            return (head, le_bytes(e.word), e.pinyin)
        second = e.pinyin.split()[1]
        if e.word in self.block_of:
            lead, i = self.block_of[e.word]
            return (head, self.block_range[lead][0], 0, i, 0, "")
        return (head, second, 1, -e.score, 0, e.word)

    def is_required(self, e):
        n = self.n
        if e.word in FIRST_WORDS[n] or e.word in LAST_WORDS[n] or e.word in HETERONYMS[n]:
            return True
        if e.word in self.block_of:
            return True
        return any(e.word in words for words, _ in EXACT_RUNS.get(n, {}).values())

    def allowed(self, e):
        n, w = self.n, e.word
        if self.is_required(e):
            return True
        if e.sort < self.first_key or e.sort > self.last_key:
            return False
        if n == 2 and w[0] in self.block_range:
            lo, hi = self.block_range[w[0]]
            if lo <= e.pinyin.split()[1] <= hi:
                return False
        for lead in NO_RUNS[n]:
            if w.startswith(lead):
                return False
        for lead in EXACT_RUNS.get(n, {}):
            if w.startswith(lead):
                return False
        return True

    def key_of(self, word):
        keys = [e.sort for e in self.all if e.word == word]
        if not keys:
            fail(f"words{self.n}: {word} missing from the sources")
        return min(keys) if word in FIRST_WORDS[self.n] else max(keys)

    def select(self):
        chosen = [e for e in self.pool if id(e) in self.required]
        others = sorted((e for e in self.pool if id(e) not in self.required),
                        key=lambda e: (-e.score, e.sort))
        chosen += others[:self.count - len(chosen)]
        self.chosen = {id(e) for e in chosen}
        self.refresh()

    def refresh(self):
        self.table = [e for e in self.pool if id(e) in self.chosen]
        if len(self.table) != self.count:
            fail(f"words{self.n}: {len(self.table)} words chosen, not {self.count}")

    def words(self):
        return [e.word for e in self.table]

    # Moving words in and out of a stretch of the table, keeping the count.
    def _stretch(self, lo_key, hi_key):
        return [e for e in self.pool if lo_key < e.sort < hi_key and id(e) not in self.required]

    def shift(self, d, lo_key, hi_key, tail_key):
        """Adds d words (removes -d) sorting strictly between lo_key and hi_key,
        balancing in the table's tail (after tail_key)."""
        inside = self._stretch(lo_key, hi_key)
        tail = self._stretch(tail_key, (b"\xff" * 8,))
        if d > 0:
            add = sorted((e for e in inside if id(e) not in self.chosen), key=lambda e: (-e.score, e.sort))
            rem = sorted((e for e in tail if id(e) in self.chosen), key=lambda e: (e.score, e.sort))
        else:
            add = sorted((e for e in tail if id(e) not in self.chosen), key=lambda e: (-e.score, e.sort))
            rem = sorted((e for e in inside if id(e) in self.chosen), key=lambda e: (e.score, e.sort))
        k = abs(d)
        if len(add) < k or len(rem) < k:
            return False
        for e in add[:k]:
            self.chosen.add(id(e))
        for e in rem[:k]:
            self.chosen.discard(id(e))
        self.refresh()
        return True

    def capacity(self, lo_key, hi_key, tail_key):
        inside = self._stretch(lo_key, hi_key)
        tail = self._stretch(tail_key, (b"\xff" * 8,))
        can_add = min(sum(id(e) not in self.chosen for e in inside), sum(id(e) in self.chosen for e in tail))
        can_rem = min(sum(id(e) in self.chosen for e in inside), sum(id(e) not in self.chosen for e in tail))
        return can_add, can_rem


# The device's word look-up (modelled exactly).

def compare_le(a, b, n):
    return (le_bytes(a[:n]) > le_bytes(b[:n])) - (le_bytes(a[:n]) < le_bytes(b[:n]))


def search_hit(count, cmp):
    """The index the device's binary search stops at; cmp(mid) compares the key
    with entry mid. None when the key is not found."""
    lo, hi, mid, r = 0, count - 1, 0, 1
    while lo < hi:
        mid = (lo + hi) // 2
        r = cmp(mid)
        if r == 0:
            break
        if r > 0:
            lo = mid + 1
        else:
            hi = mid - 1
    if lo == hi:
        mid = lo
        r = cmp(lo)
    return mid if r == 0 else None


def interval_hit(count, s, e):
    return search_hit(count, lambda m: 1 if m < s else (-1 if m > e else 0))


def lookup_next(n, key, table, room):
    if room == 0:
        return []
    mid = search_hit(len(table), lambda m: compare_le(key, table[m], n))
    if mid is None:
        return []
    out = [table[mid][n]]
    if len(out) == room:
        return out
    j = mid - 1
    while j >= 0 and compare_le(table[j], key, n) == 0:
        out.append(table[j][n])
        if len(out) == room:
            return out
        j -= 1
    j = mid + 1
    while j < len(table) and compare_le(table[j], key, n) == 0:
        out.append(table[j][n])
        if len(out) == room:
            return out
        j += 1
    return out


def lookup_associates(text, t2, t3, t4):
    buf = []

    def step(n, table):
        for ch in lookup_next(n, text[-n:], table, 50 - len(buf)):
            if ch not in buf:
                buf.append(ch)
    a = len(text)
    if a >= 3:
        step(3, t4)
    if a >= 2:
        step(2, t3)
        step(2, t4)
    if a >= 1:
        step(1, t2)
        step(1, t3)
        step(1, t4)
    return "".join(buf)


def run_of(table, key):
    n = len(key)
    idx = [i for i, w in enumerate(table) if w[:n] == key]
    return (idx[0], idx[-1]) if idx else None


def fix_hit(b, key, want, lo_key, tail_key):
    """Moves words in or out between lo_key and `want` until the device's search
    for `key` (its length in characters) hits `want` first."""
    def hits():
        words = b.words()
        s, e = run_of(words, key)
        return interval_hit(b.count, s, e) == words.index(want)

    if hits():
        return
    words = b.words()
    s, e = run_of(words, key)
    p = words.index(want)
    can_add, can_rem = b.capacity(lo_key, b.table[p].sort, tail_key)
    for d in sorted(range(-can_rem, can_add + 1), key=lambda d: (abs(d), d)):
        # The moved words land before the run or inside it, ahead of `want`.
        if p + d not in (interval_hit(b.count, s + d, e + d), interval_hit(b.count, s, e + d)):
            continue
        before = set(b.chosen)
        if b.shift(d, lo_key, b.table[p].sort, tail_key) and hits():
            return
        b.chosen = before
        b.refresh()
    fail(f"words{b.n}: cannot make the search for {key} hit {want}")


def build_words(simp_rows, essay_simp):
    b = {}
    for n in (2, 3, 4):
        pool = word_pool(n, simp_rows, essay_simp)
        builder = WordTableBuilder(n, pool)
        builder.select()
        b[n] = builder

    def key_after_run(builder, lead):
        run = [e.sort for e in builder.table if e.word.startswith(lead)]
        return max(run)

    # Two-character table: the runs of 一, 中 and 人, left to right; the table's
    # tail (after 人) balances the count.
    b2 = b[2]
    tail2 = key_after_run(b2, "人")
    fix_hit(b2, "一", "一体", b2.key_of("一场"), tail2)
    fix_hit(b2, "中", "中国", key_after_run(b2, "一"), tail2)
    fix_hit(b2, "人", "人道", key_after_run(b2, "中"), tail2)
    for n in (3, 4):
        bn = b[n]
        tail = key_after_run(bn, "中国")
        for lead, (_, want) in sorted(EXACT_RUNS[n].items(), key=lambda kv: le_bytes(kv[0])):
            fix_hit(bn, lead, want, bn.key_of(FIRST_WORDS[n][-1]), tail)
    tune_count(b, "中国", 46)
    return b


def tune_count(b, text, target):
    """Sets how many characters the look-up offers after `text` by choosing how
    many words begin with its last character (all in the tables' tails)."""
    last = text[-1]
    for _ in range(2000):
        got = len(lookup_associates(text, b[2].words(), b[3].words(), b[4].words()))
        if got == target:
            return
        moved = False
        for n in (4, 3, 2):
            bn = b[n]
            tail = max(e.sort for e in bn.table if e.word.startswith("中国") or e.word.startswith("人"))
            run = [e for e in bn.pool if e.word.startswith(last) and id(e) not in bn.required]
            others = [e for e in bn.pool if e.sort > tail and not e.word.startswith(last)
                      and id(e) not in bn.required]
            if got > target:
                have = sorted((e for e in run if id(e) in bn.chosen), key=lambda e: (e.score, e.sort))
                fill = sorted((e for e in others if id(e) not in bn.chosen), key=lambda e: (-e.score, e.sort))
            else:
                have = sorted((e for e in others if id(e) in bn.chosen), key=lambda e: (e.score, e.sort))
                fill = sorted((e for e in run if id(e) not in bn.chosen), key=lambda e: (-e.score, e.sort))
            if have and fill:
                bn.chosen.discard(id(have[0]))
                bn.chosen.add(id(fill[0]))
                bn.refresh()
                moved = True
                break
        if not moved:
            break
    fail(f"words: cannot make {text} offer {target} characters")


def check_words(b):
    tables = {n: b[n].words() for n in (2, 3, 4)}
    for n, words in tables.items():
        if len(words) != WORD_COUNTS[n]:
            fail(f"words{n}: {len(words)} words")
        lead = n - 1
        keys = [le_bytes(w[:lead]) for w in words]
        if keys != sorted(keys):
            fail(f"words{n}: not in byte order")
        if not all(len(w) == n and in_gbk(w) for w in words):
            fail(f"words{n}: a word of another length or outside GBK")
        first, last = FIRST_WORDS[n], LAST_WORDS[n]
        if words[:len(first)] != first or words[-len(last):] != last:
            fail(f"words{n}: begins {words[:len(first)]} and ends {words[-len(last):]}")
        counts = collections.Counter(words)
        twice = sorted(w for w, c in counts.items() if c > 1)
        if twice != sorted(HETERONYMS[n]) or max(counts.values()) > 2:
            fail(f"words{n}: words stored twice: {twice}")
        for lead_text in NO_RUNS[n]:
            if run_of(words, lead_text):
                fail(f"words{n}: words begin with {lead_text}")
        for lead_text, (run, _) in EXACT_RUNS.get(n, {}).items():
            s, e = run_of(words, lead_text)
            if words[s:e + 1] != run:
                fail(f"words{n}: the run of {lead_text} is {words[s:e + 1]}")
    # WordTable2 keeps each run alphabetical by the second syllable, apart from
    # the fixed stretches.
    t2 = b[2].table
    for a, c in zip(t2, t2[1:]):
        if a.word[0] == c.word[0] and a.word not in b[2].block_of and c.word not in b[2].block_of:
            if a.pinyin.split()[1] > c.pinyin.split()[1]:
                fail(f"words2: {a.word} before {c.word}")
    for text, count, begins in ASSOCIATES:
        got = lookup_associates(text, tables[2], tables[3], tables[4])
        if len(got) != count or not got.startswith(begins):
            fail(f"look-up after {text}: {len(got)} characters {got}, expected {count} beginning {begins}")
    if "".join(lookup_associates("同", tables[2], tables[3], tables[4])).count("行") != 1:
        fail("look-up after 同 offers 行 twice")


# ---------------------------------------------------------------- output

def render(rows, b):
    files = {"syllables.txt": "".join(f"{k}\t{''.join(rows[k])}\n" for k in KEYS)}
    for n in (2, 3, 4):
        files[f"words{n}.txt"] = "".join(w + "\n" for w in b[n].words())
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "textentry", "data"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    try:
        simp_rows = load_rime("pinyin_simp")
        essay_raw, essay_simp = essay_weights()
        rows = build_syllables(simp_rows, essay_raw, essay_simp)
        check_syllables(rows)
        b = build_words(simp_rows, essay_simp)
        check_words(b)
    except Failed as err:
        print(f"make_input_tables: {err}", file=sys.stderr)
        return 1
    files = render(rows, b)
    differ = False
    for name, text in files.items():
        path = os.path.join(args.out, name)
        if args.check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    print(f"make_input_tables: {path} differs", file=sys.stderr)
                    differ = True
        else:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
