"""What the parts of a user's day with Zarfin share: the driver gui.py (the
project's own, tests/support/gui), which runs the real program under its own
Xvfb and works it through the accessibility tree, the steps a user takes in its
windows, a look into the company file, and the start of each part: the first
start in an empty program folder, the seller's settings and the master data a
user enters. Each part is a script of its own (one CTest test), which CTest runs
beside the others; every part starts from a program folder and a display of its
own.

    /usr/bin/python3 tests/e2e/<Part>.py BUILD/src/app
"""
import contextlib
import fcntl
import grp
import hashlib
import os
import pwd
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support", "gui"))
import gui  # noqa: E402

# A machine busy with builds and the other parts answers slowly: every wait of the
# driver gets longer.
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


BEGINN = time.monotonic()


def übersprungen(prüfung, warum):
    """A check of this part that cannot run on this machine: said here and written
    down for the end of the run (scripts/test, tests/support/Übersprungen.h), so it
    never counts as passed."""
    print("Übersprungen: %s (%s)" % (prüfung, warum), flush=True)
    ordner = os.environ.get("ZARFIN_UEBERSPRUNGEN")
    if ordner:
        with open(os.path.join(ordner, "%d.txt" % os.getpid()), "a", encoding="utf-8") as liste:
            liste.write("%s (%s)\t%s\n" % (os.path.basename(sys.argv[0]), prüfung, " ".join(warum.split())))


def schritt(text):
    print("-- %3.0f s: %s" % (time.monotonic() - BEGINN, text), flush=True)


def programmordner(quelle, ziel):
    """A program folder as an installation has it: the program, the template, the
    pictures and the default reports; no company file yet."""
    os.makedirs(ziel)
    for name in ("zarfin", "ZARF.MDB"):
        shutil.copy2(os.path.join(quelle, name), ziel)
    for name in ("Grafik", "Standardreports"):
        shutil.copytree(os.path.join(quelle, name), os.path.join(ziel, name))


def firma(ordner, name="ZARFIN.MDB"):
    db = sqlite3.connect(os.path.join(ordner, name), timeout=10)
    # The engine compares texts as Jet does, without regard to case; this finds the same rows.
    db.create_collation("JET", lambda a, b: (a.casefold() > b.casefold()) - (a.casefold() < b.casefold()))
    # The engine's length of a text, which its checks and partial indexes name.
    db.create_function("jet_len", 1, lambda text: None if text is None else len(str(text)), deterministic=True)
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


def taste_halten(taste, sekunden):
    """`taste` held down while the X server repeats it, as a user leans on it."""
    subprocess.run(["xset", "r", "on"], env=gui._s["env"], capture_output=True, timeout=10)
    subprocess.run(["xset", "r", "rate", "250", "30"], env=gui._s["env"], capture_output=True, timeout=10)
    gui._xdo("keydown", taste)
    time.sleep(sekunden)
    gui._xdo("keyup", taste)
    time.sleep(0.5)
    gui.settle()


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


def rechnung_anlegen(mengen):
    """The transaction window with a new invoice to customer 1, typed line by line: the articles
    1, 2, ... with the quantities `mengen`, then saved. Returns the window."""
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    neuer_vorgang(v, "Rechnung")
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    for zeile, menge in enumerate(mengen):
        if zeile:
            gui.press("Down")
        zeile_tippen(tabelle, zeile, str(zeile + 1), menge)
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Neu<F9>")
    keine_meldung()
    return v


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


def ini_eintragen(ordner, abschnitt, werte):
    """Keys of the workstation's ZARFIN.INI in the program folder, written while the program is
    closed as a user edits the file: each replaces its old line in the section, or is added to it."""
    ini = os.path.join(ordner, "ZARFIN.INI")
    zeilen = open(ini, encoding="cp1252").read().splitlines() if os.path.exists(ini) else []
    kopf = "[%s]" % abschnitt.lower()
    if kopf not in (z.strip().lower() for z in zeilen):
        zeilen += ["", "[%s]" % abschnitt]
    anfang = [z.strip().lower() for z in zeilen].index(kopf) + 1
    ende = next((i for i in range(anfang, len(zeilen)) if zeilen[i].strip().startswith("[")), len(zeilen))
    neu = {k.lower() for k in werte}
    abschnittszeilen = [z for z in zeilen[anfang:ende] if z.split("=", 1)[0].strip().lower() not in neu]
    zeilen[anfang:ende] = ["%s=%s" % kv for kv in werte.items()] + abschnittszeilen
    with open(ini, "w", encoding="cp1252", newline="\r\n") as datei:
        datei.write("\n".join(zeilen) + "\n")


def neuer_vorgang(v, art="Angebot"):
    """"Neu", the kind (a quote unless named) and the customer 1 typed into the header."""
    gui.click(knopf(v, "Neu<F9>"))
    knopf(v, "Speichern<F9>")
    eingabe(v, "Art", art)
    gui.press("Tab")
    eingabe(v, "Kunde", "1")
    gui.press("Tab")


def drucken_als_pdf(v, datei, art="PDF", verbuchen=True, profil=None, angeboten=None):
    """"Drucken" to a file, and the file written."""
    druckdialog(v, datei, art, verbuchen, profil, angeboten)
    gui.wait_for(lambda: os.path.exists(datei) and not gui.find_all("dialog", "Druckausgabe"), 30,
                 what="the PDF " + datei)
    keine_meldung()


def druckdialog(v, datei, art="PDF", verbuchen=True, profil=None, angeboten=None, mail=None):
    """"Drucken": the file destination, the file kind (and e-invoice profile), the file name (after
    checking the one offered, when given), "Datei als EMail versenden" with the address, subject and
    text of `mail` (when given), "Vorgang verbuchen" ticked (when asked), OK."""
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
    if mail:
        kasten = gui.find("check box", "Datei als EMail versenden", root=d, showing=True)
        if not gui._states(kasten).contains(gui.Atspi.StateType.CHECKED):
            gui.click(kasten)
        for name, text in zip(("EMail", "Betreff", "Text"), mail):
            eingabe(d, name, text)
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


def pdf_text(datei):
    return subprocess.run(["pdftotext", "-layout", datei, "-"], capture_output=True, text=True, timeout=30).stdout


def kunde_öffnen():
    """The customer window on the first customer."""
    gui.click(gui.find("push button", "Kunden"))
    w = fenster("Kunden bearbeiten")
    knopf(w, "Ändern")
    gui.settle()
    return w


# ---------------------------------------------------------------- further programs in the session

# gui.py runs one session (display, buses) per process and drives the program it
# started; these start further programs in that session as it does and switch
# between them (gui.py keeps its session in gui._s).

def programmumgebung():
    """The environment of a further program in the session: a home of its own and the
    session's temporary folder, where the program's working files are found."""
    os.makedirs(os.path.join(gui._s["tmp"], "temp"), exist_ok=True)
    return dict(gui._s["env"], HOME=tempfile.mkdtemp(prefix="home-", dir=gui._s["tmp"]), QT_ACCESSIBILITY="1",
                TMPDIR=os.path.join(gui._s["tmp"], "temp"),
                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")


def wieder_starten(ordner, *argumente, programm="./zarfin", umgebung=None):
    """The program started again in the session, after it ended (with the command
    line's `argumente`), from `ordner`; by another command (`programm`) with
    further variables (`umgebung`) where given."""
    programm = gui._spawn("program", [programm, *argumente], dict(programmumgebung(), **(umgebung or {})), cwd=ordner)
    gui._s["app_pid"], gui._s["program"], gui._s["closing"] = programm.pid, programm, False
    gui.wait_for(gui.toplevels, gui.START_TIMEOUT, what="the program's first window over AT-SPI")
    gui.settle()


# ---------------------------------------------------------------- the colleague

KOLLEGE, TEAM = "zarfin_b", "zarfin_team"


@contextlib.contextmanager
def _benutzersperre():
    """The lock the test programs take while they make the users (a QLockFile of
    theirs): made exclusively and held by flock, with this process's id, so that
    they wait for it and remove it once this process is gone; one of theirs whose
    holder is gone is removed here as they do."""
    pfad = os.path.join(tempfile.gettempdir(), "zarfin-unixbenutzer.lock")
    ende = time.monotonic() + 120
    while True:
        try:
            fd = os.open(pfad, os.O_RDWR | os.O_CREAT | os.O_EXCL, 0o644)
            break
        except FileExistsError:
            with contextlib.suppress(OSError, ValueError), open(pfad, "rb") as alt:
                halter = int(alt.readline())
                if not os.path.exists("/proc/%d" % halter):
                    fcntl.flock(alt, fcntl.LOCK_EX | fcntl.LOCK_NB)
                    os.unlink(pfad)
                    continue
            if time.monotonic() > ende:
                raise TimeoutError("ein anderes Testprogramm legt die Benutzer seit zwei Minuten an")
            time.sleep(0.2)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        os.write(fd, ("%d\npython3\n%s\n" % (os.getpid(), socket.gethostname())).encode())
        yield
    finally:
        os.unlink(pfad)
        os.close(fd)


def _ausführen(*befehl):
    r = subprocess.run(befehl, capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        raise RuntimeError("%s: %s" % (befehl[0], (r.stderr or r.stdout).strip()))


def kollege(prüfung):
    """zarfin_b in the group zarfin_team, made as the several-users tests make them
    where missing: his passwd entry; None, with `prüfung` told as skipped, where this
    is not root or he cannot be made."""
    if os.geteuid() != 0:
        übersprungen(prüfung, "einen Kollegen anlegen kann nur root")
        return None
    try:
        with _benutzersperre():
            try:
                grp.getgrnam(TEAM)
            except KeyError:
                _ausführen("groupadd", TEAM)
            try:
                b = pwd.getpwnam(KOLLEGE)
            except KeyError:
                _ausführen("useradd", "--no-create-home", "--user-group", "--shell", "/usr/sbin/nologin", "--groups",
                           TEAM, KOLLEGE)
                b = pwd.getpwnam(KOLLEGE)
            if grp.getgrnam(TEAM).gr_gid not in os.getgrouplist(KOLLEGE, b.pw_gid):
                _ausführen("usermod", "--append", "--groups", TEAM, KOLLEGE)
    except (OSError, RuntimeError, subprocess.TimeoutExpired) as fehler:
        übersprungen(prüfung, "der Kollege %s in %s lässt sich nicht anlegen: %s" % (KOLLEGE, TEAM, fehler))
        return None
    return b


def teamglieder():
    """The users whose groups include the team, by name: its members and those whose own group it is."""
    team = grp.getgrnam(TEAM)
    return set(team.gr_mem) | {b.pw_name for b in pwd.getpwall() if b.pw_gid == team.gr_gid}


def als_kollege(b, befehl, **kw):
    """`befehl` run as the colleague `b` with nothing but his own rights."""
    return subprocess.run(befehl, user=b.pw_uid, group=b.pw_gid, extra_groups=os.getgrouplist(KOLLEGE, b.pw_gid),
                          umask=0o022, timeout=60, **kw)


def geteilte_firma(a):
    """The company file of the program folder `a` copied into a new folder of the team
    (root:zarfin_team 0770) as FIRMA.MDB (root:zarfin_team 0660): the folder and the file."""
    team = grp.getgrnam(TEAM).gr_gid
    geteilt = tempfile.mkdtemp(prefix="zarfin-geteilt-")
    os.chown(geteilt, 0, team)
    os.chmod(geteilt, 0o770)
    datei = os.path.join(geteilt, "FIRMA.MDB")
    shutil.copyfile(os.path.join(a, "ZARFIN.MDB"), datei)
    os.chown(datei, 0, team)
    os.chmod(datei, 0o660)
    return geteilt, datei


def prüfsumme(pfad):
    with open(pfad, "rb") as datei:
        return hashlib.sha256(datei.read()).hexdigest()


# ---------------------------------------------------------------- a printer of the part's own

@contextlib.contextmanager
def drucker(arbeit):
    """A printer of this part: a CUPS scheduler of its own (cups-daemon) on a socket under
    `arbeit` with one raw queue, "Testdrucker", that takes every job (and drops it), and
    CUPS_SERVER naming it for the programs started from here on. Yields the scheduler's
    page log, a line per job; None, with the reason told, where this is not root or the
    machine has no scheduler."""
    if os.geteuid() != 0 or not os.path.exists("/usr/sbin/cupsd"):
        übersprungen("Druck auf einen Drucker", "ein eigener CUPS-Dienst braucht root und cups-daemon")
        yield None
        return
    ordner = os.path.join(arbeit, "cups")
    for teil in ("root", "cache", "state", "spool", "log"):
        os.makedirs(os.path.join(ordner, teil))
    os.chmod(arbeit, 0o755)
    with open(os.path.join(ordner, "cupsd.conf"), "w") as datei:
        datei.write("Listen %s/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" % ordner)
    with open(os.path.join(ordner, "cups-files.conf"), "w") as datei:
        datei.write("FileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\nServerBin /usr/lib/cups\n"
                    "DataDir /usr/share/cups\n" + "".join("%s %s/%s\n" % (k, ordner, v) for k, v in (
                        ("ServerRoot", "root"), ("CacheDir", "cache"), ("StateDir", "state"),
                        ("RequestRoot", "spool"), ("TempDir", "spool"), ("ErrorLog", "log/error_log"),
                        ("AccessLog", "log/access_log"), ("PageLog", "log/page_log"))))
    with open(os.path.join(ordner, "root", "printers.conf"), "w") as datei:
        datei.write("<DefaultPrinter Testdrucker>\nDeviceURI file:/dev/null\nState Idle\nAccepting Yes\n"
                    "Shared No\n</DefaultPrinter>\n")
    lp = pwd.getpwnam("lp").pw_uid
    for teil in ("root", "cache", "state", "spool", "log"):
        os.chown(os.path.join(ordner, teil), lp, -1)
    dienst = subprocess.Popen(["/usr/sbin/cupsd", "-f", "-c", os.path.join(ordner, "cupsd.conf"), "-s",
                               os.path.join(ordner, "cups-files.conf")], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        gui.wait_for(lambda: os.path.exists(os.path.join(ordner, "cups.sock")), WARTEN, what="the CUPS scheduler")
        os.environ["CUPS_SERVER"] = os.path.join(ordner, "cups.sock")
        yield os.path.join(ordner, "log", "page_log")
    finally:
        os.environ.pop("CUPS_SERVER", None)
        dienst.terminate()
        try:
            dienst.wait(10)
        except subprocess.TimeoutExpired:
            dienst.kill()


# ---------------------------------------------------------------- the start of every part

def einrichten(quelle, arbeit, vorbereiten=None):
    """The company a part starts from, made as a user makes it: the first start in an
    empty program folder (Platz1 under `arbeit`), the seller's settings, stored while
    the program is closed as the settings dialogs store them (`vorbereiten(ordner)`
    adds what a part needs stored then), the program started again and a customer
    and two articles (19 % and 7 %) entered in the master-data windows. The program
    runs on; returns its folder."""
    a = os.path.join(arbeit, "Platz1")
    programmordner(quelle, a)

    schritt("Erster Start in einem leeren Programmordner")
    gui.start(a)
    gui.wait_for(lambda: os.path.exists(os.path.join(a, "ZARFIN.MDB")), gui.START_TIMEOUT, what="the company file")
    gui.find("push button", "Kunden")
    keine_meldung()
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
    # What the settings dialogs store: the seller (the e-invoice's sender data and
    # the form texts), and posting after any output, not only after printing.
    einstellungen(a, {"VorgangVerbuchungDrucker:": "0", "ZUGFeRDVariableName": "Werkzeughandel Schmidt GmbH",
                      "ZUGFeRDVariableAdresse1": "Industriestraße 7", "ZUGFeRDVariablePLZ": "80331",
                      "ZUGFeRDVariableStadt": "München", "ZUGFeRDVariableUStIdNr": "DE123456789",
                      "ZUGFeRDVariableIBAN": "DE02701500000000123456", "ZUGFeRDVariableBIC": "SSKMDEMMXXX"})
    if vorbereiten:
        vorbereiten(a)

    schritt("Stammdaten: ein Kunde und zwei Artikel (19 % und 7 %)")
    wieder_starten(a)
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
    return a


def lauf(teil):
    """Runs a part, `teil(quelle, arbeit)`, on the program folder the command line
    names, in a temporary working folder; ends with the failed checks, if any."""
    if len(sys.argv) != 2:
        sys.exit("usage: %s PROGRAM_FOLDER" % os.path.basename(sys.argv[0]))
    arbeit = tempfile.mkdtemp(prefix="zarfin-tag-")
    try:
        teil(os.path.abspath(sys.argv[1]), arbeit)
    except Exception as fehler:
        FEHLER.append("%s: %s" % (type(fehler).__name__, fehler))
        print(gui.log()[-3000:], file=sys.stderr)
        raise
    finally:
        gui.stop()
        shutil.rmtree(arbeit, ignore_errors=True)
    if FEHLER:
        sys.exit("Der Teil des Tages ging schief:\n  " + "\n  ".join(FEHLER))
    print("Der Teil des Tages ist nach %.0f s gelungen." % (time.monotonic() - BEGINN))
