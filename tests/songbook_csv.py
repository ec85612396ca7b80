"""Reads the songbook's CSV table back with Python's csv module, as a
spreadsheet program would: every label and every tag value must come back
exactly, whatever quotes, semicolons, line breaks or characters it holds."""
import csv
import os
import subprocess
import sys
import tempfile

NO_TAGS = None  # a playlist entry missing from the collection

TAG_ORDER = ["#YEAR", "#GENRE", "#EDITION", "#LANGUAGE"]

SONGS = [
    ("ABBA : Waterloo", [("#YEAR", "1974"), ("#LANGUAGE", "English")]),
    ('Sem;i "Colon" : Ti"tle; with ; semicolons', [("#GENRE", 'Pop;"Rock"'), ("#YEAR", "")]),
    ("Zeilen : Umbruch", [("#GENRE", "eins\r\nzwei\ndrei\rvier"), ("#COMMENT", "\n")]),
    ("\u00c4rzte : M\u00e4dchen \u00df \u20ac \U0001f3a4", [("#LANGUAGE", "Deutsch \u201eDE\u201c")]),
    ("  Leer  :  Zeichen  ", [("#EDITION", "  Rand  ")]),
    ("=1+1 : @SUM(A1)", [("#VIDEO", "-2+3")]),
    ("Unbekannt : Song", NO_TAGS),
    ("Zeile ohne Trenner", []),
    ("Doppelt : Tag", [("#YEAR", "erster"), ("#YEAR", "zweiter")]),
]


def expected_columns():
    carried = []
    for _, tags in SONGS:
        for name, _ in tags or []:
            if name not in carried:
                carried.append(name)
    ordered = [name for name in TAG_ORDER if name in carried]
    return ordered + [name for name in carried if name not in ordered]


def main():
    writer = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "songs")
        table = os.path.join(folder, "Songbuch.csv")
        records = ["".join(name + "\x1f" for name in TAG_ORDER) + "\x1e"]
        for label, tags in SONGS:
            fields = [label] + (["\x15"] if tags is NO_TAGS else [x for tag in tags for x in tag])
            records.append("".join(field + "\x1f" for field in fields) + "\x1e")
        with open(source, "w", encoding="utf-8", newline="") as out:
            out.write("".join(records))
        subprocess.run([writer, source, table], check=True)

        with open(table, "rb") as raw:
            assert raw.read(3) == b"\xef\xbb\xbf", "no byte-order mark"
        with open(table, encoding="utf-8-sig", newline="") as text:
            rows = list(csv.reader(text, delimiter=";", quotechar='"', strict=True))

    columns = expected_columns()
    assert rows[0] == ["K\u00fcnstler", "Titel"] + [name[1:] for name in columns], rows[0]
    read = {}
    for row in rows[1:]:
        assert len(row) == len(rows[0]), row
        label = row[1] if row[0] == "" else row[0] + " : " + row[1]
        read[label] = dict(zip(columns, row[2:]))
    wanted = {}
    for label, tags in SONGS:
        values = {name: "" for name in columns}
        for name, value in reversed(tags or []):
            values[name] = value  # the first of a doubled tag counts
        wanted[label] = values
    assert len(rows) - 1 == len(SONGS), "%d rows for %d songs" % (len(rows) - 1, len(SONGS))
    for label in wanted:
        assert label in read, "missing: %r; read: %r" % (label, sorted(read))
        assert read[label] == wanted[label], "%r: %r, not %r" % (label, read[label], wanted[label])
    print("%d songs read back" % len(SONGS))


if __name__ == "__main__":
    main()
