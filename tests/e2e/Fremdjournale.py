#!/usr/bin/python3
"""The day, part seven: a colleague's journals beside the company file. The company
file lies in a folder of the team (root:zarfin_team 0770) and is opened with
/MDB:; zarfin_b, a colleague in the team, writes a journal beside it before the
program opens it. A journal whose end names this user's private file as the
super-journal of several databases is told, naming the journal and its owner, and
neither the private file nor the company file changes; nor does the company file
when b, who may only read it, leaves a valid hot journal with a changed article
price, or a note of his under the journal's name: neither is a journal of the
company file, which opens and shows its price as before.

    /usr/bin/python3 Fremdjournale.py BUILD/src/app
"""
import contextlib
import hashlib
import os
import pwd
import shutil
import struct
import sys

from tag import (als_kollege, einrichten, firma, geteilte_firma, gui, keine_meldung, knopf, kollege, KOLLEGE, lauf,
                 meldung, prüfen, prüfsumme, schritt, stammsatz_anlegen, teamglieder, WARTEN, wieder_starten)

PRIVAT = "Kontozugang: nur für mich\n".encode()


def als_kollege_schreiben(b, pfad, inhalt):
    """The colleague makes the file `pfad` with `inhalt`, with nothing but his own rights."""
    als_kollege(b, [sys.executable, "-c", "import sys; open(sys.argv[1], 'xb').write(sys.stdin.buffer.read())", pfad],
                input=inhalt, check=True)


# ---------------------------------------------------------------- his journals, byte for byte as SQLite's pager writes them

MAGIC = bytes((0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7))
SEKTOR = 512
PRÜFSTART = 0x5a17c3e1


def heißes_journal(vorlage):
    """A hot journal whose rollback into a file of the same page size makes it a copy
    of the database file `vorlage`, page for page."""
    with open(vorlage, "rb") as datei:
        inhalt = datei.read()
    seite = struct.unpack(">H", inhalt[16:18])[0]
    seite = 65536 if seite == 1 else seite
    seiten = len(inhalt) // seite
    # Magic, records, checksum start, pages before the transaction, sector and page size.
    journal = (MAGIC + struct.pack(">5I", seiten, PRÜFSTART, seiten, SEKTOR, seite)).ljust(SEKTOR, b"\0")
    for nummer in range(1, seiten + 1):
        daten = inhalt[(nummer - 1) * seite:nummer * seite]
        # The pager's checksum: every 200th byte from the end of the page on.
        prüfsumme = PRÜFSTART + sum(daten[i] for i in range(seite - 200, 0, -200))
        journal += struct.pack(">I", nummer) + daten + struct.pack(">I", prüfsumme & 0xffffffff)
    return journal


def mit_sammeljournal(journal, name):
    """`journal` with a super-journal record at its end that names `name`."""
    # The pager adds the name's bytes as signed chars.
    prüfsumme = sum(c - 256 if c > 127 else c for c in name) & 0xffffffff
    # The page number of the lock byte stands before the name; SQLite does not read it back.
    return journal + struct.pack(">I", 0x40000000 // 4096 + 1) + name + struct.pack(">II", len(name), prüfsumme) + MAGIC


def schreiber():
    """The team's members but this user, named as the program names them, by name."""
    namen = ["„%s“" % n for n in sorted(teamglieder() - {pwd.getpwuid(os.geteuid()).pw_name})]
    if len(namen) == 1:
        return "der Benutzer " + namen[0]
    return "jeder der Benutzer " + ", ".join(namen[:-1]) + " und " + namen[-1]


# ---------------------------------------------------------------- the openings

def öffnen_meldet(ordner, datei, *erwartet):
    """The program started on the company file `datei` with /MDB:: a message box that
    names the journal, its owner and `erwartet`; after OK the program runs on without
    a company, as the message says that it cannot be opened before the journal is
    gone, and ends when closed. The journal stays the colleague's."""
    journal = datei + "-journal"
    wieder_starten(ordner, "/MDB:" + datei)
    box = meldung()
    for teil in ("Fehler beim Öffnen der Haupt-Datenbank\n" + datei, journal + " ist eine Datei",
                 "Eigentümer „%s“" % KOLLEGE, "bevor sie geöffnet werden kann") + erwartet:
        prüfen(teil in box["text"], "die Meldung beim Öffnen nennt %r nicht: %r" % (teil, box))
    gui.dismiss()
    kunden = gui.find("push button", "Kunden", root=gui.main_window())
    gui.wait_for(lambda: not gui._states(kunden).contains(gui.Atspi.StateType.ENABLED), WARTEN,
                 what="the master data closed without a company")
    keine_meldung()
    prüfen(gui.close_program(WARTEN), "das Programm ohne Firma endet nicht")
    prüfen(os.stat(journal).st_uid == pwd.getpwnam(KOLLEGE).pw_uid, "das Journal des Kollegen ist nicht mehr seines")


def öffnet_wie_zuvor(ordner, datei):
    """The program started on the company file `datei` with /MDB: opens it without a message."""
    wieder_starten(ordner, "/MDB:" + datei)
    kunden = gui.find("push button", "Kunden", root=gui.main_window())
    gui.wait_for(lambda: gui._states(kunden).contains(gui.Atspi.StateType.ENABLED), WARTEN, what="the company")
    keine_meldung()
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")


def preis_ohne_journal(datei):
    """The first article's price in the company file `datei`, read once the colleague's
    file under the journal's name is gone (SQLite alone would play it back)."""
    with contextlib.suppress(FileNotFoundError):
        os.remove(datei + "-journal")
    with contextlib.closing(firma(os.path.dirname(datei), os.path.basename(datei))) as db:
        return db.execute("SELECT Preis FROM Artikel WHERE Nummer = 1").fetchone()[0]


def fremdjournale(quelle, arbeit):
    a = einrichten(quelle, arbeit)
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
    b = kollege("die Journale eines Kollegen")
    if not b:
        return
    geteilt, datei = geteilte_firma(a)
    try:
        journal = datei + "-journal"

        schritt("Ein Journal des Kollegen nennt die private Datei als Sammeljournal")
        privat = os.path.join(arbeit, "privat.txt")
        with open(os.open(privat, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as f:
            f.write(PRIVAT)
        vorher = prüfsumme(datei)
        als_kollege_schreiben(b, journal, mit_sammeljournal(heißes_journal(datei), os.fsencode(privat)))
        öffnen_meldet(a, datei, "„%s“ als Sammeljournal" % privat)
        prüfen(os.path.exists(privat) and os.stat(privat).st_mode & 0o777 == 0o600 and prüfsumme(privat) ==
               hashlib.sha256(PRIVAT).hexdigest(), "die private Datei ist gelöscht oder verändert")
        prüfen(prüfsumme(datei) == vorher, "die Firmendatei hat sich verändert")
        # Whoever looks after the folder removes it; the company file opens as before.
        os.remove(journal)
        öffnet_wie_zuvor(a, datei)

        schritt("Ein Kollege, der nur lesen darf, hinterlässt ein gültiges Journal mit einem geänderten Preis")
        os.chmod(datei, 0o640)
        vorlage = os.path.join(arbeit, "Vorlage")
        os.mkdir(vorlage)
        shutil.copyfile(datei, os.path.join(vorlage, "ZARFIN.MDB"))
        with contextlib.closing(firma(vorlage)) as db, db:
            db.execute("UPDATE Artikel SET Preis = 999 WHERE Nummer = 1")
        vorher = prüfsumme(datei)
        prüfen(prüfsumme(os.path.join(vorlage, "ZARFIN.MDB")) != vorher, "die Vorlage des Kollegen ist unverändert")
        als_kollege_schreiben(b, journal, heißes_journal(os.path.join(vorlage, "ZARFIN.MDB")))
        öffnet_wie_zuvor(a, datei)
        prüfen(preis_ohne_journal(datei) != 999, "das Journal des Kollegen wurde in die Firmendatei gespielt")

        schritt("Ein Kollege, der nur lesen darf, legt eine Notiz unter dem Namen des Journals ab")
        als_kollege_schreiben(b, journal, "Notiz von b".encode())
        öffnet_wie_zuvor(a, datei)
        prüfen(preis_ohne_journal(datei) != 999, "die Firmendatei hat sich verändert")

        schritt("Der Verwalter lässt das Team nur noch lesen, während das Programm das Journal offen hält")
        os.chmod(datei, 0o660)
        wieder_starten(a, "/MDB:" + datei)
        kunden = gui.find("push button", "Kunden", root=gui.main_window())
        gui.wait_for(lambda: gui._states(kunden).contains(gui.Atspi.StateType.ENABLED), WARTEN, what="the company")
        gui.click(kunden)
        stammsatz_anlegen("Kunden bearbeiten", [("Suchname", "Kollegin")], kunde=True)
        prüfen(os.path.isfile(journal), "das Programm hält kein Journal zwischen den Transaktionen")
        os.chmod(datei, 0o640)
        als_kollege(b, [sys.executable, "-c", "import sys; open(sys.argv[1], 'r+b').write(sys.stdin.buffer.read())",
                        journal], input=heißes_journal(os.path.join(vorlage, "ZARFIN.MDB")), check=True)
        gui.click(knopf(gui.main_window(), "Artikel"))
        box = meldung()
        # Every member of the team on this machine may write the journal but not change the company file.
        for teil in (journal + " ist eine Datei", "%s darf es schreiben, aber die Datenbank nicht ändern" % schreiber()):
            prüfen(teil in box["text"], "die Meldung nennt %r nicht: %r" % (teil, box))
        gui.dismiss()
        gui.settle()
        for _ in gui.message_boxes():
            gui.dismiss()
        prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
        prüfen(preis_ohne_journal(datei) != 999, "das Journal des Kollegen wurde in die Firmendatei gespielt")
    finally:
        shutil.rmtree(geteilt, ignore_errors=True)


if __name__ == "__main__":
    lauf(fremdjournale)
