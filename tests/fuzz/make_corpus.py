#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpus (tests/fuzz/corpus/<target>/): a few small valid inputs
and near misses for each, made here rather than taken from elsewhere. Run again after changing it;
the files are kept in the tree."""
import math
import pathlib
import struct
import zlib

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CORPUS = HERE / "corpus"


def wave(rate, bits, channels, samples):
    """A PCM RIFF WAVE file of the given sample values (already in the width's range)."""
    if bits == 8:
        data = bytes(samples)
    else:
        data = struct.pack("<%dh" % len(samples), *samples)
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def spoken(rate, seconds):
    """Quiet, then a loud gliding tone with a changing level, then quiet: one 'word'."""
    n = int(rate * seconds)
    out = []
    for i in range(n):
        t = i / rate
        inside = n // 4 <= i < 3 * n // 4
        level = 20000 * math.sin(math.pi * (i - n // 4) / (n // 2)) if inside else 40
        out.append(int(level * math.sin(2 * math.pi * (300 + 900 * t) * t)))
    return out


def bmp(width, height, bits, rows, palette=b""):
    """A BMP with a 40-byte info header; rows are given bottom row first, unpadded."""
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(r + b"\0" * (stride - len(r)) for r in rows)
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette) // 4, 0)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def png(width, height, rgb_rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rgb_rows)
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def jpeg(width, height, colours):
    """A baseline JPEG of flat 8 x 8 blocks, one colour (RGB, or a grey level) a block, row by row:
    only the blocks' average (DC) is coded, under tables made for it, so no DCT is needed."""
    components = 1 if isinstance(colours[0], int) else 3

    def segment(marker, body):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body

    def ycbcr(rgb):
        r, g, b = rgb
        return (0.299 * r + 0.587 * g + 0.114 * b,
                128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                128 + 0.5 * r - 0.418688 * g - 0.081312 * b)

    bits = []
    previous = [0] * components
    for colour in colours:
        levels = (colour,) if components == 1 else ycbcr(colour)
        for c, level in enumerate(levels):
            dc = round(8 * (level - 128))  # the DC coefficient of a flat block, quantised by 1
            diff, previous[c] = dc - previous[c], dc
            size = abs(diff).bit_length()
            bits += [int(b) for b in format(size, "04b")]  # the DC table: 12 codes of 4 bits
            if size:
                value = diff if diff > 0 else diff + (1 << size) - 1
                bits += [int(b) for b in format(value, "0%db" % size)]
            bits.append(0)  # the AC table's one code, 0: end of block
    bits += [1] * (-len(bits) % 8)
    data = bytes(int("".join(map(str, bits[i:i + 8])), 2) for i in range(0, len(bits), 8))
    data = data.replace(b"\xff", b"\xff\x00")
    ids = range(1, components + 1)
    return (b"\xff\xd8" +
            segment(0xDB, b"\x00" + b"\x01" * 64) +
            segment(0xC0, struct.pack(">BHHB", 8, height, width, components) +
                    b"".join(bytes((i, 0x11, 0)) for i in ids)) +
            segment(0xC4, b"\x00" + bytes([0, 0, 0, 12] + [0] * 12) + bytes(range(12))) +
            segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00") +
            segment(0xDA, bytes([components]) + b"".join(bytes((i, 0)) for i in ids) + b"\x00\x3f\x00") +
            data + b"\xff\xd9")


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.encode() if isinstance(data, str) else data)


def main():
    word = wave(8000, 16, 1, spoken(8000, 0.3))
    for target in ("wave_features_fuzz", "recognition_fuzz"):
        write(target, "word_8k_16bit.wav", word)
        write(target, "word_8k_8bit.wav", wave(8000, 8, 1, [128 + s // 256 for s in spoken(8000, 0.1)]))
        write(target, "stereo_4k_16bit.wav", wave(4000, 16, 2, [s for v in spoken(4000, 0.2) for s in (v, -v)]))
        write(target, "header_only.wav", word[:44])
        write(target, "silence.wav", wave(8000, 16, 1, [0] * 400))

    gray = bytes(i * 4 for i in range(16))
    write("image_loader_fuzz", "rgb_3x2.bmp", bmp(3, 2, 24, [b"\x00\x00\xff\x00\xff\x00\xff\x00\x00"] * 2))
    write("image_loader_fuzz", "palette8_2x2.bmp",
          bmp(2, 2, 8, [b"\x00\x01", b"\x02\x03"], b"".join(bytes((v, v, v, 0)) for v in (0, 80, 160, 255))))
    write("image_loader_fuzz", "rgb16_2x2.bmp", bmp(2, 2, 16, [b"\x1f\x00\xe0\x03", b"\x00\x7c\xff\x7f"]))
    write("image_loader_fuzz", "mono_8x1.bmp", bmp(8, 1, 1, [b"\xa5"], b"\0\0\0\0\xff\xff\xff\0"))
    write("image_loader_fuzz", "rgb_4x4.png", png(4, 4, [gray[:12]] * 4))
    colour = jpeg(16, 16, [(220, 170, 140), (40, 60, 200), (250, 250, 250), (0, 0, 0)])
    write("image_loader_fuzz", "colour_16x16.jpg", colour)
    write("image_loader_fuzz", "colour_cut_short.jpg", colour[:-6])
    write("image_loader_fuzz", "grey_8x16.jpg", jpeg(8, 16, [30, 200]))

    # The first byte says how many times the rest is repeated (1 to 64), so lines grow past the
    # longest a script holds and files past the reader's buffer.
    write("key_script_fuzz", "session.keys", b"\x00# a session\n#\n@\nA\n$F\n  Z \r\n##\n%\n=\n")
    write("key_script_fuzz", "refused.keys", b"\x00A\nb\n")
    write("key_script_fuzz", "byte_order_mark.keys", b"\x00\xef\xbb\xbfH\nI\n")
    write("key_script_fuzz", "long_line.keys", b"\x3f" + b"A" * 200)
    write("key_script_fuzz", "long_comment.keys", b"\x3f# " + b"x" * 200)
    write("key_script_fuzz", "nul_bytes.keys", b"\x10" + b"\0" * 256)
    write("key_script_fuzz", "many_lines.keys", b"\x3fA\n%\n# note\n\n")

    # A sound table changed: how its length changes (1 byte), where bytes are written (4 bytes,
    # little-endian), the bytes. A length byte below 0xDF keeps the length.
    record = 808
    def table_change(length, at, patch=b""):
        return bytes([length]) + struct.pack("<I", at) + patch
    write("template_table_fuzz", "whole.bin", table_change(0, 0))
    write("template_table_fuzz", "word_fifty.bin", table_change(0, 3 * record, struct.pack("<i", 50)))
    write("template_table_fuzz", "no_frames.bin", table_change(0, 4, struct.pack("<i", 0)))
    write("template_table_fuzz", "too_many_frames.bin", table_change(0, 10 * record + 4, struct.pack("<i", 101)))
    write("template_table_fuzz", "one_byte_short.bin", table_change(0xF0, 0))
    write("template_table_fuzz", "one_byte_long.bin", table_change(0xE0, 0))
    write("template_table_fuzz", "empty.bin", table_change(0xDF, 0))

    write("registry_text_fuzz", "server.txt",
          "Orvane registry 2\n"
          "[CLSID\\{2A320665-EF5B-458B-9A4C-6E29D8C3DAB3}\\InprocServer32]\n"
          "@=\"/usr/lib/libVarnock.so\"\n"
          "\"ThreadingModel\"=\"Apartment\"\n"
          "end\n")
    write("registry_text_fuzz", "escapes.txt",
          "Orvane registry 2\n; a comment\n\n[A\\B]\n\"Lines\"=\"one\\ntwo\\t\\\"q\\\" \\\\ \\x01\"\n[A\\Empty]\nend\n\n")
    write("registry_text_fuzz", "version1.txt", "Orvane registry 1\n[Top]\n@=\"x\"\n")
    write("registry_text_fuzz", "cut_short.txt", "Orvane registry 2\n[Top]\n@=\"x\"\n")

    write("type_library_fuzz", "kernel_lib.idl", (ROOT / "registration" / "KernelLib.idl").read_bytes())
    write("type_library_fuzz", "smallest.idl",
          "[ uuid(00000000-0000-0000-0000-000000000001), version(1.0) ]\nlibrary L\n{\n};\n")

    # Key bytes index the router's key list: A..Z are 0..25, digits 26..35, then # @ ^ % = $F $V.
    keys = {k: i for i, k in enumerate(
        [chr(c) for c in range(ord("A"), ord("Z") + 1)] + [str(d) for d in range(10)] +
        ["#", "@", "^", "%", "=", "$F", "$V"])}
    def key_bytes(flags, *seq):
        return bytes([flags] + [keys[k] for k in seq])
    write("key_router_fuzz", "english.bin", key_bytes(0, *"HELLO", "=", "#", "1", *"AB"))
    write("key_router_fuzz", "pinyin.bin", key_bytes(0, "@", *"ZHONG", "1", "@", *"GUO", "2", "^", "^"))
    write("key_router_fuzz", "menus.bin", key_bytes(1, "#", "@", "3", "@", "@", "1", "#", "4", "@", "2", "#", "#", "8", "2"))
    write("key_router_fuzz", "panes.bin", key_bytes(1, "$F", "A", "$V", "%", "#", "5"))
    # A long run through every mode, so that longer sequences are tried from the start.
    tour = (["@"] + list("ZHONGGUO") + ["1", "2", "^"] + list("RENMIN") + ["3", "=", "=", "#", "1"] +
            list("ABCXYZ") + ["#", "3", "@", "5", "#", "4", "@", "@", "7", "#", "#"] + list("2468") +
            ["^", "^", "#", "5", "=", "@", "#", "@", "1"])
    write("key_router_fuzz", "tour.bin", key_bytes(0, *(tour * 4)))

    def face_input(width, height, top_down, pixel):
        return bytes([width - 1, height - 1, int(top_down)]) + pixel * (width * height)
    # The first byte picks the file: 0 syllables.txt, 1 to 3 words2 to words4.txt, 4 a face
    # bitmap, 5 skin_cells.txt.
    syllables = (ROOT / "textentry" / "data" / "syllables.txt").read_bytes()
    write("data_files_fuzz", "syllables.txt", b"\x00" + syllables)
    write("data_files_fuzz", "syllables_cut.txt", b"\x00" + syllables[:200])
    write("data_files_fuzz", "words2.txt", b"\x01" + "一般\r\n一半\n\n中国\n".encode())
    write("data_files_fuzz", "words3_unsorted.txt", b"\x02" + "中国人\n一刀切\n".encode())
    write("data_files_fuzz", "words4_bom.txt", b"\x03\xef\xbb\xbf" + "一言一行".encode())
    write("data_files_fuzz", "face_mask_202.bmp", b"\x04" + (ROOT / "resources" / "face_mask_202.bmp").read_bytes())
    write("data_files_fuzz", "skin_cells.txt", b"\x05" + b"61765\n61830\r\n\n262143\n")
    write("data_files_fuzz", "skin_cells_descending.txt", b"\x05" + b"5\n4\n")

    write("face_engine_fuzz", "skin_24x24.bin", face_input(24, 24, False, bytes((120, 150, 220))))
    write("face_engine_fuzz", "gray_8x5_top_down.bin", face_input(8, 5, True, bytes((128, 128, 128))))
    write("face_engine_fuzz", "pixel_1x1.bin", face_input(1, 1, False, b"\xff\xff\xff"))


if __name__ == "__main__":
    main()
