#!/usr/bin/env python3
"""Writes deck/SubstituteTable.cpp: the usual substitute of characters a deck's encoding may
lack, from the Unicode character database of the Python that runs this script.

- a CJK compatibility ideograph becomes its unified ideograph (its canonical decomposition);
- a half-width or full-width form becomes its ordinary form (its <narrow> or <wide> mapping);
- a few ideographs outside Shift-JIS become the form Japanese text has long used in their place.
"""
import pathlib
import subprocess
import unicodedata

# Ideographs of JIS X 0213 that Shift-JIS (code page 932) lacks, with their usual stand-in.
USUAL_FORMS = {
    0x20B9F: 0x53F1,  # 𠮟 -> 叱
}


def table():
    pairs = dict(USUAL_FORMS)
    for code in range(0x110000):
        decomposition = unicodedata.decomposition(chr(code)).split()
        compatibility_ideograph = 0xF900 <= code <= 0xFAFF or 0x2F800 <= code <= 0x2FA1F
        if compatibility_ideograph and len(decomposition) == 1:
            pairs[code] = int(decomposition[0], 16)
        elif len(decomposition) == 2 and decomposition[0] in ("<wide>", "<narrow>"):
            pairs[code] = int(decomposition[1], 16)
    return sorted(pairs.items())


def main():
    rows = table()
    lines = [
        "// Written by scripts/substitute-table.py from Unicode " + unicodedata.unidata_version
        + ": run the script, do not edit.",
        '#include "SubstituteTable.h"',
        "",
        "namespace deck {",
        "",
        "const std::array<SubstitutePair, %d> kSubstitutes{{" % len(rows),
    ]
    lines += ["    {0x%05X, 0x%05X}," % row for row in rows]
    lines += ["}};", "", "} // namespace deck", ""]
    target = pathlib.Path(__file__).resolve().parent.parent / "deck" / "SubstituteTable.cpp"
    target.write_text("\n".join(lines), encoding="utf-8")
    header = target.with_suffix(".h")
    header.write_text(
        "#pragma once\n\n#include <array>\n#include <cstdint>\n\nnamespace deck {\n\n"
        "struct SubstitutePair {\n    char32_t character;\n    char32_t substitute;\n};\n\n"
        "// Sorted by character; written by scripts/substitute-table.py.\n"
        "extern const std::array<SubstitutePair, %d> kSubstitutes;\n\n"
        "} // namespace deck\n" % len(rows),
        encoding="utf-8")
    subprocess.run(["clang-format", "-i", str(target), str(header)], check=True)


if __name__ == "__main__":
    main()
