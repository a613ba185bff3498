#!/usr/bin/python3
"""Writes the workbook the import sources are tried with, through openpyxl:

Sheet "Staff": a title row, then three rows of text (letters beyond ASCII, a line break), whole
and fractional numbers, dates, dates with a time, truth values; an empty cell in the middle of a
row, and an empty row (row 4) between the rows. Sheet "Courses": two rows of text.
"""
import datetime
import sys

import openpyxl


def main(path):
    book = openpyxl.Workbook()
    staff = book.active
    staff.title = "Staff"
    staff.append(["Name", "Count", "Score", "Start", "Updated", "Active", "Note"])
    staff.append(["Ünal Çelik", 3, 71.5, datetime.date(2024, 3, 5),
                  datetime.datetime(2024, 3, 5, 14, 30), True, "first"])
    staff.append(["Zoë", 0, -0.125, datetime.date(1999, 12, 31),
                  datetime.datetime(2024, 11, 27, 8, 5, 9), False, "line one\nline two"])
    staff.append([])
    staff.append(["R3", None, 1234567, datetime.date(2000, 1, 1), None, True, "last"])
    for row in staff.iter_rows(min_row=2, min_col=4, max_col=5):
        row[0].number_format = "yyyy-mm-dd"
        row[1].number_format = "yyyy-mm-dd hh:mm:ss"
    courses = book.create_sheet("Courses")
    courses.append(["Code", "Title"])
    courses.append(["C1", "Safety"])
    courses.append(["C2", "First aid"])
    book.save(path)


if __name__ == "__main__":
    main(sys.argv[1])
