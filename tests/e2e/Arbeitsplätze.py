#!/usr/bin/python3
"""The day, part five: several workstations. The data backup taken while a second
program saves into the company file unpacks into a whole file with every save
confirmed before it; a colleague's link under a database's name is left out and
named, and a restore of an archive without a whole database is refused. A second program that reaches the company
file through a symbolic link meets the first one's lock and loses nothing; with the lock file removed while the first
one edits, a restore from the second is refused, naming the open database, and the first one's change is saved; while a colleague holds a
read lock on the lock file's guard of number tickets, "Neu" answers within
seconds with the lock message and works again once he lets go. On a small disk
that fills while a quote is typed, F9 names the full disk at once and stores
nothing, and "Abbruch" leaves no document behind unsaid; the disk mounted
read-only is named so when the company file opens. A third workstation starts
past another user's sparse ZARFIN.INI of 100 GB and a file under its old one-run
lock's name, and says so when a layout or the settings cannot be saved. Closing
during an edit asks. A restore beside a colleague's database brings the company
file back and names his file.

    /usr/bin/python3 Arbeitsplätze.py BUILD/src/app
"""
import contextlib
import fcntl
import hashlib
import os
import pwd
import shutil
import sqlite3
import struct
import subprocess
import sys
import time
import zipfile

from tag import (eingabe, einrichten, fenster, firma, gui, hinweisbox, keine_meldung, knopf, kollege, kunde_öffnen,
                 lauf, meldung, neuer_vorgang, programmordner, programmumgebung, prüfen, schritt, WARTEN, wert,
                 zeile_tippen, übersprungen)


def zweites_programm(ordner, firmendatei, name="program2"):
    """A second workstation: its own program folder, the first one's company file.
    It runs on the same display; the one `steuern` names is driven."""
    return gui._spawn(name, ["./zarfin", "/MDB:" + firmendatei], programmumgebung(), cwd=ordner)


def steuern(pid):
    """Drives the program with that process id from now on; its main window comes to the front."""
    gui._s["app_pid"] = pid
    fenster_ids = gui.wait_for(lambda: subprocess.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^Zarfin"], env=gui._s["env"],
        capture_output=True, text=True, timeout=5).stdout.split(), 30, what="the main window of %d" % pid)
    subprocess.run(["xdotool", "windowactivate", "--sync", fenster_ids[0]], env=gui._s["env"], capture_output=True,
                   timeout=10)
    gui.settle()


# A colleague's read lock on the lock file's guard of number tickets, held for as
# long as he likes: reading the lock file is all it takes.
WÄCHTER_HALTEN = r"""
import fcntl, os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOFOLLOW)
fcntl.lockf(fd, fcntl.LOCK_SH | fcntl.LOCK_NB, 1, 4097)
print("hält", flush=True)
time.sleep(600)
"""


def neu_bei_gehaltenem_nummernwächter(ordner, w):
    """While a colleague holds the guard of the number tickets, "Neu" in the customer
    window answers within the few seconds a new number may take, with the lock
    message, and the program stays usable; once he lets go, "Neu" makes the
    customer (given up again with "Abbruch")."""
    schritt("Eine Lesesperre eines Kollegen auf der Sperrdatei hält „Neu“ nur Sekunden auf")
    kunden = wert(ordner, "SELECT Count(*) FROM Kunden")
    halter = subprocess.Popen([sys.executable, "-c", WÄCHTER_HALTEN, os.path.join(ordner, "ZARFIN.ldb")],
                              stdout=subprocess.PIPE, text=True)
    try:
        prüfen(halter.stdout.readline().strip() == "hält", "der Kollege hält den Wächter nicht")
        gui.click(knopf(w, "Neu<F9>"))
        # "Neuen Kunden anlegen" is the first entry of the question that pops up.
        time.sleep(1)
        beginn = time.monotonic()
        gui.press("Down", "Return")
        gesperrt = meldung()
        dauer = time.monotonic() - beginn
        print("Sperrmeldung nach %.1f s" % dauer, flush=True)
        prüfen("Nr: 3260" in gesperrt["text"] and "Nummernvergabe" in gesperrt["text"],
               "keine Sperrmeldung: %r" % gesperrt)
        prüfen(dauer < 10, "die Sperrmeldung kam erst nach %.1f s" % dauer)
        gui.dismiss()
    finally:
        halter.kill()
        halter.wait()
    prüfen(wert(ordner, "SELECT Count(*) FROM Kunden") == kunden, "ein Kunde ohne Nummer angelegt")
    gui.click(knopf(w, "Neu<F9>"))
    time.sleep(1)
    gui.press("Down", "Return")
    knopf(w, "Speichern<F9>")
    keine_meldung()
    prüfen(wert(ordner, "SELECT Count(*) FROM Kunden") == kunden + 1, "„Neu“ legt nach der Sperre keinen Kunden an")
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Neu<F9>")
    keine_meldung()
    prüfen(wert(ordner, "SELECT Count(*) FROM Kunden") == kunden, "„Abbruch“ lässt den neuen Kunden stehen")


# A second program that saves into the company file as fast as it can, through
# SQLite as every workstation does: each save a saved query of its own and a rewrite
# of older ones (4 KB each, so that a save changes pages all over the file), its
# number in the log once the commit has returned; until the end file appears.
SPEICHERT = r"""
import os, sqlite3, sys
db = sqlite3.connect(sys.argv[1], timeout=20, isolation_level=None)
db.create_collation("JET", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
log = open(sys.argv[2], "a", buffering=1)
nr = 0
while not os.path.exists(sys.argv[3]):
    try:
        db.execute("BEGIN IMMEDIATE")
        db.execute("INSERT INTO Filtervorlagen (Tabelle, Suchname, SQLBefehl) VALUES ('Kollege', ?, ?)",
                   (str(nr + 1), "x" * 4000))
        db.execute("UPDATE Filtervorlagen SET SQLBefehl = ? WHERE Tabelle = 'Kollege' AND Nummer % 5 = ?",
                   (chr(97 + nr % 26) * 4000, nr % 5))
        db.execute("COMMIT")
        nr += 1
        log.write("%d\n" % nr)
    except sqlite3.OperationalError:
        if db.in_transaction:
            db.execute("ROLLBACK")
"""


def bestätigt(protokoll):
    """The number of the second program's last save whose commit has returned."""
    with open(protokoll) as datei:
        zeilen = datei.read().split()
    return int(zeilen[-1]) if zeilen else 0


def sichern_aus_dem_menü():
    """Datei › Datensicherung, "Sichern..." and the proposed archive name in the
    company's folder: the message box that follows."""
    gui.click_menu("Datei", "Datensicherung")
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Datensicherung Zarfin"], WARTEN,
                     what="the backup window")[-1]
    gui.click(knopf(d, "Sichern..."))
    gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Datensicherung: Archiv speichern unter"],
                 WARTEN, what="the file dialog of the backup")
    gui.press("Return")
    return hinweisbox()


def sicherung_beim_speichern(a, arbeit):
    """The data backup from the menu, taken while a second program saves into the
    company file: the archive it reports as made holds a company file that passes
    SQLite's integrity check and every save confirmed before the backup began."""
    schritt("Eine Datensicherung, während ein zweites Programm speichert: entpackt ganz, mit jeder bestätigten Speicherung")
    protokoll, ende = os.path.join(arbeit, "speichert.log"), os.path.join(arbeit, "speichert.ende")
    open(protokoll, "w").close()
    zweites = subprocess.Popen(["/usr/bin/python3", "-c", SPEICHERT, os.path.join(a, "ZARFIN.MDB"), protokoll, ende])
    try:
        gui.wait_for(lambda: bestätigt(protokoll) >= 20, WARTEN, what="the second program's saves")
        vorher = bestätigt(protokoll)
        box = sichern_aus_dem_menü()
        gui.dismiss()
        nachher = bestätigt(protokoll)
    finally:
        open(ende, "w").close()
        zweites.wait(60)
    prüfen("Die Datensicherung wurde erstellt" in box["text"], "die Datensicherung meldet: %r" % box)
    archive = [n for n in os.listdir(a) if n.startswith("ZarfinSicherung_") and n.endswith(".zip")]
    prüfen(len(archive) == 1, "kein Archiv der Datensicherung im Firmenordner: %r" % os.listdir(a))
    prüfen(nachher > vorher, "das zweite Programm speicherte während der Sicherung nicht")
    if len(archive) == 1:
        entpackt = os.path.join(arbeit, "entpackt")
        with zipfile.ZipFile(os.path.join(a, archive[0])) as z:
            z.extract("01/ZARFIN.MDB", entpackt)
        kopie = firma(os.path.join(entpackt, "01"))
        try:
            prüfung = kopie.execute("PRAGMA integrity_check").fetchone()[0]
            fehlend = kopie.execute("SELECT ? - Count(*) FROM Filtervorlagen WHERE Tabelle = 'Kollege' "
                                    "AND CAST(Suchname AS INTEGER) <= ?", (vorher, vorher)).fetchone()[0]
        except sqlite3.DatabaseError as fehler:
            prüfung, fehlend = str(fehler), vorher
        kopie.close()
        prüfen(prüfung == "ok", "die gesicherte Firmendatei ist beschädigt: %s" % prüfung)
        prüfen(fehlend == 0, "%d bestätigte Speicherungen fehlen in der Sicherung" % fehlend)
        print("   %d Speicherungen vor, %d nach der Sicherung" % (vorher, nachher), flush=True)
        os.unlink(os.path.join(a, archive[0]))
    with firma(a) as db:
        db.execute("DELETE FROM Filtervorlagen WHERE Tabelle = 'Kollege'")


def zurücksichern_aus_dem_menü(archiv):
    """Datei › Datenrücksicherung of `archiv`, "Zurücksichern" and "Ja": the restore
    window and the restore's message, dismissed."""
    gui.click_menu("Datei", "Datenrücksicherung")
    gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Datenrücksicherung: Archiv wählen"],
                 WARTEN, what="the file dialog of the restore")
    gui.press("ctrl+a")
    gui.type_text(archiv)
    gui.press("Return")
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Datensicherung Zarfin"], WARTEN,
                     what="the restore window")[-1]
    gui.click(knopf(d, "Zurücksichern"))
    hinweisbox()
    # The answer is followed at once by the restore's message: the question is not waited on to close.
    frage = [w for w in gui.toplevels() if gui._is_box(w) and w.get_role_name() == "alert"][-1]
    gui.click(knopf(frage, "Ja"))
    box = gui.wait_for(lambda: [b for b in gui.message_boxes() if b["role"] == "alert" and
                                "Die Rücksicherung" in b["text"]], WARTEN, what="the restore's message")[-1]
    gui.dismiss()
    return d, box


def rücksicherung_neben_der_datei_eines_kollegen(a, arbeit):
    """An archive of yesterday's company file and a colleague's database beside it,
    which the user may not write over: the company file comes back, today's data lie
    in the keep file the message names, and the colleague's file is named and stays."""
    schritt("Eine Rücksicherung lässt die Datenbank eines Kollegen aus, nennt sie und bringt die Firmendatei zurück")
    with firma(a) as db:
        db.execute("INSERT INTO Filtervorlagen (Tabelle, Suchname) VALUES ('Rücksicherung', 'gestern')")
    gestern = os.path.join(arbeit, "gestern.MDB")
    with firma(a) as db, contextlib.closing(sqlite3.connect(gestern)) as kopie:
        db.backup(kopie)
    with firma(a) as db:
        db.execute("UPDATE Filtervorlagen SET Suchname = 'heute' WHERE Tabelle = 'Rücksicherung'")
    kollege_db = os.path.join(a, "NOTIZEN.MDB")
    with open(kollege_db, "w") as datei:
        datei.write("Notizen des Kollegen")
    os.chown(kollege_db, 4711, 4711)
    archiv = os.path.join(arbeit, "gestern.zip")
    with zipfile.ZipFile(archiv, "w") as z:
        z.write(gestern, "01/ZARFIN.MDB")
        z.writestr("01/NOTIZEN.MDB", "aus dem Archiv")
    try:
        _, box = zurücksichern_aus_dem_menü(archiv)
        with open(kollege_db) as datei:
            prüfen(datei.read() == "Notizen des Kollegen", "die Datei des Kollegen wurde überschrieben")
    finally:
        os.unlink(kollege_db)
    prüfen("Die Rücksicherung wurde durchgeführt" in box["text"] and kollege_db in box["text"] and
           "nicht zurückgesichert" in box["text"], "die Rücksicherung meldet: %r" % box)
    prüfen(wert(a, "SELECT Suchname FROM Filtervorlagen WHERE Tabelle = 'Rücksicherung'") == "gestern",
           "die Firmendatei kam nicht zurück")
    halte = [n for n in os.listdir(a) if n.endswith(".SIK")]
    prüfen(len(halte) == 1 and os.path.join(a, halte[0]) in box["text"], "keine genannte Haltedatei: %r" % halte)
    for name in halte:
        with contextlib.closing(firma(a, name)) as db:
            heute = db.execute("SELECT Suchname FROM Filtervorlagen WHERE Tabelle = 'Rücksicherung'").fetchone()
        prüfen(heute == ("heute",), "die Haltedatei hält die Daten von heute nicht: %r" % (heute,))
        os.unlink(os.path.join(a, name))
    with firma(a) as db:
        db.execute("DELETE FROM Filtervorlagen WHERE Tabelle = 'Rücksicherung'")


def sicherung_ohne_fremdes_und_rücksicherung_ohne_datenbank(a, arbeit):
    """A colleague's link under a database's name in the company folder: the data
    backup leaves it out, names it with its owner and backs up the rest. An archive
    whose company file is text: the restore refuses it, says why, and the company
    file stays as it was."""
    schritt("Die Datensicherung lässt die Verknüpfung eines Kollegen aus und nennt sie; "
            "eine Rücksicherung ohne ganze Datenbank wird verweigert")
    verknüpfung = os.path.join(a, "ZZ.MDB")
    os.symlink(os.path.join(a, "ZARFIN.MDB"), verknüpfung)
    os.lchown(verknüpfung, 4711, 4711)
    try:
        box = sichern_aus_dem_menü()
        gui.dismiss()
    finally:
        os.unlink(verknüpfung)
    prüfen("Die Datensicherung wurde erstellt" in box["text"] and "nicht gesichert" in box["text"] and
           verknüpfung in box["text"] and "\u201e4711\u201c" in box["text"],
           "die Datensicherung nennt die ausgelassene Verknüpfung nicht: %r" % box)
    archive = [n for n in os.listdir(a) if n.startswith("ZarfinSicherung_") and n.endswith(".zip")]
    prüfen(len(archive) == 1, "kein Archiv der Datensicherung im Firmenordner: %r" % os.listdir(a))
    for name in archive:
        with zipfile.ZipFile(os.path.join(a, name)) as z:
            namen = z.namelist()
        prüfen("01/ZARFIN.MDB" in namen and "01/ZZ.MDB" not in namen, "das Archiv hält %r" % namen)
        os.unlink(os.path.join(a, name))

    kaputt = os.path.join(arbeit, "kaputt.zip")
    with zipfile.ZipFile(kaputt, "w") as z:
        z.writestr("01/ZARFIN.MDB", "Kein Datenbankinhalt, nur Text.\r\n" * 200)
    with open(os.path.join(a, "ZARFIN.MDB"), "rb") as datei:
        vorher = hashlib.sha256(datei.read()).hexdigest()
    d, box = zurücksichern_aus_dem_menü(kaputt)
    prüfen("Die Rücksicherung ist fehlgeschlagen" in box["text"] and "keine vollständige Datenbankdatei" in box["text"]
           and "Es wurde keine Datei verändert." in box["text"], "die Rücksicherung meldet: %r" % box)
    gui.click(knopf(d, "Schließen"))
    gui.settle()
    with open(os.path.join(a, "ZARFIN.MDB"), "rb") as datei:
        prüfen(hashlib.sha256(datei.read()).hexdigest() == vorher, "die Rücksicherung hat die Firmendatei verändert")
    prüfen(not [n for n in os.listdir(a) if n.endswith(".SIK")], "eine Haltedatei blieb: %r" % os.listdir(a))


def rücksicherung_nach_dem_gdpdu_export(a, arbeit):
    """The tax-audit export puts a database of its own beside the company file: the
    data backup takes it along, and the restore of that backup brings the company
    file back."""
    schritt("Nach dem GDPdU-Export bringen Datensicherung und Rücksicherung die Firmendatei zurück")
    with firma(a) as db:
        db.execute("INSERT INTO Filtervorlagen (Tabelle, Suchname) VALUES ('GDPdU', 'gesichert')")
    gui.click_menu("Datei", "Daten aufbereiten nach GDPdU")
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() ==
                              "Daten für eine Betriebsprüfung aufbereiten (GDPdU)"], WARTEN, what="the GDPdU window")[-1]
    # Without the check of the data, whose report opens a window of its own.
    gui.click(gui.find("check box", "Prüfung der Daten auf eventuelle Speicherfehler", root=d, showing=True))
    gui.click(knopf(d, "Aktionen durchführen und GDPdU-Daten erzeugen"))
    for frage in ("Sollen die Aktionen jetzt durchgeführt werden?", "Möchten Sie jetzt die GDPdU-Datenbank erzeugen?"):
        box = gui.wait_for(lambda: [w for w in gui.toplevels() if gui._is_box(w) and w.get_role_name() == "alert"
                                    and frage in gui._box_info(w)["text"]], WARTEN, what=frage)[-1]
        gui.click(knopf(box, "Ja"))
    fertig = gui.wait_for(lambda: [b for b in gui.message_boxes() if "GDPdU-Datenbank durchgeführt" in b["text"]],
                          WARTEN, what="the export's message")[-1]
    gui.dismiss()
    gui.click(knopf(d, "Schließen"))
    gui.settle()
    exporte = [n for n in os.listdir(a) if "_GDPdU_" in n and n.upper().endswith(".MDB")]
    prüfen(len(exporte) == 1 and os.path.join(a, exporte[0]) in fertig["text"],
           "keine GDPdU-Datenbank neben der Firmendatei: %r" % os.listdir(a))
    box = sichern_aus_dem_menü()
    gui.dismiss()
    prüfen("Die Datensicherung wurde erstellt" in box["text"], "die Datensicherung meldet: %r" % box)
    archive = [n for n in os.listdir(a) if n.startswith("ZarfinSicherung_") and n.endswith(".zip")]
    prüfen(len(archive) == 1, "kein Archiv der Datensicherung im Firmenordner: %r" % os.listdir(a))
    with firma(a) as db:
        db.execute("UPDATE Filtervorlagen SET Suchname = 'heute' WHERE Tabelle = 'GDPdU'")
    for name in archive:
        with zipfile.ZipFile(os.path.join(a, name)) as z:
            prüfen("01/" + exporte[0] in z.namelist(), "das Archiv hält die GDPdU-Datenbank nicht: %r" % z.namelist())
        _, box = zurücksichern_aus_dem_menü(os.path.join(a, name))
        prüfen("Die Rücksicherung wurde durchgeführt" in box["text"], "die Rücksicherung meldet: %r" % box)
        prüfen(wert(a, "SELECT Suchname FROM Filtervorlagen WHERE Tabelle = 'GDPdU'") == "gesichert",
               "die Firmendatei kam nicht zurück")
    for name in os.listdir(a):
        if name in archive or name in exporte or name.endswith(".SIK"):
            os.unlink(os.path.join(a, name))
        elif "_GDPdU_" in name and os.path.isdir(os.path.join(a, name)):
            shutil.rmtree(os.path.join(a, name))
    with firma(a) as db:
        db.execute("DELETE FROM Filtervorlagen WHERE Tabelle = 'GDPdU'")


def beenden(programm, zeit=WARTEN):
    """Closes the driven program's main window as a user does; true when it ended."""
    for kennung in subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(programm.pid), "--name", "^Zarfin"],
                                  env=gui._s["env"], capture_output=True, text=True, timeout=5).stdout.split()[:1]:
        subprocess.run(["wmctrl", "-i", "-c", kennung], env=gui._s["env"], capture_output=True, timeout=5)
    try:
        programm.wait(zeit)
        return True
    except subprocess.TimeoutExpired:
        return False


def fremde_dateien_am_arbeitsplatz(quelle, arbeit):
    """Another user's files where a third workstation's program looks: a sparse
    ZARFIN.INI of 100 GB in its folder and a file under the name its one-run lock
    once had. It starts as always, without a message; a heading click while another
    workstation holds the layout file's lock sorts, and after the lock's wait says
    that the layout was not saved; at the end the settings that cannot be saved name
    the INI's size, and the INI stays as it was."""
    schritt("Fremde Dateien am Arbeitsplatz: eine riesige ZARFIN.INI, eine Datei unter dem alten Sperrnamen")
    c = os.path.join(arbeit, "Platz4")
    programmordner(quelle, c)
    umgebung = programmumgebung()
    ini = os.path.join(c, "ZARFIN.INI")
    with open(ini, "wb") as datei:
        datei.truncate(100 << 30)
    schlüssel = "%s|%s" % (pwd.getpwuid(os.geteuid()).pw_name, c)
    alt = os.path.join(umgebung["TMPDIR"], "zarfin-%s.lock" % hashlib.sha1(schlüssel.encode()).hexdigest()[:20])
    open(alt, "wb").close()
    b = kollege("Dateien eines anderen Benutzers am Arbeitsplatz")
    if b:
        for name in (ini, alt):
            os.chown(name, b.pw_uid, b.pw_gid)
    dritter = gui._spawn("program5", ["./zarfin"], umgebung, cwd=c)
    steuern(dritter.pid)
    gui.find("push button", "Kunden")
    keine_meldung()

    gui.click_menu("Stammdaten", "Kunden-Listen")
    w = fenster("Kunden-Liste")
    tabelle = max(gui.find_all("table", root=w, showing=True), key=lambda t: t.get_table_iface().get_n_columns())
    sperre = os.open(os.path.join(c, "ZarfinTabellenLayout.GRD.lock"), os.O_RDWR | os.O_CREAT, 0o660)
    try:
        fcntl.fcntl(sperre, fcntl.F_OFD_SETLK, struct.pack("hhqqi", fcntl.F_WRLCK, 0, 0, 0, 0))
        # The heading row stands above the rows; its first column begins behind the record selectors.
        ränder = tabelle.get_extents(gui.Atspi.CoordType.SCREEN)
        gui._xdo("mousemove", str(ränder.x + 80), str(ränder.y + 8), "click", "1")
        box = meldung()
    finally:
        os.close(sperre)
    prüfen(box["text"].startswith("Das Tabellenlayout „Kunden-Liste“ konnte nicht gespeichert werden.\r\rDie Sperrdatei ")
           and "hält ein anderer Arbeitsplatz; nach 2 Sekunden" in box["text"], "keine Meldung zum Layout: %r" % box)
    gui.dismiss()
    gui.close_window(w)

    prüfen(not beenden(dritter, 5), "die Einstellungen über der riesigen INI gelten als gespeichert")
    box = meldung()
    prüfen("Sie ist mit 107.374.182.400 Bytes größer" in box["text"], "die Meldung nennt die Größe nicht: %r" % box)
    # OK ends the program, often before the box could be seen closing; so wait for the end.
    gui.click(knopf(next(w for w in gui.toplevels() if gui._is_box(w)), "OK"))
    try:
        dritter.wait(WARTEN)
    except subprocess.TimeoutExpired:
        prüfen(False, "der dritte Arbeitsplatz endet nicht")
    prüfen(os.path.getsize(ini) == 100 << 30, "die riesige INI wurde verändert")
    os.remove(ini)


# ---------------------------------------------------------------- a full disk and a read-only one

def _einhängen(ordner, größe):
    """A small tmpfs at `ordner`; why not, when it cannot be mounted."""
    os.makedirs(ordner, exist_ok=True)
    try:
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=" + größe, "tmpfs", ordner], capture_output=True,
                           text=True, timeout=30)
    except OSError as fehler:
        return str(fehler)
    return None if r.returncode == 0 else (r.stderr.strip() or "mount endet mit %d" % r.returncode)


def _aushängen(ordner):
    subprocess.run(["umount", "-l", ordner], capture_output=True, timeout=30)


def _füllen(ordner):
    """Fills the file system at `ordner` to its last byte."""
    fd = os.open(os.path.join(ordner, "füllung"), os.O_WRONLY | os.O_CREAT | os.O_APPEND)
    try:
        for block in (1 << 16, 4096, 512, 1):
            try:
                while True:
                    os.write(fd, b"\0" * block)
            except OSError:
                pass
    finally:
        os.close(fd)


def _firma_kopieren(ordner, ziel):
    """A consistent copy of the company file, while the first program has it open."""
    with contextlib.closing(firma(ordner)) as quelle, contextlib.closing(sqlite3.connect(ziel)) as kopie:
        quelle.backup(kopie)


def _auf_platte(platte, sql):
    """The rows of a query on the company file on the small disk, closed at once:
    an open file would keep the disk from being mounted read-only."""
    with contextlib.closing(firma(platte)) as db:
        return db.execute(sql).fetchall()


def _leere_hüllen(platte):
    """The new documents stored at "Neu" and never saved."""
    return [z[0] for z in _auf_platte(platte, "SELECT Nummer FROM Vorgang WHERE IdentNr = 'Automatisch'")]


def _vorgänge_öffnen():
    gui.click(gui.find("push button", "Vorgang"))
    return fenster("Vorgänge bearbeiten", 30)


def volle_platte(quelle, arbeit, ordner):
    """A workstation on a copy of the company file on a small disk that fills while a
    quote is typed: F9 names the full disk at once and stores nothing, "Abbruch"
    leaves no document behind without saying so, and with room again the next
    opening of the transaction window removes what stayed. Then the same disk,
    mounted read-only, is named so at the opening."""
    schritt("Speichern auf voller Platte nennt die volle Platte, Abbruch hinterlässt nichts ungesagt")
    platte = os.path.join(arbeit, "Platte")
    grund = _einhängen(platte, "16m")
    if grund:
        übersprungen("volle und schreibgeschützte Platte", "kein tmpfs einzuhängen: " + grund)
        return
    try:
        datei = os.path.join(platte, "ZARFIN.MDB")
        _firma_kopieren(ordner, datei)
        vorher = _auf_platte(platte, "SELECT Count(*), Max(Nummer) FROM Vorgang")
        c = os.path.join(arbeit, "Platz3")
        programmordner(quelle, c)
        programm = zweites_programm(c, datei, "program3")
        steuern(programm.pid)
        v = _vorgänge_öffnen()
        neuer_vorgang(v)
        tabelle = gui.find("table", "Einzelpositionen", root=v)
        zeile_tippen(tabelle, 0, "1", "2")
        gui.press("Down")
        gui.settle()
        _füllen(platte)
        beginn = time.monotonic()
        gui.click(knopf(v, "Speichern<F9>"))
        box = meldung()
        dauer = time.monotonic() - beginn
        prüfen("Nr: 3026" in box["text"] and "Nicht genügend Speicherplatz" in box["text"],
               "die volle Platte wird nicht genannt: %r" % box)
        prüfen("anderer Arbeitsplatz" not in box["text"], "die volle Platte heißt Sperre: %r" % box)
        # Waiting on another session's lock takes five seconds before any message; a machine
        # loaded by a whole test run and a build shows the box up to about 4.5 s late.
        prüfen(dauer < 5, "die volle Platte wird erst nach %.1f s gemeldet" % dauer)
        gui.dismiss()
        gespeichert = "SELECT Count(*) FROM Vorgang WHERE IdentNr <> 'Automatisch' OR Vorgangsart = 'N'"
        prüfen(_auf_platte(platte, gespeichert) == [(wert(ordner, gespeichert),)], "auf voller Platte wurde gespeichert")
        gui.click(knopf(v, "Abbruch"))
        # A message comes before the window is back to browsing.
        gui.wait_for(lambda: gui.message_boxes() or gui.find_all("push button", "Neu<F9>", root=v, showing=True),
                     WARTEN, what="the end of the edit")
        gui.settle()
        boxen = gui.message_boxes()
        hüllen = _leere_hüllen(platte)
        if hüllen:
            prüfen(any("konnte aber nicht wieder entfernt werden" in b["text"] for b in boxen),
                   "Abbruch lässt den Vorgang %r ohne ein Wort zurück: %r" % (hüllen, boxen))
        else:
            prüfen(not boxen, "unerwartete Meldung: %r" % boxen)
        for _ in boxen:
            gui.dismiss()
        knopf(v, "Neu<F9>")
        os.remove(os.path.join(platte, "füllung"))
        gui.close_window(v)
        v = _vorgänge_öffnen()
        keine_meldung()
        prüfen(not _leere_hüllen(platte), "der zurückgebliebene Vorgang bleibt: %r" % _leere_hüllen(platte))
        prüfen(_auf_platte(platte, "SELECT Count(*), Max(Nummer) FROM Vorgang") == vorher,
               "die Vorgänge der Kopie haben sich geändert")
        gui.close_window(v)
        prüfen(beenden(programm), "der Arbeitsplatz auf voller Platte endet nicht")
        nur_lesbare_platte(arbeit, platte)
    finally:
        _aushängen(platte)


def nur_lesbare_platte(arbeit, platte):
    """The same file system mounted read-only before the start: the opening says so."""
    schritt("Eine Firma auf schreibgeschützt eingehängter Platte sagt es beim Öffnen")
    r = subprocess.run(["mount", "-o", "remount,ro", platte], capture_output=True, text=True, timeout=30)
    if r.returncode != 0:
        übersprungen("schreibgeschützte Platte", "nicht schreibgeschützt einzuhängen: " + r.stderr.strip())
        return
    programm = zweites_programm(os.path.join(arbeit, "Platz3"), os.path.join(platte, "ZARFIN.MDB"), "program4")
    gui._s["app_pid"] = programm.pid
    try:
        box = meldung()
    except gui.Timeout:
        box = None
    prüfen(box and "wird nur zum Lesen geöffnet" in box["text"] and "schreibgeschützt eingehängt" in box["text"],
           "das Öffnen sagt nichts vom Schreibschutz: %r" % box)
    if box:
        gui.dismiss()
    steuern(programm.pid)
    keine_meldung()
    prüfen(beenden(programm), "der Arbeitsplatz auf schreibgeschützter Platte endet nicht")


def rücksicherung_ohne_sperrdatei(a, arbeit, erster, zweiter, w1, w2):
    """While the first workstation edits a customer, somebody removes the lock file: a
    restore from the second workstation, which reaches the company file through a
    link, is refused naming the open database, and the first one's change is saved
    into the company file."""
    schritt("Ohne Sperrdatei wird eine Rücksicherung neben einem arbeitenden Platz abgewiesen, kein Text geht verloren")
    firmendatei = os.path.join(a, "ZARFIN.MDB")
    gestern = os.path.join(arbeit, "ohne-sperrdatei.MDB")
    with firma(a) as db, contextlib.closing(sqlite3.connect(gestern)) as kopie:
        db.backup(kopie)
    archiv = os.path.join(arbeit, "ohne-sperrdatei.zip")
    with zipfile.ZipFile(archiv, "w") as z:
        z.write(gestern, "01/ZARFIN.MDB")
    datei = os.stat(firmendatei).st_ino
    steuern(erster)
    gui.click(knopf(w1, "Ändern"))
    eingabe(w1, "Adresse 5", "Tor 4")
    os.unlink(os.path.join(a, "ZARFIN.ldb"))
    steuern(zweiter.pid)
    # A restore starts with no window of the program open.
    gui.close_window(w2)
    _, box = zurücksichern_aus_dem_menü(archiv)
    prüfen("Die Rücksicherung ist fehlgeschlagen" in box["text"] and "von einem anderen Benutzer geöffnet" in box["text"]
           and "Es wurde keine Datei verändert" in box["text"], "die Rücksicherung meldet: %r" % box)
    prüfen(os.stat(firmendatei).st_ino == datei, "die Firmendatei wurde ersetzt")
    for fenster_ in [w for w in gui.toplevels() if w.get_name() == "Datensicherung Zarfin"]:
        gui.close_window(fenster_)
    steuern(erster)
    gui.click(knopf(w1, "Speichern<F9>"))
    knopf(w1, "Neu<F9>")
    keine_meldung()
    prüfen(wert(a, "SELECT Adresse4 || '|' || Adresse5 FROM Kunden WHERE OPKontoNr = '1'") == "z. Hd. Frau Müller|Tor 4",
           "die Änderung des ersten Platzes ging verloren")
    for name in [n for n in os.listdir(a) if n.endswith(".SIK")]:
        os.unlink(os.path.join(a, name))


def arbeitsplätze(quelle, arbeit):
    a = einrichten(quelle, arbeit)
    erster = gui._s["app_pid"]
    sicherung_beim_speichern(a, arbeit)
    sicherung_ohne_fremdes_und_rücksicherung_ohne_datenbank(a, arbeit)
    rücksicherung_neben_der_datei_eines_kollegen(a, arbeit)
    rücksicherung_nach_dem_gdpdu_export(a, arbeit)

    schritt("Ein zweiter Arbeitsplatz ändert denselben Kunden, über eine symbolische Verknüpfung der Firmendatei")
    b = os.path.join(arbeit, "Platz2")
    programmordner(quelle, b)
    verweis = os.path.join(arbeit, "Verweis")
    os.makedirs(verweis, exist_ok=True)
    os.symlink(os.path.join(a, "ZARFIN.MDB"), os.path.join(verweis, "ZARFIN.MDB"))
    zweiter = zweites_programm(b, os.path.join(verweis, "ZARFIN.MDB"))
    steuern(zweiter.pid)
    w2 = kunde_öffnen()
    gui.click(knopf(w2, "Ändern"))
    knopf(w2, "Speichern<F9>")
    eingabe(w2, "Adresse 4", "z. Hd. Frau Müller")
    steuern(erster)
    w1 = kunde_öffnen()
    gui.click(knopf(w1, "Ändern"))
    gesperrt = meldung()
    prüfen("Nr: 3260" in gesperrt["text"], "keine Sperrmeldung: %r" % gesperrt)
    gui.dismiss()
    knopf(w1, "Neu<F9>")
    steuern(zweiter.pid)
    gui.click(knopf(w2, "Speichern<F9>"))
    knopf(w2, "Neu<F9>")
    keine_meldung()
    steuern(erster)
    gui.click(knopf(w1, "Ändern"))
    knopf(w1, "Speichern<F9>")
    prüfen(gui.text(gui.find("text", "Adresse 4", root=w1)) == "z. Hd. Frau Müller",
           "die Änderung des anderen Platzes fehlt")
    eingabe(w1, "Adresse 5", "Tor 3")
    gui.click(knopf(w1, "Speichern<F9>"))
    knopf(w1, "Neu<F9>")
    keine_meldung()
    prüfen(wert(a, "SELECT Adresse4 || '|' || Adresse5 FROM Kunden WHERE OPKontoNr = '1'") == "z. Hd. Frau Müller|Tor 3",
           "eine Änderung ging verloren")
    neu_bei_gehaltenem_nummernwächter(a, w1)
    rücksicherung_ohne_sperrdatei(a, arbeit, erster, zweiter, w1, w2)
    steuern(zweiter.pid)
    prüfen(beenden(zweiter), "der zweite Arbeitsplatz endet nicht")
    volle_platte(quelle, arbeit, a)
    fremde_dateien_am_arbeitsplatz(quelle, arbeit)

    schritt("Schließen während der Bearbeitung fragt")
    steuern(erster)
    gui.click(knopf(w1, "Ändern"))
    eingabe(w1, "Suchname", "Müller-Lüdenscheidt")
    prüfen(not gui.close_program(5), "das Programm endet ohne Frage")
    frage = meldung()
    prüfen("Sollen die Änderungen gespeichert werden?" in frage["text"], "keine Frage beim Schließen: %r" % frage)
    gui.dismiss("Abbrechen")
    prüfen(gui.program_running(), "das Programm endet trotz Abbrechen")
    prüfen(not gui.close_program(5), "das Programm endet ohne Frage")
    meldung()
    # "Ja" saves and ends the program, often before the box could be seen closing; so wait for the end.
    frage = next(w for w in gui.toplevels() if gui._is_box(w))
    gui.click(knopf(frage, "Ja"))
    gui.wait_for(lambda: not gui.program_running(), WARTEN, what="the program to end")
    prüfen(wert(a, "SELECT Suchname FROM Kunden WHERE OPKontoNr = '1'") == "Müller-Lüdenscheidt",
           "die Eingabe beim Schließen ging verloren")


if __name__ == "__main__":
    lauf(arbeitsplätze)
