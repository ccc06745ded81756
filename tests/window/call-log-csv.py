#!/usr/bin/env python3
"""Reads back the call log that call_log_save writes, with Python's csv module: every text with
commas, quotes and line breaks comes back as it was, in UTF-8; and the text form holds one line
per log line."""
import csv
import subprocess
import sys
import tempfile
from pathlib import Path

HEADER = ["Time (ms)", "Tab / button", "Call", "Result", "Code", "Status"]
LINES = [
    ['Tab, "one" / two\nlines', 'BridgeChooseAdapter("a,b", "say "hi"\r\nnext")', "0", "0",
     'grün, "gut"'],
    ["USB / Get_VID_PID", "GetUsbVid()", "0", "", ""],
]


def main():
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.argv[1], folder], check=True)
        raw = Path(folder, "log.csv").read_bytes()
        # RFC 4180: every record ends in CRLF.
        assert raw.endswith(b"\r\n") and raw.count(b"\r\n") >= 3, raw
        with open(Path(folder, "log.csv"), newline="", encoding="utf-8") as file:
            rows = list(csv.reader(file, strict=True))
        assert rows[0] == HEADER, rows[0]
        assert len(rows) == 1 + len(LINES), rows
        for row, expected in zip(rows[1:], LINES):
            float(row[0])
            assert row[1:] == expected, (row, expected)

        text = Path(folder, "log.txt").read_text(encoding="utf-8").split("\n")
        assert text[-1] == "" and len(text) == 2 + len(LINES), text
        assert text[0].split("\t") == HEADER, text[0]
        assert text[1].split("\t")[1:] == [
            'Tab, "one" / two\\nlines', 'BridgeChooseAdapter("a,b", "say "hi"\\r\\nnext")', "0",
            "0", 'grün, "gut"'], text[1]
    print("the CSV and the text read back as written")


main()
