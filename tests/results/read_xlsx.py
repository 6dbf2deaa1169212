#!/usr/bin/python3
"""Prints every sheet of an .xlsx as JSON, read by an independent reader: per cell its value,
type, number format and boldness, and per column its width."""
import json
import sys

import openpyxl
from openpyxl.utils import get_column_letter

book = openpyxl.load_workbook(sys.argv[1])
sheets = []
for ws in book.worksheets:
    rows = []
    for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column):
        rows.append([{"value": c.value,
                      "number": isinstance(c.value, (int, float)),
                      "format": c.number_format,
                      "bold": bool(c.font and c.font.b)} for c in row])
    widths = [ws.column_dimensions[get_column_letter(i)].width for i in range(1, ws.max_column + 1)]
    sheets.append({"name": ws.title, "rows": rows, "widths": widths})
json.dump({"sheets": sheets}, sys.stdout)
