#!/usr/bin/python3
"""Prints what openpyxl reads from an XLSX workbook's first sheet, one line per line of TSV:

cell  ROW  COLUMN  KIND  VALUE  FONTSTYLE  SIZE  ALIGN
break  ROW

KIND is number, date or text; a date's VALUE is ISO 8601; FONTSTYLE lists bold, italic,
underline (or "-"); ROW and COLUMN count from 1. "break" names the last row before each
horizontal page break.
"""
import datetime
import sys

import openpyxl


def kind_and_text(cell):
    value = cell.value
    if cell.is_date or isinstance(value, (datetime.date, datetime.datetime)):
        return "date", value.isoformat()
    if isinstance(value, bool):
        return "text", str(value)
    if isinstance(value, (int, float)):
        return "number", repr(value)
    return "text", str(value).replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


def font_style(font):
    styles = [name for name, on in (("bold", font.b), ("italic", font.i), ("underline", font.u)) if on]
    return " ".join(styles) or "-"


def main(path):
    sheet = openpyxl.load_workbook(path).worksheets[0]
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind, text = kind_and_text(cell)
            fields = ["cell", cell.row, cell.column, kind, text, font_style(cell.font),
                      cell.font.sz, cell.alignment.horizontal or "general"]
            print("\t".join(str(field) for field in fields))
    for row_break in sheet.row_breaks.brk:
        print(f"break\t{row_break.id}")


if __name__ == "__main__":
    main(sys.argv[1])
