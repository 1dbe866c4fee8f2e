#!/usr/bin/python3
"""The day, part one: the master-data windows. The customer list exported to an
Excel file of the user's choosing, and again (the export dialog reopened writes
the remembered workbook as a workbook, after asking before it replaces it); the
data export reopened and switched over the page "Text" writes text under the
text name. The customer window leaves no detail row behind a refused save, takes
the calculator's result into an emptied special price, saves nothing on F9 while
a special price's open cell holds "abc" or nothing, tells of a payment condition
not in its list when it is left and when F9 saves it at once (nothing dropped),
ends an edit with one Esc and does no more on a double click on "Abbruch";
"Optionen" clicked twice while the program is held opens one dialog, and the
settings refuse an unreadable number and one outside its range; Tab leaves an
article's multi-line description without typing a tab into it; an article's VAT
key, a customer's days and his "Artikel-Rabatt%" (150; -100 to 100) refuse what
their field does not hold or mean; a new quote line for a customer whose discount
was stored beyond it costs 0,00. An
article sold per 100 m ("Preiseinheit" 100) typed into an invoice line with 250 m
bills 31,25 net, in the grid and in the saved invoice; an Excel workbook and a
PowerPoint presentation named in an article's Vario field go to the desktop; with
the data folder where the start script puts it (a hidden folder on its way) and a
second company open, an invoice's PDF goes into the data folder. A customer with
an invoice of 119,00 € and one of 238,00 USD gets a dunning letter that sums
them in euros, each at its invoice's rate (238,00 €), and says so; a lump sum
of 200,00 € over both is spread and booked in each invoice's currency (119,00 €
and 162,00 USD, 38,00 € left open). The direct-debit dialog of an invoice of
119,00 proposes 119,00 € while it is in euros and 59,50 € once it is in dollars
at 0,5, saying what it converted.

    /usr/bin/python3 Stammdaten.py BUILD/src/app
"""
import os
import shutil
import signal
import time
import unicodedata
import zipfile

from Angebot import hinweisboxen, zahlungsfenster, zahlungsfenster_schließen
from tag import (drucken_als_pdf, eingabe, einrichten, f9_hält_an, fenster, firma, gui, hinweisbox, ini_eintragen,
                 keine_meldung, knopf, kunde_öffnen, lauf, meldung, neuer_vorgang, pdf_text, prüfen, rechnung_anlegen, schritt,
                 stammsatz_anlegen, taste_halten, WARTEN, wert, wieder_starten, zeile_tippen, zeilen, zelle)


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
    user is told once, the dialog stays open, the setting is kept; "99999", outside
    the input's range, is told with the input and its range and stays typed;
    "Abbruch" closes the dialog. The workstation's backup options, whose Esc stores
    them, stay open at "abc" typed into the days, keep the text to correct until it is
    left again, and keep what was stored."""
    schritt("Optionen: \"abc\" und \"99999\" in den Fälligtagen und OK werden gemeldet, der Dialog bleibt offen "
            "und speichert nichts")
    fällig = "SELECT Wert FROM Einstellungen WHERE Einstellung = 'VorgabeFälligTage:'"
    vorher = wert(ordner, fällig)
    gui.click(gui.find("push button", "Optionen", showing=True))
    d = dialog("Allgemeine Einstellungen")
    gui.click(gui.find("page tab", "IdentNr/Vorgaben", root=d, showing=True))
    for getippt, gemeldet in (("abc", "\u201eabc\u201c ist keine Zahl"),
                              ("99999", "Feld: Fälligtage\rMinimalwert: 0\rMaximalwert: 9999")):
        eingabe(d, "Fälligtage", getippt)
        gui.click(knopf(d, "OK"))
        box = hinweisbox()
        prüfen(gemeldet in box["text"], "OK meldet %r in den Fälligtagen nicht: %r" % (getippt, box))
        gui.dismiss()
        nur_der_dialog("Allgemeine Einstellungen", "die Einstellungen wurden trotz %r geschlossen" % getippt)
        prüfen(wert(ordner, fällig) == vorher, "die Fälligtage wurden trotz %r gespeichert" % getippt)
    feld = gui.text(gui.find("text", "Fälligtage", root=d, showing=True))
    prüfen(feld == "99999", "die Fälligtage zeigen nach der Meldung %r statt des Getippten" % feld)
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
    kopien = gui.find("text", "Kopien", root=d, showing=True)
    prüfen(gui.text(kopien) == "abc", "die Tage zeigen nach der Meldung %r statt des Getippten" % gui.text(kopien))
    # Left again as told, the input shows the stored days. (keine_meldung() would count the open
    # dialog as a box and close it.)
    gui.press("Tab")
    nur_der_dialog(titel, "Tab aus \"abc\" meldet ein zweites Mal oder schließt den Dialog")
    prüfen(gui.text(kopien).startswith("12"), "die Tage zeigen nach Tab %r statt 12" % gui.text(kopien))
    # Corrected, the days go with Esc.
    eingabe(d, "Kopien", "12")
    gui.press("Escape")
    dialog_zu(titel)
    d, text = tage()
    prüfen(text.startswith("12"), "die Tage sind nach \"abc\" nicht mehr 12: %r" % text)
    gui.click(gui.find("radio button", "Erweitertes Sicherheitskonzept nicht verwenden", root=d))
    gui.press("Escape")
    dialog_zu(titel)
    keine_meldung()


def bezeichnung_mit_tab_verlassen(ordner):
    """The article window changed: " X" typed at the end of the multi-line
    "Bezeichnung" and Tab go on to the next input; F9 stores the text as typed,
    without a tab in it."""
    schritt("Tab verlässt die mehrzeilige Bezeichnung eines Artikels, ohne einen Tabulator zu speichern")
    gui.click(gui.find("push button", "Artikel"))
    w = fenster("Artikel bearbeiten")
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    bezeichnung = gui.find("text", "Bezeichnung", root=w, showing=True)
    vorher = gui.text(bezeichnung)
    gui.click(bezeichnung)
    gui.press("ctrl+End")
    gui.type_text(" X")
    gui.press("Tab")
    gui.settle()
    prüfen(gui.text(bezeichnung) == vorher + " X", "Tab ändert die Bezeichnung: %r" % gui.text(bezeichnung))
    gui.press("F9")
    knopf(w, "Ändern")
    keine_meldung()
    gespeichert = wert(ordner, "SELECT group_concat(Bezeichnung, '|') FROM Artikel WHERE Bezeichnung LIKE '% X'")
    prüfen(gespeichert == vorher + " X", "gespeicherte Bezeichnung nach Tab: %r" % gespeichert)
    gui.close_window(w)


def zahl_außerhalb_ihres_felds(w, eingabename, getippt, gemeldet, richtig):
    """`getippt` typed into the input and Tab: told once with the input and its
    range (`gemeldet`), the text staying; `richtig` typed over it is taken."""
    gui.click(gui.find("text", eingabename, root=w, showing=True))
    gui.press("ctrl+a")
    # xdotool would read a leading minus as one of its options.
    if getippt.startswith("-"):
        gui.press("minus")
    gui.type_text(getippt.lstrip("-"))
    gui.press("Tab")
    box = meldung()
    prüfen(gemeldet in box["text"], "%r in %s meldet den Bereich nicht: %r" % (getippt, eingabename, box))
    gui.dismiss()
    gui.settle()
    feld = gui.text(gui.find("text", eingabename, root=w, showing=True))
    prüfen(feld == getippt, "%s zeigt nach der Meldung %r statt %r" % (eingabename, feld, getippt))
    eingabe(w, eingabename, richtig)
    gui.press("Tab")
    gui.settle()
    keine_meldung()


def zahlen_im_bereich_ihres_felds(ordner):
    """Numbers beyond what their field holds or means are told with the input and
    its range as they are left, and nothing is stored: "9" as an article's VAT key
    (five rates, keys 0 to 4), "99999" as the customer's "Ziel in Tagen", "150" as
    his "Artikel-Rabatt%" (-100 to 100) and "-3" as "Skonto Tg 1"; "Abbruch" keeps
    the records as they were."""
    schritt("\"9\" im USt-Schlüssel, \"99999\" im Ziel in Tagen, \"150\" im Artikel-Rabatt% und \"-3\" in "
            "Skonto Tg 1 werden mit Feld und Bereich gemeldet")
    gui.click(gui.find("push button", "Artikel"))
    w = fenster("Artikel bearbeiten")
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    schlüssel = "SELECT group_concat(UStSchlüssel, ' ') FROM Artikel"
    vorher = wert(ordner, schlüssel)
    zahl_außerhalb_ihres_felds(w, "USt", "9", "Feld: USt\rMinimalwert: 0\rMaximalwert: 4", "2")
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Ändern")
    keine_meldung()
    prüfen(wert(ordner, schlüssel) == vorher, "die USt-Schlüssel der Artikel: %r" % wert(ordner, schlüssel))
    gui.close_window(w)

    w = kunde_öffnen()
    gui.click(knopf(w, "Ändern"))
    knopf(w, "Speichern<F9>")
    tage = "SELECT ifnull(VorgabeFaelligTage, '') || ':' || ifnull(SktoTage1, '') || ':' || ifnull(ArtikelRabatt, '') " \
           "FROM Kunden WHERE OPKontoNr = '1'"
    vorher = wert(ordner, tage)
    zahl_außerhalb_ihres_felds(w, "Ziel in Tagen", "99999", "Feld: Ziel in Tagen\rMinimalwert: 0\rMaximalwert: 32.767",
                               "30")
    zahl_außerhalb_ihres_felds(w, "Artikel-Rabatt%", "150", "Feld: Artikel-Rabatt%\rMinimalwert: -100\rMaximalwert: 100",
                               "10")
    gui.press("alt+2")
    zahl_außerhalb_ihres_felds(w, "Skonto Tg 1", "-3", "Feld: Skonto Tg 1\rMinimalwert: 0\rMaximalwert: 32.767", "8")
    gui.click(knopf(w, "Abbruch"))
    knopf(w, "Ändern")
    keine_meldung()
    prüfen(wert(ordner, tage) == vorher, "Tage und Rabatt des Kunden: %r" % wert(ordner, tage))
    gui.press("alt+1")
    gui.close_window(w)


def provision_mit_gehaltener_taste(ordner):
    """A "9" held a second in commission key 1's "Prozentwert" and OK: told with the column and
    its range (0 to 100 %), the dialog stays open and stores nothing; "Abbruch" closes it."""
    schritt("Eine gehaltene 9 im Prozentwert des Provisionsschlüssels 1 wird mit dem Bereich gemeldet")
    satz = "SELECT Wert FROM Einstellungen WHERE Einstellung = 'VertreterProvision1:'"
    vorher = wert(ordner, satz)
    gui.click(gui.find("push button", "Optionen", showing=True))
    d = dialog("Allgemeine Einstellungen")
    gui.click(gui.find("page tab", "Provision/Grafik", root=d, showing=True))
    tabelle = gui.find("table", root=gui.find("filler", "Provisionsschlüssel", root=d, showing=True), showing=True)
    gui.click(zelle(tabelle, 1, "Prozentwert"))
    taste_halten("9", 1.0)
    gui.click(knopf(d, "OK"))
    box = hinweisbox()
    prüfen("Feld: Prozentwert\rMinimalwert: 0\rMaximalwert: 100" in box["text"],
           "OK meldet die gehaltene 9 nicht mit dem Bereich: %r" % box)
    gui.dismiss()
    nur_der_dialog("Allgemeine Einstellungen", "die Einstellungen wurden trotz der gehaltenen 9 geschlossen")
    prüfen(wert(ordner, satz) == vorher, "der Prozentwert wurde gespeichert: %r" % wert(ordner, satz))
    gui.press("Escape")
    gui.settle()
    gui.click(knopf(d, "Abbruch"))
    dialog_zu("Allgemeine Einstellungen")
    keine_meldung()


def zahlen_im_bereich_der_optionen(ordner):
    """The backup options' "Kopien" (0 to 999 days, 0 keeps every backup) and the dunning list's
    "Zahlungsfrist" (days from the letter's day, 0 to 32767) tell a number outside their range
    with the input and its range as they are left, keep it typed to correct and store nothing; 0
    and an emptied "Kopien" show that every backup stays; reopened, both show what was taken."""
    schritt("\"99999\" und \"-1\" in den Kopien des Sicherheitskonzepts werden mit Feld und Bereich gemeldet")
    titel = "Erweitertes Sicherheitskonzept"

    def konzept():
        gui.click_menu("Datei", titel)
        return dialog(titel)

    d = konzept()
    gui.click(gui.find("radio button", "Erweitertes Sicherheitskonzept verwenden, und zwar für", root=d))
    for getippt in ("99999", "-1"):
        gui.click(gui.find("text", "Kopien", root=d, showing=True))
        gui.press("ctrl+a")
        # xdotool would read a leading minus as one of its options.
        if getippt.startswith("-"):
            gui.press("minus")
        gui.type_text(getippt.lstrip("-"))
        gui.press("Escape")
        box = hinweisbox()
        prüfen("Feld: Kopien\rMinimalwert: 0\rMaximalwert: 999" in box["text"],
               "Esc meldet %r in den Kopien nicht mit dem Bereich: %r" % (getippt, box))
        gui.dismiss()
        nur_der_dialog(titel, "Esc schließt trotz %r und speichert" % getippt)
        kopien = gui.text(gui.find("text", "Kopien", root=d, showing=True))
        prüfen(kopien == getippt, "die Kopien zeigen nach der Meldung %r statt %r" % (kopien, getippt))
    eingabe(d, "Kopien", "0")
    gui.press("Tab")
    gui.settle()
    kopien = gui.text(gui.find("text", "Kopien", root=d, showing=True))
    prüfen(kopien == "unbegrenzt", "0 Kopien zeigen %r statt \"unbegrenzt\"" % kopien)
    eingabe(d, "Kopien", "14")
    gui.press("Escape")
    dialog_zu(titel)
    d = konzept()
    kopien = gui.text(gui.find("text", "Kopien", root=d, showing=True))
    prüfen(kopien.startswith("14"), "die Kopien sind nach dem Wiederöffnen %r statt 14" % kopien)
    gui.click(gui.find("radio button", "Erweitertes Sicherheitskonzept nicht verwenden", root=d))
    gui.press("Escape")
    dialog_zu(titel)
    keine_meldung()

    schritt("\"99999\" und \"-3\" in der Zahlungsfrist der Kunden-Mahnungen werden mit Feld und Bereich gemeldet")
    gui.click_menu("Stammdaten", "Kunden-Mahnungen")
    w = gui.wait_for(lambda: next((c for c in gui.mdi_children() if "Mahn" in (c.get_name() or "")), None), WARTEN,
                     what="the dunning list")
    for getippt in ("99999", "-3"):
        zahl_außerhalb_ihres_felds(w, "Zahlungsfrist", getippt, "Feld: Zahlungsfrist\rMinimalwert: 0\rMaximalwert: 32.767",
                                   "14")
    gui.close_window(w)
    gui.click_menu("Stammdaten", "Kunden-Mahnungen")
    w = gui.wait_for(lambda: next((c for c in gui.mdi_children() if "Mahn" in (c.get_name() or "")), None), WARTEN,
                     what="the dunning list")
    frist = gui.text(gui.find("text", "Zahlungsfrist", root=w, showing=True))
    prüfen(frist == "14 Tage", "die Zahlungsfrist zeigt nach dem Wiederöffnen %r statt \"14 Tage\"" % frist)
    gui.close_window(w)
    keine_meldung()


def neue_zeile_mit_höchstens_100_prozent_rabatt(ordner):
    """A customer whose discount was stored beyond its range (123456789, as an older
    program took it) gets a new quote line discounted by 100 % at most: 0,00, never a
    credit; F9 stores the line so."""
    schritt("Eine neue Zeile eines Kunden mit gespeichertem Rabatt 123456789 trägt 100 % Rabatt und kostet 0,00")
    with firma(ordner) as db:
        db.execute("UPDATE Kunden SET ArtikelRabatt = 123456789 WHERE OPKontoNr = '1'")
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    neuer_vorgang(v)
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    zeile_tippen(tabelle, 0, "1", "2")
    z = zeilen(tabelle)[0]
    prüfen(z["Gesamt netto"] == "0,00", "die Zeile des Kunden mit Rabatt 123456789 kostet %r" % z["Gesamt netto"])
    if "Rabatt" in z:
        prüfen(z["Rabatt"] == "100,00%", "die Zeile zeigt den Rabatt %r" % z["Rabatt"])
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Neu<F9>")
    keine_meldung()
    gespeichert = wert(ordner, "SELECT z.Rabatt || ':' || z.GesamtPreisNetto || ':' || v.GesamtBrutto FROM Vorgang v "
                               "JOIN Vorgangszeilen z ON z.VorgangNr = v.Nummer WHERE v.Vorgangsart = 'N' "
                               "AND v.KundenNr = '1' ORDER BY v.Nummer DESC")
    prüfen(gespeichert == "100.0:0.0:0.0", "das gespeicherte Angebot (Rabatt:netto:brutto): %r" % gespeichert)
    gui.close_window(v)
    keine_meldung()
    with firma(ordner) as db:
        db.execute("UPDATE Kunden SET ArtikelRabatt = Null WHERE OPKontoNr = '1'")


def preiseinheit_in_der_rechnungszeile(ordner):
    """An article entered with "VK-Netto" 12,50, "Mengeneinheit" m and
    "Preiseinheit" 100; a new invoice, its number and 250 typed into a line: the
    line shows the price unit and 250 x 12,50 / 100 = 31,25 net; F9 stores the
    line with its price unit and the invoice with 31,25 net and 37,19 gross."""
    schritt("Ein Artikel mit Preiseinheit 100: 250 m in einer Rechnungszeile kosten 31,25 netto")
    gui.click(gui.find("push button", "Artikel"))
    stammsatz_anlegen("Artikel bearbeiten", [("Suchname", "Kabel"), ("Bezeichnung", "Kabel NYM-J 3x1,5"),
                                             ("VK-Netto", "12,50"), ("USt", "1"), ("Mengeneinheit", "m"),
                                             ("Preiseinheit", "100")])
    gui.close_window(fenster("Artikel bearbeiten"))
    nummer = wert(ordner, "SELECT Nummer FROM Artikel WHERE Suchname = 'Kabel' AND PreisproMenge = 100")
    prüfen(nummer, "der Artikel mit Preiseinheit 100 fehlt")
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    neuer_vorgang(v, "Rechnung")
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    zeile_tippen(tabelle, 0, nummer, "250")
    z = zeilen(tabelle)[0]
    prüfen(z["Gesamt netto"] == "31,25", "250 m zu 12,50 je 100 m zeigen %r" % z["Gesamt netto"])
    if "PE" in z:
        prüfen(z["PE"].startswith("100"), "die Zeile zeigt die Preiseinheit nicht: %r" % z["PE"])
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Neu<F9>")
    keine_meldung()
    gespeichert = wert(ordner, "SELECT v.GesamtNetto || ':' || v.GesamtBrutto || ':' || z.PreisProMenge "
                               "FROM Vorgang v JOIN Vorgangszeilen z ON z.VorgangNr = v.Nummer "
                               "WHERE v.Vorgangsart = 'R' AND z.ArtikelNr = ?", nummer)
    prüfen(gespeichert == "31.25:37.19:100.0", "gespeicherte Rechnung (netto:brutto:PE): %r" % gespeichert)
    gui.close_window(v)
    keine_meldung()


def office_dokumente_im_variofeld(arbeit, geöffnet):
    """An Excel workbook (BIFF8) and a PowerPoint presentation, each in its OLE2
    container, named in an article's "Variofeld1": Shift+F4 hands each to the desktop
    (the session's xdg-open, which notes what it gets), with no message."""
    schritt("Eine Excel-Tabelle und eine PowerPoint-Präsentation im Variofeld eines Artikels")
    muster = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "dokumente")
    gui.click(gui.find("push button", "Artikel"))
    w = fenster("Artikel bearbeiten")
    for name in ("Preisliste.xls", "Vortrag.ppt"):
        pfad = os.path.join(arbeit, name)
        shutil.copy(os.path.join(muster, name), pfad)
        gui.click(knopf(w, "Ändern"))
        gui.press("alt+5")  # the page "5. Sonstiges"
        eingabe(w, "Variofeld1", pfad)
        # Shift held down until F4 is let go: the field acts on the key's release.
        gui._xdo("keydown", "Shift_L")
        gui._xdo("key", "F4")
        gui._xdo("keyup", "Shift_L")
        keine_meldung()
        gui.wait_for(lambda: os.path.exists(geöffnet) and pfad in open(geöffnet, encoding="utf-8").read(), WARTEN,
                     what="%s an den Desktop übergeben" % name)
        gui.press("F9")
        knopf(w, "Ändern")
        keine_meldung()
    gui.close_window(w)


def pdf_in_den_datenordner_einer_zweiten_firma(a, arbeit):
    """The workstation's data folder in ~/.local/share/zarfin, as scripts/starten makes it,
    and a second company's file elsewhere opened with /MDB:: an invoice's PDF into the
    data folder is written, not refused for the hidden folder on its way."""
    schritt("Eine zweite Firma: das PDF einer Rechnung in den Datenordner des Arbeitsplatzes")
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
    daten = os.path.join(arbeit, "home", ".local", "share", "zarfin")
    os.makedirs(daten, 0o700)
    ini_eintragen(a, "Window State", {"VerzeichnisZusatzdateienLokal": daten})
    zweite = os.path.join(arbeit, "Zweite Firma")
    os.mkdir(zweite)
    shutil.copyfile(os.path.join(a, "ZARFIN.MDB"), os.path.join(zweite, "ZWEITE.MDB"))
    wieder_starten(a, "/MDB:" + os.path.join(zweite, "ZWEITE.MDB"))
    gui.find("push button", "Kunden")
    keine_meldung()
    v = rechnung_anlegen(["1"])
    drucken_als_pdf(v, os.path.join(daten, "Rechnung.pdf"), verbuchen=False)
    gui.close_window(v)


def mahnung_in_zwei_währungen(ordner, arbeit):
    """A customer with an open invoice of 119,00 € and one of 238,00 USD at 0,5 € per dollar;
    "Kunden-Mahnungen" printed to a PDF file: his letter lists each invoice in its currency and
    sums them in euros, 238,00 €, saying that the dollars were converted."""
    schritt("Eine Mahnung über eine Euro- und eine Dollar-Rechnung summiert in Euro: 238,00 €")
    with firma(ordner) as db:
        db.execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, OPKontoArt, Mahnstufe, Mahnsperre) "
                   "VALUES ('77', 'Dollar Handel', 'Dollar & Euro Handel GmbH', 'K', 0, 0)")
        for lfd, nr, währung, kurs, brutto in ((9001, "RE-EUR-1", "EUR", 1, 119), (9002, "RE-USD-1", "USD", 0.5, 238)):
            db.execute("INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, IdentNr, KundenNr, VorgangsDatum, FälligDatum, "
                       "GesamtBrutto, Zahlung, Rest, Mahnstufe, Mahnsperre, Gutschrift, Hauptwährung, Währung, "
                       "Währungseinheit, Währungkurs) VALUES (?, 0, ?, '77', '2026-11-02 00:00:00', "
                       "'2026-11-16 00:00:00', ?, 0, ?, 0, 0, 0, 'EUR', ?, 1, ?)",
                       (lfd, nr, brutto, brutto, währung, kurs))
    gui.click_menu("Stammdaten", "Kunden-Mahnungen")
    w = gui.wait_for(lambda: next((c for c in gui.mdi_children() if "Mahn" in (c.get_name() or "")), None), WARTEN,
                     what="the dunning list")
    pdf = os.path.join(arbeit, "Mahnung.pdf")
    gui.click(knopf(w, "Drucken"))
    d = gui.wait_for(lambda: [t for t in gui.toplevels() if t.get_name() == "Druckausgabe"], WARTEN)[-1]
    gui.click(gui.find("radio button", "Datei", root=d))
    gui.click(gui.find("radio button", "PDF", root=d))
    eingabe(d, "Datei", pdf)
    gui.click(gui.find("push button", "OK", root=d))
    gui.wait_for(lambda: os.path.exists(pdf) and not gui.find_all("dialog", "Druckausgabe"), 30, what="the PDF " + pdf)
    # Raising the dunning levels afterwards is another step's matter.
    while gui.message_boxes():
        gui.dismiss("Nein")
        gui.settle()
    # Compatibility form: the PDF's text holds "ff" as one ligature.
    text = unicodedata.normalize("NFKC", pdf_text(pdf))
    brief = next((" ".join(seite.split()) for seite in text.split("\f") if "RE-USD-1" in seite), "")
    for teil in ("Dollar & Euro Handel GmbH", "RE-EUR-1", "119,00 €", "RE-USD-1", "238,00 USD",
                 "Summe offene Posten 238,00 €", "Beträge in fremder Währung zum Kurs der Rechnung in € umgerechnet",
                 "Zu zahlender Gesamtbetrag: 238,00 €"):
        prüfen(teil in brief, "in der Mahnung fehlt %r: %r" % (teil, brief))
    prüfen("357,00" not in brief, "die Mahnung addiert Euro und Dollar: %r" % brief)
    gui.close_window(w)
    keine_meldung()


def pauschalbetrag_in_zwei_währungen(ordner):
    """The dunning step's customer with 119,00 € and 238,00 USD (0,5 € per dollar) open, 238,00 € in
    all: "Zahlungen" searched for him, 200,00 typed as the lump sum: 119,00 on the euro invoice, the
    81,00 € left as 162,00 USD on the dollar invoice, the sums in € and saying so. Booked: the dollar
    invoice keeps 76,00 USD open and he owes 38,00 €."""
    schritt("Ein Pauschalbetrag von 200,00 € über eine Euro- und eine Dollar-Rechnung: 119,00 € und 162,00 USD")
    with firma(ordner) as db:
        db.execute("UPDATE Kunden SET OPBetrag = 238 WHERE OPKontoNr = '77'")
    liste, z, tabelle = zahlungsfenster()
    eingabe(z, "Suche Rechnungsbuch", "Dollar")
    gui.press("Tab")
    gui.wait_for(lambda: [r["Rechnung-Nr"] for r in zeilen(tabelle)] == ["RE-EUR-1", "RE-USD-1"], WARTEN,
                 what="the dollar customer's invoices")
    eingabe(z, "Zahlungsbetrag", "200")
    gui.press("Tab")
    gui.settle()
    gezeigt = [(r["Rechnung-Nr"], r["Zahlung"].strip(), r["Rest"].strip() or "0,00", r["Währung"].strip())
               for r in zeilen(tabelle)]
    prüfen(gezeigt == [("RE-EUR-1", "119,00", "0,00", ""), ("RE-USD-1", "162,00", "76,00", "USD")],
           "der Pauschalbetrag ist nicht zum Kurs verteilt: %r" % gezeigt)
    prüfen(gui.find_all(None, "Summen in €, Beträge in fremder Währung zum Kurs des Belegs umgerechnet", root=z,
                        showing=True), "das Fenster sagt nicht, dass es in € summiert")
    gui.click(knopf(z, "Zahlung(en) buchen"))
    frage = hinweisbox()
    prüfen("RE-USD-1: 162,00 USD" in frage["text"], "die Frage nennt die Dollarzahlung nicht: %r" % frage)
    gui.click(gui.find("push button", "Ja", showing=True))
    hinweisbox()
    gui.dismiss()
    gui.settle()
    prüfen(wert(ordner, "SELECT Rest FROM Rechnungsbuch WHERE LfdNr = 9002") == 76, "der Rest der Dollarrechnung")
    prüfen(wert(ordner, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '77'") == 38, "der offene Betrag des Kunden")
    zahlungsfenster_schließen(liste, z)


def lastschrift_in_euro(ordner):
    """A new invoice of 119,00 and F8: the direct-debit dialog proposes 119,00; the same invoice in
    US dollars at 0,5 € per dollar: 59,50, the amount naming the 119,00 USD it converted."""
    schritt("Die Lastschrift einer Dollar-Rechnung schlägt den Euro-Betrag vor")
    v = rechnung_anlegen(["1"])
    nummer = wert(ordner, "SELECT Max(Nummer) FROM Vorgang")
    for währung, kurs, erwartet in (("EUR", 1, "119,00"), ("USD", 0.5, "59,50")):
        with firma(ordner) as db:
            db.execute("UPDATE Vorgang SET Währung = ?, Währungkurs = ?, Währungseinheit = 1 WHERE Nummer = ?",
                       (währung, kurs, nummer))
        gui.click(gui.find("table", "Einzelpositionen", root=v))
        gui.press("F8")
        d = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Export nach Pelmox"), None),
                         WARTEN, what="the direct-debit dialog")
        feld = gui.find("text", "Einzugsbetrag", root=d)
        betrag = gui.text(feld).strip()
        prüfen(betrag == erwartet, "die Lastschrift in %s schlägt %r vor, nicht %s" % (währung, betrag, erwartet))
        if währung == "USD":
            prüfen("119,00 USD" in (feld.get_description() or ""),
                   "der Betrag nennt den Dollarbetrag nicht: %r" % feld.get_description())
        gui.click(knopf(d, "Abbruch"))
        gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "Export nach Pelmox"], WARTEN,
                     what="the direct-debit dialog to close")
    keine_meldung()
    gui.close_window(v)


def stammdaten(quelle, arbeit):
    # The desktop's opener, which notes each document it is given.
    desktop = os.path.join(arbeit, "desktop")
    os.mkdir(desktop)
    geöffnet = os.path.join(arbeit, "geöffnet.txt")
    with open(os.path.join(desktop, "xdg-open"), "w", encoding="utf-8") as datei:
        datei.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >>'%s'\n" % geöffnet)
    os.chmod(os.path.join(desktop, "xdg-open"), 0o755)
    os.environ["PATH"] = desktop + os.pathsep + os.environ["PATH"]
    a = einrichten(quelle, arbeit)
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
    bezeichnung_mit_tab_verlassen(a)
    zahlen_im_bereich_ihres_felds(a)
    zahlen_im_bereich_der_optionen(a)
    provision_mit_gehaltener_taste(a)
    neue_zeile_mit_höchstens_100_prozent_rabatt(a)
    preiseinheit_in_der_rechnungszeile(a)
    office_dokumente_im_variofeld(arbeit, geöffnet)
    mahnung_in_zwei_währungen(a, arbeit)
    pauschalbetrag_in_zwei_währungen(a)
    lastschrift_in_euro(a)
    pdf_in_den_datenordner_einer_zweiten_firma(a, arbeit)


if __name__ == "__main__":
    lauf(stammdaten)
