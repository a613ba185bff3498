#!/usr/bin/python3
"""Prints what openpyxl reads from an XLSX workbook, as JSON:

{"sheets": [{"name": ..., "freeze": "A2" or null, "widths": [width of column 1, ...],
             "rows": [[cell, ...], ...]}]}

A cell is {"type": T, "value": V, "format": F, "bold": B}: T is openpyxl's data type (n number,
s text, b Boolean, d date) or null for an empty cell; a date's V is ISO 8601; F is the number format.
"""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def cell_of(cell):
    value = cell.value
    if value is None:
        return {"type": None, "value": None, "format": cell.number_format, "bold": bool(cell.font.b)}
    if isinstance(value, (datetime.date, datetime.datetime)):
        value = value.isoformat()
    return {"type": cell.data_type, "value": value, "format": cell.number_format, "bold": bool(cell.font.b)}


def sheet_of(sheet):
    widths = [sheet.column_dimensions[get_column_letter(column)].width
              for column in range(1, sheet.max_column + 1)]
    rows = [[cell_of(cell) for cell in row] for row in sheet.iter_rows()]
    return {"name": sheet.title, "freeze": sheet.freeze_panes, "widths": widths, "rows": rows}


def main(path):
    book = openpyxl.load_workbook(path)
    print(json.dumps({"sheets": [sheet_of(sheet) for sheet in book.worksheets]}))


if __name__ == "__main__":
    main(sys.argv[1])
