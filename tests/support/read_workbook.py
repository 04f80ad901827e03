#!/usr/bin/env python3
"""Reads a workbook the program wrote and prints what a clerk would see, as JSON.

For the first sheet: every cell holding a value (row and column from 0) with its type
("n" number, "s" text), value, number format and the text the format shows; the merged
ranges; the frozen panes; column widths in pixels; the page set-up; the repeated rows.
"""
import json
import re
import sys
from decimal import ROUND_HALF_UP, Decimal

import openpyxl
from openpyxl.utils import column_index_from_string, coordinate_to_tuple

FORMAT = re.compile(r'(#,##0|0)(?:\.(0+))?(%|"([^"]*)")?')


def shown(value, number_format):
    """The text the number format shows for value, or None for a format not read here."""
    match = FORMAT.fullmatch(number_format)
    if not match:
        return None
    grouped, zeros, suffix, literal = match.groups()
    places = len(zeros or "")
    number = Decimal(repr(value))
    if suffix == "%":
        number *= 100
    number = number.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    text = format(number, (",." if grouped == "#,##0" else ".") + str(places) + "f")
    if suffix == "%":
        text += "%"
    elif literal is not None:
        text += literal
    return text


def pixels(width):
    """Column width in characters back to the pixels it was set from (7 a character)."""
    return round(width * 7)


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    cells = []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            number = cell.data_type == "n"
            cells.append({
                "row": cell.row - 1,
                "col": cell.column - 1,
                "type": "n" if number else "s",
                "value": cell.value if number else str(cell.value),
                "format": cell.number_format,
                "shown": shown(cell.value, cell.number_format) if number else str(cell.value),
            })
    merges = []
    for merged in sheet.merged_cells.ranges:
        merges.append([merged.min_row - 1, merged.min_col - 1, merged.max_row - 1, merged.max_col - 1])
    freeze = None
    if sheet.freeze_panes:
        row, col = coordinate_to_tuple(sheet.freeze_panes)
        freeze = [row - 1, col - 1]
    widths = {}
    for letter, dimension in sheet.column_dimensions.items():
        if dimension.width:
            for col in range(dimension.min or column_index_from_string(letter), (dimension.max or column_index_from_string(letter)) + 1):
                widths[str(col - 1)] = pixels(dimension.width)
    setup = sheet.page_setup
    json.dump({
        "sheets": book.sheetnames,
        "cells": cells,
        "merges": sorted(merges),
        "freeze": freeze,
        "widths": widths,
        "orientation": setup.orientation,
        "paper": int(setup.paperSize) if setup.paperSize is not None else None,
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr and sheet.sheet_properties.pageSetUpPr.fitToPage),
        # An absent count is the file format's default, 1.
        "fitToWidth": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fitToHeight": 1 if setup.fitToHeight is None else int(setup.fitToHeight),
        "titleRows": (sheet.print_title_rows or "").replace("$", ""),
    }, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
