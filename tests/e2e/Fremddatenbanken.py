#!/usr/bin/python3
"""The day, part eight: a database a colleague names. The company file lies in a
folder of the team (root:zarfin_team 0770) and is opened with /MDB:; zarfin_b, a
colleague in the team, turns the contacts table into an attached table of this
user's private company file (a file of bits 0644 in a folder of 0700) with a plain
SQLite tool. The opening tells which table stays out, its file and why (by a
member of the team, whichever the machine lists first); the customer's contacts
window shows the company's contacts, not the private ones; the private file does
not change by a byte.

    /usr/bin/python3 Fremddatenbanken.py BUILD/src/app
"""
import contextlib
import os
import re
import shutil
import sys

from tag import (als_kollege, einrichten, firma, geteilte_firma, gui, keine_meldung, knopf, kollege, kunde_öffnen,
                 lauf, meldung, prüfen, prüfsumme, schritt, TEAM, teamglieder, WARTEN, wieder_starten, zeilen)

PRIVAT = "Privat: Kontozugang der Inhaberin"

# The colleague's SQLite tool: the catalog row of "Kontakte" made an attached table of `file`.
VERKNÜPFEN = r"""
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=20)
with db:
    db.execute("UPDATE zarfin_jet_catalog SET definition = json_set(definition, '$.attributes', 1073741824, "
               "'$.connect', ?, '$.sourceTable', 'Kontakte') WHERE kind = 'table' "
               "AND json_extract(definition, '$.name') = 'Kontakte'", (";DATABASE=%s;" % sys.argv[2],))
    print(db.total_changes)
"""


def fremddatenbanken(quelle, arbeit):
    a = einrichten(quelle, arbeit)
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
    b = kollege("eine Datenbank, die ein Kollege nennt")
    if not b:
        return
    geteilt, datei = geteilte_firma(a)
    try:
        schritt("Der Kollege macht die Kontakte zur verknüpften Tabelle der privaten Firmendatei")
        # The working folder as a home is, which others may pass; the private folder in it.
        os.chmod(arbeit, 0o711)
        ordner = os.path.join(arbeit, "privat")
        os.mkdir(ordner, 0o700)
        privat = os.path.join(ordner, "PRIVAT.MDB")
        shutil.copyfile(os.path.join(a, "ZARFIN.MDB"), privat)
        with contextlib.closing(firma(ordner, "PRIVAT.MDB")) as db, db:
            db.execute("INSERT INTO Kontakte (KundenNr, Kurzhinweis) VALUES ('1', ?)", (PRIVAT,))
        os.chmod(privat, 0o644)
        vorher = prüfsumme(privat)
        r = als_kollege(b, [sys.executable, "-c", VERKNÜPFEN, datei, privat], capture_output=True, text=True)
        prüfen(r.returncode == 0 and r.stdout.strip() == "1", "der Kollege kann die Tabelle nicht verknüpfen: %s%s"
               % (r.stdout, r.stderr[-500:]))

        schritt("Beim Öffnen: die Meldung nennt die Tabelle, die private Datei und den Grund")
        wieder_starten(a, "/MDB:" + datei)
        box = meldung()
        for teil in ("Die verknüpfte Tabelle „Kontakte“ fehlt: Die Datei %s wird nicht eingebunden" % privat,
                     "ohne diese Tabelle"):
            prüfen(teil in box["text"], "die Meldung beim Öffnen nennt %r nicht: %r" % (teil, box))
        # Whom it names depends on the team's members on this machine: any of them may
        # change the company file, and none but root may search the private folder.
        genannt = re.search("Der Benutzer „([^“]+)“ darf die Firmendatei ändern, den Ordner %s auf dem Weg zur "
                            "Datei %s aber nicht durchsuchen" % (re.escape(ordner), re.escape(privat)), box["text"])
        prüfen(genannt and genannt.group(1) in teamglieder(),
               "die Meldung beim Öffnen nennt kein Mitglied von %s, das den Ordner nicht durchsuchen darf: %r"
               % (TEAM, box))
        gui.dismiss()
        keine_meldung()

        schritt("Das Kontaktfenster des Kunden zeigt keine privaten Kontakte")
        k = kunde_öffnen()
        gui.click(knopf(k, "Kontakte"))
        # The contacts open as a dialog of their own over the customer window.
        w = gui.wait_for(lambda: [f for f in gui.toplevels() if f.get_name() == "Kontakte"], WARTEN,
                         what="the contacts window")[-1]
        inhalt = zeilen(gui.find("table", "Kontakte", root=w))
        prüfen(not any(PRIVAT in str(wert) for zeile in inhalt for wert in zeile.values()),
               "das Kontaktfenster zeigt die privaten Kontakte: %r" % inhalt)
        gui.click(knopf(w, "Schließen"))
        gui.wait_for(lambda: not [f for f in gui.toplevels() if f.get_name() == "Kontakte"], WARTEN,
                     what="the contacts window to close")
        keine_meldung()
        prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
        prüfen(prüfsumme(privat) == vorher, "die private Firmendatei hat sich verändert")
    finally:
        shutil.rmtree(geteilt, ignore_errors=True)


if __name__ == "__main__":
    lauf(fremddatenbanken)
