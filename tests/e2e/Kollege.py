#!/usr/bin/python3
"""The day, part six: what a colleague writes is data. A colleague in the company
file's group puts the path of the user's private file into an article's
"Variofeld1"; the invoice with that article goes out by mail from the mail window
and as the exported PDF from the print dialog, each time to a local SMTP server:
the user is told which file stays behind and why, the mail carries the readable
data sheet and the PDF the export wrote, and never the private file. A file that
everybody may read in a folder only the user may enter stays behind as well, and an
address that names "--attach" and the private file is refused. With an ACL
entry that lets the colleague write the program folder, the web update refuses to
start the updater and names him. The colleague's script named as the e-invoice
viewer in the company settings never starts, a print file he stores as the
user's ~/.bash_profile is never written, and the user's private photo that he names
as an article's picture file stays out of the printed invoice. The e-invoice file
name he stores leads the preview neither into a hidden folder nor over the user's
file without a question, and the user mask name he stores as a way to the user's
~/.bashrc is neither read nor written.

    /usr/bin/python3 Kollege.py BUILD/src/app
"""
import base64
import email
import email.policy
import grp
import hashlib
import mailbox
import os
import re
import socket
import struct
import subprocess
import time
import zlib

from tag import (als_kollege, druckdialog, eingabe, einrichten, einstellungen, fenster, gui, hinweisbox, ini_eintragen,
                 keine_meldung, knopf, kollege, lauf, meldung, pdf_text, prüfen, rechnung_anlegen, schritt, TEAM, WARTEN,
                 wert)

GEHEIM = b"Gehaltsliste 2026: nur fuer die Inhaberin\n"

# The colleague's own access to the company file, as any SQLite tool gives it. His
# program would keep its journal beside the file, where he may not write; so he
# keeps it in memory.
KOLLEGEN_SQLITE = r"""
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=20)
db.create_collation("JET", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
db.execute("PRAGMA journal_mode = MEMORY")
"""

# The path into the article's field.
VARIOFELD_SETZEN = KOLLEGEN_SQLITE + r"""
with db:
    db.execute("UPDATE Artikel SET Variofeld1 = ? WHERE Nummer = ?", (sys.argv[2], sys.argv[3]))
"""

# A company setting.
EINSTELLUNG_SETZEN = KOLLEGEN_SQLITE + r"""
with db:
    db.execute("DELETE FROM Einstellungen WHERE Einstellung = ?", (sys.argv[2],))
    db.execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)", (sys.argv[2], sys.argv[3]))
"""


class Postfach:
    """A local SMTP server on 127.0.0.1 (aiosmtpd's own, python3-aiosmtpd) that keeps every mail
    in a Maildir; the mails as (message, {attachment name: bytes}, raw bytes)."""

    def __init__(self, ordner):
        self.ordner = ordner
        with socket.socket() as frei:
            frei.bind(("127.0.0.1", 0))
            self.port = frei.getsockname()[1]
        self.server = subprocess.Popen(["/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l", "127.0.0.1:%d" % self.port,
                                        "-c", "aiosmtpd.handlers.Mailbox", ordner], stdout=subprocess.DEVNULL)
        gui.wait_for(self._hört, WARTEN, what="the SMTP server")

    def _hört(self):
        try:
            socket.create_connection(("127.0.0.1", self.port), 1).close()
            return True
        except OSError:
            return False

    def schlüssel(self):
        return set(mailbox.Maildir(self.ordner, create=False).keys())

    def neue(self, bekannt):
        return sorted(self.schlüssel() - bekannt)

    def nächste(self, bekannt):
        """The mail that came besides the `bekannt` ones, once it came."""
        neu = gui.wait_for(lambda: self.neue(bekannt), WARTEN, what="the mail at the SMTP server")
        roh = mailbox.Maildir(self.ordner, create=False).get_bytes(neu[0])
        mail = email.message_from_bytes(roh, policy=email.policy.default)
        return mail, {t.get_filename(): t.get_payload(decode=True) for t in mail.iter_attachments()}, roh

    def ende(self):
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()


def warnung_vor_dem_versand(postfach, bekannt):
    """The message box that comes before the mail goes out; None where the mail came without one."""
    def warnungen():
        return [b for b in gui.message_boxes() if b["role"] == "alert"]

    gui.wait_for(lambda: warnungen() or postfach.neue(bekannt), WARTEN, what="a message box or the mail")
    return (warnungen() or [None])[-1]


def ohne_geheimnis(anhänge, roh):
    """True when nothing of the private file went with the mail: no attachment holds its bytes,
    neither the raw mail nor its base64 form."""
    return (not any(GEHEIM in inhalt for inhalt in anhänge.values()) and GEHEIM not in roh
            and base64.b64encode(GEHEIM)[:40] not in roh.replace(b"\r\n", b""))


def datei_zustand(pfad):
    info = os.lstat(pfad)
    with open(pfad, "rb") as datei:
        return info.st_uid, info.st_gid, info.st_mode, hashlib.sha256(datei.read()).hexdigest()


def artikelanhänge_aus_dem_mailfenster(v, postfach, privat, datenblatt):
    """The mail window of the invoice sends by SMTP with the attachments from "Variofeld1": the
    user is told that the private file stays behind, and why; the mail carries the data sheet."""
    schritt("Das Mailfenster der Rechnung: die private Datei bleibt zurück und wird genannt, das Datenblatt geht mit")
    bekannt = postfach.schlüssel()
    gui.click(knopf(v, "E-Mail"))
    m = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "EMail"], WARTEN,
                     what="the mail window")[-1]
    # A list shows its choice as its name.
    listen = [(c.get_name(), gui.text(c)) for c in gui.find_all("combo box", root=m, showing=True)]
    prüfen(any("aus Variofeld1 ermitteln" in liste for liste in listen),
           "die Dateianhänge kommen nicht aus Variofeld1: %r" % listen)
    eingabe(m, "An", "einkauf@mueller.de")
    eingabe(m, "Betreff", "Ihre Rechnung")
    eingabe(m, "Text", "Anbei das Datenblatt zur Rechnung.")
    gui.click(knopf(m, "Mail senden"))
    box = warnung_vor_dem_versand(postfach, bekannt)
    prüfen(box, "die Mail geht ohne ein Wort zur privaten Datei")
    if box:
        for teil in ("Diese Dateianhänge aus den Artikeldaten werden nicht mitgesendet:", privat,
                     "darf die Firmendatei ändern", "aber nicht lesen", "Eine Datei, deren Pfad in den Artikeldaten "
                     "steht, geht nur mit, wo jeder sie lesen darf, der die Firmendatei ändern darf."):
            prüfen(teil in box["text"], "die Meldung nennt nicht %r: %r" % (teil, box))
        prüfen(datenblatt not in box["text"], "die Meldung nennt das lesbare Datenblatt: %r" % box)
        gui.dismiss()
    mail, anhänge, roh = postfach.nächste(bekannt)
    gui.settle()
    prüfen(not [b for b in gui.message_boxes() if b["role"] == "alert"],
           "unerwartete Meldung beim Senden: %r" % gui.message_boxes())
    prüfen(mail["subject"] == "Ihre Rechnung", "die Mail trägt einen anderen Betreff: %r" % mail["subject"])
    prüfen(sorted(anhänge) == ["Datenblatt.txt"], "die Mail trägt andere Anhänge: %r" % sorted(anhänge))
    prüfen(ohne_geheimnis(anhänge, roh), "die Mail trägt die private Datei")
    gui.click(knopf(m, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "EMail"], WARTEN,
                 what="the mail window to close")


def empfänger_und_privater_ordner(v, postfach, privat, notizen):
    """The mail window again, with the colleague's address that names an option and the private
    file, and with "Variofeld1" naming a file that everybody may read in a folder that only the
    user may enter: the file stays behind, named with the folder; the address is refused and named,
    and nothing reaches the server; with a plain address the mail goes without either file."""
    schritt("Eine Empfängerangabe mit „--attach“ wird abgelehnt, die Datei im privaten Ordner bleibt zurück")
    bekannt = postfach.schlüssel()
    gui.click(knopf(v, "E-Mail"))
    m = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "EMail"], WARTEN,
                     what="the mail window")[-1]
    # What the colleague wrote into the customer's address, as the window takes it over.
    an = eingabe(m, "An", "einkauf@mueller.de;--attach;" + privat)
    prüfen(gui.text(an) == "einkauf@mueller.de;--attach;" + privat, "die Adresse steht anders im Feld: %r" % gui.text(an))
    eingabe(m, "Betreff", "Ihre Rechnung")
    eingabe(m, "Text", "Anbei das Datenblatt zur Rechnung.")
    gui.click(knopf(m, "Mail senden"))
    box = gui.wait_for(lambda: gui.message_boxes() or postfach.neue(bekannt), WARTEN,
                       what="a message box or the mail: %r" % [w.get_name() for w in gui.toplevels()])
    box = (gui.message_boxes() or [None])[-1]
    prüfen(box and notizen in box["text"] and "den Ordner %s" % os.path.dirname(notizen) in box["text"]
           and "aber nicht durchsuchen" in box["text"], "die Datei im privaten Ordner wird nicht genannt: %r" % box)
    if box:
        # The refusal follows at once, in a box of the same title: the count of boxes stays.
        try:
            gui.dismiss()
        except gui.Timeout:
            pass
    gui.wait_for(lambda: [b for b in gui.message_boxes() if "E-Mail-Adresse" in b["text"]] or postfach.neue(bekannt),
                 WARTEN, what="the refusal of the address: %r" % gui.message_boxes())
    box = ([b for b in gui.message_boxes() if "E-Mail-Adresse" in b["text"]] or [None])[-1]
    prüfen(box and "„--attach“" in box["text"] and "keine E-Mail-Adressen" in box["text"]
           and "an niemanden gesendet" in box["text"], "die Empfängerangabe wird nicht abgelehnt: %r" % box)
    if box:
        gui.dismiss()
    gui.settle()
    prüfen(not postfach.neue(bekannt), "eine Mail ging trotz der Empfängerangabe hinaus")
    eingabe(m, "An", "einkauf@mueller.de")
    gui.click(knopf(m, "Mail senden"))
    box = warnung_vor_dem_versand(postfach, bekannt)
    if box:
        gui.dismiss()
    mail, anhänge, roh = postfach.nächste(bekannt)
    prüfen(sorted(anhänge) == ["Datenblatt.txt"], "die Mail trägt andere Anhänge: %r" % sorted(anhänge))
    prüfen(ohne_geheimnis(anhänge, roh) and b"Notizen" not in roh, "die Mail trägt eine private Datei")
    gui.click(knopf(m, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "EMail"], WARTEN,
                 what="the mail window to close")


def export_per_mail(v, a, arbeit, postfach, privat):
    """"Datei als EMail versenden" in the print dialog: the mail carries the PDF the export wrote,
    and with a text, the article's attachments as the mail window takes them."""
    schritt("Die Rechnung als PDF per E-Mail: die Mail trägt das geschriebene PDF, die private Datei bleibt zurück")
    bekannt = postfach.schlüssel()
    nummer = wert(a, "SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'R'")
    pdf = os.path.join(arbeit, "Rechnung_%s.pdf" % nummer)
    druckdialog(v, pdf, verbuchen=False, mail=("einkauf@mueller.de", "Rechnung %s" % nummer, "Anbei Ihre Rechnung."))
    box = warnung_vor_dem_versand(postfach, bekannt)
    prüfen(box and box["text"].startswith("Diese Dateianhänge aus den Artikeldaten werden nicht mitgesendet:")
           and privat in box["text"], "der Druck nennt die private Datei nicht: %r" % box)
    if box:
        gui.dismiss()
    mail, anhänge, roh = postfach.nächste(bekannt)
    gui.wait_for(lambda: not gui.find_all("dialog", "Druckausgabe"), WARTEN, what="the print dialog to close")
    keine_meldung()
    prüfen(sorted(anhänge) == sorted(["Rechnung_%s.pdf" % nummer, "Datenblatt.txt"]),
           "die Mail trägt andere Anhänge: %r" % sorted(anhänge))
    gesendet = anhänge.get("Rechnung_%s.pdf" % nummer, b"")
    with open(pdf, "rb") as datei:
        prüfen(gesendet.startswith(b"%PDF") and gesendet == datei.read(),
               "die Mail trägt nicht das geschriebene PDF: %r" % gesendet[:40])
    text = " ".join(pdf_text(pdf).split())
    prüfen(re.search(r"Rechnungsnummer: %s\b" % nummer, text), "das PDF nennt die Rechnungsnummer %s nicht: %r"
           % (nummer, text[:500]))
    prüfen(ohne_geheimnis(anhänge, roh), "die Mail trägt die private Datei")


def update_bei_fremdem_schreibrecht(a, arbeit, kollege):
    """The web update from a file:// source, while an ACL entry lets the colleague write the
    program folder: the download is offered and fetched, the updater is not started and the
    message names the colleague; the program runs on."""
    schritt("Das Web-Update startet kein Hilfsprogramm in einem Ordner, den der Kollege über die ACL ändern darf")
    gestartet = os.path.join(arbeit, "updater-gestartet")
    updater = os.path.join(a, "RAZuviriz.exe")
    with open(updater, "w") as datei:
        datei.write("#!/bin/sh\ntouch '%s'\n" % gestartet)
    os.chmod(updater, 0o755)
    r = subprocess.run(["setfacl", "-m", "u:%s:rwx" % kollege.pw_name, a], capture_output=True, text=True, timeout=30)
    prüfen(r.returncode == 0, "die ACL lässt sich nicht setzen: %s" % r.stderr.strip())
    try:
        gui.click_menu("?", "Update im Web suchen")
        frage = meldung()
        prüfen("Eine neue Version ist verfügbar" in frage["text"], "keine neue Version angeboten: %r" % frage)
        # The refusal follows the question at once, in a box of the same title.
        gui.click(knopf(next(w for w in gui.toplevels() if gui._is_box(w)), "Ja"))
        box = gui.wait_for(lambda: [b for b in gui.message_boxes() if "Eine neue Version" not in b["text"]], 60,
                           what="the web update's answer")[-1]
        prüfen(box["text"].startswith("Das Update wird nicht gestartet.") and "„%s“" % kollege.pw_name in box["text"]
               and a in box["text"], "die Weigerung nennt den Kollegen nicht: %r" % box)
        gui.dismiss()
        keine_meldung()
        prüfen(gui.program_running(), "das Programm endet ohne Update")
        prüfen(not os.path.exists(gestartet), "das Hilfsprogramm wurde gestartet")
    finally:
        subprocess.run(["setfacl", "-b", a], capture_output=True, timeout=30)


def kollege_schreibt(kollege, skript, *argumente):
    """The colleague's own access to the company file, as any SQLite tool gives it."""
    r = als_kollege(kollege, ["/usr/bin/python3", "-c", skript, *argumente], capture_output=True, text=True)
    prüfen(r.returncode == 0, "der Kollege kann die Firmendatei nicht ändern: %s" % r.stderr[-500:])


def geteilter_ordner(arbeit, kollege):
    """The folder the team shares (root:team 0770) with a script of the colleague's that
    leaves a mark behind when it runs; the script and the mark."""
    geteilt = os.path.join(arbeit, "Geteilt")
    os.makedirs(geteilt, exist_ok=True)
    os.chown(geteilt, 0, grp.getgrnam(TEAM).gr_gid)
    os.chmod(geteilt, 0o770)
    skript, marke = os.path.join(geteilt, "viewer.sh"), os.path.join(geteilt, "gestartet")
    with open(skript, "w") as datei:
        datei.write("#!/bin/sh\ntouch '%s'\n" % marke)
    os.chown(skript, kollege.pw_uid, kollege.pw_gid)
    os.chmod(skript, 0o755)
    return geteilt, skript, marke


def vorschau_aufrufen(v):
    """"Vorschau aufrufen" on the check page of the transaction's "E-Rg" window; the window."""
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    gui.click(gui.find("page tab", "3-Prüfen / Vorschau", root=erg))
    gui.settle()
    gui.click(knopf(erg, "Vorschau aufrufen"))
    return erg


def viewer_des_kollegen(v, a, arbeit, kollege):
    """The colleague names his script as the e-invoice viewer in the company settings:
    "Vorschau aufrufen" starts nothing of his and names the program and why."""
    schritt("Die Vorschau der E-Rechnung startet nicht das Programm, das der Kollege als Viewer einträgt")
    _, skript, marke = geteilter_ordner(arbeit, kollege)
    kollege_schreibt(kollege, EINSTELLUNG_SETZEN, os.path.join(a, "ZARFIN.MDB"), "ExternerViewerERechnungProg", skript)
    erg = vorschau_aufrufen(v)
    box = hinweisbox()
    prüfen(box["text"].startswith("Das Programm „%s“ (als externer Viewer für E-Rechnungen) wird nicht gestartet."
                                  % skript) and "dürfen andere Benutzer" in box["text"],
           "die Vorschau nennt das Programm des Kollegen nicht: %r" % box)
    gui.dismiss()
    time.sleep(1)
    prüfen(not os.path.exists(marke), "das Programm des Kollegen lief")
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")


def heimordner():
    """The home folder the running program has."""
    with open("/proc/%d/environ" % gui._s["app_pid"], "rb") as umgebung:
        werte = dict(z.split(b"=", 1) for z in umgebung.read().split(b"\0") if b"=" in z)
    return werte[b"HOME"].decode()


def druckwahl_des_kollegen(v, a, arbeit, kollege):
    """The colleague stores the invoice print dialog's file as a path through a folder whose
    name holds ".PDF" to the user's ~/.bash_profile: "OK" with the stored choices writes
    nothing into the home and says why."""
    schritt("Die gespeicherte Druckwahl des Kollegen schreibt keine Datei in den Heimordner des Benutzers")
    geteilt, _, _ = geteilter_ordner(arbeit, kollege)
    home = heimordner()
    os.makedirs(os.path.join(geteilt, "{.PDF"), exist_ok=True)
    hinaus = os.path.relpath(home, os.path.join(geteilt, "{.PDF"))
    ziel = os.path.join(geteilt, "{.PDF", hinaus, ".bash_profile")
    kollege_schreibt(kollege, EINSTELLUNG_SETZEN, os.path.join(a, "ZARFIN.MDB"), "VorgabeRPTEinstellungenRVGDruck",
                "3,1,%s,,0,,PDF,0" % ziel)
    vorher = sorted(os.listdir(home))
    gui.click(knopf(v, "Drucken"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Druckausgabe"], WARTEN)[-1]
    offen = gui.text(gui.find("text", "Datei", root=d, showing=True))
    prüfen(offen == ziel, "der Druckdialog bietet %r statt der gespeicherten Wahl %r an" % (offen, ziel))
    gui.click(gui.find("push button", "OK", root=d))
    box = meldung()
    prüfen(box["text"].startswith("Die Exportdatei %s wird nicht geschrieben:" % os.path.join(home, ".bash_profile"))
           and "versteckter Dateiname" in box["text"], "der Druck nennt die verweigerte Datei nicht: %r" % box)
    gui.dismiss()
    gui.settle()
    prüfen(sorted(os.listdir(home)) == vorher and not os.path.exists(os.path.join(home, ".bash_profile")),
           "im Heimordner erscheint eine Datei: %r" % sorted(set(os.listdir(home)) - set(vorher)))


def maskenname_des_kollegen(a, kollege):
    """The colleague stores a way out of the mask folder to the user's ~/.bashrc as the user
    mask of customers and of text blocks: the windows read nothing there and name it; the
    text-block mask designed and saved writes nothing there, says why and stays in the designer."""
    schritt("Der Maskenname des Kollegen führt weder Lesen noch Speichern in den Heimordner des Benutzers")
    bashrc = os.path.join(heimordner(), ".bashrc")
    with open(bashrc, "w") as datei:
        datei.write("# die Einstellungen des Benutzers\n")
    vorher = datei_zustand(bashrc)
    name = os.path.relpath(bashrc, a)
    for stamm in ("Kunden", "Textbaustein"):
        kollege_schreibt(kollege, EINSTELLUNG_SETZEN, os.path.join(a, "ZARFIN.MDB"), "Benutzermaske" + stamm, name)
        kollege_schreibt(kollege, EINSTELLUNG_SETZEN, os.path.join(a, "ZARFIN.MDB"), "Maskenformat" + stamm, "0")
    grund = "Der Name der Benutzermaske „%s“ nennt keine Datei im Maskenordner" % name

    def gelesen_verweigert(was):
        box = meldung()
        prüfen(box["text"].startswith(grund) and "ist kein Dateiname, sondern ein Pfad" in box["text"]
               and box["text"].endswith("es gilt die Standardmaske."),
               "%s nennt den Maskennamen nicht: %r" % (was, box))
        gui.dismiss()

    gui.click(gui.find("push button", "Kunden", showing=True))
    gelesen_verweigert("das Kundenfenster")
    gui.close_window(fenster("Kunden bearbeiten"))
    gui.click_menu("Stammdaten", "Textbausteine bearbeiten")
    gelesen_verweigert("das Textbausteinfenster")
    t = fenster("Textbaustein bearbeiten")
    keine_meldung()
    maskengenerator_einschalten(t)
    gui.click(knopf(t, "Speichern<F9>"))
    box = meldung()
    prüfen(box["text"].startswith(grund) and "Die Maske wird nicht gespeichert." in box["text"],
           "das Speichern nennt den Maskennamen nicht: %r" % box)
    gui.dismiss()
    prüfen(datei_zustand(bashrc) == vorher, "~/.bashrc hat sich verändert")
    gui.click(knopf(t, "Abbruch"))
    gelesen_verweigert("das Verlassen des Maskengenerators")
    keine_meldung()
    gui.close_window(t)
    prüfen(datei_zustand(bashrc) == vorher, "~/.bashrc hat sich verändert")


def maskengenerator_einschalten(t):
    """The mask's menu, as a right click on the mask opens it; its third entry from the
    bottom is "Maskengenerator einschalten"."""
    lage = t.get_extents(gui.Atspi.CoordType.SCREEN)
    gui._xdo("mousemove", str(lage.x + lage.width * 9 // 10), str(lage.y + lage.height * 9 // 10), "click", "3")
    time.sleep(1)
    gui.press("Up", "Up", "Up", "Return")


def firmendatei_als_maske_des_kollegen(a, kollege):
    """The colleague stores the open company file's own name as the text blocks' user mask (the
    data folder is the mask folder): the window reads nothing from it and names it as the open
    database; the mask saved in the designer replaces nothing and says why; the company file stays
    the database the program works in."""
    schritt("Der Kollege nennt die Firmendatei als Maske: sie wird weder gelesen noch ersetzt")
    firmendatei = os.path.join(a, "ZARFIN.MDB")
    kollege_schreibt(kollege, EINSTELLUNG_SETZEN, firmendatei, "BenutzermaskeTextbaustein", "ZARFIN.MDB")
    kollege_schreibt(kollege, EINSTELLUNG_SETZEN, firmendatei, "MaskenformatTextbaustein", "0")
    grund = "Der Name der Benutzermaske „ZARFIN.MDB“ nennt %s, eine Datei (Eigentümer „" % firmendatei

    def verweigert(was, ende):
        box = meldung()
        prüfen(box["text"].startswith(grund) and "eine Datenbank, die Zarfin gerade geöffnet hat." in box["text"]
               and ende in box["text"], "%s nennt die Firmendatei nicht: %r" % (was, box))
        gui.dismiss()

    gui.click_menu("Stammdaten", "Textbausteine bearbeiten")
    verweigert("das Textbausteinfenster", "es gilt die Standardmaske.")
    t = fenster("Textbaustein bearbeiten")
    keine_meldung()
    maskengenerator_einschalten(t)
    gui.click(knopf(t, "Speichern<F9>"))
    verweigert("das Speichern", "Die Maske wird nicht gespeichert")
    gui.click(knopf(t, "Abbruch"))
    verweigert("das Verlassen des Maskengenerators", "es gilt die Standardmaske.")
    keine_meldung()
    gui.close_window(t)
    with open(firmendatei, "rb") as datei:
        prüfen(datei.read(16) == b"SQLite format 3\0", "die Firmendatei ist durch die Maske ersetzt")
    prüfen(wert(a, "SELECT Wert FROM Einstellungen WHERE Einstellung = 'BenutzermaskeTextbaustein'") == "ZARFIN.MDB",
           "die Firmendatei ist nicht mehr die, in der Zarfin arbeitet")


def vorschauname_des_kollegen(v, a, kollege):
    """The colleague stores the e-invoice's file name as a way from the company folder into the
    user's home: the preview writes nothing into a hidden folder and says why, and asks before it
    replaces the user's own XML file, which "Nein" keeps."""
    schritt("Die Vorschau der E-Rechnung schreibt nicht in versteckte Ordner und fragt, bevor sie eine Datei ersetzt")
    home = heimordner()
    os.makedirs(os.path.join(home, ".m2"))
    notizen = os.path.join(home, "Notizen.xml")
    with open(notizen, "w") as datei:
        datei.write("<notizen/>\n")
    vorher = datei_zustand(notizen)
    hinaus = "x/" + os.path.relpath(home, os.path.join(a, "Vorschau_x"))

    def vorschau(name):
        kollege_schreibt(kollege, EINSTELLUNG_SETZEN, os.path.join(a, "ZARFIN.MDB"), "ERgDateiname", name)
        return vorschau_aufrufen(v), hinweisbox()

    def schließen(erg):
        gui.click(knopf(erg, "Schließen"))
        gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                     what="the e-invoice window to close")

    erg, box = vorschau(hinaus + "/.m2/settings")
    prüfen(box["text"].startswith("Fehler beim Erzeugen der Datei") and
           "Der Ordner „%s“ ist versteckt" % os.path.join(home, ".m2") in box["text"],
           "die Vorschau nennt den versteckten Ordner nicht: %r" % box)
    gui.dismiss()
    prüfen(not os.listdir(os.path.join(home, ".m2")), "im versteckten Ordner erscheint eine Datei")
    schließen(erg)

    erg, box = vorschau(hinaus + "/Notizen")
    prüfen(box["text"] == "Die Datei %s existiert bereits. Ersetzen?" % notizen,
           "die Vorschau fragt nicht vor dem Ersetzen: %r" % box)
    gui.dismiss("Nein")
    prüfen(datei_zustand(notizen) == vorher, "die Vorschau hat die Datei des Benutzers ersetzt")
    schließen(erg)


# The articles' picture file.
BILDDATEI_SETZEN = KOLLEGEN_SQLITE + r"""
with db:
    db.execute("UPDATE Artikel SET GrafikDatei = ?", (sys.argv[2],))
"""


def png(pfad, breite, höhe):
    """A plain green PNG of that size, written with the mode 0600."""
    def block(art, daten):
        return struct.pack(">I", len(daten)) + art + daten + struct.pack(">I", zlib.crc32(art + daten))
    zeilen = b"".join(b"\0" + b"\x20\x80\x20" * breite for _ in range(höhe))
    with open(os.open(pfad, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as datei:
        datei.write(b"\x89PNG\r\n\x1a\n" + block(b"IHDR", struct.pack(">IIBBBBB", breite, höhe, 8, 2, 0, 0, 0))
                    + block(b"IDAT", zlib.compress(zeilen)) + block(b"IEND", b""))


def bild_des_kollegen(v, a, arbeit, kollege):
    """The transaction forms show the article's picture file; the colleague names the user's
    private photo there: the invoice printed to PDF leaves it out, and the user is told which
    file and why."""
    schritt("Das Bild, das der Kollege aus den privaten Dateien des Benutzers nennt, bleibt aus dem PDF")
    foto = os.path.join(arbeit, "Foto.png")
    png(foto, 23, 7)
    for name in os.listdir(a):
        if re.fullmatch(r"VGFORM\d+\.LST", name, re.IGNORECASE):
            with open(os.path.join(a, name), encoding="utf-8-sig") as datei:
                nummer = max(int(n) for n in re.findall(r"^\[Objekt(\d+)\]", datei.read(), re.MULTILINE)) + 1
            with open(os.path.join(a, name), "a", encoding="utf-8") as datei:
                datei.write("\n[Objekt%d]\nTyp=Bild\nName=Artikelbild\nLage=150,40,40,30\n"
                            "Bild=Vorgangszeilen.Artikel.GrafikDatei\n" % nummer)
    kollege_schreibt(kollege, BILDDATEI_SETZEN, os.path.join(a, "ZARFIN.MDB"), foto)
    nummer = wert(a, "SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'R'")
    pdf = os.path.join(arbeit, "Rechnung_%s_Bild.pdf" % nummer)
    druckdialog(v, pdf, verbuchen=False)
    box = meldung()
    prüfen(box["text"].startswith("Diese Bilder werden nicht gedruckt:")
           and "die Datei %s aber nicht lesen" % foto in box["text"], "der Druck nennt das private Bild nicht: %r" % box)
    gui.dismiss()
    gui.wait_for(lambda: os.path.exists(pdf) and not gui.find_all("dialog", "Druckausgabe"), WARTEN, what="the PDF " + pdf)
    keine_meldung()
    prüfen(re.search(r"Rechnungsnummer: %s\b" % nummer, " ".join(pdf_text(pdf).split())),
           "das PDF ist nicht die Rechnung %s" % nummer)
    bilder = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True, timeout=30).stdout
    prüfen(not [z for z in bilder.splitlines()[2:] if z.split()[3:5] == ["23", "7"]],
           "das PDF trägt das private Bild: %r" % bilder)


# Appends a text to a file, as any editor or the designer would.
ANHÄNGEN = r"""
import sys
with open(sys.argv[2], "a", encoding="utf-8") as datei:
    datei.write(sys.argv[1])
"""


def projektbild_des_kollegen(v, a, arbeit, kollege):
    """The transaction forms lie where the team edits them with the designer; the colleague
    names the user's private letterhead in them, beside the program's own stamp, which only
    the user may read as well: the invoice printed to PDF leaves the letterhead out, says
    which file and why, and shows the stamp."""
    schritt("Das Bild, das der Kollege im geteilten Formular aus den privaten Dateien des Benutzers nennt, "
            "bleibt aus dem PDF; das Bild des Programms nicht")
    kopf, stempel = os.path.join(arbeit, "Briefkopf.png"), os.path.join(a, "Grafik", "Stempel.png")
    png(kopf, 29, 7)
    png(stempel, 31, 7)
    for name in os.listdir(a):
        if not re.fullmatch(r"VGFORM\d+\.LST", name, re.IGNORECASE):
            continue
        formular = os.path.join(a, name)
        os.chown(formular, -1, grp.getgrnam(TEAM).gr_gid)
        os.chmod(formular, 0o664)
        with open(formular, encoding="utf-8-sig") as datei:
            nummer = max(int(n) for n in re.findall(r"^\[Objekt(\d+)\]", datei.read(), re.MULTILINE)) + 1
        objekte = ("\n[Objekt%d]\nTyp=Bild\nName=Briefkopf\nLage=20,5,40,10\nBild=\"%s\"\n"
                   "[Objekt%d]\nTyp=Bild\nName=Stempel\nLage=150,5,40,10\nBild=\"%s\"\n"
                   % (nummer, kopf, nummer + 1, stempel))
        r = als_kollege(kollege, ["/usr/bin/python3", "-c", ANHÄNGEN, objekte, formular], capture_output=True, text=True)
        prüfen(r.returncode == 0, "der Kollege kann das Formular nicht ändern: %s" % r.stderr[-500:])
    nummer = wert(a, "SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'R'")
    pdf = os.path.join(arbeit, "Rechnung_%s_Projektbild.pdf" % nummer)
    druckdialog(v, pdf, verbuchen=False)
    box = meldung()
    prüfen(box["text"].startswith("Diese Bilder werden nicht gedruckt:") and "darf das Reportprojekt " in box["text"]
           and "die Datei %s aber nicht lesen" % kopf in box["text"] and stempel not in box["text"],
           "der Druck nennt den privaten Briefkopf nicht: %r" % box)
    gui.dismiss()
    gui.wait_for(lambda: os.path.exists(pdf) and not gui.find_all("dialog", "Druckausgabe"), WARTEN, what="the PDF " + pdf)
    keine_meldung()
    bilder = [z.split()[3:5] for z in subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True,
                                                      timeout=30).stdout.splitlines()[2:]]
    prüfen(["29", "7"] not in bilder, "das PDF trägt den privaten Briefkopf: %r" % bilder)
    prüfen(["31", "7"] in bilder, "das PDF trägt den Stempel des Programms nicht: %r" % bilder)


def adresse_mit_anführungszeichen(v, postfach, privat):
    """The colleague's address holds quotes and "=", so that a mail program's command line
    ("to='…'") would take a key of his from it: the mail window refuses it and names it, and
    nothing reaches the server."""
    schritt("Eine Adresse mit Anführungszeichen und „=“ wird abgelehnt und genannt")
    bekannt = postfach.schlüssel()
    gui.click(knopf(v, "E-Mail"))
    m = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "EMail"], WARTEN,
                     what="the mail window")[-1]
    adresse = "attachment='%s'@x.y" % privat
    eingabe(m, "An", adresse)
    eingabe(m, "Betreff", "Ihre Rechnung")
    eingabe(m, "Text", "Anbei die Rechnung.")
    gui.click(knopf(m, "Mail senden"))

    def weigerung():
        boxen = gui.message_boxes()
        if [b for b in boxen if "E-Mail-Adresse" in b["text"]] or postfach.neue(bekannt):
            return True
        # The note on the article's attachments comes first.
        if boxen:
            gui.dismiss()
        return False

    gui.wait_for(weigerung, WARTEN, what="the refusal of the address: %r" % gui.message_boxes())
    box = ([b for b in gui.message_boxes() if "E-Mail-Adresse" in b["text"]] or [None])[-1]
    prüfen(box and box["text"].startswith("„%s“ ist keine E-Mail-Adresse." % adresse)
           and "an niemanden gesendet" in box["text"], "die Adresse wird nicht abgelehnt: %r" % box)
    if box:
        gui.dismiss()
    gui.settle()
    prüfen(not postfach.neue(bekannt), "eine Mail ging an die Adresse hinaus")
    gui.click(knopf(m, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "EMail"], WARTEN,
                 what="the mail window to close")


def update_quelle(arbeit):
    """A file:// update source with a version above the program's: the version text beside the
    download it names and its checksum."""
    quelle = os.path.join(arbeit, "Updatequelle")
    os.makedirs(quelle)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "CMakeLists.txt"),
              encoding="utf-8") as datei:
        version, revision = re.search(r"project\(Zarfin VERSION (\d+)\.(\d+)", datei.read()).groups()
    inhalt = b"Das neue Programm\n"
    with open(os.path.join(quelle, "Zarfin-Update.bin"), "wb") as datei:
        datei.write(inhalt)
    with open(os.path.join(quelle, "Zarfin%s.Txt" % version), "w") as datei:
        datei.write("Version=%s\nRevision=%d\nDatei=Zarfin-Update.bin\nSHA256=%s\n"
                    % (version, int(revision) + 1, hashlib.sha256(inhalt).hexdigest()))
    return "file://" + quelle + "/"


def kollegendaten(quelle, arbeit):
    b = kollege("was ein Kollege schreibt")
    if not b:
        return
    postfach = Postfach(os.path.join(arbeit, "Postfach"))
    try:
        def vorbereiten(ordner):
            ini_eintragen(ordner, "EMail", {"SMTPServer": "127.0.0.1", "SMTPPort": str(postfach.port),
                                            "SMTPTLS": "0", "Absender": "buchhaltung@schmidt-werkzeug.de",
                                            "EMailFunktionWindows": "0", "EMailmitDialog": "0",
                                            "EMailDateianhangArtikeldaten": "1"})
            ini_eintragen(ordner, "WebUpdate", {"Adresse": update_quelle(arbeit)})
            # The seller's country, which the e-invoice's preview needs.
            einstellungen(ordner, {"ZUGFeRDVariableLand": "DE"})

        a = einrichten(quelle, arbeit, vorbereiten)

        schritt("Der Kollege trägt den Pfad einer privaten Datei in ein Artikelfeld ein")
        privat = os.path.join(arbeit, "privat.txt")
        datenblatt = os.path.join(arbeit, "Datenblatt.txt")
        with open(os.open(privat, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "wb") as datei:
            datei.write(GEHEIM)
        with open(datenblatt, "wb") as datei:
            datei.write(b"Schraube M4: Stahl, verzinkt\n")
        os.chmod(datenblatt, 0o644)
        vorher = datei_zustand(privat)
        # The company file as several users share it: its group may change it and reach it.
        firmendatei = os.path.join(a, "ZARFIN.MDB")
        os.chown(firmendatei, -1, grp.getgrnam(TEAM).gr_gid)
        os.chmod(firmendatei, 0o660)
        os.chmod(arbeit, 0o711)
        for nummer, pfad in (("1", privat), ("2", datenblatt)):
            kollege_schreibt(b, VARIOFELD_SETZEN, firmendatei, pfad, nummer)
        prüfen(wert(a, "SELECT group_concat(Variofeld1, '|') FROM (SELECT Variofeld1 FROM Artikel ORDER BY Nummer)")
               == privat + "|" + datenblatt, "die Pfade stehen nicht in den Artikeln")

        schritt("Eine Rechnung mit beiden Artikeln")
        v = rechnung_anlegen(["2", "1"])

        artikelanhänge_aus_dem_mailfenster(v, postfach, privat, datenblatt)
        export_per_mail(v, a, arbeit, postfach, privat)
        viewer_des_kollegen(v, a, arbeit, b)
        druckwahl_des_kollegen(v, a, arbeit, b)
        bild_des_kollegen(v, a, arbeit, b)
        vorschauname_des_kollegen(v, a, b)
        maskenname_des_kollegen(a, b)
        firmendatei_als_maske_des_kollegen(a, b)
        projektbild_des_kollegen(v, a, arbeit, b)
        prüfen(datei_zustand(privat) == vorher, "die private Datei hat sich verändert")

        schritt("Der Kollege nennt eine Datei, die jeder lesen darf, in einem Ordner, den nur der Benutzer betritt")
        ordner = os.path.join(arbeit, "Privatordner")
        os.mkdir(ordner, 0o700)
        notizen = os.path.join(ordner, "Notizen.txt")
        with open(notizen, "wb") as datei:
            datei.write(b"Notizen: " + GEHEIM)
        os.chmod(notizen, 0o644)
        kollege_schreibt(b, VARIOFELD_SETZEN, firmendatei, notizen, "1")
        empfänger_und_privater_ordner(v, postfach, privat, notizen)
        adresse_mit_anführungszeichen(v, postfach, privat)
        prüfen(datei_zustand(privat) == vorher, "die private Datei hat sich verändert")
        gui.close_window(v)
        update_bei_fremdem_schreibrecht(a, arbeit, b)
    finally:
        postfach.ende()


if __name__ == "__main__":
    lauf(kollegendaten)
