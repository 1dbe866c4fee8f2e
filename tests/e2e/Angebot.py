#!/usr/bin/python3
"""The day, part two: a quote typed line by line by article number, with windows
opened by keys from its open cells (the calculator, the article information, the
article lists; F3 on "HOLZ" in a new line finds that article), F9 refusing "2 x 5"
as a quantity, a refused cell told as it is left with Tab or by a click into
"Anzahlung" (whose typing lands there), one click on "Speichern<F9>" naming a
refused cell once and "Abbruch" none, Esc held over three windows, then
converted to order confirmation, delivery note and invoice; the invoice printed
to a PDF file with posting ticked (its first print offers the invoice's own file
in the company folder), the company file (open amount, stock, journal row) and the PDF's text
checked; printing to the same file again asks before replacing it, and the
status still names the file a second later. "7" in a line's VAT-key cell is
told; "31.02.2026" typed into the quote's date is told and stays to correct, and Esc over it (or one click on
"Abbruch" over "abc" in "Anzahlung") ends the change without a word; a VAT key without a rate, as an older file holds it, keeps the invoice
from the print and from a conversion, told by line, article and key, and its article from a new invoice's line; a payment
"abc" or "2 x 5" typed for the invoice is told and the program runs on; Return in the
search text searches. With a second customer's invoice, a refused payment left by a click,
Down or a double click into his row is told each time and keeps its row marked; his payment
is booked on his invoice, named by the question; "Zahlung(en) buchen" over a refused cell
names it at every click and books nothing. Esc after a payment left with Tab or Return, after
a "komplett" tick and after a "Rest ausbuchen" tick drops it: only what the rows show is booked.

    /usr/bin/python3 Angebot.py BUILD/src/app
"""
import os
import signal
import time

from tag import (datei_geschrieben_sichtbar, druckdialog, drucken_als_pdf, eingabe, einrichten, f9_hält_an, fenster,
                 firma, gui, hinweisbox, keine_meldung, knopf, lauf, meldung, neuer_vorgang, pdf_text, prüfen,
                 schritt, taste_halten, WARTEN, wert, zeile_tippen, zeilen, zelle)


def umwandeln(v, taste, art):
    """"Umwandeln" and the kind's key in its menu; the window then shows the new transaction."""
    gui.click(knopf(v, "Umwandeln"))
    time.sleep(1)
    gui.press(taste)
    gui.wait_for(lambda: gui.text(gui.find("text", "Art", root=v)) == art, WARTEN, what="the " + art)
    keine_meldung()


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


def mit_tab_abgelehnt(tabelle, kopf, text, spalte, gemeldet=None):
    """`text` typed into the first line's cell under `kopf` and Tab: the refusal
    names the text and the column `spalte` (or says `gemeldet`, a number's range);
    OK, and the cell is open again."""
    gui.click(zelle(tabelle, 0, kopf))
    gui.type_text(text)
    gui.press("Tab")
    box = meldung()
    erwartet = gemeldet or "\u201e%s\u201c passt nicht in die Spalte \u201e%s\u201c" % (text, spalte)
    prüfen(erwartet in box["text"], "Tab aus %s mit %r meldet nichts: %r" % (spalte, text, box))
    gui.dismiss()
    gui.settle()


def abgelehnte_zellen_beim_verlassen(v, tabelle, ordner):
    """The stored quote changed: "2 x 5" typed into the first quantity and left
    with Tab is told at once, and the cell opens again with the text, which the
    next typing replaces. "abc" typed into the unit price and a click into
    "Anzahlung": told at once, the typing lands in "Anzahlung", the cell keeps
    "abc" and F9 names it, as one click on the tool "Speichern<F9>" does once.
    Nothing is stored; "Abbruch", clicked with "abc" typed anew, names nothing
    and keeps the quote."""
    schritt("Im gespeicherten Angebot: \"2 x 5\" als Menge mit Tab verlassen und \"abc\" im Preis mit einem Klick "
            "in die Anzahlung werden sofort gemeldet")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    mengen = "SELECT group_concat(Liefermenge || ':' || EinzelPreisNetto, ' ') FROM Vorgangszeilen WHERE " \
             "VorgangNr IN (SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'N')"
    vorher = wert(ordner, mengen)
    mit_tab_abgelehnt(tabelle, "Liefer menge", "2 x 5", "Liefermenge")
    prüfen(wert(ordner, mengen) == vorher, "nach Tab aus 2 x 5 gespeichert: %r" % wert(ordner, mengen))
    gui.type_text("4")
    gui.press("Tab")
    gui.settle()
    keine_meldung()
    menge = zeilen(tabelle)[0]["Liefer menge"]
    prüfen(menge.startswith("4"), "die Menge 4 ersetzt 2 x 5 nicht: %r" % menge)

    gui.click(zelle(tabelle, 0, "Einzel netto"))
    gui.type_text("abc")
    anzahlung = gui.find("text", "Anzahlung", root=v, showing=True)
    gui.click(anzahlung)
    box = meldung()
    prüfen("\u201eabc\u201c passt nicht in die Spalte \u201eEinzelnetto\u201c" in box["text"],
           "der Klick aus dem Preis abc meldet nichts: %r" % box)
    gui.dismiss()
    gui.settle()
    gui.type_text("5")
    gui.settle()
    prüfen("5" in gui.text(anzahlung), "das Getippte fehlt in der Anzahlung: %r" % gui.text(anzahlung))
    prüfen(zeilen(tabelle)[0]["Einzel netto"] == "abc", "die Zelle zeigt abc nicht mehr: %r" % zeilen(tabelle)[0])
    f9_hält_an(v, "\u201eabc\u201c passt nicht in die Spalte \u201eEinzelnetto\u201c", "die Preiszelle mit abc")
    prüfen(wert(ordner, mengen) == vorher, "nach F9 mit abc gespeichert: %r" % wert(ordner, mengen))
    # Typed anew, one click on the tool names the cell once; typed anew again, "Abbruch" names nothing.
    gui.press("ctrl+a")
    gui.type_text("abc")
    gui.click(knopf(v, "Speichern<F9>"))
    box = meldung()
    prüfen("\u201eabc\u201c passt nicht in die Spalte \u201eEinzelnetto\u201c" in box["text"],
           "Speichern<F9> nennt die Preiszelle mit abc nicht: %r" % box)
    gui.dismiss()
    gui.settle()
    prüfen(not gui.message_boxes(), "ein Klick auf Speichern<F9> nennt die Zelle noch einmal: %r" % gui.message_boxes())
    keine_meldung()
    prüfen(wert(ordner, mengen) == vorher, "nach Speichern<F9> mit abc gespeichert: %r" % wert(ordner, mengen))
    gui.press("ctrl+a")
    gui.type_text("abc")
    gui.click(knopf(v, "Abbruch"))
    knopf(v, "Umwandeln")
    keine_meldung()
    prüfen(wert(ordner, mengen) == vorher, "Abbruch lässt %r" % wert(ordner, mengen))


def ust_zelle_mit_7(v, tabelle, ordner):
    """The stored quote changed: "7" typed into the first line's "USt" cell (the
    keys are 0 to 4) and Tab is told with the keys the cell takes, and the cell
    opens again rather than taking another key; "2" typed over it is taken.
    Nothing is stored; "Abbruch" keeps the quote."""
    schritt("\"7\" in der USt-Zelle einer Zeile wird gemeldet und nicht durch einen anderen Schlüssel ersetzt")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    schlüssel = "SELECT group_concat(UStSchlüssel, ' ') FROM Vorgangszeilen WHERE " \
                "VorgangNr IN (SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'N')"
    vorher = wert(ordner, schlüssel)
    mit_tab_abgelehnt(tabelle, "USt", "7", "USt", "Feld: USt\rMinimalwert: 0\rMaximalwert: 4")
    gui.type_text("2")
    gui.press("Tab")
    gui.settle()
    keine_meldung()
    prüfen(zeilen(tabelle)[0]["USt"] == "2", "die USt-Zelle nimmt 2 nicht: %r" % zeilen(tabelle)[0])
    gui.click(knopf(v, "Abbruch"))
    knopf(v, "Umwandeln")
    keine_meldung()
    prüfen(wert(ordner, schlüssel) == vorher, "nach 7 in der USt-Zelle gespeichert: %r" % wert(ordner, schlüssel))


def datum_31_februar(v, ordner):
    """The stored quote changed: "31.02.2026" typed into its date and Tab is told,
    naming the text and the input, and the input still shows "31.02.2026" for the
    user to correct; corrected to "1.3.2026", Tab and "Speichern<F9>" store it."""
    schritt("\"31.02.2026\" im Datum des Angebots wird mit Tab gemeldet und bleibt zum Korrigieren stehen")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    datum = "SELECT VorgangsDatum FROM Vorgang WHERE Vorgangsart = 'N'"
    vorher = wert(ordner, datum)
    feld = eingabe(v, "Datum", "31.02.2026")
    gui.press("Tab")
    box = meldung()
    prüfen("\u201e31.02.2026\u201c ist kein gültiges Datum" in box["text"] and "\u201eDatum\u201c" in box["text"],
           "Tab aus dem Datum mit 31.02.2026 nennt Text und Feld nicht: %r" % box)
    gui.dismiss()
    gui.settle()
    prüfen(gui.text(feld) == "31.02.2026", "das Datum zeigt nach der Meldung %r statt des Getippten" % gui.text(feld))
    prüfen(wert(ordner, datum) == vorher, "nach 31.02.2026 gespeichert: %r" % wert(ordner, datum))
    gui.press("ctrl+a")
    gui.type_text("1.3.2026")
    gui.press("Tab")
    gui.settle()
    keine_meldung()
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Umwandeln")
    keine_meldung()
    gespeichert = wert(ordner, datum)
    prüfen(str(gespeichert).startswith("2026-03-01"), "das korrigierte Datum ist nicht gespeichert: %r" % gespeichert)


def esc_und_abbruch_über_abgelehnten_eingaben(v, ordner):
    """The stored quote changed: "31.02.2026" typed into its date, not yet told, and Esc: the
    change is dropped without a word (no box over the window left in browse mode). "abc" typed
    into "Anzahlung" and one click on "Abbruch" drops it as well, at the first click."""
    schritt("Esc über \"31.02.2026\" im Datum und \"Abbruch\" über \"abc\" in der Anzahlung brechen ohne Meldung ab")
    kopf = "SELECT VorgangsDatum || ':' || Anzahlung FROM Vorgang WHERE Vorgangsart = 'N'"
    vorher = wert(ordner, kopf)
    for feld, getippt, abbrechen in (("Datum", "31.02.2026", lambda: gui.press("Escape")),
                                     ("Anzahlung", "abc", lambda: gui.click(knopf(v, "Abbruch")))):
        gui.click(knopf(v, "Ändern"))
        knopf(v, "Speichern<F9>")
        eingabe(v, feld, getippt)
        abbrechen()
        knopf(v, "Umwandeln")
        keine_meldung()
        prüfen(wert(ordner, kopf) == vorher, "nach %s in %s gespeichert: %r" % (getippt, feld, wert(ordner, kopf)))


def schlüssel_ohne_steuersatz(v, tabelle, ordner, pdf):
    """Keys without a rate, as an older company file may hold them: the stored
    invoice with its first line at key 9 is not printed (the message names the
    line, its article and the key; no print dialog, the PDF stays as it was); an
    article kept with key 9 typed into a new invoice's line is refused with a
    message naming it and its key, and no invoice is stored for it."""
    schritt("Ein USt-Schlüssel ohne Steuersatz: die Rechnung wird nicht gedruckt, der Artikel nicht übernommen")
    with firma(ordner) as db:
        db.execute("UPDATE Vorgangszeilen SET UStSchlüssel = 9 WHERE ZeilenNr = 1 AND VorgangNr = "
                   "(SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'R')")
        db.execute("INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, UStSchlüssel) "
                   "VALUES ('U-9', 'Altartikel', 'Altartikel ohne Satz', 100, 9)")
    vorher = os.path.getmtime(pdf)
    gui.click(knopf(v, "Drucken"))
    box = meldung()
    prüfen("Zeile 1 (Artikel 1) hat den USt-Schlüssel 9" in box["text"] and "Es wird nichts gedruckt" in box["text"],
           "der Druck mit einer Zeile ohne Steuersatz meldet nichts: %r" % box)
    gui.dismiss()
    gui.settle()
    prüfen(not gui.find_all("dialog", "Druckausgabe"), "der Druckdialog öffnet trotz USt-Schlüssel 9")
    prüfen(os.path.getmtime(pdf) == vorher, "die Rechnung wurde trotz USt-Schlüssel 9 gedruckt")
    keine_meldung()

    rechnungen = "SELECT Count(*) FROM Vorgang WHERE Vorgangsart = 'R'"
    anzahl = wert(ordner, rechnungen)
    neuer_vorgang(v, "Rechnung")
    gui.click(zelle(tabelle, 0, "Art"))
    gui.type_text("a")
    gui.type_text("U-9")
    gui.press("Tab")
    box = meldung()
    prüfen("Artikel U-9 hat den USt-Schlüssel 9" in box["text"],
           "der Artikel mit USt-Schlüssel 9 wird ohne Meldung übernommen: %r" % box)
    gui.dismiss()
    gui.settle()
    prüfen(zeilen(tabelle)[0]["Bezeichnung"] != "Altartikel ohne Satz",
           "der abgelehnte Artikel steht in der Zeile: %r" % zeilen(tabelle)[0])
    gui.type_text("1")
    gui.press("Tab")
    gui.wait_for(lambda: zeilen(tabelle)[0]["Bezeichnung"] == "Schraube M4", WARTEN, what="article 1 in the line")
    keine_meldung()
    gui.click(knopf(v, "Abbruch"))
    knopf(v, "Neu<F9>")
    keine_meldung()
    prüfen(wert(ordner, rechnungen) == anzahl, "eine Rechnung wurde gespeichert")
    prüfen(wert(ordner, "SELECT Count(*) FROM Vorgang WHERE GesamtNetto = 0 AND Vorgangsart = 'R'") == 0,
           "eine Rechnung über 0,00 steht in der Firma")


def umwandeln_ohne_steuersatz(v, ordner):
    """The stored invoice whose first line has key 9 converted into a delivery note: nothing is
    made, and the message names the invoice, the line, its article and the key, and what to
    enter, not an engine number."""
    schritt("Die Rechnung mit einer Zeile ohne Steuersatz wird nicht umgewandelt, die Meldung sagt warum")
    rechnung = wert(ordner, "SELECT IdentNr FROM Vorgang WHERE Vorgangsart = 'R'")
    prüfen(gui.text(gui.find("text", "Art", root=v)) == "Rechnung", "das Fenster steht nicht auf der Rechnung")
    anzahl = wert(ordner, "SELECT Count(*) FROM Vorgang")
    gui.click(knopf(v, "Umwandeln"))
    time.sleep(1)
    gui.press("l")
    box = meldung()
    prüfen(box["text"].startswith("Der Vorgang %s wird nicht umgewandelt." % rechnung) and
           "Zeile 1 (Artikel 1) hat den USt-Schlüssel 9" in box["text"] and "Spalte „USt“" in box["text"] and
           "Nr:" not in box["text"], "die Umwandlung mit einer Zeile ohne Steuersatz meldet: %r" % box)
    gui.dismiss()
    keine_meldung()
    prüfen(wert(ordner, "SELECT Count(*) FROM Vorgang") == anzahl, "ein Vorgang wurde angelegt")


def abgelehnte_zahlung_und_suche(ordner):
    """Vorgang > "Rechnungsbuch / OP's" > "Zahlungen": "abc" and then "2 x 5"
    typed into the open invoice's "Zahlung" cell and Return are told by the
    column, the cell opens again with the text and the program runs on; Esc drops
    the text, nothing is booked. Back in the list, Return in the search dialog's
    "Suchtext" searches."""
    schritt("Eine Zahlung \"abc\" oder \"2 x 5\" mit Return wird gemeldet, das Programm läuft weiter")
    liste, z, tabelle = zahlungsfenster()
    for getippt in ("abc", "2 x 5"):
        gui.click(zelle(tabelle, 0, "Zahlung"))
        gui.type_text(getippt)
        gui.press("Return")
        box = hinweisbox()
        prüfen("\u201e%s\u201c passt nicht in die Spalte \u201eZahlung\u201c" % getippt in box["text"],
               "Return nach %s in der Zahlung meldet: %r" % (getippt, box))
        gui.dismiss()
        gui.settle()
        prüfen(gui.program_running(), "das Programm endet nach der Zahlung %s" % getippt)
        if not gui.program_running():
            return
        boxen = [b for b in gui.message_boxes() if b["role"] == "alert"]
        prüfen(not boxen, "nach der Zahlung %s weitere Meldungen: %r" % (getippt, boxen))
        gui.press("Escape")
        gui.settle()
    prüfen(wert(ordner, "SELECT Count(*) FROM Zahlungen") == 0, "eine abgelehnte Zahlung wurde gebucht")
    gui.click(knopf(z, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "Zahlungen"], WARTEN,
                 what="the payment window to close")
    keine_meldung()

    schritt("Return im Suchtext der Datensuche sucht")
    gui.click(knopf(liste, "Suche<F3>"))
    d = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Datensuche"), None), WARTEN,
                     what="the search dialog")
    gui.click(gui.find("check box", "Volltextsuche auf alle Felder", root=d))
    eingabe(d, "Suchtext", "Zzzz")
    gui.press("Return")
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "Datensuche"], WARTEN,
                 what="Return to search")
    keine_meldung()
    journal = gui.find("table", root=liste)
    gui.wait_for(lambda: not zeilen(journal), WARTEN, what="the list to show what the search found")
    gui.close_window(liste)


def zahlungsfenster():
    """Vorgang > "Rechnungsbuch / OP's" > "Zahlungen": the list, the payment window and its open invoices."""
    gui.click_menu("Vorgang", "Rechnungsbuch / OP's")
    liste = gui.wait_for(lambda: next((c for c in gui.mdi_children() if "Rechnungsbuch" in c.get_name()), None), WARTEN,
                         what="the invoice journal")
    gui.click(knopf(liste, "Zahlungen"))
    z = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Zahlungen"), None), WARTEN,
                     what="the payment window")
    tabelle = gui.find("table", "Offene Rechnungen", root=z)
    gui.wait_for(lambda: zeilen(tabelle), WARTEN, what="the open invoice")
    return liste, z, tabelle


def zahlungsfenster_schließen(liste, z):
    """Closes the payment window, dropping unbooked entries, and the list."""
    gui.click(knopf(z, "Schließen"))
    gui.settle()
    if hinweisboxen():
        gui.dismiss("Ja")
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "Zahlungen"], WARTEN,
                 what="the payment window to close")
    keine_meldung()
    gui.close_window(liste)


def hinweisboxen():
    """The message boxes showing over the payment window (which counts as a dialog itself)."""
    return [b for b in gui.message_boxes() if b["role"] == "alert"]


def abgelehnt_gemeldet(getippt, was):
    box = hinweisbox()
    prüfen("\u201e%s\u201c passt nicht in die Spalte \u201eZahlung\u201c" % getippt in box["text"],
           "%s meldet die abgelehnte Zahlung %s nicht: %r" % (was, getippt, box))
    gui.dismiss()
    gui.settle()


def zweiter_kunde_mit_offener_rechnung(ordner):
    """A second customer, "Schmidt Bau", with an open invoice of 238,00 in the journal; his row follows
    the first customer's in the payment window."""
    with firma(ordner) as db:
        db.execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, OPBetrag) VALUES ('2', 'Schmidt Bau', 'K', 238)")
        db.execute("INSERT INTO Rechnungsbuch (LfdNr, VorgangNr, IdentNr, KundenNr, GesamtBrutto, Zahlung, Rest, "
                   "Gutschrift) VALUES ((SELECT Max(LfdNr) + 1 FROM Rechnungsbuch), 0, 'RE-S1', '2', 238, 0, 238, 0)")
    return wert(ordner, "SELECT LfdNr FROM Rechnungsbuch WHERE IdentNr = 'RE-S1'")


def zahlung_nach_abgelehnter_zelle(ordner):
    """Two customers' open invoices in "Zahlungen": "abc" in the first customer's "Zahlung" cell
    and Return is told; a click, the Down key and a double click into Schmidt's cell are each
    told again, and the highlight stays on the first customer's row. Esc drops "abc"; 50,00
    typed into Schmidt's cell is booked on his invoice, the question names it, and only his
    open amount falls (238 to 188), the first customer's stays."""
    schritt("Nach einer abgelehnten Zahlung bleibt die Zeile markiert; 50,00 für Schmidt wird auf seine Rechnung gebucht")
    schmidt = zweiter_kunde_mit_offener_rechnung(ordner)
    müller = wert(ordner, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '1'")
    liste, z, tabelle = zahlungsfenster()
    kunden = [r["Kunde"] for r in zeilen(tabelle)]
    prüfen(len(kunden) == 2 and kunden[1].startswith("2 "), "die offenen Rechnungen zweier Kunden: %r" % kunden)
    t = tabelle.get_table_iface()
    gui.click(zelle(tabelle, 0, "Zahlung"))
    gui.type_text("abc")
    gui.press("Return")
    abgelehnt_gemeldet("abc", "Return")
    for was, verlassen in (("ein Klick in Schmidts Zeile", lambda: gui.click(zelle(tabelle, 1, "Zahlung"))),
                           ("die Taste Runter", lambda: gui.press("Down")),
                           ("ein Doppelklick in Schmidts Zeile", lambda: gui.click(zelle(tabelle, 1, "Zahlung"), count=2))):
        verlassen()
        abgelehnt_gemeldet("abc", was)
        # A double click may be told for each of its clicks.
        for _ in hinweisboxen():
            abgelehnt_gemeldet("abc", was)
        prüfen(t.is_row_selected(0) and not t.is_row_selected(1),
               "nach %s ist die Zeile der abgelehnten Zahlung nicht mehr markiert" % was)
    gui.press("Escape")
    gui.settle()
    gui.click(zelle(tabelle, 1, "Zahlung"), count=2)
    gui.settle()
    gui.press("ctrl+a")
    gui.type_text("50,00")
    gui.press("Return")
    gui.settle()
    prüfen(not hinweisboxen(), "50,00 in Schmidts Zeile wird gemeldet: %r" % hinweisboxen())
    gezeigt = [(r["Zahlung"].strip(), r["Rest"].strip()) for r in zeilen(tabelle)]
    prüfen(gezeigt[0][0] in ("", "0,00") and gezeigt[1] == ("50,00", "188,00"), "Zahlung und Rest gezeigt: %r" % gezeigt)
    gui.click(knopf(z, "Zahlung(en) buchen"))
    frage = hinweisbox()
    prüfen("1 Zahlung(en) verbuchen lassen?" in frage["text"] and "2 Schmidt Bau, Rechnung RE-S1: 50,00" in frage["text"],
           "die Frage nennt die Rechnung nicht: %r" % frage)
    # "Ja" by its button: the box that tells what was booked takes the question's place at once.
    gui.click(gui.find("push button", "Ja", showing=True))
    gebucht = hinweisbox()
    prüfen("1 Zahlungen neu verbucht" in gebucht["text"], "nach Ja: %r" % gebucht)
    gui.dismiss()
    gui.settle()
    gebucht = wert(ordner, "SELECT group_concat(RgBuchNr || ':' || Betrag, ' ') FROM Zahlungen")
    prüfen(gebucht == "%d:50.0" % schmidt, "gebuchte Zahlungen: %r (Schmidts Rechnung %r)" % (gebucht, schmidt))
    prüfen(wert(ordner, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '2'") == 188, "Schmidts offener Betrag")
    prüfen(wert(ordner, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '1'") == müller, "der offene Betrag des ersten Kunden")
    prüfen(wert(ordner, "SELECT Rest FROM Rechnungsbuch WHERE LfdNr = ?", schmidt) == 188, "der Rest von Schmidts Rechnung")
    zahlungsfenster_schließen(liste, z)


def buchen_über_abgelehnter_zelle(ordner):
    """50,00 in the first customer's "Zahlung" cell, "5o" in Schmidt's and Tab (told): "Zahlung(en)
    buchen" names the refused cell at every click and books nothing, not even the valid 50,00."""
    schritt("\"Zahlung(en) buchen\" über einer abgelehnten Zahlung nennt sie bei jedem Klick und bucht nichts")
    vorher = wert(ordner, "SELECT Count(*) FROM Zahlungen")
    liste, z, tabelle = zahlungsfenster()
    gui.click(zelle(tabelle, 0, "Zahlung"))
    gui.type_text("50,00")
    gui.press("Return")
    gui.settle()
    prüfen(not hinweisboxen(), "50,00 wird gemeldet: %r" % hinweisboxen())
    gui.click(zelle(tabelle, 1, "Zahlung"))
    gui.type_text("5o")
    gui.press("Tab")
    abgelehnt_gemeldet("5o", "Tab")
    for mal in (1, 2):
        gui.click(knopf(z, "Zahlung(en) buchen"))
        abgelehnt_gemeldet("5o", "Zahlung(en) buchen (Klick %d)" % mal)
        prüfen(not hinweisboxen(), "Zahlung(en) buchen zeigt weitere Meldungen: %r" % hinweisboxen())
    prüfen(wert(ordner, "SELECT Count(*) FROM Zahlungen") == vorher, "über der abgelehnten Zahlung wurde gebucht")
    gui.press("Escape")
    gui.settle()
    zahlungsfenster_schließen(liste, z)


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
    taste_halten("Escape", 1.2)
    time.sleep(0.5)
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


def esc_nimmt_zahlung_zurück(ordner):
    """In "Zahlungen", a payment left with Tab or Return, a "komplett" tick, and a "Rest ausbuchen"
    tick beside a payment written before, each followed by Esc: the row shows no payment again,
    "Zahlung(en) buchen" books nothing of what Esc dropped, and the question names the payment
    that stays with the write-off it books (none after Esc)."""
    schritt("Esc nach Tab, Return, \"komplett\" und \"Rest ausbuchen\" in den Zahlungen: gebucht wird, was die Zeile zeigt")
    vorher = wert(ordner, "SELECT Count(*) FROM Zahlungen")
    offen = wert(ordner, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '1'")
    liste, z, tabelle = zahlungsfenster()
    buchen = knopf(z, "Zahlung(en) buchen")

    def gezeigt():
        return [(r["Zahlung"].strip(), r["Rest"].strip()) for r in zeilen(tabelle)][0]

    def ohne_zahlung():
        return gezeigt()[0] in ("", "0,00")

    for getippt, taste in (("50", "Tab"), ("20", "Return")):
        gui.click(zelle(tabelle, 0, "Zahlung"))
        gui.type_text(getippt)
        gui.press(taste)
        gui.settle()
        prüfen(gezeigt()[0] == getippt + ",00", "%s + %s zeigt: %r" % (getippt, taste, gezeigt()))
        gui.press("Escape")
        gui.settle()
        prüfen(ohne_zahlung(), "nach %s, %s und Esc zeigt die Zeile: %r" % (getippt, taste, gezeigt()))
        prüfen(not gui._states(buchen).contains(gui.Atspi.StateType.ENABLED),
               "nach %s, %s und Esc bleibt \"Zahlung(en) buchen\" frei" % (getippt, taste))
    köpfe = list(zeilen(tabelle)[0])
    for spalte in ("komplett", "Rest ausbuchen"):
        # The heading is broken into two lines: "komplett" / "ausbuchen", "Rest" / "ausbuchen".
        kopf = next(k for k in köpfe if " ".join(k.split()).startswith(spalte.split()[0] + " ausbuchen"))
        if spalte == "Rest ausbuchen":
            # A payment written by moving on to the next row: Esc leaves it.
            gui.click(zelle(tabelle, 0, "Zahlung"))
            gui.type_text("60")
            gui.press("Down")
            gui.settle()
        # A tick is set by a click on its box, at the cell's left.
        lage = zelle(tabelle, 0, kopf).get_extents(gui.Atspi.CoordType.SCREEN)
        gui._xdo("mousemove", str(lage.x + 10), str(lage.y + lage.height // 2), "click", "1")
        gui.settle()
        prüfen(gui._states(zelle(tabelle, 0, kopf)).contains(gui.Atspi.StateType.CHECKED), "kein Haken in %s" % spalte)
        prüfen(not ohne_zahlung() or spalte == "Rest ausbuchen", "der Haken \"komplett\" zeigt: %r" % (gezeigt(),))
        gui.press("Escape")
        gui.settle()
        prüfen(not gui._states(zelle(tabelle, 0, kopf)).contains(gui.Atspi.StateType.CHECKED),
               "nach Esc steht der Haken in %s noch" % spalte)
    prüfen(gezeigt()[0] == "60,00", "nach den Haken und Esc zeigt die Zeile: %r" % (gezeigt(),))
    gui.click(buchen)
    frage = hinweisbox()
    prüfen("1 Zahlung(en) verbuchen lassen?" in frage["text"] and ": 60,00" in frage["text"]
           and "Rest-Ausbuchung" not in frage["text"], "die Frage nach Esc: %r" % frage)
    gui.click(gui.find("push button", "Ja", showing=True))
    gebucht = hinweisbox()
    prüfen("1 Zahlungen neu verbucht" in gebucht["text"], "nach Ja: %r" % gebucht)
    gui.dismiss()
    gui.settle()
    prüfen(wert(ordner, "SELECT Count(*) FROM Zahlungen") == vorher + 1, "mehr als die eine Zahlung wurde gebucht")
    prüfen(wert(ordner, "SELECT Betrag FROM Zahlungen ORDER BY LfdNr DESC") == 60, "gebucht wurde nicht 60,00")
    prüfen(wert(ordner, "SELECT OPBetrag FROM Kunden WHERE OPKontoNr = '1'") == offen - 60, "der offene Betrag des Kunden")
    zahlungsfenster_schließen(liste, z)


def gehaltene_taste_in_der_zahlung(ordner):
    """A "5" held a second in the open invoice's "Zahlung" cell, then Tab: refused with the range
    an amount holds, and the program runs on; after Esc, 10,00 is typed and booked."""
    schritt("Eine gehaltene 5 in der Zahlung wird mit ihrem Bereich abgelehnt; danach wird 10,00 gebucht")
    vorher = wert(ordner, "SELECT Count(*) FROM Zahlungen")
    liste, z, tabelle = zahlungsfenster()
    gui.click(zelle(tabelle, 0, "Zahlung"))
    taste_halten("5", 1.0)
    gui.press("Tab")
    box = hinweisbox()
    prüfen("außerhalb des zugelassenen Bereichs" in box["text"] and "Maximalwert: 920.000.000.000.000" in box["text"],
           "die gehaltene 5 meldet: %r" % box)
    gui.dismiss()
    gui.settle()
    prüfen(gui.program_running(), "das Programm endet nach der gehaltenen 5")
    if not gui.program_running():
        return
    gui.press("Escape")
    gui.settle()
    gui.click(zelle(tabelle, 0, "Zahlung"))
    gui.type_text("10,00")
    gui.press("Tab")
    gui.settle()
    prüfen(not hinweisboxen(), "10,00 wird gemeldet: %r" % hinweisboxen())
    gui.click(knopf(z, "Zahlung(en) buchen"))
    hinweisbox()
    gui.click(gui.find("push button", "Ja", showing=True))
    gebucht = hinweisbox()
    prüfen("1 Zahlungen neu verbucht" in gebucht["text"], "nach Ja: %r" % gebucht)
    gui.dismiss()
    gui.settle()
    prüfen(wert(ordner, "SELECT Count(*) FROM Zahlungen") == vorher + 1 and
           wert(ordner, "SELECT Betrag FROM Zahlungen ORDER BY LfdNr DESC") == 10, "10,00 wurde nicht gebucht")
    zahlungsfenster_schließen(liste, z)


def angebot(quelle, arbeit):
    a = einrichten(quelle, arbeit)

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
    abgelehnte_zellen_beim_verlassen(v, tabelle, a)
    ust_zelle_mit_7(v, tabelle, a)
    datum_31_februar(v, a)
    esc_und_abbruch_über_abgelehnten_eingaben(v, a)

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
    datei_ersetzen_nur_nach_frage(v, pdf)
    schlüssel_ohne_steuersatz(v, tabelle, a, pdf)
    umwandeln_ohne_steuersatz(v, a)
    abgelehnte_zahlung_und_suche(a)
    zahlung_nach_abgelehnter_zelle(a)
    buchen_über_abgelehnter_zelle(a)
    esc_nimmt_zahlung_zurück(a)
    gehaltene_taste_in_der_zahlung(a)


if __name__ == "__main__":
    lauf(angebot)
