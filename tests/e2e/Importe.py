#!/usr/bin/python3
"""The day, part four: lines and values that come from elsewhere. The line import
takes a web shop's LF file and the same file saved as UTF-8 with a byte order
mark and as UTF-16, refuses one whose mark lies and one of UTF-8 with a 1252 line
appended, reads "2-" as a return and refuses "1/2" by its line. The calculator's
result goes into a quote's down payment; a credit note does not print the
customer's payment terms; an invoice with the customer's shipping charge,
converted into a credit note, credits the shipping with the goods (-130,78). The transaction list exported to a text file, and the
status still names the file a second later. The global change window asks
whether a value names a field, keeps "10-20" as typed, refuses a text for a
number, stores a price typed as "1.000" as a thousand and refuses an article
number that another article has by field and value.

    /usr/bin/python3 Importe.py BUILD/src/app
"""
import os
import time

from tag import (datei_geschrieben_sichtbar, drucken_als_pdf, eingabe, einrichten, fenster, firma, gui, keine_meldung,
                 knopf, lauf, meldung, neuer_vorgang, pdf_text, prüfen, schritt, WARTEN, wert, zeile_tippen, zeilen)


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


def importdialog(v):
    """The line import dialog of the transaction in edit once the preview shows the
    file: the dialog and the file's rows."""
    gui.click(knopf(v, "Artikel-Import"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Artikel-Import"], WARTEN,
                     what="the line import dialog")[-1]
    datei = gui.wait_for(lambda: zeilen(gui.find("table", "Daten aus Importdatei", root=d)), WARTEN,
                         what="the preview")
    return d, datei


def artikelimport_öffnen(v):
    """A new quotation and its line import dialog once the preview shows the file."""
    neuer_vorgang(v)
    gui.settle()
    return importdialog(v)


def importdatei_abgewiesen(v, erwartet, was):
    """A new quotation whose line import refuses the file: the message holds `erwartet`,
    the dialog offers no import, and "Abbruch" closes it; `was` names the file in a failure."""
    neuer_vorgang(v)
    gui.settle()
    gui.click(knopf(v, "Artikel-Import"))
    abgewiesen = meldung()
    prüfen(erwartet in abgewiesen["text"], "Meldung zur %s: %r" % (was, abgewiesen))
    gui.dismiss()
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Artikel-Import"], WARTEN,
                     what="the line import dialog")[-1]
    prüfen(not gui._states(knopf(d, "Import durchführen")).contains(gui.Atspi.StateType.ENABLED),
           "die %s lässt sich importieren" % was)
    gui.click(knopf(d, "Abbruch"))
    gui.wait_for(lambda: not gui.find_all("dialog", "Artikel-Import"), WARTEN, what="the dialog to close")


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
    importdatei_abgewiesen(v, "Die Datei %s ist als UTF-8 mit Byte-Order-Mark gekennzeichnet, ihr Inhalt ist ab "
                              "Zeile 2 aber kein gültiges UTF-8." % datei, "falsch gekennzeichneten Datei")
    with open(datei, "wb") as f:
        f.write("\ufeffNr;Menge;Text\r\n1;3;Grüße aus Köln\r\n2;1/2;Straße\r\n1;2-;Rückgabe\r\n".encode("utf-16-le"))
    d, gelesen = importdialog(v)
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


def zeilenimport_gemischt(v, ordner, arbeit):
    """The shop file in UTF-8 whose only special character is "€", with a line of 1252 appended:
    refused by file and line, nothing read garbled; saved again as UTF-8 alone, the preview
    shows "Preis 5 €" and both articles come into a new quotation."""
    schritt("Artikel-Import: UTF-8 mit angehängter 1252-Zeile wird abgewiesen, nicht verstümmelt gelesen")
    datei = os.path.join(arbeit, "shop.csv")
    with open(datei, "wb") as f:
        f.write("Nr;Menge;Text\r\n1;3;Preis 5 €\r\n".encode("utf-8") + "2;1;Müller – Söhne\r\n".encode("cp1252"))
    importdatei_abgewiesen(v, "Die Datei %s (UTF-8) enthält in Zeile 3 Bytes, die kein gültiges UTF-8 sind" % datei,
                           "gemischten Datei")
    with open(datei, "wb") as f:
        f.write("Nr;Menge;Text\r\n1;3;Preis 5 €\r\n2;1;Müller – Söhne\r\n".encode("utf-8"))
    d, gelesen = importdialog(v)
    prüfen([z["Text"] for z in gelesen] == ["Preis 5 €", "Müller – Söhne"], "Vorschau der UTF-8-Datei: %r" % gelesen)
    gui.click(knopf(d, "Import durchführen"))
    ergebnis = meldung()
    prüfen("2 Datensätze übernommen, 0 abgewiesen." in ergebnis["text"], "Meldung des Artikel-Imports: %r" % ergebnis)
    gui.dismiss()
    prüfen(angebot_mit_importzeilen_speichern(v, ordner) == "1:3.0 2:1.0", "Zeilen aus dem UTF-8-Artikel-Import")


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


def versandkunde_anlegen(ordner):
    """Customer 3, charged 9,90 shipping below 150,00 net; stored before the transaction window
    opens, which reads the customers then."""
    with firma(ordner) as db:
        db.execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, UStPflichtig, VersandBisNetto, VersandKosten) "
                   "VALUES ('3', 'Versand Meier', 'K', -1, 150, 9.9)")


def gutschrift_mit_versand(v, ordner):
    """An invoice of 1 x 100,00 for customer 3 bills 130,78 with his shipping charge; "Umwandeln"
    and "g" make a credit note that credits the shipping with the goods."""
    schritt("Eine Rechnung mit Versandkosten in eine Gutschrift umgewandelt: -130,78 samt Versand")
    neuer_vorgang(v, "Rechnung")
    eingabe(v, "Kunde", "3")
    gui.press("Tab")
    gui.wait_for(lambda: gui.message_boxes() or gui.find_all("label", "Versand Meier", root=v, showing=True), WARTEN,
                 what="the customer 3")
    keine_meldung()
    zeile_tippen(gui.find("table", "Einzelpositionen", root=v), 0, "1", "1")
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Umwandeln")
    keine_meldung()
    summen = "SELECT GesamtBrutto || ':' || VersandBrutto FROM Vorgang WHERE Nummer = (SELECT Max(Nummer) FROM Vorgang)"
    prüfen(wert(ordner, summen) == "130.78:11.78", "die Rechnung mit Versand: %r" % wert(ordner, summen))
    gui.click(knopf(v, "Umwandeln"))
    time.sleep(1)
    gui.press("g")
    gui.wait_for(lambda: gui.text(gui.find("text", "Art", root=v)) == "Gutschrift", WARTEN, what="the credit note")
    keine_meldung()
    prüfen(wert(ordner, summen) == "-130.78:-11.78", "die Gutschrift mit Versand: %r" % wert(ordner, summen))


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


def änderung_bestätigt(tabelle, feld, bedingung, text, erwartet):
    """The global change dialog with a condition and the value typed for the field, the
    change started and its question answered "Ja": the dialog and the question. What
    follows (success or refusal) comes at once, in place of the question."""
    dialog = globales_ändern_öffnen(tabelle, feld)
    eingabe(dialog, "Suchanweisung", bedingung)
    gui.press("Tab")
    gui.settle()
    zuweisung_hinzufügen(dialog, text, erwartet)
    frage = gui.wait_for(lambda: next((m for m in gui.message_boxes() if "Möchten Sie die Änderung" in m["text"]), None),
                         WARTEN, what="the question before the change")
    gui.click(knopf([w for w in gui.toplevels() if gui._is_box(w)][-1], "Ja"))
    return dialog, frage


def globales_ändern_tausend(ordner):
    """A price typed as "1.000" in the global change window is a thousand, as the grid reads it: the
    statement shows 1000 before the run and the article stores 1000; the others keep theirs."""
    schritt("Globales Ändern: der Preis 1.000 ist tausend")
    preise = wert(ordner, "SELECT group_concat(ifnull(Preis, '-'), ' ') FROM Artikel WHERE Nummer <> '2'")
    dialog, frage = änderung_bestätigt("Artikel", "Preis", "Nummer = '2'", "1.000", "Preis = 1000")
    prüfen("Anzahl der zu ändernden Datensätze: 1" in frage["text"], "Frage vor der Änderung: %r" % frage)
    gui.wait_for(lambda: next((m for m in gui.message_boxes() if "erfolgreich" in m["text"]), None),
                 WARTEN, what="the message of success")
    gui.dismiss("OK")
    gui.click(knopf(dialog, "Abbruch"))
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the dialog to close")
    prüfen(wert(ordner, "SELECT Preis FROM Artikel WHERE Nummer = '2'") == 1000,
           "Preis: %r" % wert(ordner, "SELECT Preis FROM Artikel WHERE Nummer = '2'"))
    prüfen(wert(ordner, "SELECT group_concat(ifnull(Preis, '-'), ' ') FROM Artikel WHERE Nummer <> '2'") == preise,
           "andere Preise geändert")


def globales_ändern_doppelter_wert(ordner):
    """Global change of an article number to one another article has: the message names
    the field, the value and whose it is, and what to do; nothing changes."""
    schritt("Globales Ändern: eine Artikelnummer, die es schon gibt, wird mit Feld und Wert abgewiesen")
    vorher = wert(ordner, "SELECT group_concat(Nummer, ' ') FROM Artikel")
    dialog, _ = änderung_bestätigt("Artikel", "Nummer", "Nummer = '1'", "2", "Nummer = '2'")
    fehler = gui.wait_for(lambda: next((m for m in gui.message_boxes() if "Aktionsabfrage" in m["text"]), None),
                          WARTEN, what="the refusal")
    prüfen("der Tabelle Artikel darf keinen Wert zweimal haben: den Wert „2“, den die Änderung einem gewählten "
           "Datensatz gäbe, hat schon der Datensatz mit " in fehler["text"] and "Es wurde nichts geändert." in fehler["text"]
           and "Nr:" not in fehler["text"], "Meldung zur doppelten Nummer: %r" % fehler)
    gui.dismiss("OK")
    gui.click(knopf(dialog, "Abbruch"))
    gui.wait_for(lambda: not gui.message_boxes(), WARTEN, what="the dialog to close")
    prüfen(wert(ordner, "SELECT group_concat(Nummer, ' ') FROM Artikel") == vorher, "Artikelnummern geändert")


def importe(quelle, arbeit):
    a = einrichten(quelle, arbeit, lambda ordner: zeilenimport_vorbereiten(ordner, arbeit))
    versandkunde_anlegen(a)
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    zeilenimport(v, a)
    zeilenimport_utf8_mit_bom(v, a, arbeit)
    zeilenimport_utf16_und_mengen(v, a, arbeit)
    zeilenimport_gemischt(v, a, arbeit)
    anzahlung_aus_dem_rechner(v, a)
    gutschrift_ohne_zahlungsbedingungen(v, a, arbeit)
    gutschrift_mit_versand(v, a)
    vorgangsliste_exportieren(arbeit)
    gui.close_window(v)

    globales_ändern(a)
    globales_ändern_wie_getippt(a)
    globales_ändern_tausend(a)
    globales_ändern_doppelter_wert(a)


if __name__ == "__main__":
    lauf(importe)
