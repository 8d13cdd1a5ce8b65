#!/usr/bin/env python3
"""Builds tests/document/detection_corpus/, the texts the encoding detector is measured on.

Run at development time only, as root on Debian 12:  python3 tools/make_detection_corpus.py

Every text is real text that a Debian package ships; the script installs the packages it reads with
apt-get. The corpus is committed, so the tests need none of them.

  python3-jieba (MIT)      jieba's dictionary: Chinese words and names, some with ASCII ("B超", "T恤").
  fortunes-zh (GPL-3+)    Chinese fortunes: Debian's code of conduct, Tang and Song poems.
  manpages-zh (GFDL-1.2+, GPL-2+ and others, per page)  manual pages in simplified and traditional Chinese.
  unicode-data (Unicode licence)  emoji-test.txt: each emoji with its English name.
  the message catalogues (.mo) and copyright files of the packages in CATALOGUE_PACKAGES, each under its
      own licence (GPL, LGPL, MIT, BSD; the README lists them): interface texts in zh_CN, zh_TW, ru, el,
      fr, de, it and ja, translators' names, and copyright lines.

The per-locale classes, locales/<locale>.txt, take every locale of the catalogues of LOCALE_PACKAGES but
Chinese, where it has at least LOCALE_MINIMUM short non-ASCII lines, cut to LOCALE_CAP lines.

Each class is a UTF-8 text file with one sample per line; a paragraph is one line too. Samples are shuffled
with a fixed seed and dealt alternately into tune/ (for tuning the prices) and report/ (for the figures).
The test encodes the samples to GBK and Big5 itself.
"""

import gettext
import glob
import gzip
import os
import random
import re
import subprocess
import sys

from make_codec_tables import Iconv

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "tests", "document", "detection_corpus")

TEXT_PACKAGES = ["python3-jieba", "fortunes-zh", "manpages-zh", "unicode-data"]
CATALOGUE_PACKAGES = [
    "coreutils", "findutils", "diffutils", "grep", "sed", "tar", "bash", "dpkg", "apt", "libapt-pkg6.0",
    "gettext", "gettext-base", "git", "gnupg-l10n", "iso-codes", "libc-l10n", "libglib2.0-data",
    "libgtk2.0-common", "libgdk-pixbuf2.0-common", "libgstreamer1.0-0", "make", "man-db", "psmisc", "procps",
    "shared-mime-info", "systemd", "wget", "xz-utils", "login", "libpam-runtime", "adduser", "binutils-common",
    "util-linux-locales", "e2fsprogs", "xkb-data", "appstream", "packagekit",
]
# Packages with catalogues in many locales, read for the per-locale classes only, so the classes above stay as
# they were made.
LOCALE_PACKAGES = CATALOGUE_PACKAGES + [
    "util-linux-locales", "libgtk-3-common", "libgtk-4-common", "gnome-desktop3-data", "libxfce4ui-common",
    "libxfce4util-common", "debconf-i18n", "tasksel-data", "libgnomekbd-common", "gnome-menus", "libpeas-common",
    "libsecret-common", "evince-common", "gedit-common",
]
LANGUAGES = ["ru", "el", "fr", "de", "it", "ja"]
SEED = 20240517

# How many samples of each class to keep, before the split.
COUNTS = {
    "short-chinese": 2400, "gbk-also-utf8": 1600, "ru": 600, "el": 600, "fr": 600, "de": 600, "it": 600,
    "ja": 600, "emoji": 400, "names-and-signs": 600, "paragraphs": 160,
}

gbk = Iconv("CP936", "UTF-8")
big5 = Iconv("CP950", "UTF-8")


def install():
    missing = [p for p in TEXT_PACKAGES + LOCALE_PACKAGES
               if subprocess.run(["dpkg", "-s", p], capture_output=True).returncode != 0]
    if missing:
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + missing, check=True)


def package_files(package):
    return subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True).stdout.split("\n")


def catalogues(language):
    """Every message of the packages' catalogues in one language, as (package, msgstr) pairs."""
    for package in CATALOGUE_PACKAGES:
        for path in package_files(package):
            if path.startswith(f"/usr/share/locale/{language}/") and path.endswith(".mo"):
                for key, message in read_catalogue(path).items():
                    if key and isinstance(message, str):
                        yield package, message


def read_catalogue(path):
    """A catalogue's messages; a few old catalogues are not UTF-8, or have a header gettext cannot read, and
    are left out."""
    try:
        with open(path, "rb") as f:
            return gettext.GNUTranslations(f)._catalog
    except (UnicodeDecodeError, LookupError, ValueError):
        return {}


def is_valid_utf8_gbk(text):
    """Whether the text's GBK bytes are also UTF-8 with at least one non-ASCII byte."""
    data = gbk(text.encode())
    if data is None or data.isascii():
        return False
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


CONTROL = re.compile(r"[\x00-\x1f\x7f]")
ESCAPES = re.compile(r"\x1b\[[0-9;]*m")
HAN = re.compile(r"[\u4e00-\u9fff]")


def clean_lines(message):
    for line in message.split("\n"):
        line = line.strip()
        if line and not CONTROL.search(line):
            yield line


# A locale's class needs this many lines to say anything, and is cut to at most LOCALE_CAP of them before the
# split, so the corpus stays small.
LOCALE_MINIMUM = 30
LOCALE_CAP = 400


def locale_lines(used):
    """Every locale's short non-ASCII lines, from every catalogue that LOCALE_PACKAGES ship, Chinese aside:
    {locale: sorted lines}."""
    lines = {}
    owners = {}
    for package in LOCALE_PACKAGES:
        for path in package_files(package):
            match = re.match(r"^/usr/share/locale/([^/]+)/LC_MESSAGES/[^/]+\.mo$", path)
            if not match or match.group(1).startswith("zh"):
                continue
            for key, message in read_catalogue(path).items():
                if not key or not isinstance(message, str):
                    continue
                for line in clean_lines(message):
                    if not line.isascii() and len(line.encode()) <= 80 and "\ufffd" not in line:
                        lines.setdefault(match.group(1), set()).add(line)
                        owners.setdefault(match.group(1), set()).add(package)
    result = {}
    for locale in sorted(lines):
        if len(lines[locale]) >= LOCALE_MINIMUM:
            result[locale] = sorted(lines[locale])
            used.update(owners[locale])
    return result


def short_chinese(used):
    samples = []
    with open("/usr/lib/python3/dist-packages/jieba/dict.txt", encoding="utf-8") as f:
        words = [line.split(" ")[0] for line in f]
    words = [w for w in words if HAN.search(w) and gbk(w.encode())]
    samples += [w for w in random.sample(words, 1200)]
    messages = sorted({line for _, m in catalogues("zh_CN") for line in clean_lines(m)
                       if HAN.search(line) and len(line.encode()) <= 40 and gbk(line.encode())})
    samples += random.sample(messages, COUNTS["short-chinese"] - 1200)
    used.update(["python3-jieba"] + CATALOGUE_PACKAGES)
    hard = [w for w in words if is_valid_utf8_gbk(w)]
    hard += [m for m in messages if is_valid_utf8_gbk(m)]
    return samples, random.sample(hard, min(len(hard), COUNTS["gbk-also-utf8"]))


def foreign(language, used):
    lines = set()
    for package, message in catalogues(language):
        for line in clean_lines(message):
            if not line.isascii() and len(line.encode()) <= 80:
                lines.add(line)
                used.add(package)
    return random.sample(sorted(lines), COUNTS[language])


def emoji():
    samples = []
    with open("/usr/share/unicode/emoji/emoji-test.txt", encoding="utf-8") as f:
        for line in f:
            match = re.match(r"^[0-9A-F ]+; fully-qualified\s+# (\S+) E\d+\.\d+ (.+)$", line)
            if match:
                samples.append(f"{match.group(1)} {match.group(2)}")
    return random.sample(samples, COUNTS["emoji"])


def names_and_signs(used):
    """Copyright lines and translators' names that hold ©, accented letters or other Latin-1 signs."""
    lines = set()
    for package in CATALOGUE_PACKAGES:
        path = f"/usr/share/doc/{package}/copyright"
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    line = line.strip()
                    if not line.isascii() and "\ufffd" not in line and not HAN.search(line) and len(line) < 120:
                        lines.add(line)
                        used.add(package)
    for language in ["fr", "de", "it", "es", "pt", "pl", "cs", "sv", "da", "nb", "fi", "hu", "tr", "ca", "ro"]:
        for package in CATALOGUE_PACKAGES:
            for path in package_files(package):
                if path.startswith(f"/usr/share/locale/{language}/") and path.endswith(".mo"):
                    for line in clean_lines(read_catalogue(path).get("", "")):
                        if line.startswith("Last-Translator:") and not line.isascii():
                            lines.add(line)
                            used.add(package)
    return random.sample(sorted(lines), min(len(lines), COUNTS["names-and-signs"]))


def man_paragraphs(language):
    for page in sorted(glob.glob(f"/usr/share/man/{language}/man*/*.gz")):
        with gzip.open(page, "rt", encoding="utf-8", errors="replace") as f:
            paragraph = []
            for line in f:
                if line.startswith((".", "'")):
                    if paragraph:
                        yield "".join(paragraph)
                    paragraph = []
                    continue
                line = re.sub(r"\\f[BIRP]|\\f\(..|\\[,/&]|\\\(..|\\", "", line.strip())
                paragraph.append(line)
            if paragraph:
                yield "".join(paragraph)


def fortune_paragraphs():
    for name in ["chinese", "tang300", "song100"]:
        with open(f"/usr/share/games/fortunes/{name}", encoding="utf-8") as f:
            for entry in f.read().split("\n%\n"):
                yield "".join(line.strip() for line in ESCAPES.sub("", entry).split("\n"))


def fits(paragraph, converter):
    data = converter(paragraph.encode())
    return (data is not None and 100 <= len(data) <= 2000 and sum(b >= 0x80 for b in data) >= 100
            and "\ufffd" not in paragraph and not CONTROL.search(paragraph))


def paragraphs(used):
    simplified = [p for p in list(fortune_paragraphs()) + list(man_paragraphs("zh_CN")) if fits(p, gbk)]
    traditional = [p for p in man_paragraphs("zh_TW") if fits(p, big5) and fits(p, gbk)]
    traditional += [line for _, m in catalogues("zh_TW") for line in [" ".join(clean_lines(m))]
                    if fits(line, big5) and fits(line, gbk)]
    others = []
    for language in LANGUAGES:
        long_messages = sorted({" ".join(clean_lines(m)) for _, m in catalogues(language)})
        others += random.sample([m for m in long_messages if 100 <= len(m.encode()) <= 2000 and not m.isascii()], 10)
    used.update(["fortunes-zh", "manpages-zh"])
    count = COUNTS["paragraphs"] - len(others)
    return (random.sample(sorted(set(simplified)), count // 2) + random.sample(sorted(set(traditional)), count // 2)
            + others)


def licence(package):
    path = f"/usr/share/doc/{package}/copyright"
    if not os.path.exists(path):
        return "see the package"
    with open(path, encoding="utf-8", errors="replace") as f:
        names = []
        for line in f:
            if line.startswith("License:") and line[8:].strip() and line[8:].strip() not in names:
                names.append(line[8:].strip())
    return ", ".join(names[:4]) if names else "see /usr/share/doc/" + package + "/copyright"


def version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], capture_output=True, text=True).stdout


def write(name, samples):
    random.shuffle(samples)
    for half, part in (("tune", samples[0::2]), ("report", samples[1::2])):
        os.makedirs(os.path.dirname(os.path.join(OUT, half, name)), exist_ok=True)
        with open(os.path.join(OUT, half, name + ".txt"), "w", encoding="utf-8") as f:
            f.writelines(sample + "\n" for sample in part)


def main():
    if os.geteuid() == 0:
        install()
    random.seed(SEED)
    used = set(TEXT_PACKAGES)
    short, hard = short_chinese(used)
    write("short-chinese", short)
    write("gbk-also-utf8", hard)
    for language in LANGUAGES:
        write(language, foreign(language, used))
    write("emoji", emoji())
    write("names-and-signs", names_and_signs(used))
    write("paragraphs", paragraphs(used))
    for locale, lines in locale_lines(used).items():
        write("locales/" + locale, random.sample(lines, min(len(lines), LOCALE_CAP)))
    with open(os.path.join(OUT, "SOURCES.txt"), "w", encoding="utf-8") as f:
        f.write("# Debian 12 packages the corpus was read from: package, version, licences (from its copyright file)\n")
        for package in sorted(used):
            f.write(f"{package}\t{version(package)}\t{licence(package)}\n")


if __name__ == "__main__":
    sys.exit(main())
