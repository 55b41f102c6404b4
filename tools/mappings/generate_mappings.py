#!/usr/bin/env python3
"""Writes the character mapping files of data/catalog/mappings/.

Run by hand when a source table changes; the output is committed. Sources:
  - glibc iconv (through ctypes) for the code pages, ISO 8859, ISO 6937,
    TIS-620, Big5, Big5-HKSCS and GB18030;
  - the Library of Congress MARC-8 code tables as Debian's
    libmarc-charset-perl ships them, dumped by dump_marc8_codetables.pl;
  - yaz-iconv for ISO 5426 (no other table of it is at hand);
  - Python's unicodedata for the combining of separate diacritics.

Usage: generate_mappings.py [--marc8-table FILE.tsv] [--out DIR]
"""

import argparse
import ctypes
import os
import subprocess
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# ---------------------------------------------------------------------------
# glibc iconv

_libc = ctypes.CDLL("libc.so.6", use_errno=True)
_libc.iconv_open.restype = ctypes.c_void_p
_libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
_libc.iconv.restype = ctypes.c_size_t
_libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                        ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
_libc.iconv_close.argtypes = [ctypes.c_void_p]
_ERROR = ctypes.c_size_t(-1).value


class Iconv:
    def __init__(self, to_code, from_code):
        self.cd = _libc.iconv_open(to_code.encode(), from_code.encode())
        if self.cd in (None, _ERROR):
            raise RuntimeError("iconv does not know %s -> %s" % (from_code, to_code))

    def __call__(self, data):
        """The whole conversion of data, or None when iconv refuses any of it."""
        _libc.iconv(self.cd, None, None, None, None)  # initial state
        inbuf = ctypes.create_string_buffer(data, len(data))
        inptr = ctypes.c_char_p(ctypes.addressof(inbuf))
        inleft = ctypes.c_size_t(len(data))
        out = ctypes.create_string_buffer(64 + 8 * len(data))
        outptr = ctypes.c_char_p(ctypes.addressof(out))
        outleft = ctypes.c_size_t(len(out))
        if _libc.iconv(self.cd, ctypes.byref(inptr), ctypes.byref(inleft),
                       ctypes.byref(outptr), ctypes.byref(outleft)) == _ERROR or inleft.value:
            return None
        if _libc.iconv(self.cd, None, None, ctypes.byref(outptr), ctypes.byref(outleft)) == _ERROR:
            return None
        return out.raw[:len(out) - outleft.value]


# ---------------------------------------------------------------------------
# Rule lines


def hexes(data):
    return " ".join("$%02X" % b for b in data)


def put(source, target, note=None):
    line = "%s -> PUT %s" % (hexes(source), hexes(target))
    return line.rstrip() + (" # " + note if note else "")


def put_wild(source_before, source_after, target_before, target_after, note=None):
    """A rule whose source holds one wildcard byte between the two parts and
    whose target puts that byte between its two parts."""
    src = " ".join(filter(None, [hexes(source_before), ".", hexes(source_after)]))
    dst = " ".join(filter(None, [hexes(target_before), ".", hexes(target_after)]))
    return "%s -> PUT %s" % (src, dst) + (" # " + note if note else "")


def alt(source, name):
    return "%s -> ALT %s" % (hexes(source), name)


def skip(source):
    return "%s -> SKIP" % hexes(source)


def u8(text):
    return text.encode("utf-8")


def upoint(cp):
    return "U+%04X" % cp


class Writer:
    def __init__(self, out_dir):
        self.out_dir = out_dir
        self.written = []

    def write(self, file_name, title, source, lines):
        path = os.path.join(self.out_dir, file_name)
        with open(path, "w", encoding="latin-1", newline="\n") as f:
            f.write("# %s\n# Generated from %s by tools/mappings/generate_mappings.py; do not edit.\n" % (title, source))
            for line in lines:
                f.write(line + "\n")
        self.written.append((file_name, len(lines)))


# ---------------------------------------------------------------------------
# Sets that iconv knows


def decode_table(charset, sequences):
    dec = Iconv("UTF-8", charset)
    table = []
    for seq in sequences:
        out = dec(seq)
        if out is not None and out != b"":
            table.append((seq, out))
    return table


def single_byte(charset):
    return decode_table(charset, [bytes([b]) for b in range(256)])


def to_utf8_lines(table):
    return [put(seq, out, " ".join(upoint(ord(c)) for c in out.decode("utf-8"))) for seq, out in table]


def from_utf8_lines(charset, table, extra_chars=()):
    """The reverse of a decode table, as iconv's encoder writes each text."""
    enc = Iconv(charset, "UTF-8")
    seen = set()
    lines = []
    texts = [out for _, out in table] + [u8(c) for c in extra_chars]
    for text in texts:
        if text in seen:
            continue
        seen.add(text)
        encoded = enc(text)
        if encoded:
            lines.append(put(text, encoded))
    return lines


def gen_iconv_sets(w):
    single = [
        # file to UTF-8, file from UTF-8, iconv name, title
        ("Latin1ToUTF8.map", "UTF8ToLatin1.map", "CP1252", "Windows Latin 1 (code page 1252)"),
        ("Latin2ToUTF8.map", "UTF8ToLatin2.map", "CP1250", "Windows Latin 2 (code page 1250)"),
        (None, "UTF8ToEastEurope.map", "CP1250", "Windows East Europe (code page 1250)"),
        ("CyrillicToUTF8.map", "UTF8ToCyrillic.map", "CP1251", "Windows Cyrillic (code page 1251)"),
        ("HebrewToUTF8.map", "UTF8ToHebrew.map", "CP1255", "Windows Hebrew (code page 1255)"),
        ("ArabicToUTF8.map", "UTF8ToArabic.map", "CP1256", "Windows Arabic (code page 1256)"),
        ("Cp850ToUTF8.map", None, "CP850", "code page 850"),
        ("Pc8ToUTF8.map", None, "CP437", "PC-8 (code page 437)"),
        ("tis620toutf8.map", "utf8totis620.map", "TIS-620", "TIS-620 (Thai)"),
        (None, "UTF8ToIso8859-1.map", "ISO-8859-1", "ISO 8859-1"),
        (None, "UTF8ToIso8859-15.map", "ISO-8859-15", "ISO 8859-15"),
    ]
    for to_file, from_file, charset, title in single:
        table = single_byte(charset)
        if to_file:
            w.write(to_file, title + " to UTF-8", "glibc iconv " + charset, to_utf8_lines(table))
        if from_file:
            w.write(from_file, "UTF-8 to " + title, "glibc iconv " + charset, from_utf8_lines(charset, table))

    # ISO 6937: a non-spacing diacritic (C1-CF) precedes its letter.
    seqs = [bytes([b]) for b in range(256)]
    seqs += [bytes([d, b]) for d in range(0xC1, 0xD0) for b in range(0x20, 0x80)]
    table = decode_table("ISO_6937", seqs)
    w.write("Iso6937-2ToUTF8.map", "ISO 6937 to UTF-8", "glibc iconv ISO_6937", to_utf8_lines(table))
    w.write("UTF8ToIso6937-2.map", "UTF-8 to ISO 6937", "glibc iconv ISO_6937", from_utf8_lines("ISO_6937", table))

    # Double-byte sets.
    def dbcs(charset, leads, trails):
        seqs = [bytes([b]) for b in range(0x80)]
        seqs += [bytes([l, t]) for l in leads for t in trails]
        return decode_table(charset, seqs)

    big5 = dbcs("BIG5", range(0x81, 0xFF), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))
    w.write("Big5-TamkangToUTF8.map", "Big5 to UTF-8", "glibc iconv BIG5", to_utf8_lines(big5))
    w.write("UTF8ToBig5-Tamkang.map", "UTF-8 to Big5", "glibc iconv BIG5", from_utf8_lines("BIG5", big5))
    hkscs = dbcs("BIG5-HKSCS", range(0x81, 0xFF), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)))
    w.write("Big5-HKSCSToUTF8.map", "Big5-HKSCS to UTF-8", "glibc iconv BIG5-HKSCS", to_utf8_lines(hkscs))
    w.write("UTF8ToBig5-HKSCS.map", "UTF-8 to Big5-HKSCS", "glibc iconv BIG5-HKSCS",
            from_utf8_lines("BIG5-HKSCS", hkscs))

    # GB18030: one and two bytes, and the four-byte codes of the Basic
    # Multilingual Plane (81 30 81 30 to 84 31 A4 39).
    gb = dbcs("GB18030", range(0x81, 0xFF), list(range(0x40, 0x7F)) + list(range(0x80, 0xFF)))
    four = [bytes([a, b, c, d]) for a in range(0x81, 0x85) for b in range(0x30, 0x3A)
            for c in range(0x81, 0xFF) for d in range(0x30, 0x3A)]
    gb += decode_table("GB18030", four)
    w.write("gb18030toutf8.map", "GB18030 (Basic Multilingual Plane) to UTF-8", "glibc iconv GB18030",
            to_utf8_lines(gb))
    w.write("UTF8ToGB18030.map", "UTF-8 (Basic Multilingual Plane) to GB18030", "glibc iconv GB18030",
            from_utf8_lines("GB18030", gb))


# ---------------------------------------------------------------------------
# MARC-8

# Final byte of a set's escape -> (short name used in mapping names, title).
SETS = {
    "B": ("lat", "basic Latin"),
    "E": ("ansel", "extended Latin (ANSEL)"),
    "2": ("heb", "basic Hebrew"),
    "3": ("ara", "basic Arabic"),
    "4": ("arax", "extended Arabic"),
    "N": ("cyr", "basic Cyrillic"),
    "Q": ("cyrx", "extended Cyrillic"),
    "S": ("grk", "basic Greek"),
    "g": ("gsym", "Greek symbols"),
    "b": ("sub", "subscripts"),
    "p": ("sup", "superscripts"),
    "1": ("cjk", "East Asian (EACC)"),
}
SINGLE_FINALS = ["B", "E", "2", "3", "4", "N", "Q", "S"]
TECHNIQUE1 = {"g": "g", "b": "b", "p": "p"}
G0_SETS = SINGLE_FINALS + ["g", "b", "p", "1"]
G1_SETS = SINGLE_FINALS
ESC = 0x1B


def load_marc8(path):
    """{final: {marc bytes (G0 form): (ucs, combining)}} and {ucs: (final, marc, combining)}."""
    m2u, u2m = {}, {}
    with open(path, encoding="ascii") as f:
        for line in f:
            kind, a, b, c, d = line.rstrip("\n").split("\t")
            if kind == "M":
                final = chr(int(a, 16))
                m2u.setdefault(final, {})[bytes.fromhex(b)] = (int(c, 16), d == "1")
            else:
                u2m[int(a, 16)] = (chr(int(b, 16)), bytes.fromhex(c), d == "1")
    return m2u, u2m


def state_name(g0, g1):
    if g0 == "B" and g1 == "E":
        return "10 2 0"
    return "10 2 %s %s" % (SETS[g0][0], SETS[g1][0])


def state_exists(g0, g1):
    return g0 != "1" or g1 == "E"


def g1_form(marc):
    return bytes(b | 0x80 for b in marc)


def marc8_state_lines(m2u, g0, g1, with_escapes=True):
    lines = []
    g0_table = m2u[g0]
    g1_table = {} if g1 == "B" else m2u[g1]
    if g1 == "B":  # basic Latin in G1
        g1_table = {k: v for k, v in m2u["B"].items() if 0x21 <= k[0] <= 0x7E}

    # Controls (the escape aside) and the blank are common to every set.
    for b in list(range(0x00, 0x1B)) + list(range(0x1C, 0x21)) + [0x7F]:
        lines.append(put(bytes([b]), bytes([b])))

    def graphic(table, to_g1):
        chars, marks = {}, {}
        for marc, (ucs, comb) in table.items():
            if not all(0x21 <= b <= 0x7E for b in marc):
                continue
            src = g1_form(marc) if to_g1 else marc
            (marks if comb else chars)[src] = ucs
        return chars, marks

    g0_chars, g0_marks = graphic(g0_table, False)
    g1_chars, g1_marks = graphic(g1_table, True)
    # Bytes outside the 94-character ranges that the extended Latin set holds.
    specials = {}
    if g1 == "E" or g0 == "E":
        specials = {marc: ucs for marc, (ucs, comb) in m2u["E"].items() if marc[0] >= 0x80}

    for chars in (g0_chars, g1_chars):
        for src, ucs in sorted(chars.items()):
            lines.append(put(src, u8(chr(ucs)), upoint(ucs)))
    for src, ucs in sorted(specials.items()):
        lines.append(put(src, u8(chr(ucs)), upoint(ucs)))

    # A combining mark precedes its base in MARC-8 and follows it in Unicode.
    marks = dict(g0_marks)
    marks.update(g1_marks)
    for src, ucs in sorted(marks.items()):
        lines.append(put(src, u8(chr(ucs) if ucs not in (0xFE21, 0xFE23) else ""), upoint(ucs) + " alone"))
    # The second halves of the ligature and the double tilde: the first
    # half is written as the double diacritic (U+0361, U+0360) that spans
    # both letters, so the second half writes nothing, as yaz reads it.
    def mark_text(ucs):
        return "" if ucs in (0xFE21, 0xFE23) else chr(ucs)
    if g0 == "B":
        # Over a basic Latin base (or a control) the base byte is its own
        # UTF-8. Listed one by one rather than by a wildcard, so that a mark
        # before an escape or a byte without a character leaves that byte to
        # its own rule.
        for src, ucs in sorted(marks.items()):
            for b in list(range(0x00, 0x1B)) + list(range(0x1C, 0x7F)):
                lines.append(put(src + bytes([b]), bytes([b]) + u8(mark_text(ucs))))
            # Bases of the other register, which the wildcard would copy raw.
            for base, bucs in sorted(g1_chars.items()):
                lines.append(put(src + base, u8(chr(bucs) + mark_text(ucs))))
            for src2, ucs2 in sorted(marks.items()):
                lines.append(put(src + src2, u8(mark_text(ucs) + mark_text(ucs2))))
        if g1 == "E":
            for src, ucs in sorted(marks.items()):
                for src2, ucs2 in sorted(marks.items()):
                    lines.append(put_wild(src + src2, b"", b"", u8(mark_text(ucs) + mark_text(ucs2))))
    else:
        # Marks of a set over the letters of that set, and over a blank.
        for own_marks, own_chars in ((g0_marks, g0_chars), (g1_marks, g1_chars)):
            for src, ucs in sorted(own_marks.items()):
                for base, bucs in sorted(own_chars.items()) + [(b" ", 0x20)]:
                    lines.append(put(src + base, u8(chr(bucs) + mark_text(ucs))))

    if with_escapes:
        lines += marc8_escape_lines(g0, g1)
    return lines


def marc8_escape_lines(g0, g1):
    lines = []

    def designate(source, new_g0, new_g1):
        if (new_g0, new_g1) == (g0, g1):
            lines.append(skip(source))  # already in place
        elif state_exists(new_g0, new_g1):
            lines.append(alt(source, state_name(new_g0, new_g1)))
        elif state_exists(new_g0, "E"):
            lines.append(alt(source, state_name(new_g0, "E")))

    for final in SINGLE_FINALS:
        for intermediate in (0x28, 0x2C):
            designate(bytes([ESC, intermediate, ord(final)]), final, g1)
        for intermediate in (0x29, 0x2D):
            designate(bytes([ESC, intermediate, ord(final)]), g0, final)
    designate(bytes([ESC, 0x24, 0x31]), "1", g1)
    designate(bytes([ESC, 0x24, 0x2C, 0x31]), "1", g1)
    for final in ("g", "b", "p"):
        designate(bytes([ESC, ord(final)]), final, g1)
    designate(bytes([ESC, ord("s")]), "B", g1)
    return lines


def gen_marc8(w, m2u, u2m):
    source = "the Library of Congress MARC-8 code tables (libmarc-charset-perl)"
    default = marc8_state_lines(m2u, "B", "E")
    w.write("10-2-1.map", "MARC-8 to UTF-8", source, default)
    w.write("10-2-0.map", "MARC-8 to UTF-8: G0 basic Latin, G1 extended Latin", source, default)
    for g0 in G0_SETS:
        for g1 in G1_SETS:
            if (g0, g1) == ("B", "E") or not state_exists(g0, g1):
                continue
            name = state_name(g0, g1)
            w.write(name.replace(" ", "-") + ".map",
                    "MARC-8 to UTF-8: G0 %s, G1 %s" % (SETS[g0][1], SETS[g1][1]), source,
                    marc8_state_lines(m2u, g0, g1))

    # ALA and ANSI-8: the eight-bit Latin set (basic Latin with ANSEL in G1), no escapes.
    latin = marc8_state_lines(m2u, "B", "E", with_escapes=False)
    w.write("AlaToUTF8.map", "ALA (ANSEL) to UTF-8", source, latin)
    w.write("Ansi8ToUTF8.map", "ANSI-8 (ANSEL) to UTF-8", source, latin)

    w.write("UTF8ToMARC21.map", "UTF-8 to MARC-8", source, utf8_to_marc8_lines(m2u, u2m, True))
    ansel = utf8_to_marc8_lines(m2u, u2m, False)
    w.write("UTF8ToAla.map", "UTF-8 to ALA (ANSEL)", source, ansel)
    w.write("UTF8ToAnsi8.map", "UTF-8 to ANSI-8 (ANSEL)", source, ansel)


def utf8_to_marc8_lines(m2u, u2m, with_escapes):
    """Each character of another set than basic and extended Latin is wrapped
    in its own escape pair; the collapse after the mapping removes the
    redundant ones."""
    lines = []

    def encode(final, marc):
        if final == "B":
            return marc
        if final == "E":
            return g1_form(marc)
        if not with_escapes:
            return None
        if final in TECHNIQUE1:
            return bytes([ESC, ord(final)]) + marc + bytes([ESC, 0x28, 0x42])
        if final == "1":
            return bytes([ESC, 0x24, 0x31]) + marc + bytes([ESC, 0x28, 0x42])
        return bytes([ESC, 0x28, ord(final)]) + marc + bytes([ESC, 0x28, 0x42])

    for b in list(range(0x00, 0x1B)) + list(range(0x1C, 0x21)) + [0x7F]:
        lines.append(put(bytes([b]), bytes([b])))
    # Marks by set, for putting them in front of their base.
    marks = {}   # final -> {ucs: marc}
    chars = {}   # final -> {ucs: marc}
    for ucs, (final, marc, comb) in sorted(u2m.items()):
        if not (0x21 <= marc[0] <= 0x7E or final == "E") or ucs < 0x20:
            if final == "E" and marc[0] >= 0x80:
                lines.append(put(u8(chr(ucs)), marc, upoint(ucs)))
            continue
        enc = encode(final, marc)
        if enc is None:
            continue
        lines.append(put(u8(chr(ucs)), enc, upoint(ucs)))
        (marks if comb else chars).setdefault(final, {})[ucs] = marc

    ansel_marks = marks.get("E", {})
    # A basic Latin base (one byte, the wildcard) followed by one or two marks.
    for m, mb in sorted(ansel_marks.items()):
        lines.append(put_wild(b"", u8(chr(m)), g1_form(mb), b""))
        for m2, mb2 in sorted(ansel_marks.items()):
            lines.append(put_wild(b"", u8(chr(m) + chr(m2)), g1_form(mb + mb2), b""))
    # The double diacritics span two letters: the first half goes before the
    # first letter and the second half before the second one.
    for double, first, second in ((0x361, 0xEB, 0xEC), (0x360, 0xFA, 0xFB)):
        for x in range(0x21, 0x7F):
            lines.append(put_wild(bytes([x]) + u8(chr(double)), b"", bytes([first, x, second]), b""))
    # Extended Latin bases.
    for base, bb in sorted(chars.get("E", {}).items()):
        for m, mb in sorted(ansel_marks.items()):
            lines.append(put(u8(chr(base) + chr(m)), g1_form(mb + bb)))
    # Marks of the other sets over letters of their own set.
    if with_escapes:
        for final, set_marks in sorted(marks.items()):
            if final == "E":
                continue
            for base, bb in sorted(chars.get(final, {}).items()):
                for m, mb in sorted(set_marks.items()):
                    body = mb + bb
                    lines.append(put(u8(chr(base) + chr(m)), encode(final, body)))

    # Precomposed letters whose decomposition the Latin sets hold.
    latin_chars = dict(chars.get("B", {}))
    latin_chars.update({u: g1_form(b) for u, b in chars.get("E", {}).items()})
    for cp in range(0xA0, 0x3000):
        if cp in u2m:
            continue
        decomposition = unicodedata.normalize("NFD", chr(cp))
        if len(decomposition) < 2:
            continue
        base, rest = ord(decomposition[0]), decomposition[1:]
        if base not in latin_chars or not all(ord(c) in ansel_marks for c in rest):
            continue
        body = b"".join(g1_form(ansel_marks[ord(c)]) for c in rest) + latin_chars[base]
        lines.append(put(u8(chr(cp)), body, upoint(cp)))
    return lines


# ---------------------------------------------------------------------------
# ISO 5426, as yaz-iconv reads it


def yaz_decode(data, charset):
    result = subprocess.run(["yaz-iconv", "-f", charset, "-t", "UTF8"], input=data,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return result.stdout if result.returncode == 0 else None


def gen_iso5426(w):
    lines = []
    marks = {}
    for b in range(256):
        if 0xC0 <= b <= 0xDF:
            out = yaz_decode(bytes([b, 0x61]), "ISO5426")
            if out and out.startswith(b"a") and len(out) > 1:
                marks[b] = out[1:]
            continue
        out = yaz_decode(bytes([b]), "ISO5426")
        if out:
            lines.append(put(bytes([b]), out))
    for b, mark in sorted(marks.items()):
        lines.append(put(bytes([b]), mark))
        lines.append(put_wild(bytes([b]), b"", b"", mark))
        for b2, mark2 in sorted(marks.items()):
            lines.append(put_wild(bytes([b, b2]), b"", b"", mark + mark2))
    w.write("iso5426toutf8.map", "ISO 5426 to UTF-8", "yaz-iconv ISO5426", lines)


# ---------------------------------------------------------------------------
# Separate diacritics combined


def gen_combine(w):
    lines = []
    for cp in range(0xA0, 0x30000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        ch = chr(cp)
        if unicodedata.normalize("NFC", ch) != ch:
            continue
        decomposition = unicodedata.normalize("NFD", ch)
        if len(decomposition) < 2:
            continue
        lines.append(put(u8(decomposition), u8(ch), upoint(cp)))
    # Every other byte stays as it is.
    for b in range(256):
        lines.append(put(bytes([b]), bytes([b])))
    w.write("CombineUTF8Diacritics.map", "UTF-8 with separate diacritics to precomposed UTF-8",
            "the Unicode character database (Python unicodedata %s)" % unicodedata.unidata_version, lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--marc8-table", help="output of dump_marc8_codetables.pl")
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "catalog", "mappings"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.marc8_table:
        with open(args.marc8_table, "rb") as f:
            table_text = f.read()
    else:
        table_text = subprocess.run(["perl", os.path.join(HERE, "dump_marc8_codetables.pl")],
                                    stdout=subprocess.PIPE, check=True).stdout
    tmp = os.path.join(args.out, ".marc8.tsv")
    with open(tmp, "wb") as f:
        f.write(table_text)
    m2u, u2m = load_marc8(tmp)
    os.remove(tmp)

    w = Writer(args.out)
    gen_marc8(w, m2u, u2m)
    gen_iconv_sets(w)
    gen_iso5426(w)
    gen_combine(w)
    for name, count in w.written:
        print("%-40s %7d rules" % (name, count))


if __name__ == "__main__":
    sys.exit(main())
