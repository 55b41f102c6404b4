#!/usr/bin/env python3
"""Writes data/catalog/mappings/sort2-intl.map, the sort form of search texts.

The sort form is upper case with the accents folded away: the search combo
boxes put typed text into this form before they search sort keys written the
same way. Letters are Latin (with the extended blocks), Greek and Cyrillic;
everything else is left to the mapper, which keeps bytes no rule covers.

  - upper case by the Unicode simple case mapping (one letter for one), and
    ß as SS;
  - Latin and Greek letters lose their combining marks (canonical
    decomposition); the letters that have no decomposition but carry a
    stroke or are ligatures get their base letters (Ø O, Ł L, Æ AE, ...);
  - Cyrillic keeps its own letters (Й is not И) except Ё, sorted as Е;
  - separate combining marks are dropped.

Source: Python's Unicode character database. Usage: generate_sort_map.py [--out DIR]
"""

import argparse
import os
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

FILE_NAME = "sort2-intl.map"

# Letters without a decomposition that sort as their base letters.
BASE_LETTERS = {
    "Ø": "O", "Đ": "D", "Ð": "D", "Ł": "L", "Ħ": "H", "Ŧ": "T", "Ŀ": "L", "Ɨ": "I", "Ƶ": "Z",
    "Æ": "AE", "Œ": "OE", "Þ": "TH", "Ĳ": "IJ", "Ŋ": "N", "ẞ": "SS",
}

RANGES = [
    (0x0061, 0x007A),   # basic Latin small letters
    (0x00C0, 0x024F),   # Latin-1 letters, Latin Extended-A and -B
    (0x0300, 0x036F),   # combining diacritical marks
    (0x0370, 0x03FF),   # Greek
    (0x0400, 0x052F),   # Cyrillic and its supplement
    (0x1E00, 0x1EFF),   # Latin Extended Additional
    (0x1F00, 0x1FFF),   # Greek Extended
]


def hexes(data):
    return " ".join("$%02X" % b for b in data)


def simple_upper(ch):
    up = ch.upper()
    return up if len(up) == 1 else ch


def fold_marks(text):
    return "".join(c for c in unicodedata.normalize("NFD", text) if unicodedata.category(c) != "Mn")


def sort_form(ch):
    """The sort form of one character, or None when it is its own."""
    cp = ord(ch)
    if 0x0300 <= cp <= 0x036F:
        return ""
    if ch == "ß":
        return "SS"
    up = simple_upper(ch)
    if 0x0400 <= cp <= 0x052F:
        return "Е" if up == "Ё" else (up if up != ch else None)
    folded = fold_marks(up)
    folded = "".join(BASE_LETTERS.get(c, c) for c in folded)
    # Folding must leave a letter; a lone mark stays what it is.
    if not folded:
        return None
    return folded if folded != ch else None


def rules():
    lines = []
    for first, last in RANGES:
        for cp in range(first, last + 1):
            ch = chr(cp)
            if unicodedata.category(ch) == "Cn":
                continue
            form = sort_form(ch)
            if form is None:
                continue
            source = ch.encode("utf-8")
            if form == "":
                lines.append("%s -> SKIP # U+%04X" % (hexes(source), cp))
            else:
                lines.append("%s -> PUT %s # U+%04X" % (hexes(source), hexes(form.encode("utf-8")), cp))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "catalog", "mappings"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    lines = rules()
    path = os.path.join(args.out, FILE_NAME)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("# Sort form: upper case, accents folded (Unicode %s)\n" % unicodedata.unidata_version)
        f.write("# Generated from Python's Unicode character database by tools/mappings/generate_sort_map.py;"
                " do not edit.\n")
        for line in lines:
            f.write(line + "\n")
    print("%-40s %7d rules" % (FILE_NAME, len(lines)))


if __name__ == "__main__":
    sys.exit(main())
