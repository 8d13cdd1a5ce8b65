#!/usr/bin/env python3
"""Puts uchardet's figures on the detection corpus beside the editor's.

uchardet (Debian's libuchardet0, the library behind the `uchardet` command) reads each sample of the
reporting half of tests/document/detection_corpus/ in the same forms the detection test writes it: short
Chinese in GBK and in UTF-8, the GBK texts that are also valid UTF-8, the other languages in UTF-8, and the
paragraphs in GBK, UTF-8 and Big5. uchardet's answer counts as right when it names the same encoding; GBK
also accepts GB18030 and GB2312, Big5 also BIG5-HKSCS, and UTF-8 also ASCII for a sample whose bytes are.
An empty answer (uchardet's "unknown", which it gives for most emoji lines) counts as wrong.

The editor's figures come from the detection test in the everyday build (build/test), run here; this
script only reports, it tests nothing.
"""

import ctypes
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, "tests", "document", "detection_corpus", "report")
TESTS = os.path.join(os.environ.get("VANTELLO_TEST_BUILD_DIR", os.path.join(ROOT, "build", "test")),
                     "tests", "document", "codec_tests")

# Test row, corpus file, form, accepted names, Chinese only: as in EncodingDetectorCorpus_test.cpp.
CLASSES = [
    ("short-chinese-gbk", "short-chinese", "gbk", {"GB18030", "GBK", "GB2312"}, False),
    ("short-chinese-utf8", "short-chinese", "utf-8", {"UTF-8"}, False),
    ("gbk-also-valid-utf8", "gbk-also-utf8", "gbk", {"GB18030", "GBK", "GB2312"}, False),
    ("russian-utf8", "ru", "utf-8", {"UTF-8"}, False),
    ("greek-utf8", "el", "utf-8", {"UTF-8"}, False),
    ("french-utf8", "fr", "utf-8", {"UTF-8"}, False),
    ("german-utf8", "de", "utf-8", {"UTF-8"}, False),
    ("italian-utf8", "it", "utf-8", {"UTF-8"}, False),
    ("japanese-utf8", "ja", "utf-8", {"UTF-8"}, False),
    ("emoji-utf8", "emoji", "utf-8", {"UTF-8"}, False),
    ("names-and-signs-utf8", "names-and-signs", "utf-8", {"UTF-8"}, False),
    ("paragraphs-gbk", "paragraphs", "gbk", {"GB18030", "GBK", "GB2312"}, True),
    ("paragraphs-utf8", "paragraphs", "utf-8", {"UTF-8"}, False),
    ("paragraphs-big5", "paragraphs", "cp950", {"BIG5", "BIG5-HKSCS"}, True),
]
HAN = re.compile(r"[\u4e00-\u9fff]")


class Uchardet:
    lib = ctypes.CDLL("libuchardet.so.0")
    lib.uchardet_new.restype = ctypes.c_void_p
    lib.uchardet_handle_data.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.uchardet_data_end.argtypes = [ctypes.c_void_p]
    lib.uchardet_reset.argtypes = [ctypes.c_void_p]
    lib.uchardet_get_charset.argtypes = [ctypes.c_void_p]
    lib.uchardet_get_charset.restype = ctypes.c_char_p

    def __init__(self):
        self.handle = self.lib.uchardet_new()

    def __call__(self, data):
        self.lib.uchardet_reset(self.handle)
        self.lib.uchardet_handle_data(self.handle, data, len(data))
        self.lib.uchardet_data_end(self.handle)
        return self.lib.uchardet_get_charset(self.handle).decode().upper()


def written(text, form, chinese_only):
    if chinese_only and not HAN.search(text):
        return None
    if form == "gbk":
        return text.encode("gbk")
    try:
        return text.encode(form)
    except UnicodeEncodeError:
        return None


def uchardet_figures():
    detect = Uchardet()
    figures = {}
    for row, name, form, accepted, chinese_only in CLASSES:
        with open(os.path.join(CORPUS, name + ".txt"), encoding="utf-8") as f:
            samples = [line.rstrip("\n") for line in f if line.strip()]
        right = total = 0
        for text in samples:
            data = written(text, form, chinese_only)
            if data is None:
                continue
            total += 1
            answer = detect(data)
            right += answer in accepted or (form == "utf-8" and answer == "ASCII" and data.isascii())
        figures[row] = (right, total)
    return figures


def our_figures():
    if not os.access(TESTS, os.X_OK):
        return {}
    output = subprocess.run([TESTS, "--gtest_filter=Rows/DetectionCorpus.*"], capture_output=True, text=True).stdout
    figures = {}
    for match in re.finditer(r"^report\s+(\S+)\s+(\d+)/(\d+)", output, re.MULTILINE):
        figures[match.group(1)] = (int(match.group(2)), int(match.group(3)))
    return figures


def share(figure):
    return f"{100 * figure[0] / figure[1]:6.2f}% of {figure[1]:4d}" if figure else "    (not run)"


def main():
    ours = our_figures()
    theirs = uchardet_figures()
    print(f"{'class (reporting half)':24s} {'Vantello':>16s} {'uchardet':>16s}")
    for row, *_ in CLASSES:
        print(f"{row:24s} {share(ours.get(row)):>16s} {share(theirs[row]):>16s}")
    if not ours:
        print(f"(no {TESTS}: run ./test.sh first for the editor's figures)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
