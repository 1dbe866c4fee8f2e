#!/usr/bin/python3
"""A user's day with Zarfin, driven through its accessibility tree under a
virtual display (gui.py): the first start in an empty program folder, a customer
and two articles (19 % and 7 %) entered in the master-data windows, the customer
list exported to an Excel file of the user's choosing, a quote typed
line by line by article number, with windows opened by keys from its open cells,
converted to order confirmation, delivery note
and invoice, the invoice printed to a PDF file with posting ticked (its first
print offers the invoice's own file in the company folder); then the
company file (open amount, stock, journal row) and the PDF's text are checked.
Printing to the same file again, exporting the customer list again (the export
dialog reopened writes the remembered workbook as a workbook) and the "E-Rg"
window's output to an existing file ask before replacing it; after that print and
after the transaction list's export the status still names the file a second
later. The line import takes a web shop's LF file and the same file saved as
UTF-8 with a byte order mark and as UTF-16, refuses one whose mark lies, reads
"2-" as a return and refuses "1/2" by its line; the data export reopened and
switched over the page "Text" writes text under the text name. The invoice as an XRechnung first meets what the new company still lacks, gets
it entered where the message says and then passes the official rules, also for
a customer greeted with "Hr." on address line 1; as a ZUGFeRD file it carries
its e-invoice. The global change window stores a price typed as "1.000" as a
thousand.
A second program on the same company file meets the first one's lock and loses
nothing; while a colleague holds a read lock on the lock file's guard of number
tickets, "Neu" answers within seconds with the lock message and works again once
he lets go; closing during an edit asks. The customer window takes the calculator's
result into an emptied special price, saves nothing on F9 while a special
price's open cell holds "abc" or nothing, tells of a payment condition not in its
list when it is left and when F9 saves it at once (nothing dropped), and ends an edit with one Esc; "Optionen" clicked twice while the program
is held opens one dialog; F3 on "HOLZ" in the quote's new line finds that article.
On a small disk that fills while a quote is typed, F9 names the full disk at once and
stores nothing, and "Abbruch" leaves no document behind unsaid; the disk mounted
read-only is named so when the company file opens.
A third workstation starts past another user's sparse ZARFIN.INI of 100 GB and a
file under its old one-run lock's name, and says so when a layout or the
settings cannot be saved.

    ZARFIN_GUI=.../shared/tools/gui /usr/bin/python3 Tagesablauf.py BUILD/src/app
"""
import contextlib
import fcntl
import hashlib
import os
import pwd
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

# The shared driver; ctest names its folder. Like the other tests of the shared
# folder, the day is skipped (77) on a machine without it; the skip shows in
# the summary.
if not os.path.isfile(os.path.join(os.environ.get("ZARFIN_GUI", ""), "gui.py")):
    print("gui.py fehlt: der Tagesablauf wird übersprungen")
    sys.exit(77)
sys.path.insert(0, os.environ["ZARFIN_GUI"])
import gui  # noqa: E402

# A machine busy with builds answers slowly: every wait of the driver gets longer.
WARTEN = 30
_finden = gui.find


def _geduldig_finden(role=None, name=None, root=None, timeout=WARTEN, **kw):
    return _finden(role, name, root, max(timeout, WARTEN), **kw)


gui.find = _geduldig_finden

FEHLER = []


def prüfen(bedingung, text):
    if not bedingung:
        FEHLER.append(text)
        print("FEHLER:", text, flush=True)


def schritt(text):
    print("--", text, flush=True)


def programmordner(quelle, ziel):
    """A program folder as an installation has it: the program, the template, the
    pictures and the default reports; no company file yet."""
    os.makedirs(ziel)
    for name in ("zarfin", "ZARF.MDB"):
        shutil.copy2(os.path.join(quelle, name), ziel)
    for name in ("Grafik", "Standardreports"):
        shutil.copytree(os.path.join(quelle, name), os.path.join(ziel, name))


def firma(ordner):
    db = sqlite3.connect(os.path.join(ordner, "ZARFIN.MDB"), timeout=10)
    # The engine compares texts as Jet does, without regard to case; this finds the same rows.
    db.create_collation("JET", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
    return db


def wert(ordner, sql, *parameter):
    with firma(ordner) as db:
        zeile = db.execute(sql, parameter).fetchone()
    return zeile[0] if zeile else None


# ---------------------------------------------------------------- driving the windows

def fenster(titel, zeit=WARTEN):
    """The work window with that title, once it is open."""
    return gui.wait_for(lambda: next((c for c in gui.mdi_children() if c.get_name() == titel), None), zeit,
                        what="window %r" % titel)


def knopf(wurzel, name, zeit=WARTEN):
    return gui.find("push button", name, root=wurzel, timeout=zeit, showing=True)


def eingabe(wurzel, name, text, zeit=WARTEN):
    """Types into the input with that accessible name, as a user does: click, select all, type."""
    feld = gui.find("text", name, root=wurzel, timeout=zeit, showing=True)
    gui.click(feld)
    gui.press("ctrl+a")
    gui.type_text(text)
    return feld


def meldung(zeit=WARTEN):
    """The newest message box (title, text, buttons)."""
    return gui.wait_message_box(zeit)


def keine_meldung():
    gui.settle()
    boxen = gui.message_boxes()
    prüfen(not boxen, "unerwartete Meldung: %r" % boxen)
    for _ in boxen:
        gui.dismiss()


def hinweisbox(zeit=WARTEN):
    """The newest message box, while a dialog under it stays open."""
    return gui.wait_for(lambda: [b for b in gui.message_boxes() if b["role"] == "alert"], zeit,
                        what="a message box")[-1]


def zelle(tabelle, zeile, spalte):
    """The accessible of a table cell; `spalte` by its heading."""
    t = tabelle.get_table_iface()
    köpfe = [gui.text(t.get_column_header(c)).replace("\n", " ") for c in range(t.get_n_columns())]
    return t.get_accessible_at(zeile, köpfe.index(spalte))


def zeilen(tabelle):
    """Rows of a table as dictionaries by heading (line breaks in headings as blanks)."""
    inhalt = gui.table(tabelle)
    köpfe = [k.replace("\n", " ") for k in inhalt[0]]
    return [dict(zip(köpfe, z)) for z in inhalt[1:]]


def stammsatz_anlegen(titel, werte, haken=(), kunde=False):
    """A new record in the master-data window: "Neu", the values typed into their
    inputs, then saved with the toolbar's "Speichern"."""
    w = fenster(titel)
    gui.click(knopf(w, "Neu<F9>"))
    if kunde:
        # "Neuen Kunden anlegen" is the first entry of the question that pops up.
        time.sleep(1)
        gui.press("Down", "Return")
    gui.find("push button", "Speichern<F9>", root=w, showing=True)
    for name, text in werte:
        eingabe(w, name, text)
    # A box a new record has ticked already stays ticked.
    for name in haken:
        kasten = gui.find("check box", name, root=w, showing=True)
        if not gui._states(kasten).contains(gui.Atspi.StateType.CHECKED):
            gui.click(kasten)
    gui.click(knopf(w, "Speichern<F9>"))
    knopf(w, "Neu<F9>")
    keine_meldung()
    return w


def zeile_tippen(tabelle, zeile, artikel, menge):
    """A line typed as a user does: the kind "a" in the new row, the article number
    and Tab (the article's data comes in), Tab to the delivered quantity, the
    quantity and Tab."""
    gui.click(zelle(tabelle, zeile, "Art"))
    gui.type_text("a")
    gui.type_text(artikel)
    gui.press("Tab")
    gui.wait_for(lambda: zeilen(tabelle)[zeile]["Bezeichnung"], WARTEN, what="the article's description")
    gui.click(zelle(tabelle, zeile, "Liefer menge"))
    gui.type_text(menge)
    gui.press("Tab")
    gui.settle()


def f9_hält_an(w, erwartet, was):
    """F9 in the window's edit: a message holding `erwartet` (`was` names it when
    missing), OK, and the window still edits."""
    gui.press("F9")
    box = meldung()
    prüfen(erwartet in box["text"], "F9 nennt %s nicht: %r" % (was, box))
    gui.dismiss()
    gui.settle()
    prüfen(knopf(w, "Speichern<F9>") and not gui.find_all("push button", "Ändern", root=w, showing=True),
           "das Fenster ist nach F9 nicht mehr in Bearbeitung")


def einstellungen(ordner, werte):
    """Company settings as the settings dialogs store them (rows of Einstellungen)."""
    with firma(ordner) as db:
        for schlüssel, text in werte.items():
            db.execute("DELETE FROM Einstellungen WHERE Einstellung = ?", (schlüssel,))
            db.execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)", (schlüssel, text))
        db.execute("UPDATE Formulartexte SET SteuerNr = ? WHERE LfdNr = 1", ("143/123/45678",))


def neuer_vorgang(v, art="Angebot"):
    """"Neu", the kind (a quote unless named) and the customer 1 typed into the header."""
    gui.click(knopf(v, "Neu<F9>"))
    knopf(v, "Speichern<F9>")
    eingabe(v, "Art", art)
    gui.press("Tab")
    eingabe(v, "Kunde", "1")
    gui.press("Tab")


def umwandeln(v, taste, art):
    """"Umwandeln" and the kind's key in its menu; the window then shows the new transaction."""
    gui.click(knopf(v, "Umwandeln"))
    time.sleep(1)
    gui.press(taste)
    gui.wait_for(lambda: gui.text(gui.find("text", "Art", root=v)) == art, WARTEN, what="the " + art)
    keine_meldung()


def drucken_als_pdf(v, datei, art="PDF", verbuchen=True, profil=None, angeboten=None):
    """"Drucken" to a file, and the file written."""
    druckdialog(v, datei, art, verbuchen, profil, angeboten)
    gui.wait_for(lambda: os.path.exists(datei) and not gui.find_all("dialog", "Druckausgabe"), 30,
                 what="the PDF " + datei)
    keine_meldung()


def druckdialog(v, datei, art="PDF", verbuchen=True, profil=None, angeboten=None):
    """"Drucken": the file destination, the file kind (and e-invoice profile), the file name (after
    checking the one offered, when given), "Vorgang verbuchen" ticked (when asked), OK."""
    gui.click(knopf(v, "Drucken"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Druckausgabe"], WARTEN)[-1]
    gui.click(gui.find("radio button", "Datei", root=d))
    gui.click(gui.find("radio button", art, root=d))
    if profil:
        profile = ["2.0", "2.1", "2.1 EN 16931", "2.1 XRECHNUNG 3.0"]
        # The list shows the chosen profile; it opens on a click, its entries walked by keys from the first.
        liste = gui.wait_for(lambda: next((c for c in gui.find_all("combo box", root=d, showing=True)
                                           if gui.text(c) in profile or c.get_name() in profile), None),
                             WARTEN, what="the e-invoice profile list")
        gui.click(liste)
        time.sleep(0.5)
        gui.press("Home", *["Down"] * profile.index(profil), "Return")
        gui.settle()
        gewählt = gui.text(liste)
        prüfen(profil in (gewählt, liste.get_name()), "das Format %r lässt sich nicht wählen: %r" % (profil, gewählt))
    if angeboten:
        offen = gui.text(gui.find("text", "Datei", root=d, showing=True))
        prüfen(offen == angeboten, "angebotene Datei %r statt %r" % (offen, angeboten))
    eingabe(d, "Datei", datei)
    haken = gui.find("check box", "Vorgang verbuchen (Umsatz/RgBuch)", root=d)
    prüfen(not verbuchen or gui._states(haken).contains(gui.Atspi.StateType.ENABLED),
           "Verbuchen ist bei Dateiausgabe gesperrt")
    zustand = gui._states(haken)
    if verbuchen != zustand.contains(gui.Atspi.StateType.CHECKED) and zustand.contains(gui.Atspi.StateType.ENABLED):
        gui.click(haken)
    gui.click(gui.find("push button", "OK", root=d))


def statustexte():
    """The texts of the main window's status band."""
    leiste = gui.find("status bar", root=gui.main_window())
    return [t for t in (gui.text(o) for o, _ in gui._walk(leiste, 4)) if t]


def datei_geschrieben_sichtbar(datei):
    """The status names the written file and still does a second later, after the
    focus has gone back to the window."""
    gui.settle()
    time.sleep(1)
    texte = statustexte()
    prüfen(any(t.startswith("Datei geschrieben: ") and t.endswith(os.path.basename(datei)) for t in texte),
           "der Status nennt die geschriebene Datei nicht: %r" % texte)


def datei_ersetzen_nur_nach_frage(v, pdf):
    """A second print to the name of an existing file asks before replacing it;
    afterwards the status names the file."""
    schritt("Ein zweiter Druck in eine vorhandene Datei fragt vor dem Ersetzen")
    vorher = os.path.getmtime(pdf)
    druckdialog(v, pdf, verbuchen=False)
    frage = meldung()
    prüfen("existiert bereits. Ersetzen?" in frage["text"] and os.path.basename(pdf) in frage["text"],
           "keine Frage vor dem Ersetzen: %r" % frage)
    gui.dismiss("Ja")
    gui.wait_for(lambda: os.path.getmtime(pdf) != vorher and not gui.find_all("dialog", "Druckausgabe"), 30,
                 what="the PDF written again")
    keine_meldung()
    datei_geschrieben_sichtbar(pdf)


def vorgangsliste_exportieren(arbeit):
    """The transaction list exported to a text file; the status names the file."""
    schritt("Die Vorgangsliste als Textdatei exportiert, der Status nennt die Datei")
    gui.click_menu("Vorgang", "Liste")
    liste = fenster("Vorgangs-Liste")
    gui.click(knopf(liste, "Export"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Datenexport"], WARTEN)[-1]
    datei = os.path.join(arbeit, "Vorgangsliste.txt")
    eingabe(d, "Export erfolgt in diese Datei:", datei)
    gui.click(gui.find("push button", "OK", root=d))
    gui.wait_for(lambda: os.path.exists(datei) and not gui.find_all("dialog", "Datenexport"), 30, what="the export " + datei)
    keine_meldung()
    datei_geschrieben_sichtbar(datei)
    gui.close_window(liste)


# ---------------------------------------------------------------- a second workstation

# gui.py runs one session (display, buses) per process and drives the program it
# started; these start further programs in that session as it does and switch
# between them (gui.py keeps its session in gui._s).

def _umgebung():
    # A temporary folder of the session's own: the program's working files are found there.
    os.makedirs(os.path.join(gui._s["tmp"], "temp"), exist_ok=True)
    return dict(gui._s["env"], HOME=tempfile.mkdtemp(prefix="home-", dir=gui._s["tmp"]), QT_ACCESSIBILITY="1",
                TMPDIR=os.path.join(gui._s["tmp"], "temp"),
                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")


def wieder_starten(ordner):
    """The program started again in the session, after it ended."""
    programm = gui._spawn("program", ["./zarfin"], _umgebung(), cwd=ordner)
    gui._s["app_pid"], gui._s["program"], gui._s["closing"] = programm.pid, programm, False
    gui.wait_for(gui.toplevels, 60, what="the program's first window over AT-SPI")
    gui.settle()


def zweites_programm(ordner, firmendatei, name="program2"):
    """A second workstation: its own program folder, the first one's company file.
    It runs on the same display; the one `steuern` names is driven."""
    return gui._spawn(name, ["./zarfin", "/MDB:" + firmendatei], _umgebung(), cwd=ordner)


def steuern(pid):
    """Drives the program with that process id from now on; its main window comes to the front."""
    gui._s["app_pid"] = pid
    fenster_ids = gui.wait_for(lambda: subprocess.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "^Zarfin"], env=gui._s["env"],
        capture_output=True, text=True, timeout=5).stdout.split(), 30, what="the main window of %d" % pid)
    subprocess.run(["xdotool", "windowactivate", "--sync", fenster_ids[0]], env=gui._s["env"], capture_output=True,
                   timeout=10)
    gui.settle()


def kunde_öffnen():
    """The customer window on the first customer."""
    gui.click(gui.find("push button", "Kunden"))
    w = fenster("Kunden bearbeiten")
    knopf(w, "Ändern")
    gui.settle()
    return w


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
    umgebung = _umgebung()
    ini = os.path.join(c, "ZARFIN.INI")
    with open(ini, "wb") as datei:
        datei.truncate(100 << 30)
    schlüssel = "%s|%s" % (pwd.getpwuid(os.geteuid()).pw_name, c)
    alt = os.path.join(umgebung["TMPDIR"], "zarfin-%s.lock" % hashlib.sha1(schlüssel.encode()).hexdigest()[:20])
    open(alt, "wb").close()
    try:
        b = pwd.getpwnam("zarfin_b")
        for name in (ini, alt):
            os.chown(name, b.pw_uid, b.pw_gid)
    except KeyError:
        pass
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


def pdf_text(datei):
    return subprocess.run(["pdftotext", "-layout", datei, "-"], capture_output=True, text=True, timeout=30).stdout


def exportdialog(liste):
    """The export dialog opened from a list window's tool "Export"."""
    gui.click(knopf(liste, "Export"))
    return gui.wait_for(lambda: [x for x in gui.toplevels() if x.get_name() == "Datenexport"], WARTEN,
                        what="the export dialog")[-1]


def kundenliste_exportieren(ordner, arbeit):
    """The customer list exported from the list window: the file name typed into
    the export dialog's input as a user does, then the format "Excel (.XLSX)";
    the workbook lands in the file typed, not as EXPORT.XLSX in the program folder."""
    schritt("Die Kunden-Liste als Excel-Datei in den gewählten Ordner")
    gui.click_menu("Stammdaten", "Kunden-Listen")
    w = fenster("Kunden-Liste")
    d = exportdialog(w)
    ziel = os.path.join(arbeit, "Auswertungen", "kundenliste.xlsx")
    os.makedirs(os.path.dirname(ziel))
    feld = eingabe(d, "Export erfolgt in diese Datei:", ziel)
    gui.click(gui.find("page tab", "Jet-Formate", root=d))
    gui.click(gui.find("radio button", "Excel (.XLSX)", root=d, showing=True))
    prüfen(gui.text(feld) == ziel, "die Formatwahl verwirft die gewählte Datei: %r" % gui.text(feld))
    gui.click(knopf(d, "OK"))
    gui.wait_for(lambda: os.path.exists(ziel) and not gui.find_all("dialog", "Datenexport"), WARTEN,
                 what="the workbook " + ziel)
    keine_meldung()
    prüfen(not os.path.exists(os.path.join(ordner, "EXPORT.XLSX")), "der Export landet im Programmordner")
    if os.path.exists(ziel):
        with zipfile.ZipFile(ziel) as mappe:
            inhalt = " ".join(mappe.read(n).decode("utf-8", "replace") for n in mappe.namelist() if n.endswith(".xml"))
        prüfen("Müller" in inhalt, "der Kunde fehlt in der Exportdatei")

    schritt("Wieder geöffnet schreibt der Export die gemerkte Excel-Datei und fragt vor dem Ersetzen")
    vorher = os.path.getmtime(ziel)
    d = exportdialog(w)
    for antwort in ("Nein", "Ja"):
        gui.click(knopf(d, "OK"))
        frage = hinweisbox()
        prüfen("Die Datei %s existiert bereits. Ersetzen?" % ziel in frage["text"], "keine Frage vor dem Ersetzen: %r" % frage)
        gui.dismiss(antwort)
        if antwort == "Nein":
            gui.settle()
            prüfen(os.path.getmtime(ziel) == vorher and gui.find_all("dialog", "Datenexport")
                   and not [b for b in gui.message_boxes() if b["role"] == "alert"],
                   "\"Nein\" schreibt oder meldet etwas oder schließt den Dialog")
    gui.wait_for(lambda: os.path.getmtime(ziel) != vorher and not gui.find_all("dialog", "Datenexport"), WARTEN,
                 what="the workbook written again")
    keine_meldung()
    prüfen(zipfile.is_zipfile(ziel), "unter dem Excel-Namen steht keine Excel-Datei")
    gui.close_window(w)


def datenexport_formatwechsel(arbeit):
    """The customer list's export reopened on its workbook: the page "Text" gives
    the name the text extension, back on "Jet-Formate" the format follows the
    name, and "OK" writes a text file under it, not a workbook."""
    schritt("Datenexport: nach dem Wechsel über die Seite \"Text\" schreibt OK eine Textdatei")
    gui.click_menu("Stammdaten", "Kunden-Listen")
    w = fenster("Kunden-Liste")
    d = exportdialog(w)
    gui.click(gui.find("page tab", "Text", root=d))
    gui.settle()
    text = os.path.join(arbeit, "Auswertungen", "kundenliste.txt")
    name = gui.text(gui.find("text", "Export erfolgt in diese Datei:", root=d))
    prüfen(name == text, "die Seite \"Text\" gibt der Datei nicht die Textendung: %r" % name)
    gui.click(gui.find("page tab", "Jet-Formate", root=d))
    gui.settle()
    format = gui.find("radio button", "Text (.TXT)", root=d, showing=True)
    prüfen(gui._states(format).contains(gui.Atspi.StateType.CHECKED),
           "auf der Seite \"Jet-Formate\" folgt das Format nicht dem Namen")
    gui.click(knopf(d, "OK"))
    gui.wait_for(lambda: os.path.exists(text) and not gui.find_all("dialog", "Datenexport"), WARTEN,
                 what="the text file " + text)
    keine_meldung()
    prüfen(not zipfile.is_zipfile(text), "unter dem Textnamen steht eine Excel-Datei")
    with open(text, "rb") as f:
        prüfen("Müller" in f.read().decode("cp1252"), "der Kunde fehlt in der Textdatei")
    gui.close_window(w)


def abgelehnte_kundenspeicherung(ordner):
    """A refused save of the customer leaves no detail row: on page 3 a special
    price for article 2 and a supplier discount without its number, F9 names the
    missing number, "Abbruch" stores neither row."""
    schritt("Eine abgelehnte Speicherung des Kunden hinterlässt keine Detailzeile")
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    gui.press("alt+3")
    preise = gui.find("table", "Artikel-Sonderpreise", root=w, showing=True)
    rabatte = gui.find("table", "Lieferanten Rabatt", root=w, showing=True)
    for tabelle, spalte, text in ((preise, "ArtikelNr", "2"), (preise, "Preis", "9,00"), (rabatte, "Bemerkung", "ohne Nr")):
        gui.click(zelle(tabelle, 0, spalte))
        gui.type_text(text)
        gui.press("Tab")
        gui.settle()
    gui.press("F9")
    prüfen("Die LieferantNr fehlt noch!" in meldung()["text"], "F9 nennt die fehlende LieferantNr nicht")
    gui.dismiss()
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Ändern")
    keine_meldung()
    prüfen(wert(ordner, "SELECT (SELECT Count(*) FROM Sonderpreise) + (SELECT Count(*) FROM LieferantenRabatte)") == 0,
           "die abgelehnte Speicherung hat Detailzeilen geschrieben")
    gui.press("alt+1")
    gui.close_window(w)


def sonderpreis_in_bearbeitung(ordner):
    """The customer window in edit on page 3 with a stored special price of 70,00
    for article 2; the window and the special prices' table."""
    with firma(ordner) as db:
        db.execute("INSERT INTO Sonderpreise (OPKontoNr, Nummer, Preis) VALUES ('1', '2', 70)")
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    gui.press("alt+3")
    return w, gui.find("table", "Artikel-Sonderpreise", root=w, showing=True)


def rechner_in_geleerte_sonderpreiszelle(ordner):
    """A stored special price of 70,00 (article 2): its "Preis" cell emptied,
    F2, "3*4", "Übernehmen"; the cell shows 12,00 and F9 stores it."""
    schritt("Das Ergebnis des Rechners kommt in die geleerte Sonderpreis-Zelle und wird gespeichert")
    w, preise = sonderpreis_in_bearbeitung(ordner)
    gui.click(zelle(preise, 0, "Preis"))
    gui.type_text("0")
    gui.press("BackSpace")
    gui.press("F2")
    prüfen(meldung()["title"] == "Rechner", "der Rechner öffnet nicht mit F2 aus der Sonderpreis-Zelle")
    gui.type_text("3*4")
    gui.dismiss("Übernehmen")
    gui.settle()
    gui.press("F9")
    knopf(w, "Ändern")
    keine_meldung()
    preis = wert(ordner, "SELECT Preis FROM Sonderpreise WHERE OPKontoNr = '1' AND Nummer = '2'")
    prüfen(preis == 12, "der Sonderpreis ist %r statt 12" % preis)
    with firma(ordner) as db:
        db.execute("DELETE FROM Sonderpreise")
    gui.press("alt+1")
    gui.close_window(w)


def f9_bei_unlesbarer_sonderpreiszelle(ordner):
    """A stored special price of 70,00 (article 2): its open "Preis" cell holding
    "abc", then emptied; each time F9 names the cell, the customer stays in edit
    and 70 stays stored."""
    schritt("F9 mit unlesbarer Sonderpreis-Zelle meldet die Zelle und speichert nichts")
    w, preise = sonderpreis_in_bearbeitung(ordner)
    gui.click(zelle(preise, 0, "Preis"))
    for tippen, erwartet in (("abc", "\u201eabc\u201c passt nicht in die Spalte \u201ePreis\u201c"),
                             (None, "Die Spalte \u201ePreis\u201c darf nicht leer sein")):
        if tippen:
            gui.type_text(tippen)
        else:
            gui.press("ctrl+a")
            gui.press("BackSpace")
        f9_hält_an(w, erwartet, "die unlesbare Zelle")
        preis = wert(ordner, "SELECT Preis FROM Sonderpreise WHERE OPKontoNr = '1' AND Nummer = '2'")
        prüfen(preis == 70, "der Sonderpreis ist %r statt 70" % preis)
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Ändern")
    keine_meldung()
    prüfen(wert(ordner, "SELECT Preis FROM Sonderpreise WHERE OPKontoNr = '1' AND Nummer = '2'") == 70,
           "Abbruch hat den Sonderpreis geändert")
    with firma(ordner) as db:
        db.execute("DELETE FROM Sonderpreise")
    gui.press("alt+1")
    gui.close_window(w)


def nicht_gelistete_zahlungsbedingung(ordner):
    """A payment condition typed into the customer's list that the list does not
    hold is told when the user leaves it; "Abbruch" keeps the record as it was."""
    schritt("Eine Zahlungsbedingung, die nicht in der Liste steht, wird beim Verlassen gemeldet")
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    gui.press("alt+2")
    eingabe(w, "Zahlung", "Zahlbar sofort")
    gui.press("Tab")
    box = meldung()
    prüfen("\"Zahlbar sofort\" steht nicht in der Liste \"Zahlung\"" in box["text"],
           "keine Meldung für die nicht gelistete Zahlungsbedingung: %r" % box)
    gui.dismiss()
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Ändern")
    keine_meldung()
    prüfen(wert(ordner, "SELECT Zahlung FROM Kunden WHERE OPKontoNr = '1'") is None, "die Zahlung wurde gespeichert")
    gui.press("alt+1")
    gui.close_window(w)


def zahlung_mit_f9_ohne_verlassen(ordner):
    """"Bar sofort", not in the list of payment conditions, typed into the
    customer's "Zahlung" and saved at once with F9: the save tells it and stops
    at the input, which keeps the text; nothing is stored, "Abbruch" ends."""
    schritt("Eine nicht gelistete Zahlungsbedingung mit F9 gespeichert wird gemeldet und geht nicht verloren")
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    gui.press("alt+2")
    feld = eingabe(w, "Zahlung", "Bar sofort")
    f9_hält_an(w, "\"Bar sofort\" steht nicht in der Liste \"Zahlung\"", "die nicht gelistete Zahlungsbedingung")
    prüfen(gui.text(feld) == "Bar sofort", "die getippte Zahlungsbedingung ist weg: %r" % gui.text(feld))
    prüfen(wert(ordner, "SELECT Zahlung FROM Kunden WHERE OPKontoNr = '1'") is None, "die Zahlung wurde gespeichert")
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Ändern")
    keine_meldung()
    gui.press("alt+1")
    gui.close_window(w)


def ein_esc_beendet_die_bearbeitung(ordner):
    """In the customer window's edit mode one Esc ends the edit and leaves the
    window open on the record in browse mode; a further Esc closes it."""
    schritt("Ein Esc in der Bearbeitung lässt das Kundenfenster offen, ein weiteres schließt es")
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    eingabe(w, "Adresse 4", "Hinterhaus")
    gui.press("Escape")
    gui.settle()
    prüfen(any(c.get_name() == "Kunden bearbeiten" for c in gui.mdi_children()),
           "ein Esc schließt das Kundenfenster")
    knopf(w, "Ändern")
    prüfen(wert(ordner, "SELECT Adresse4 FROM Kunden WHERE OPKontoNr = '1'") is None, "die Eingabe wurde gespeichert")
    gui.press("Escape")
    gui.wait_for(lambda: not any(c.get_name() == "Kunden bearbeiten" for c in gui.mdi_children()), WARTEN,
                 what="the customer window to close")
    keine_meldung()


def doppelklick_auf_abbruch(ordner):
    """A double and a triple click on "Abbruch" in the customer window's edit mode
    end the edit and nothing more: the browse tools that come back under the
    pointer, "Löschen" among them, take no click of it, and the customer stays
    stored as it was. "Neu" clicked twice opens its question and chooses nothing."""
    schritt("Ein Doppelklick auf \"Abbruch\" beendet die Bearbeitung des Kunden und löscht ihn nicht")
    w = kunde_öffnen()
    for klicks in (2, 3):
        gui.click(knopf(w, "Ändern"))
        knopf(w, "Speichern<F9>")
        eingabe(w, "Adresse 4", "Seitenflügel")
        gui.click(knopf(w, "Abbruch"), count=klicks)
        knopf(w, "Ändern")
        time.sleep(1)
        gui.settle()
        keine_meldung()
        prüfen(any(c.get_name() == "Kunden bearbeiten" for c in gui.mdi_children()),
               "der %dfache Klick auf Abbruch schließt das Kundenfenster" % klicks)
        prüfen(not gui.find_all("push button", "Speichern<F9>", root=w, showing=True),
               "nach dem %dfachen Klick auf Abbruch wird wieder bearbeitet" % klicks)
        prüfen(wert(ordner, "SELECT Count(*) FROM Kunden WHERE OPKontoNr = '1' AND Adresse4 IS NULL") == 1,
               "der %dfache Klick auf Abbruch hat den Kunden gelöscht oder geändert" % klicks)
    gui.click(knopf(w, "Neu<F9>"), count=2)
    time.sleep(1)
    gui.settle()
    prüfen(not gui.find_all("push button", "Speichern<F9>", root=w, showing=True),
           "der zweite Klick auf Neu wählt in der Frage nach Kunde oder Lieferant")
    # Its last entry, "Abbruch".
    gui.press("Up", "Return")
    gui.settle()
    keine_meldung()
    prüfen(wert(ordner, "SELECT Count(*) FROM Kunden") == 1, "Neu zweimal geklickt legt einen Kunden an")
    gui.close_window(w)


def optionen_zweimal_geklickt():
    """The main toolbar's "Optionen" clicked twice while the program is held, as
    on a busy machine: one "Allgemeine Einstellungen" dialog opens."""
    schritt("Optionen zweimal geklickt, während das Programm angehalten ist, öffnet einen Dialog")
    x, y = gui._center(gui.find("push button", "Optionen", showing=True))
    os.kill(gui._s["app_pid"], signal.SIGSTOP)
    try:
        gui._xdo("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "150", "1")
    finally:
        os.kill(gui._s["app_pid"], signal.SIGCONT)
    gui.wait_for(lambda: [d for d in gui.toplevels() if d.get_name() == "Allgemeine Einstellungen"], WARTEN,
                 what="the general settings")
    gui.settle()
    time.sleep(1)
    dialoge = [d for d in gui.toplevels() if d.get_name() == "Allgemeine Einstellungen"]
    prüfen(len(dialoge) == 1, "Optionen zweimal geklickt öffnet %d Dialoge" % len(dialoge))
    for d in dialoge:
        gui.click(knopf(d, "Abbruch"))
        gui.wait_for(lambda: not [x for x in gui.toplevels() if x.get_name() == "Allgemeine Einstellungen"],
                     WARTEN, what="the general settings to close")
    keine_meldung()


def dialog(titel, zeit=WARTEN):
    """The top-level dialog with that title, once it is open."""
    return gui.wait_for(lambda: next((x for x in gui.toplevels() if x.get_name() == titel), None), zeit,
                        what="dialog %r" % titel)


def nur_der_dialog(titel, fehler):
    """The dialog stays open, with no message box over it (told once)."""
    gui.settle()
    prüfen(gui.find_all("dialog", titel) and not [b for b in gui.message_boxes() if b["role"] == "alert"], fehler)


def dialog_zu(titel):
    gui.wait_for(lambda: not [x for x in gui.toplevels() if x.get_name() == titel], WARTEN,
                 what="dialog %r to close" % titel)


def optionen_ok_bei_unlesbarer_zahl(ordner):
    """"abc" typed into the general settings' "Fälligtage" and OK clicked: the
    user is told once, the dialog stays open, the setting is kept; "Abbruch"
    closes it. The workstation's backup options, whose Esc stores them, stay
    open at "abc" typed into the days and keep what was stored."""
    schritt("Optionen: \"abc\" in einer Zahl und OK wird gemeldet, der Dialog bleibt offen und speichert nichts")
    fällig = "SELECT Wert FROM Einstellungen WHERE Einstellung = 'VorgabeFälligTage:'"
    vorher = wert(ordner, fällig)
    gui.click(gui.find("push button", "Optionen", showing=True))
    d = dialog("Allgemeine Einstellungen")
    gui.click(gui.find("page tab", "IdentNr/Vorgaben", root=d, showing=True))
    eingabe(d, "Fälligtage", "abc")
    gui.click(knopf(d, "OK"))
    box = hinweisbox()
    prüfen("\u201eabc\u201c ist keine Zahl" in box["text"], "OK meldet die unlesbare Zahl nicht: %r" % box)
    gui.dismiss()
    nur_der_dialog("Allgemeine Einstellungen", "die Einstellungen wurden trotz \"abc\" geschlossen")
    prüfen(wert(ordner, fällig) == vorher, "die Fälligtage wurden trotz \"abc\" gespeichert")
    gui.click(knopf(d, "Abbruch"))
    dialog_zu("Allgemeine Einstellungen")
    keine_meldung()

    titel = "Erweitertes Sicherheitskonzept"

    def tage():
        gui.click_menu("Datei", titel)
        d = dialog(titel)
        return d, gui.text(gui.find("text", "Kopien", root=d, showing=True))

    d, _ = tage()
    gui.click(gui.find("radio button", "Erweitertes Sicherheitskonzept verwenden, und zwar für", root=d))
    eingabe(d, "Kopien", "12")
    gui.press("Escape")
    dialog_zu(titel)
    d, text = tage()
    prüfen(text.startswith("12"), "Esc speichert die Tage nicht: %r" % text)
    eingabe(d, "Kopien", "abc")
    gui.press("Escape")
    box = hinweisbox()
    prüfen("\u201eabc\u201c ist keine Zahl" in box["text"], "Esc meldet die unlesbaren Tage nicht: %r" % box)
    gui.dismiss()
    nur_der_dialog(titel, "Esc schließt trotz \"abc\" und speichert")
    gui.press("Escape")
    dialog_zu(titel)
    d, text = tage()
    prüfen(text.startswith("12"), "die Tage sind nach \"abc\" nicht mehr 12: %r" % text)
    gui.click(gui.find("radio button", "Erweitertes Sicherheitskonzept nicht verwenden", root=d))
    gui.press("Escape")
    dialog_zu(titel)
    keine_meldung()


def artikelsuche_in_neuer_zeile(ordner, tabelle, zeile):
    """In the quote's empty new line: kind "a", "HOLZ" typed into the article
    cell, F3, Return: the searched article B-200 comes into the line (not the
    list's first one); Esc drops the line again."""
    schritt("HOLZ und F3 in einer neuen Zeile des Angebots sucht den getippten Text")
    with firma(ordner) as db:
        db.execute("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, UStSchlüssel) "
                   "VALUES ('B-200', 'Holzleim', 'Holzleim 500 g', 5, 1)")
    # Down stores the line above and goes to the new one.
    gui.press("Down")
    gui.settle()
    gui.click(zelle(tabelle, zeile, "Art"))
    gui.type_text("a")
    gui.type_text("HOLZ")
    gui.press("F3")
    prüfen(meldung()["title"] == "Suchliste Artikel", "F3 öffnet die Artikelsuche nicht")
    gui.press("Return")
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the article list to close")
    gui.settle()
    neu = zeilen(tabelle)[zeile]
    prüfen((neu["Artikel"], neu["Bezeichnung"]) == ("B-200", "Holzleim 500 g"),
           "F3 auf HOLZ bringt %r in die neue Zeile" % ((neu["Artikel"], neu["Bezeichnung"]),))
    gui.press("Escape")
    gui.settle()
    prüfen(not zeilen(tabelle)[zeile]["Artikel"], "Esc lässt die neue Zeile stehen: %r" % zeilen(tabelle)[zeile])
    with firma(ordner) as db:
        db.execute("DELETE FROM Artikel WHERE Nummer = 'B-200'")


def provisionsliste_nach_kontrollliste(ordner):
    """The commission list opened again after its control list: the box is
    unticked, the agents' columns show and the sum row holds the invoice's
    commission (given to agent 1 in the company file)."""
    schritt("Die Provisionsabrechnung nach ihrer Kontroll-Liste wieder geöffnet")
    with firma(ordner) as db:
        db.execute("UPDATE Vorgang SET VertreterNr = '1', GesamtProvision = 20 WHERE Vorgangsart = 'R'")
    gui.click_menu("Vorgang", "Provisionsabrechnung")
    gui.click(gui.find("check box", "Kontroll-Liste", root=fenster("Povisionsabrechnung"), showing=True))
    gui.close_window(fenster("Povisionskontrolle"))
    gui.click_menu("Vorgang", "Provisionsabrechnung")
    w = fenster("Povisionsabrechnung")
    kasten = gui.find("check box", "Kontroll-Liste", root=w, showing=True)
    prüfen(not gui._states(kasten).contains(gui.Atspi.StateType.CHECKED), "die Kontroll-Liste ist noch angekreuzt")
    rahmen = gui.find("filler", "Liste", root=w, showing=True)
    köpfe = gui.table(gui.find("table", root=rahmen, showing=True))[0]
    prüfen("1. Vertreter" in köpfe and "2. Vertreter" in köpfe, "die Vertreter-Spalten fehlen: %r" % köpfe[:10])
    summen = [gui.text(o) for o, _ in gui._walk(rahmen, 3) if o.get_role_name() == "label"]
    prüfen("20,00" in summen, "die Summenzeile ist leer: %r" % [t for t in summen if t])
    gui.close_window(w)


# ---------------------------------------------------------------- an XRechnung in a new company

def amtlich_prüfen(xml, profil):
    """The official judge of the shared folder over one XML; its output, or None when it passes."""
    skript = os.path.join(os.environ["ZARFIN_GUI"], os.pardir, os.pardir, "validation", "einvoice", "validate.sh")
    urteil = subprocess.run(["bash", skript, xml, profil], capture_output=True, text=True, timeout=600)
    return None if urteil.returncode == 0 else urteil.stdout[-3000:] + urteil.stderr[-1000:]


def xrechnung_drucken(v, pdf, anhänge):
    """The transaction printed as an XRechnung PDF, its XML taken out into the folder `anhänge` and
    judged by the official rules; the XML's path, or None when the PDF carries none."""
    drucken_als_pdf(v, pdf, art="ZUGFeRD", verbuchen=False, profil="2.1 XRECHNUNG 3.0")
    os.makedirs(anhänge)
    subprocess.run(["pdfdetach", "-saveall", "-o", anhänge, pdf], capture_output=True, timeout=30)
    xml = os.path.join(anhänge, "xrechnung.xml")
    prüfen(os.path.exists(xml), "das XRechnung-PDF trägt keine xrechnung.xml: %r" % os.listdir(anhänge))
    if not os.path.exists(xml):
        return None
    urteil = amtlich_prüfen(xml, "xrechnung")
    prüfen(urteil is None, "die XRechnung besteht die amtliche Prüfung nicht:\n%s" % urteil)
    return xml


def tabelle_eintragen(tabelle, name, spalte, text):
    """Types into the cell of the row whose "Variable" is `name`, as a user does: click, type, Tab;
    and, as a user looks at what he typed, once more when a busy machine let the click land before
    the table was ready."""
    for _ in range(3):
        zeile = [z["Variable"] for z in zeilen(tabelle)].index(name)
        if not gui._showing(zelle(tabelle, zeile, spalte)):
            # A row below the visible ones comes into view with the end of the table.
            gui.press("ctrl+End")
            gui.settle()
        gui.click(zelle(tabelle, zeile, spalte))
        gui.type_text(text)
        gui.press("Tab")
        gui.settle()
        if zeilen(tabelle)[zeile][spalte] == text:
            return


def xrechnung_in_neuer_firma(v, a, arbeit):
    """The invoice as an XRechnung while the new company lacks e-invoice data: the print names each
    missing item with where to enter it and writes nothing on "Nein"; entered where the message says
    (the "E-Rg" window's Daten-Grundlagen, the customer window), the PDF carries an XML that passes
    the official rules."""
    schritt("Eine XRechnung in der neuen Firma nennt, was fehlt und wo es einzutragen ist")
    pdf = os.path.join(arbeit, "Rechnung-XRechnung.pdf")
    druckdialog(v, pdf, art="ZUGFeRD", verbuchen=False, profil="2.1 XRECHNUNG 3.0")
    frage = gui.wait_for(lambda: [b for b in gui.message_boxes() if "wird nicht erzeugt" in b["text"]], WARTEN,
                         what="the message naming what is missing")[-1]
    for teil in ('Format "2.1 XRECHNUNG 3.0"', "Absenderangaben: Land (", "Absenderangaben: Ansprechpartner (",
                 "Absenderangaben: Telefon (", "Absenderangaben: EMail (", "Empfängerangaben: EMail-Adresse im Feld",
                 "Empfängerangaben: Referenz: Kundenfeld", "auf Daten-Grundlagen/Absender eintragen", 'Schalter "E-Rg"',
                 "ohne E-Rechnung"):
        prüfen(teil in frage["text"], "die Meldung nennt nicht %r: %r" % (teil, frage["text"]))
    prüfen("Absenderangaben: Name (" not in frage["text"], "ein eingetragener Name wird gemeldet")
    gui.dismiss("Nein")
    gui.wait_for(lambda: not gui.find_all("dialog", "Druckausgabe"), WARTEN, what="the print dialog to close")
    keine_meldung()
    prüfen(not os.path.exists(pdf), "ohne die Angaben wurde dennoch ein PDF geschrieben")

    schritt("Die fehlenden Angaben dort eingetragen, wo die Meldung sie nennt")
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    gui.click(gui.find("page tab", "2-Daten-Grundlagen", root=erg))
    absender = gui.find("table", "Absender (ZUGFeRD-Variablen)", root=erg, showing=True)
    for name, text in (("Land", "DE"), ("Ansprechpartner", "Erika Schmidt"), ("Telefon", "+49 89 123456"),
                       ("EMail", "rechnung@schmidt-werkzeug.de")):
        tabelle_eintragen(absender, name, "Text", text)
    gui.click(gui.find("page tab", "2-Empfänger", root=erg))
    empfänger = gui.find("table", "Empfänger (Kundendaten)", root=erg, showing=True)
    tabelle_eintragen(empfänger, "Referenz", "Alternativ-Datenfeld (Feldliste per F5)", "{Kunden.LieferantenKundenNr}")
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")
    prüfen(wert(a, "SELECT group_concat(Wert, '|') FROM (SELECT Wert FROM Einstellungen WHERE Einstellung IN "
                   "('ZUGFeRDVariableLand', 'ZUGFeRDVariableAnsprechpartner', 'ZUGFeRDVariableTelefon', "
                   "'ZUGFeRDVariableEMail', 'ZUGFeRDKundenFeldAlternativReferenz') ORDER BY Einstellung)") ==
           "{Kunden.LieferantenKundenNr}|Erika Schmidt|rechnung@schmidt-werkzeug.de|DE|+49 89 123456",
           "die Angaben der E-Rechnung sind nicht gespeichert")
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    # The page "2-Tel/Bank" by its access key.
    gui.press("alt+2")
    eingabe(w, "Email", "einkauf@mueller.de")
    eingabe(w, "Lief-KdNr", "04011000-12345-34")
    gui.click(knopf(w, "Speichern<F9>"))
    knopf(w, "Neu<F9>")
    keine_meldung()
    prüfen(wert(a, "SELECT BTX || '|' || LieferantenKundenNr FROM Kunden WHERE OPKontoNr = '1'") ==
           "einkauf@mueller.de|04011000-12345-34", "die Angaben des Kunden sind nicht gespeichert")
    gui.close_window(w)

    schritt("Mit den Angaben trägt die XRechnung eine XML-Datei, die die amtliche Prüfung besteht; "
            "die XML neben dem PDF ist eine Datei, auch wo eine Verknüpfung auf die Arbeitsdatei ihren Namen trug")
    temp = os.path.join(gui._s["tmp"], "temp")
    arbeitsordner = sorted((os.path.join(temp, n) for n in os.listdir(temp) if n.startswith("zarfin-erechnung-")),
                           key=os.path.getmtime)
    daneben = os.path.join(arbeit, "Rechnung-XRechnung.XML")
    prüfen(arbeitsordner, "kein Arbeitsordner der E-Rechnung in %s" % temp)
    if arbeitsordner:
        os.symlink(os.path.join(arbeitsordner[-1], "xrechnung.xml"), daneben)
    einstellungen(a, {"ERgZusatzdateiXMLbeiPDFExport": "1"})
    xml = xrechnung_drucken(v, pdf, os.path.join(arbeit, "xrechnung"))
    einstellungen(a, {"ERgZusatzdateiXMLbeiPDFExport": "0"})
    prüfen(os.path.isfile(daneben) and not os.path.islink(daneben) and open(daneben, "rb").read().startswith(b"<?xml"),
           "die XML neben dem PDF ist keine eigene Datei")
    if xml:
        # The customer is named on address line 1, his street on line 2.
        inhalt = open(xml, encoding="utf-8").read()
        prüfen("<ram:BuyerTradeParty><ram:Name>Müller &amp; Söhne GmbH</ram:Name>" in inhalt and
               "<ram:LineOne>Hauptstraße 5</ram:LineOne>" in inhalt, "der Käufer der XRechnung ist falsch benannt")


def erg_prüfliste_zeigt_käufer(v):
    """The "E-Rg" window's check page shows the buyer's name and street as the e-invoice writes them."""
    schritt("Die Prüfliste des E-Rg-Fensters zeigt Name und Straße des Käufers, wie sie geschrieben werden")
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    gui.click(gui.find("page tab", "3-Prüfen / Vorschau", root=erg))
    gui.settle()
    zeilen = gui.table(gui.find("table", "Prüfungen", root=erg, showing=True))
    käufer = [z[1] for z in zeilen if z[0] == "Empfänger in der E-Rechnung"]
    prüfen(käufer == ["Müller & Söhne GmbH", "Hauptstraße 5"], "die Prüfliste zeigt den Käufer als %r" % käufer)
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")


def kundenanschrift(zeilen):
    """The first customer's address lines 1 to 4 typed into the customer window and saved."""
    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    for nummer, text in enumerate(zeilen, 1):
        eingabe(w, "Adresse %d" % nummer, text)
        if not text:
            gui.press("Delete")
    gui.click(knopf(w, "Speichern<F9>"))
    knopf(w, "Neu<F9>")
    keine_meldung()
    gui.close_window(w)


def erechnung_nach_anrede(v, a, arbeit):
    """A customer whose address book greets him on line 1 with "Hr." and names him on line 2:
    the XRechnung names the buyer by line 2 and his street by line 3, and passes the official
    rules. The customer's address is put back afterwards."""
    schritt("Die XRechnung eines Kunden mit \"Hr.\" in Adresszeile 1 nennt den Käufer aus Zeile 2")
    kundenanschrift(["Hr.", "Hans Müller", "Hauptstraße 5", "12345 Musterstadt"])
    prüfen(wert(a, "SELECT Adresse1 || '|' || Adresse2 FROM Kunden WHERE OPKontoNr = '1'") == "Hr.|Hans Müller",
           "die Anschrift des Kunden ist nicht gespeichert")
    xml = xrechnung_drucken(v, os.path.join(arbeit, "Rechnung-Hr.pdf"), os.path.join(arbeit, "xrechnung-hr"))
    if xml:
        inhalt = open(xml, encoding="utf-8").read()
        käufer = inhalt[inhalt.find("<ram:BuyerTradeParty>"):inhalt.find("</ram:BuyerTradeParty>")]
        for teil in ("<ram:Name>Hans Müller</ram:Name>", "<ram:PostcodeCode>12345</ram:PostcodeCode>",
                     "<ram:LineOne>Hauptstraße 5</ram:LineOne>", "<ram:CountryID>DE</ram:CountryID>"):
            prüfen(teil in käufer, "im Käufer der XRechnung fehlt %r: %r" % (teil, käufer))
        prüfen("Hr." not in käufer, "die Anrede steht im Käufer: %r" % käufer)
    kundenanschrift(["Müller & Söhne GmbH", "Hauptstraße 5", "12345 Musterstadt", ""])


def ja_ohne_warten():
    """"Ja" in the newest question, whose place the next box takes at once: no box count drops."""
    box = next(w for w in reversed(gui.toplevels()) if w.get_role_name() == "alert")
    gui.click(next(b for b in gui.find_all("push button", root=box, showing=True)
                   if (b.get_name() or "").replace("&", "") == "Ja"))


def erg_ausgabe_in_vorhandene_datei(v, a):
    """The "E-Rg" window's output to the name of an existing file asks first: "Nein"
    writes and tells nothing and leaves the window open, "Ja" writes the XML. A
    file that cannot be written is reported with its cause alone, not with the
    optional items the check lists."""
    schritt("Die Ausgabe des E-Rg-Fensters in eine vorhandene Datei fragt vor dem Ersetzen")
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    haken = gui.find("check box", "Vorgang verbuchen (Umsatz/RgBuch)", root=erg)
    if gui._states(haken).contains(gui.Atspi.StateType.CHECKED):
        gui.click(haken)
    os.makedirs(os.path.join(a, "Rechnung-Ordner.xml"))
    eingabe(erg, "Dateiname der E-Rechnung", "Rechnung-Ordner")
    gui.click(knopf(erg, "Ausgabe"))
    hinweisbox()
    ja_ohne_warten()
    fehler = gui.wait_for(lambda: [b for b in gui.message_boxes() if "Fehler beim Erzeugen" in b["text"]], WARTEN,
                          what="the write error")[-1]
    prüfen("konnte nicht geschrieben werden" in fehler["text"] and "fehlt" not in fehler["text"],
           "die Meldung nennt nicht den Schreibfehler allein: %r" % fehler)
    gui.dismiss()
    eingabe(erg, "Dateiname der E-Rechnung", "Rechnung-ERg")
    # The window stores into the company's folder unless told otherwise.
    xml = os.path.join(a, "Rechnung-ERg.xml")
    with open(xml, "w") as alt:
        alt.write("alt")
    for antwort in ("Nein", "Ja"):
        gui.click(knopf(erg, "Ausgabe"))
        frage = hinweisbox()
        prüfen("Die Datei %s existiert bereits. Ersetzen?" % xml in frage["text"], "keine Frage vor dem Ersetzen: %r" % frage)
        if antwort == "Ja":
            ja_ohne_warten()
        else:
            gui.dismiss(antwort)
            gui.settle()
            prüfen(open(xml).read() == "alt" and not [b for b in gui.message_boxes() if b["role"] == "alert"] and
                   [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"],
                   "\"Nein\" schreibt oder meldet etwas oder schließt das Fenster")
    hinweis = hinweisbox()
    prüfen("Die E-Rechnung wurde in dieser Datei erzeugt" in hinweis["text"], "kein Hinweis nach \"Ja\": %r" % hinweis)
    gui.dismiss()
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")
    prüfen(open(xml).read().startswith("<?xml"), "\"Ja\" ersetzt die Datei nicht")


def globales_ändern(ordner):
    """Global change with a value that names a field: the question "Feld ... oder
    Text ...?" comes before anything runs, and the answer "Nein" (the text) stands
    quoted in the statement; the change itself is declined, no article changes."""
    schritt("Globales Ändern: ein Wert, der ein Feld nennt, wird erfragt")
    vorher = wert(ordner, "SELECT group_concat(Suchname, ' ') FROM Artikel")
    dialog = globales_ändern_öffnen("Artikel", "Suchname")
    anweisung = zuweisung_hinzufügen(dialog, "Nummer", "Suchname = Nummer")
    gui.wait_for(lambda: len(gui.message_boxes()) >= 2, WARTEN, what="the question")
    frage = meldung()
    prüfen(frage["text"].startswith('Feld Nummer oder Text "Nummer"?'), "keine Frage nach Feld oder Text: %r" % frage)
    # The question before the change follows at once, in place of this one.
    gui.click(knopf([w for w in gui.toplevels() if gui._is_box(w)][-1], "Nein"))
    frage = gui.wait_for(lambda: next((m for m in gui.message_boxes() if "Möchten Sie die Änderung" in m["text"]), None),
                         WARTEN, what="the question before the change")
    prüfen(frage["text"].startswith("Ändern von Daten aus der Tabelle: Artikel"), "Frage vor der Änderung: %r" % frage)
    gui.dismiss("Nein")
    prüfen(gui.text(anweisung) == "Suchname = 'Nummer'", "die Antwort fehlt in der Anweisung: %r" % gui.text(anweisung))
    gui.click(knopf(dialog, "Abbruch"))
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the dialog to close")
    prüfen(wert(ordner, "SELECT group_concat(Suchname, ' ') FROM Artikel") == vorher, "Artikel wurden geändert")


def globales_ändern_öffnen(tabelle, feld):
    """The global change dialog with table and field chosen by typing, as a user can."""
    gui.click_menu("Stammdaten", "Globales Ändern")
    dialog = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Globales Ändern"), None),
                          WARTEN, what="the global change dialog")
    gui.settle()
    # The lists of tables and fields, named by what they show.
    listen = gui.find_all(role="combo box", root=dialog, showing=True)[:2]
    for liste, taste, text in zip(listen, ("alt+t", "alt+f"), (tabelle, feld)):
        gui.press(taste)
        gui.type_text(text)
        gui.wait_for(lambda: liste.get_name() == text, WARTEN, what="%r in the list" % text)
    return dialog


def zuweisung_hinzufügen(dialog, text, erwartet):
    """Adds the value typed for the chosen field, checks the statement and starts the change."""
    eingabe(dialog, "ändern in", text)
    gui.click(knopf(dialog, "Hinzufügen"))
    anweisung = gui.find("text", "Aktionsanweisung", root=dialog)
    prüfen(gui.text(anweisung) == erwartet, "Aktionsanweisung: %r" % gui.text(anweisung))
    gui.click(knopf(dialog, "Änderung durchführen"))
    return anweisung


def globales_ändern_wie_getippt(ordner):
    """A product group such as "10-20" goes into a text field as typed, not
    worked out as a sum; a text for a number field is refused before anything runs."""
    schritt("Globales Ändern: die Warengruppe 10-20 bleibt, wie getippt, ein Text für ein Zahlenfeld wird abgewiesen")
    preise = wert(ordner, "SELECT group_concat(ifnull(Preis, '-'), ' ') FROM Artikel")
    dialog = globales_ändern_öffnen("Artikel", "Preis")
    eingabe(dialog, "ändern in", "DHL Express")
    gui.click(knopf(dialog, "Hinzufügen"))
    hinweis = gui.wait_for(lambda: next((m for m in gui.message_boxes() if m["text"].startswith("Der Wert")), None),
                           WARTEN, what="the message about the value")
    prüfen(hinweis["text"] == "Der Wert für das Feld Preis ist weder eine Zahl noch ein Ausdruck: DHL Express",
           "Meldung: %r" % hinweis)
    gui.dismiss("OK")
    gui.click(knopf(dialog, "Abbruch"))
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the dialog to close")
    dialog = globales_ändern_öffnen("Artikel", "Warengruppe")
    zuweisung_hinzufügen(dialog, "10-20", "Warengruppe = '10-20'")
    gui.wait_for(lambda: next((m for m in gui.message_boxes() if "Möchten Sie die Änderung" in m["text"]), None),
                 WARTEN, what="the question before the change")
    # The message of success follows at once, in place of the question.
    gui.click(knopf([w for w in gui.toplevels() if gui._is_box(w)][-1], "Ja"))
    gui.wait_for(lambda: next((m for m in gui.message_boxes() if "erfolgreich" in m["text"]), None),
                 WARTEN, what="the message of success")
    gui.dismiss("OK")
    prüfen(wert(ordner, "SELECT count(*) FROM Artikel WHERE Warengruppe IS NOT '10-20'") == 0,
           "Warengruppe: %r" % wert(ordner, "SELECT group_concat(ifnull(Warengruppe, '-'), ' ') FROM Artikel"))
    prüfen(wert(ordner, "SELECT group_concat(ifnull(Preis, '-'), ' ') FROM Artikel") == preise, "Preise geändert")
    gui.click(knopf(dialog, "Abbruch"))
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the dialog to close")


def globales_ändern_tausend(ordner):
    """A price typed as "1.000" in the global change window is a thousand, as the grid reads it: the
    statement shows 1000 before the run and the article stores 1000; the others keep theirs."""
    schritt("Globales Ändern: der Preis 1.000 ist tausend")
    preise = wert(ordner, "SELECT group_concat(ifnull(Preis, '-'), ' ') FROM Artikel WHERE Nummer <> '2'")
    dialog = globales_ändern_öffnen("Artikel", "Preis")
    eingabe(dialog, "Suchanweisung", "Nummer = '2'")
    gui.press("Tab")
    gui.settle()
    zuweisung_hinzufügen(dialog, "1.000", "Preis = 1000")
    frage = gui.wait_for(lambda: next((m for m in gui.message_boxes() if "Möchten Sie die Änderung" in m["text"]), None),
                         WARTEN, what="the question before the change")
    prüfen("Anzahl der zu ändernden Datensätze: 1" in frage["text"], "Frage vor der Änderung: %r" % frage)
    # The message of success follows at once, in place of the question.
    gui.click(knopf([w for w in gui.toplevels() if gui._is_box(w)][-1], "Ja"))
    gui.wait_for(lambda: next((m for m in gui.message_boxes() if "erfolgreich" in m["text"]), None),
                 WARTEN, what="the message of success")
    gui.dismiss("OK")
    gui.click(knopf(dialog, "Abbruch"))
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the dialog to close")
    prüfen(wert(ordner, "SELECT Preis FROM Artikel WHERE Nummer = '2'") == 1000,
           "Preis: %r" % wert(ordner, "SELECT Preis FROM Artikel WHERE Nummer = '2'"))
    prüfen(wert(ordner, "SELECT group_concat(ifnull(Preis, '-'), ' ') FROM Artikel WHERE Nummer <> '2'") == preise,
           "andere Preise geändert")


def zeilenimport_vorbereiten(ordner, arbeit):
    """A line-import file as a web shop writes it (LF line ends, one article not
    stored) and its column mapping, stored while the program is closed."""
    datei = os.path.join(arbeit, "shop.csv")
    with open(datei, "wb") as f:
        f.write(b"Nr;Menge\n1;2\nX-999;3\n2;1\n")
    with firma(ordner) as db:
        for schlüssel, text in (("VorgArtikelImportDatei", datei), ("VorgArtikelImportSpalten_shop.csv", "Nr;Menge;;;")):
            db.execute("DELETE FROM Einstellungen WHERE Einstellung = ?", (schlüssel,))
            db.execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES (?, ?)", (schlüssel, text))


def artikelimport_öffnen(v):
    """A new quotation and its line import dialog once the preview shows the
    file: the dialog and the file's rows."""
    neuer_vorgang(v)
    gui.settle()
    gui.click(knopf(v, "Artikel-Import"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Artikel-Import"], WARTEN,
                     what="the line import dialog")[-1]
    datei = gui.wait_for(lambda: zeilen(gui.find("table", "Daten aus Importdatei", root=d)), WARTEN,
                         what="the preview")
    return d, datei


def angebot_mit_importzeilen_speichern(v, ordner):
    """The quotation saved with F9; its stored lines as "article:quantity"."""
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Umwandeln")
    keine_meldung()
    return wert(ordner, "SELECT group_concat(x, ' ') FROM (SELECT ArtikelNr || ':' || Liefermenge AS x "
                        "FROM Vorgangszeilen WHERE VorgangNr = (SELECT Max(Nummer) FROM Vorgang) ORDER BY ZeilenNr)")


def zeilenimport(v, ordner):
    """A new quotation filled by the line import from the LF file: all three rows
    are seen, the two stored articles taken, the missing one refused by its line."""
    schritt("Artikel-Import aus einer Datei mit LF-Zeilenenden, ein Artikel fehlt")
    d, datei = artikelimport_öffnen(v)
    artikel = zeilen(gui.find("table", "Gespeicherte Artikeldaten", root=d))
    prüfen([z["Nr"] for z in datei] == ["1", "X-999", "2"] and
           [z["Nummer"] for z in artikel] == ["1", "<Artikel fehlt>", "2"],
           "Vorschau des Artikel-Imports: %r %r" % (datei, artikel))
    gui.click(knopf(d, "Import durchführen"))
    ergebnis = meldung()
    text = ergebnis["text"].replace("\r", "\n")
    prüfen("2 Datensätze übernommen, 1 abgewiesen." in text and "Zeile 3: Artikel X-999 ist nicht gespeichert" in text,
           "Meldung des Artikel-Imports: %r" % ergebnis)
    gui.dismiss()
    prüfen(angebot_mit_importzeilen_speichern(v, ordner) == "1:2.0 2:1.0", "Zeilen aus dem Artikel-Import")


def zeilenimport_utf8_mit_bom(v, ordner, arbeit):
    """The shop file saved again by a spreadsheet as UTF-8 with a byte order mark:
    the first column keeps its stored name, the preview shows the umlauts, and
    both articles come into a new quotation."""
    schritt("Artikel-Import aus einer UTF-8-Datei mit Byte-Order-Mark")
    with open(os.path.join(arbeit, "shop.csv"), "wb") as f:
        f.write("\ufeffNr;Menge;Text\n1;3;Grüße aus Köln\n2;1;Straße\n".encode("utf-8"))
    d, datei = artikelimport_öffnen(v)
    prüfen([(z["Nr"], z["Text"]) for z in datei] == [("1", "Grüße aus Köln"), ("2", "Straße")],
           "Vorschau der UTF-8-Datei: %r" % datei)
    gui.click(knopf(d, "Import durchführen"))
    ergebnis = meldung()
    prüfen("2 Datensätze übernommen, 0 abgewiesen." in ergebnis["text"], "Meldung des Artikel-Imports: %r" % ergebnis)
    gui.dismiss()
    prüfen(angebot_mit_importzeilen_speichern(v, ordner) == "1:3.0 2:1.0", "Zeilen aus dem UTF-8-Artikel-Import")


def zeilenimport_utf16_und_mengen(v, ordner, arbeit):
    """The shop file saved as UTF-8 with a mark over 1252 bytes is refused, naming
    the file; saved again as a spreadsheet's "Unicode text" (UTF-16 with its mark)
    its umlauts show, "2-" is a return of two and "1/2" is refused by its line."""
    schritt("Artikel-Import: eine falsch gekennzeichnete Datei, dann UTF-16 mit Rückgabe und unklarer Menge")
    datei = os.path.join(arbeit, "shop.csv")
    with open(datei, "wb") as f:
        f.write(b"\xef\xbb\xbfNr;Menge;Text\r\n1;3;Gr\xfc\xdfe\r\n")
    neuer_vorgang(v)
    gui.settle()
    gui.click(knopf(v, "Artikel-Import"))
    abgewiesen = meldung()
    prüfen("Die Datei %s ist als UTF-8 mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab Zeile 2 aber kein "
           "gültiges UTF-8." % datei in abgewiesen["text"], "Meldung zur falsch gekennzeichneten Datei: %r" % abgewiesen)
    gui.dismiss()
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Artikel-Import"], WARTEN,
                     what="the line import dialog")[-1]
    prüfen(not gui._states(knopf(d, "Import durchführen")).contains(gui.Atspi.StateType.ENABLED),
           "die abgewiesene Datei lässt sich importieren")
    gui.click(knopf(d, "Abbruch"))
    gui.wait_for(lambda: not gui.find_all("dialog", "Artikel-Import"), WARTEN, what="the dialog to close")
    with open(datei, "wb") as f:
        f.write("\ufeffNr;Menge;Text\r\n1;3;Grüße aus Köln\r\n2;1/2;Straße\r\n1;2-;Rückgabe\r\n".encode("utf-16-le"))
    gui.click(knopf(v, "Artikel-Import"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Artikel-Import"], WARTEN,
                     what="the line import dialog")[-1]
    gelesen = gui.wait_for(lambda: zeilen(gui.find("table", "Daten aus Importdatei", root=d)), WARTEN, what="the preview")
    prüfen([(z["Nr"], z["Menge"], z["Text"]) for z in gelesen] ==
           [("1", "3", "Grüße aus Köln"), ("2", "1/2", "Straße"), ("1", "2-", "Rückgabe")],
           "Vorschau der UTF-16-Datei: %r" % gelesen)
    gui.click(knopf(d, "Import durchführen"))
    ergebnis = meldung()
    text = ergebnis["text"].replace("\r", "\n")
    prüfen("2 Datensätze übernommen, 1 abgewiesen." in text and
           "Zeile 3: Artikel 2: Liefermenge „1/2“ hat nach der Zahl mehr als eine Einheit" in text,
           "Meldung des Artikel-Imports: %r" % ergebnis)
    gui.dismiss()
    prüfen(angebot_mit_importzeilen_speichern(v, ordner) == "1:3.0 1:-2.0", "Zeilen aus dem UTF-16-Artikel-Import")


def fenster_aus_offener_zelle(v, tabelle):
    """Windows that keys open from a cell being typed into, on the first line of
    the quote (article 1, quantity 2): the calculator closed and its result taken
    over, the article information (F7) closed three ways, the article list (F5)
    on a search text cancelled. The program runs on, the quote stays in edit and
    the line stays as it was."""
    def erste_zeile():
        z = zeilen(tabelle)[0]
        return z["Artikel"], z["Bezeichnung"], z["Gesamt netto"]

    def aus_der_zelle(spalte, getippt, taste, titel, schließen=None):
        """Typed into the cell, the key pressed, the window closed by Esc or its button."""
        gui.click(zelle(tabelle, 0, spalte))
        gui.type_text(getippt)
        gui.press(taste)
        prüfen(meldung()["title"] == titel, "%s öffnet nicht mit %s" % (titel, taste))
        if schließen == "Escape":
            gui.press("Escape")
            gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="%s to close" % titel)
        elif schließen:
            gui.dismiss(schließen)
        gui.settle()
        prüfen(gui.program_running(), "Absturz nach %s (%s)" % (titel, schließen))
        prüfen(gui.find_all("push button", "Speichern<F9>", root=v, showing=True),
               "der Vorgang ist nach %s (%s) nicht mehr in Bearbeitung" % (titel, schließen))

    schritt("Der Rechner aus einer offenen Zelle, mit Esc und mit Abbruch geschlossen")
    for schließen in ("Escape", "Abbruch"):
        aus_der_zelle("Liefer menge", "2", "F2", "Rechner", schließen)

    schritt("Das Ergebnis des Rechners kommt in die offene Zelle")
    aus_der_zelle("Liefer menge", "7", "F2", "Rechner")
    gui.type_text("1+1")
    gui.dismiss("Übernehmen")
    gui.settle()
    gui.press("Tab")
    gui.settle()
    prüfen(erste_zeile() == ("1", "Schraube M4", "200,00"), "das Ergebnis 2 fehlt in der Zelle: %r" % (erste_zeile(),))

    schritt("Artikel-Info mit F7 aus einer offenen Zelle, mit Esc, Schließen und Daten übernehmen geschlossen")
    for schließen in ("Escape", "Schließen", "Daten übernehmen"):
        aus_der_zelle("Liefer menge", "2", "F7", "Artikel-Info", schließen)
    gui.press("Tab")
    gui.settle()
    prüfen(erste_zeile() == ("1", "Schraube M4", "200,00"), "die Zeile nach der Artikel-Info: %r" % (erste_zeile(),))

    schritt("Die Artikelsuche mit F5 auf einem Suchtext, mit Esc abgebrochen, lässt die Zelle wie vorher")
    aus_der_zelle("Artikel", "AKKU", "F5", "Suchliste Artikel", "Escape")
    prüfen(erste_zeile() == ("1", "Schraube M4", "200,00"), "die Zeile nach der abgebrochenen Suche: %r" % (erste_zeile(),))


def anzahlung_aus_dem_rechner(v, ordner):
    """The stored quote changed: F2 from its number input "Anzahlung", "3*4" and
    "Übernehmen"; the input shows the result, and F9 saves it."""
    schritt("Das Ergebnis des Rechners kommt in die Anzahlung und wird mit F9 gespeichert")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    gui.click(gui.find("text", "Anzahlung", root=v, showing=True))
    gui.press("F2")
    prüfen(meldung()["title"] == "Rechner", "der Rechner öffnet nicht mit F2 aus der Anzahlung")
    gui.type_text("3*4")
    gui.dismiss("Übernehmen")
    gui.settle()
    anzahlung = gui.text(gui.find("text", "Anzahlung", root=v, showing=True))
    prüfen(anzahlung == "12,00", "das Ergebnis 12,00 fehlt in der Anzahlung: %r" % anzahlung)
    gui.press("F9")
    knopf(v, "Umwandeln")
    keine_meldung()
    prüfen(wert(ordner, "SELECT Anzahlung FROM Vorgang WHERE Nummer = (SELECT Max(Nummer) FROM Vorgang)") == 12,
           "die Anzahlung 12 ist nicht gespeichert")


def gutschrift_ohne_zahlungsbedingungen(v, ordner, arbeit):
    """A new credit note for a customer whose record holds payment terms: it takes
    them over, and printed it states them nowhere, nor a due date or a discount."""
    schritt("Eine Gutschrift nennt die vom Kunden übernommene Zahlungsbedingung im Druck nicht")
    bedingung = "Zahlbar innerhalb von 14 Tagen netto"
    with firma(ordner) as db:
        db.execute("UPDATE Kunden SET Zahlung = ? WHERE OPKontoNr = '1'", (bedingung,))
    neuer_vorgang(v, "Gutschrift")
    zeile_tippen(gui.find("table", "Einzelpositionen", root=v), 0, "1", "1-")
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Umwandeln")
    keine_meldung()
    prüfen(wert(ordner, "SELECT Zahlung FROM Vorgang WHERE Vorgangsart = 'G'") == bedingung,
           "die Gutschrift hat die Zahlungsbedingung des Kunden nicht übernommen")
    pdf = os.path.join(arbeit, "Gutschrift.pdf")
    drucken_als_pdf(v, pdf, verbuchen=False)
    text = " ".join(pdf_text(pdf).split())
    prüfen("Gutschriftnummer:" in text, "das PDF ist keine Gutschrift: %r" % text)
    for teil in ("Zahlungsbedingungen", bedingung, "Skonto", "Zahlbar"):
        prüfen(teil not in text, "die Gutschrift nennt %r: %r" % (teil, text))
    with firma(ordner) as db:
        db.execute("UPDATE Kunden SET Zahlung = NULL WHERE OPKontoNr = '1'")


def artikel_info_bei_f7_zweimal(tabelle):
    """F7 pressed twice before the program gets to it, in an open cell of the
    quote's first line: one article information opens, not a second inside it."""
    schritt("F7 zweimal schnell aus einer offenen Zelle öffnet eine Artikel-Info")
    gui.click(zelle(tabelle, 0, "Liefer menge"))
    gui.type_text("2")
    gui.settle()
    # The program held while the key goes down twice: both presses wait for it, as on a busy machine.
    os.kill(gui._s["app_pid"], signal.SIGSTOP)
    try:
        gui.press("F7", "F7")
    finally:
        os.kill(gui._s["app_pid"], signal.SIGCONT)
    meldung()
    gui.settle()
    infos = [b for b in gui.message_boxes() if b["title"] == "Artikel-Info"]
    prüfen(len(infos) == 1, "F7 zweimal öffnet %d Artikel-Infos" % len(infos))
    for _ in infos:
        gui.press("Escape")
        gui.settle()
    prüfen(not gui.message_boxes(), "nach der Artikel-Info bleibt offen: %r" % gui.message_boxes())


def artikel_info_tippt_tausend(tabelle):
    """The article information's calculator reads a typed price as every number
    input does: "1.000" is a thousand, "0.125" is refused with its reason."""
    schritt("Artikel-Info: 1.000 im VK ist tausend, 0.125 wird abgelehnt")
    gui.click(zelle(tabelle, 0, "Liefer menge"))
    gui.type_text("2")
    gui.press("F7")
    info = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Artikel-Info"), None), WARTEN,
                        what="the Artikel-Info")
    eingabe(info, "VK-Aktuell", "1.000")
    gui.settle()
    gewinn = gui.text(gui.find("text", "Gewinn", root=info, showing=True))
    prüfen(gewinn.replace(".", "") == "1000,00", "Gewinn bei VK 1.000 ohne EK: %r" % gewinn)
    eingabe(info, "VK-Aktuell", "0.125")
    gui.settle()
    prüfen(gui.text(gui.find("text", "Gewinn", root=info, showing=True)) == "", "0.125 gibt einen Gewinn")
    gui.press("Tab")
    box = hinweisbox()
    prüfen("\u201E0.125\u201C ist keine Zahl" in box["text"], "keine Ablehnung von 0.125: %r" % box)
    gui.dismiss()
    gui.press("Escape")
    gui.settle()
    prüfen(not gui.message_boxes(), "nach der Artikel-Info bleibt offen: %r" % gui.message_boxes())


def f9_mit_2_x_5_in_der_menge(v, tabelle, ordner, gespeichert):
    """"2 x 5" typed into the quote's first quantity and F9: the cell is named, the
    quote stays in edit, the cell keeps the text (a second F9 names it again) and
    nothing is stored: a new quote stays unsaved, a stored one keeps its quantity
    2. Then a new quote's quantity is typed as 2 again, a stored quote's change
    is cancelled."""
    schritt("\"2 x 5\" als Liefermenge %s, F9: die Zelle wird genannt, nichts gespeichert"
            % ("im gespeicherten Angebot" if gespeichert else "im neuen Angebot"))
    if gespeichert:
        gui.click(knopf(v, "Ändern"))
        knopf(v, "Speichern<F9>")
    gui.click(zelle(tabelle, 0, "Liefer menge"))
    gui.type_text("2 x 5")
    for _ in range(2):
        f9_hält_an(v, "\u201e2 x 5\u201c passt nicht in die Spalte \u201eLiefermenge\u201c", "die Mengenzelle mit 2 x 5")
        mengen = wert(ordner, "SELECT group_concat(Liefermenge, ' ') FROM Vorgangszeilen WHERE VorgangNr IN "
                              "(SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'N')")
        prüfen(mengen == ("2.0 3.0" if gespeichert else None), "gespeicherte Mengen nach F9 mit 2 x 5: %r" % mengen)
    if gespeichert:
        gui.click(knopf(v, "Abbruch"))
        knopf(v, "Umwandeln")
        keine_meldung()
    else:
        gui.press("ctrl+a")
        gui.type_text("2")
        gui.press("Tab")
        gui.settle()


def artikelsuche_im_gespeicherten_angebot(v, tabelle, ordner):
    """The stored quote changed: a search text and F3 in the first line's article
    cell open the article list; Esc leaves the line as it was, and "Abbruch" the quote."""
    schritt("F3 auf einem Suchtext in der Artikelzelle des gespeicherten Angebots, mit Esc abgebrochen")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    vorher = zeilen(tabelle)[0]
    gui.click(zelle(tabelle, 0, "Artikel"))
    gui.type_text("AKKU")
    gui.press("F3")
    prüfen(meldung()["title"] == "Suchliste Artikel", "F3 öffnet die Artikelsuche nicht")
    gui.press("Escape")
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the article list to close")
    gui.press("Tab")
    gui.settle()
    prüfen(zeilen(tabelle)[0] == vorher, "die Zeile nach der abgebrochenen Suche: %r" % (zeilen(tabelle)[0],))
    gui.click(knopf(v, "Abbruch"))
    knopf(v, "Umwandeln")
    prüfen(wert(ordner, "SELECT ArtikelNr || ':' || Bezeichnung FROM Vorgangszeilen WHERE ZeilenNr = 1 AND VorgangNr = "
                        "(SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'N')") == "1:Schraube M4",
           "die gespeicherte erste Zeile des Angebots hat sich geändert")


def esc_gehalten_bei_drei_fenstern(ordner, v, tabelle):
    """The stored quote in a change (quantity 2 → 7, not saved), the article
    window opened over it and the customer window in front in an edit: Esc held
    1.2 s while the X server repeats it ends the customer's edit and nothing
    more. Closing the quote's window then asks about its change, and "Abbruch"
    takes the change back."""
    schritt("Esc gehalten bei drei Fenstern beendet nur die Bearbeitung des vorderen")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    gui.click(zelle(tabelle, 0, "Liefer menge"))
    gui.type_text("7")
    gui.press("Tab")
    gui.settle()
    menge = lambda: zeilen(tabelle)[0]["Liefer menge"]
    prüfen(menge().startswith("7"), "die Menge 7 steht nicht in der Zeile: %r" % menge())
    # The main toolbar's tools: those of the quote's window are hidden while it is changed.
    gui.click(gui.find("push button", "Artikel", showing=True))
    fenster("Artikel bearbeiten")
    gui.click(gui.find("push button", "Kunden", showing=True))
    w = fenster("Kunden bearbeiten")
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    eingabe(w, "Adresse 4", "Hinterhof")
    subprocess.run(["xset", "r", "on"], env=gui._s["env"], capture_output=True, timeout=10)
    subprocess.run(["xset", "r", "rate", "250", "30"], env=gui._s["env"], capture_output=True, timeout=10)
    gui._xdo("keydown", "Escape")
    time.sleep(1.2)
    gui._xdo("keyup", "Escape")
    time.sleep(1)
    gui.settle()
    offen = gui.mdi_windows()
    for titel in ("Kunden bearbeiten", "Artikel bearbeiten", "Vorgänge bearbeiten"):
        prüfen(titel in offen, "Esc gehalten schließt %r (offen: %r)" % (titel, offen))
    keine_meldung()
    prüfen(wert(ordner, "SELECT Adresse4 FROM Kunden WHERE OPKontoNr = '1'") is None, "die Eingabe wurde gespeichert")
    if "Kunden bearbeiten" in offen:
        prüfen(not gui.find_all("push button", "Speichern<F9>", root=w, showing=True),
               "Esc gehalten beendet die Bearbeitung des Kunden nicht")
        gui.close_window(w)
    if "Artikel bearbeiten" in offen:
        gui.close_window(fenster("Artikel bearbeiten"))
    keine_meldung()
    if "Vorgänge bearbeiten" not in offen:
        return
    prüfen(gui.find_all("push button", "Speichern<F9>", root=v, showing=True),
           "Esc gehalten beendet die Bearbeitung des Angebots dahinter")
    prüfen(menge().startswith("7"), "Esc gehalten verwirft die Menge 7 des Angebots: %r" % menge())
    try:
        gui.close_window(v, 5)
    except gui.Timeout:
        pass  # held open by the question
    frage = meldung()
    prüfen("Sollen die Änderungen gespeichert werden?" in frage["text"], "keine Frage beim Schließen: %r" % frage)
    gui.dismiss("Abbrechen")
    gui.settle()
    prüfen(any(c.get_name() == "Vorgänge bearbeiten" for c in gui.mdi_children()), "Abbrechen schließt das Angebot")
    gui.click(knopf(v, "Abbruch"))
    knopf(v, "Umwandeln")
    keine_meldung()
    prüfen(menge().startswith("2"), "Abbruch lässt die Menge des Angebots bei %r" % menge())
    prüfen(wert(ordner, "SELECT Liefermenge FROM Vorgangszeilen WHERE ZeilenNr = 1 AND VorgangNr = "
                        "(SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'N')") == 2, "die Menge des Angebots ist nicht 2")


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
        print("Übersprungen: kein tmpfs einzuhängen (%s)" % grund, flush=True)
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
        prüfen(dauer < 2, "die volle Platte wird erst nach %.1f s gemeldet" % dauer)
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
        print("Übersprungen: nicht schreibgeschützt einzuhängen (%s)" % r.stderr.strip(), flush=True)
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


# ---------------------------------------------------------------- the day

def tag(quelle, arbeit):
    a = os.path.join(arbeit, "Platz1")
    programmordner(quelle, a)

    schritt("Erster Start in einem leeren Programmordner")
    gui.start(a)
    gui.wait_for(lambda: os.path.exists(os.path.join(a, "ZARFIN.MDB")), 60, what="the company file")
    gui.find("push button", "Kunden")
    keine_meldung()
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
    # What the settings dialogs store: the seller (the e-invoice's sender data and
    # the form texts), and posting after any output, not only after printing.
    einstellungen(a, {"VorgangVerbuchungDrucker:": "0", "ZUGFeRDVariableName": "Werkzeughandel Schmidt GmbH",
                      "ZUGFeRDVariableAdresse1": "Industriestraße 7", "ZUGFeRDVariablePLZ": "80331",
                      "ZUGFeRDVariableStadt": "München", "ZUGFeRDVariableUStIdNr": "DE123456789",
                      "ZUGFeRDVariableIBAN": "DE02701500000000123456", "ZUGFeRDVariableBIC": "SSKMDEMMXXX"})
    zeilenimport_vorbereiten(a, arbeit)

    schritt("Stammdaten: ein Kunde und zwei Artikel (19 % und 7 %)")
    wieder_starten(a)
    erster = gui._s["app_pid"]
    gui.click(gui.find("push button", "Kunden"))
    stammsatz_anlegen("Kunden bearbeiten", [("Suchname", "Müller"), ("Adresse 1", "Müller & Söhne GmbH"),
                                            ("Adresse 2", "Hauptstraße 5"), ("Adresse 3", "12345 Musterstadt")],
                      haken=["UStPflichtig"], kunde=True)
    gui.close_window(fenster("Kunden bearbeiten"))
    gui.click(gui.find("push button", "Artikel"))
    for nummer, (suchname, text, preis, satz, bestand) in enumerate(
            [("Schraube", "Schraube M4", "100", "1", "50"), ("Buch", "Fachbuch Zerspanung", "50", "2", "20")], 1):
        stammsatz_anlegen("Artikel bearbeiten", [("Suchname", suchname), ("Bezeichnung", text), ("VK-Netto", preis),
                                                 ("USt", satz), ("Bestand", bestand), ("Mengeneinheit", "Stück")])
    gui.close_window(fenster("Artikel bearbeiten"))
    prüfen(wert(a, "SELECT Count(*) FROM Kunden WHERE OPKontoNr = '1' AND Adresse3 = '12345 Musterstadt' "
                   "AND UStPflichtig") == 1, "der umsatzsteuerpflichtige Kunde fehlt")
    prüfen(wert(a, "SELECT group_concat(x, ' ') FROM (SELECT Nummer || ':' || Preis || ':' || UStSchlüssel AS x "
                   "FROM Artikel ORDER BY Nummer)") ==
           "1:100.0:1 2:50.0:2", "die Artikel fehlen")
    kundenliste_exportieren(a, arbeit)
    datenexport_formatwechsel(arbeit)
    abgelehnte_kundenspeicherung(a)
    rechner_in_geleerte_sonderpreiszelle(a)
    f9_bei_unlesbarer_sonderpreiszelle(a)
    nicht_gelistete_zahlungsbedingung(a)
    zahlung_mit_f9_ohne_verlassen(a)
    ein_esc_beendet_die_bearbeitung(a)
    doppelklick_auf_abbruch(a)
    optionen_zweimal_geklickt()
    optionen_ok_bei_unlesbarer_zahl(a)

    schritt("Ein Angebot, Zeile für Zeile nach Artikelnummer")
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    neuer_vorgang(v)
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    zeile_tippen(tabelle, 0, "1", "2")
    gui.press("Down")
    zeile_tippen(tabelle, 1, "2", "3")
    artikelsuche_in_neuer_zeile(a, tabelle, 2)
    fenster_aus_offener_zelle(v, tabelle)
    artikel_info_bei_f7_zweimal(tabelle)
    artikel_info_tippt_tausend(tabelle)
    gui.press("Tab")
    gui.settle()
    f9_mit_2_x_5_in_der_menge(v, tabelle, a, gespeichert=False)
    getippt = [(z["Art"], z["Artikel"], z["Bezeichnung"], z["Gesamt netto"]) for z in zeilen(tabelle)[:2]]
    prüfen(getippt == [("A", "1", "Schraube M4", "200,00"), ("A", "2", "Fachbuch Zerspanung", "150,00")],
           "Zeilen des Angebots: %r" % getippt)
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Umwandeln")
    keine_meldung()
    prüfen(wert(a, "SELECT GesamtBrutto FROM Vorgang WHERE Vorgangsart = 'N'") == 398.5, "Angebot nicht gespeichert")
    artikelsuche_im_gespeicherten_angebot(v, tabelle, a)
    esc_gehalten_bei_drei_fenstern(a, v, tabelle)
    f9_mit_2_x_5_in_der_menge(v, tabelle, a, gespeichert=True)

    schritt("Umgewandelt in Auftrag, Lieferschein und Rechnung")
    umwandeln(v, "a", "Auftrag")
    umwandeln(v, "l", "Lieferschein")
    umwandeln(v, "r", "Rechnung")
    prüfen(wert(a, "SELECT group_concat(x, ' ') FROM (SELECT Vorgangsart || ':' || GesamtBrutto AS x FROM Vorgang "
                   "ORDER BY Nummer)") ==
           "N:398.5 A:398.5 L:398.5 R:398.5", "die Umwandlungen fehlen")
    prüfen(wert(a, "SELECT Count(*) FROM Vorgang WHERE IdentNr = 'Automatisch'") == 0, "ungespeicherte Hülle")

    schritt("Die Rechnung als PDF, dabei verbucht; ihr erster Druck bietet ihre eigene Datei im Firmenordner an")
    pdf = os.path.join(arbeit, "Rechnung.pdf")
    rechnung = wert(a, "SELECT IdentNr FROM Vorgang WHERE Vorgangsart = 'R'")
    drucken_als_pdf(v, pdf, angeboten=os.path.join(a, "Rechnung_%s.pdf" % rechnung))
    prüfen(wert(a, "SELECT Verbucht FROM Vorgang WHERE Vorgangsart = 'R'") == -1, "Rechnung nicht verbucht")
    prüfen(wert(a, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '1'") == 398.5, "offener Betrag des Kunden")
    prüfen(wert(a, "SELECT group_concat(x, ' ') FROM (SELECT Nummer || ':' || Bestand AS x FROM Artikel ORDER BY Nummer)") == "1:48.0 2:17.0",
           "Bestand der Artikel")
    prüfen(wert(a, "SELECT KundenNr || ':' || GesamtNetto || ':' || GesamtBrutto || ':' || Rest FROM Rechnungsbuch")
           == "1:350.0:398.5:398.5", "Zeile im Rechnungsbuch")
    text = " ".join(pdf_text(pdf).split())
    for teil in ("Werkzeughandel Schmidt GmbH", "Industriestraße 7 · 80331 München", "Rechnungsnummer:",
                 "Liefer-/Leistungsdatum:", "Müller & Söhne GmbH", "12345 Musterstadt",
                 "Steuernummer: 143/123/45678", "USt-IdNr.: DE123456789", "IBAN: DE02701500000000123456",
                 "19 % USt auf 200,00 EUR: 38,00 EUR", "7 % USt auf 150,00 EUR: 10,50 EUR",
                 "Gesamtbetrag: 398,50 EUR"):
        prüfen(teil in text, "im PDF fehlt %r" % teil)

    xrechnung_in_neuer_firma(v, a, arbeit)
    erg_prüfliste_zeigt_käufer(v)
    erg_ausgabe_in_vorhandene_datei(v, a)
    erechnung_nach_anrede(v, a, arbeit)

    schritt("Dieselbe Rechnung als ZUGFeRD-Datei trägt die E-Rechnung")
    zugferd = os.path.join(arbeit, "Rechnung-ZUGFeRD.pdf")
    drucken_als_pdf(v, zugferd, art="ZUGFeRD", verbuchen=False, profil="2.1")
    anhänge = subprocess.run(["pdfdetach", "-list", zugferd], capture_output=True, text=True, timeout=30).stdout
    prüfen("factur-x.xml" in anhänge, "das ZUGFeRD-PDF trägt keine XML-Datei: %r" % anhänge)
    datei_ersetzen_nur_nach_frage(v, pdf)
    vorgangsliste_exportieren(arbeit)
    zeilenimport(v, a)
    zeilenimport_utf8_mit_bom(v, a, arbeit)
    zeilenimport_utf16_und_mengen(v, a, arbeit)
    anzahlung_aus_dem_rechner(v, a)
    gutschrift_ohne_zahlungsbedingungen(v, a, arbeit)
    gui.close_window(v)
    provisionsliste_nach_kontrollliste(a)

    globales_ändern(a)
    globales_ändern_wie_getippt(a)
    globales_ändern_tausend(a)

    schritt("Ein zweiter Arbeitsplatz ändert denselben Kunden")
    b = os.path.join(arbeit, "Platz2")
    programmordner(quelle, b)
    zweiter = zweites_programm(b, os.path.join(a, "ZARFIN.MDB"))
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


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: Tagesablauf.py PROGRAM_FOLDER")
    arbeit = tempfile.mkdtemp(prefix="zarfin-tag-")
    try:
        tag(os.path.abspath(sys.argv[1]), arbeit)
    except Exception as fehler:
        FEHLER.append("%s: %s" % (type(fehler).__name__, fehler))
        print(gui.log()[-3000:], file=sys.stderr)
        raise
    finally:
        gui.stop()
        shutil.rmtree(arbeit, ignore_errors=True)
    if FEHLER:
        sys.exit("Der Tag ging schief:\n  " + "\n  ".join(FEHLER))
    print("Der Tag ist gelungen.")


if __name__ == "__main__":
    main()
