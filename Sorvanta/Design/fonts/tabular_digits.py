#!/usr/bin/python3
"""Writes a copy of an OpenType font whose default glyphs are its tabular figures.

Qt 6.4 cannot switch on the `tnum` feature of a font, so texts whose digits must keep a fixed
width use a copy in which the character map points straight at the glyphs that `tnum` would
substitute. The copy is renamed so that it installs next to the original.

usage: tabular_digits.py IN OUT FAMILY
"""
import sys

from fontTools.ttLib import TTFont


def tnum_mapping(font):
    gsub = font["GSUB"].table
    mapping = {}
    for record in gsub.FeatureList.FeatureRecord:
        if record.FeatureTag != "tnum":
            continue
        for index in record.Feature.LookupListIndex:
            lookup = gsub.LookupList.Lookup[index]
            if lookup.LookupType != 1:  # only single substitutions change a glyph's width
                continue
            for table in lookup.SubTable:
                mapping.update(table.mapping)
    return mapping


def main(source, target, family):
    font = TTFont(source)
    mapping = tnum_mapping(font)
    digits = [font.getBestCmap()[code] for code in range(0x30, 0x3A)]
    if not all(glyph in mapping for glyph in digits):
        sys.exit(f"{source}: no tabular figures for every digit")
    for table in font["cmap"].tables:
        for code, glyph in list(table.cmap.items()):
            if glyph in mapping:
                table.cmap[code] = mapping[glyph]
    original = font["name"].getDebugName(16) or font["name"].getDebugName(1)
    for record in font["name"].names:
        text = record.toUnicode()
        if record.nameID == 6:
            text = text.replace(original.replace(" ", ""), family.replace(" ", ""), 1)
        elif record.nameID in (1, 3, 4, 16, 18, 21):
            text = text.replace(original, family, 1)
        else:
            continue
        record.string = text
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])
