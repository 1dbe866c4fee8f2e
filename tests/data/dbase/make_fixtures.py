#!/usr/bin/python3
# Writes the dBASE III fixtures of the general import tests with Debian's
# python3-dbf (apt install python3-dbf), so the reader is checked against a
# writer other than our own. Run in this folder; the files are committed.
import datetime
import os
import warnings

warnings.simplefilter("ignore")
import dbf

here = os.path.dirname(os.path.abspath(__file__))


def table(name, codepage, rows):
    path = os.path.join(here, name)
    t = dbf.Table(path, "NR C(10); TEXT C(30); PREIS N(10,2); DATUM D; LAGER L; NOTIZ M",
                  dbf_type="db3", codepage=codepage)
    t.open(dbf.READ_WRITE)
    for row in rows:
        t.append(row)
    # One deleted row that the reader must pass over.
    t.append(("GELOESCHT", "weg", 0, None, False, ""))
    dbf.delete(t[-1])
    t.close()


table("ARTIKEL.DBF", "cp1252", [
    ("1", "Müller Straße", 12.5, datetime.date(2026, 12, 14), True, "Zeile 1\rZeile 2"),
    ("2", "Größe XL", 0, None, False, "schon\r\nrichtig\rgemischt"),
    ("3", "ohne Notiz", 1234.56, datetime.date(1999, 1, 31), None, ""),
])
table("Preise.2024.dbf", "cp850", [
    ("7", "Ärger", 7, datetime.date(2024, 2, 29), True, "A" * 600),
])
