#!/usr/bin/python3
"""The day, part nine: delivery notes and the discount in force. A delivery note
of article 1 (100,00) with 5 ordered and 3 delivered bills 300,00; a second note
takes its back order over from the article information ("Rückstände", "Daten
übernehmen") and bills the 2 pieces, 200,00, while the first keeps its 5
ordered and bills its 3 pieces; "Kalkulieren" with VK + 10 % on the first
prices its 3 pieces, 330,00; both notes in one collective invoice ("SammelRg") bill 530,00
for the 5 pieces; note 1 converted into a credit note credits the 330,00 it
billed. A
line priced for a customer with 10 % discount bills 90,00; the customer changed
to one without discount and the quantity changed to 2, the line bills 200,00;
5 % typed into the line and then the quantity 3, it bills 285,00, and so
does the saved invoice. A dollar note (200,00 USD at 0,5) put into a euro
invoice with "Einfügen LS" comes at 100,00 and says so. A note delivering 3
of 5 converted into an invoice is listed once under "Rückstände" with 2; the
line that took them deleted and the note saved, they are listed again.

    /usr/bin/python3 Lieferscheine.py BUILD/src/app
"""
import time

from tag import (eingabe, einrichten, fenster, firma, gui, ini_eintragen, keine_meldung, knopf, lauf, meldung,
                 neuer_vorgang, prüfen, schritt, WARTEN, wert, zeile_tippen, zeilen, zelle)


def speichern(v):
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Neu<F9>")
    keine_meldung()


def zeile_des_vorgangs(ordner, nummer):
    return wert(ordner, "SELECT Bestellmenge || ':' || Liefermenge || ':' || GesamtPreisNetto FROM Vorgangszeilen "
                        "WHERE VorgangNr = ? ORDER BY ZeilenNr", nummer)


def summen(ordner, nummer):
    return wert(ordner, "SELECT GesamtNetto || ':' || GesamtBrutto FROM Vorgang WHERE Nummer = ?", nummer)


def letzter_lieferschein(ordner):
    return wert(ordner, "SELECT Max(Nummer) FROM Vorgang WHERE Vorgangsart = 'L'")


def zelle_tippen(tabelle, spalte, text):
    """`text` typed into the first line's cell `spalte` and Tab; the line then."""
    gui.click(zelle(tabelle, 0, spalte))
    gui.type_text(text)
    gui.press("Tab")
    gui.settle()
    return zeilen(tabelle)[0]


def auswählen(v, a, nummer):
    """The transaction `nummer` chosen in the overview."""
    gui.click(gui.find("page tab", "1-Übersicht", root=v))
    übersicht = gui.wait_for(lambda: next((t for t in gui.find_all("table", root=v, showing=True)
                                            if t.get_name() != "Einzelpositionen"), None), WARTEN, what="the overview")
    ident, art = wert(a, "SELECT IdentNr || ':' || Vorgangsart FROM Vorgang WHERE Nummer = ?", nummer).split(":")
    name = {"L": "Lieferschein"}[art]
    reihen = zeilen(übersicht)
    reihe = next((i for i, r in enumerate(reihen) if ident in r.values() and name in " ".join(r.values())), None)
    prüfen(reihe is not None, "%s %r nicht in der Übersicht: %r" % (name, ident, reihen))
    gui.click(übersicht.get_table_iface().get_accessible_at(reihe, 1))
    gui.settle()


def liste(wurzel, name):
    """The table of a grid named `name`."""
    return gui.find("table", root=gui.find("filler", name, root=wurzel, showing=True), showing=True)


def rückstände_der_artikel_info(tabelle):
    """Article 1 typed into the first line, F7: the Artikel-Info, its back-order list and the rows it shows."""
    gui.click(zelle(tabelle, 0, "Art"))
    gui.type_text("a")
    gui.type_text("1")
    gui.press("Tab")
    gui.wait_for(lambda: zeilen(tabelle)[0]["Bezeichnung"], WARTEN, what="the article's description")
    gui.press("F7")
    info = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Artikel-Info"), None), WARTEN,
                        what="the Artikel-Info")
    gui.click(gui.find("page tab", "Rückstände", root=info))
    rückstandsliste = liste(info, "Rückstände Liste")
    return info, rückstandsliste, gui.wait_for(lambda: zeilen(rückstandsliste), WARTEN, what="the back orders")


def rückstand_aus_der_artikel_info(tabelle):
    """The one back order of 2 pieces the Artikel-Info lists taken over: the line bills 200,00."""
    info, rückstandsliste, rückstände = rückstände_der_artikel_info(tabelle)
    prüfen(len(rückstände) == 1, "Rückstände: %r" % rückstände)
    prüfen(rückstände[0]["Rückstand"].startswith("2"), "Rückstand: %r" % rückstände)
    gui.click(rückstandsliste.get_table_iface().get_accessible_at(0, 0))
    gui.settle()
    gui.click(knopf(info, "Daten übernehmen"))
    gui.wait_for(lambda: not any(w.get_name() == "Artikel-Info" for w in gui.toplevels()), WARTEN,
                 what="the Artikel-Info to close")
    keine_meldung()
    gui.wait_for(lambda: len(zeilen(tabelle)) >= 1 and zeilen(tabelle)[0]["Gesamt netto"], WARTEN,
                 what="the line taken over")
    übernommen = [(z["Artikel"], z["Liefer menge"], z["Gesamt netto"]) for z in zeilen(tabelle) if z["Artikel"]]
    prüfen(übernommen == [("1", "2,00", "200,00")], "übernommene Zeilen: %r" % übernommen)


def teillieferung(v, a):
    """A new delivery note of article 1 (100,00), 5 ordered and 3 delivered, saved: the lines' table and its number."""
    neuer_vorgang(v, "Lieferschein")
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    zeile_tippen(tabelle, 0, "1", "3")
    zelle_tippen(tabelle, "Bestell menge", "5")
    speichern(v)
    return tabelle, letzter_lieferschein(a)


def rückstand_übernommen(v, a):
    schritt("Lieferschein 1: Artikel 1 zu 100,00, 5 bestellt, 3 geliefert")
    tabelle, erster = teillieferung(v, a)
    prüfen(zeile_des_vorgangs(a, erster) == "5.0:3.0:300.0", "Lieferschein 1: %r" % zeile_des_vorgangs(a, erster))
    prüfen(summen(a, erster) == "300.0:357.0", "Summen des Lieferscheins 1: %r" % summen(a, erster))

    schritt("Lieferschein 2 übernimmt den Rückstand aus der Artikel-Info")
    neuer_vorgang(v, "Lieferschein")
    rückstand_aus_der_artikel_info(tabelle)
    speichern(v)
    zweiter = letzter_lieferschein(a)
    prüfen(zeile_des_vorgangs(a, zweiter) == "2.0:2.0:200.0", "Lieferschein 2: %r" % zeile_des_vorgangs(a, zweiter))
    prüfen(summen(a, zweiter) == "200.0:238.0", "Summen des Lieferscheins 2: %r" % summen(a, zweiter))
    # It keeps what was ordered and bills the three pieces it delivered.
    prüfen(zeile_des_vorgangs(a, erster) == "5.0:3.0:300.0", "Lieferschein 1 danach: %r" % zeile_des_vorgangs(a, erster))
    prüfen(summen(a, erster) == "300.0:357.0", "Summen des Lieferscheins 1 danach: %r" % summen(a, erster))

    schritt("\"Kalkulieren\" auf Lieferschein 1 mit VK + 10 %: seine 3 Stück zu 110,00")
    auswählen(v, a, erster)
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    gui.click(knopf(v, "Kalkulieren"))
    dialog = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Kalkulation Einzelzeilen"), None),
                          WARTEN, what="the calculation dialog")
    eingabe(dialog, "Prozentsatz", "10")
    gui.click(knopf(dialog, "OK"))
    gui.wait_for(lambda: not any(w.get_name() == "Kalkulation Einzelzeilen" for w in gui.toplevels()), WARTEN,
                 what="the calculation dialog to close")
    keine_meldung()
    speichern(v)
    prüfen(zeile_des_vorgangs(a, erster) == "5.0:3.0:330.0", "Lieferschein 1 kalkuliert: %r" % zeile_des_vorgangs(a, erster))
    prüfen(summen(a, erster) == "330.0:392.7", "Summen des kalkulierten Lieferscheins 1: %r" % summen(a, erster))

    sammelrechnung_im_bereich(v, a, zweiter)

    schritt("Beide Lieferscheine in einer Sammel-Rechnung: 530,00 für die 5 Stück")
    gui.click(knopf(v, "SammelRg"))
    dialog = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Sammelrechnung erstellen"), None),
                          WARTEN, what="the collective invoice dialog")
    scheine = gui.wait_for(lambda: zeilen(liste(dialog, "Vorhandene Lieferscheine")), WARTEN,
                           what="the open delivery notes")
    prüfen(len(scheine) == 2, "offene Lieferscheine: %r" % scheine)
    sammelrechnung_erstellen(dialog, 2)
    rechnung = wert(a, "SELECT Max(Nummer) FROM Vorgang WHERE Vorgangsart = 'R'")
    prüfen(summen(a, rechnung) == "530.0:630.7", "Sammel-Rechnung: %r" % summen(a, rechnung))
    mengen = wert(a, "SELECT group_concat(Liefermenge, ' ') FROM Vorgangszeilen WHERE VorgangNr = ? AND Zeilenart = 'A'",
                  rechnung)
    prüfen(mengen == "3.0 2.0", "Mengen der Sammel-Rechnung: %r" % mengen)

    schritt("Lieferschein 1 in eine Gutschrift umgewandelt: sie schreibt die 330,00 gut, die er berechnete")
    auswählen(v, a, erster)
    umwandeln_in(v, "g", "Gutschrift")
    gutschrift = wert(a, "SELECT Max(Nummer) FROM Vorgang WHERE Vorgangsart = 'G'")
    prüfen(zeile_des_vorgangs(a, gutschrift) == "-5.0:-3.0:-330.0" and summen(a, gutschrift) == "-330.0:-392.7",
           "Gutschrift: %r, %r" % (zeile_des_vorgangs(a, gutschrift), summen(a, gutschrift)))


def sammelrechnung_erstellen(dialog, anzahl):
    """"Sammel - Rechnung erstellen" for `anzahl` notes, "Ja", and no print."""
    gui.click(knopf(dialog, "Sammel - Rechnung erstellen"))
    frage = meldung()
    prüfen("insgesamt %d Lieferscheine" % anzahl in frage["text"], "Frage: %r" % frage)
    gui.dismiss("Ja")
    frage = meldung()
    prüfen("ausgedruckt werden?" in frage["text"], "Frage nach dem Druck: %r" % frage)
    gui.dismiss("Nein")
    keine_meldung()


def sammelrechnung_im_bereich(v, a, vorlage):
    """A delivery note of Schmidt Bau (customer 2) beside the two of customer 1: "Kunden-Nr" from 2
    to 2 typed into the collective invoice's range, each left with Tab, narrows the list to his note,
    and the run bills his note alone; customer 1's notes stay open."""
    schritt("Sammel-Rechnung mit getipptem Bereich Kunden-Nr 2 bis 2: nur Schmidts Lieferschein wird berechnet")
    with firma(a) as db:
        for tabelle, schlüssel in (("Vorgang", "Nummer"), ("Vorgangszeilen", "VorgangNr")):
            namen = [r[1] for r in db.execute("PRAGMA table_info(%s)" % tabelle)]
            for reihe in db.execute("SELECT * FROM %s WHERE %s = ?" % (tabelle, schlüssel), (vorlage,)).fetchall():
                werte = dict(zip(namen, reihe))
                werte[schlüssel] = vorlage + 100
                if tabelle == "Vorgang":
                    werte.update(IdentNr="LS-S1", KundenNr="2")
                else:
                    werte.pop("LfdNr", None)
                db.execute("INSERT INTO %s (%s) VALUES (%s)" % (tabelle, ", ".join(werte), ", ".join("?" * len(werte))),
                           list(werte.values()))
    gui.click(knopf(v, "SammelRg"))
    dialog = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Sammelrechnung erstellen"), None),
                          WARTEN, what="the collective invoice dialog")
    scheine = liste(dialog, "Vorhandene Lieferscheine")
    gui.wait_for(lambda: len(zeilen(scheine)) == 3, WARTEN, what="the three open delivery notes")
    bereich = liste(dialog, "Eingrenzung")
    for spalte in ("Von", "Bis"):
        gui.click(zelle(bereich, 0, spalte))
        gui.type_text("2")
        gui.press("Tab")
        gui.settle()
    gezeigt = gui.wait_for(lambda: len(zeilen(scheine)) == 1 and zeilen(scheine), WARTEN,
                           what="the list narrowed to customer 2")
    prüfen("LS-S1" in " ".join(gezeigt[0].values()), "die Liste zeigt: %r" % gezeigt)
    sammelrechnung_erstellen(dialog, 1)
    prüfen(wert(a, "SELECT group_concat(KundenNr) FROM Vorgang WHERE Vorgangsart = 'R'") == "2",
           "Rechnungen für: %r" % wert(a, "SELECT group_concat(KundenNr) FROM Vorgang WHERE Vorgangsart = 'R'"))


def kundenwechsel(v, a):
    schritt("Eine Zeile für Kunde 2 mit 10 % Rabatt, der Kunde gewechselt auf 1 ohne Rabatt, die Menge geändert")
    neuer_vorgang(v, "Rechnung")
    eingabe(v, "Kunde", "2")
    gui.press("Tab")
    gui.find("label", "Schmidt Bau", root=v, showing=True)
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    zeile_tippen(tabelle, 0, "1", "1")
    vorher = zeilen(tabelle)[0]["Gesamt netto"]
    prüfen(vorher == "90,00", "Zeile für Kunde 2 mit 10 %%: %r" % vorher)
    eingabe(v, "Kunde", "1")
    gui.press("Tab")
    gui.find("label", "Müller", root=v, showing=True)
    keine_meldung()
    nachher = zelle_tippen(tabelle, "Liefer menge", "2")["Gesamt netto"]
    prüfen(nachher == "200,00", "Zeile nach dem Kundenwechsel: %r" % nachher)

    schritt("5 % Rabatt in die Zeile getippt, dann die Menge 3: der getippte Rabatt bleibt")
    getippt = zelle_tippen(tabelle, "Rabatt", "5")["Gesamt netto"]
    prüfen(getippt == "190,00", "Zeile mit getipptem Rabatt: %r" % getippt)
    zeile = zelle_tippen(tabelle, "Liefer menge", "3")
    prüfen(zeile["Gesamt netto"] == "285,00" and zeile["Rabatt"].startswith("5,00"), "Zeile nach der Menge 3: %r" % zeile)
    speichern(v)
    rechnung = wert(a, "SELECT KundenNr || ':' || GesamtNetto FROM Vorgang WHERE Nummer = "
                       "(SELECT Max(Nummer) FROM Vorgang WHERE Vorgangsart = 'R')")
    prüfen(rechnung == "1:285.0", "gespeicherte Rechnung: %r" % rechnung)


def umwandeln_in(v, taste, art):
    gui.click(knopf(v, "Umwandeln"))
    time.sleep(1)
    gui.press(taste)
    gui.wait_for(lambda: gui.text(gui.find("text", "Art", root=v)) == art, WARTEN, what="the %s" % art)
    keine_meldung()


def dollar_lieferschein_einfügen(v, a):
    schritt("\"Einfügen LS\" eines Dollar-Lieferscheins (200,00 USD zu 0,5) in eine Euro-Rechnung: 100,00 €")
    with firma(a) as db:
        # The first note's header as the program stored it, in dollars and open; one line of 200,00 USD.
        vorlage = db.execute("SELECT Min(Nummer) FROM Vorgang WHERE Vorgangsart = 'L'").fetchone()[0]
        nummer = db.execute("SELECT Max(Nummer) + 1 FROM Vorgang").fetchone()[0]
        namen = [r[1] for r in db.execute("PRAGMA table_info(Vorgang)")]
        werte = dict(zip(namen, db.execute("SELECT * FROM Vorgang WHERE Nummer = ?", (vorlage,)).fetchone()))
        werte.update(Nummer=nummer, IdentNr="LS-USD", KundenNr="1", Währung="USD", Währungseinheit=1, Währungkurs=0.5,
                     Netto1=200, USt1=38, Brutto1=238, GesamtNetto=200, GesamtUSt=38, GesamtBrutto=238, Rest=238,
                     Verbucht=0, LSEinfügung=0)
        db.execute("INSERT INTO Vorgang (%s) VALUES (%s)" % (", ".join(werte), ", ".join("?" * len(werte))),
                   list(werte.values()))
        db.execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Bestellmenge, "
                   "Liefermenge, UStSchlüssel, EinzelPreisNetto, EinzelPreisBrutto, GesamtPreisNetto, GesamtPreisBrutto, "
                   "ZeileVerbucht) VALUES (?, 1, 'A', '1', 'Artikel 1', 1, 1, 1, 200, 238, 200, 238, 0)", (nummer,))
    neuer_vorgang(v, "Rechnung")
    gui.click(knopf(v, "Einfügen LS"))
    liste_ = gui.wait_for(lambda: next((w for w in gui.toplevels() if w.get_name() == "Suchliste Lieferscheinkopie"),
                                       None), WARTEN, what="the list of delivery notes")
    angeboten = gui.find("table", root=liste_, showing=True)
    scheine = gui.wait_for(lambda: zeilen(angeboten), WARTEN, what="the notes")
    prüfen(len(scheine) == 1 and "LS-USD" in " ".join(scheine[0].values()), "angebotene Lieferscheine: %r" % scheine)
    gui.click(zelle(angeboten, 0, next(k for k, w in scheine[0].items() if w == "LS-USD")))
    gui.press("Return")
    gui.wait_for(lambda: not any(w.get_name() == "Suchliste Lieferscheinkopie" for w in gui.toplevels()), WARTEN,
                 what="the list to close")
    hinweis = meldung()
    prüfen("von USD in EUR umgerechnet" in hinweis["text"], "Hinweis: %r" % hinweis)
    gui.dismiss()
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    gui.wait_for(lambda: any(z["Artikel"] == "1" for z in zeilen(tabelle)), WARTEN, what="the note's line")
    eingefügt = [(z["Liefer menge"], z["Gesamt netto"]) for z in zeilen(tabelle) if z["Artikel"] == "1"]
    prüfen(eingefügt == [("1,00", "100,00")], "eingefügte Zeile: %r" % eingefügt)
    speichern(v)
    rechnung = wert(a, "SELECT Max(Nummer) FROM Vorgang WHERE Vorgangsart = 'R'")
    prüfen(summen(a, rechnung) == "100.0:119.0", "Euro-Rechnung: %r" % summen(a, rechnung))


def rückstand_einmal(v, a):
    schritt("Lieferschein 3: 5 bestellt, 3 geliefert, in eine Rechnung umgewandelt: ein Rückstand von 2")
    tabelle, dritter = teillieferung(v, a)
    umwandeln_in(v, "r", "Rechnung")
    rechnung = wert(a, "SELECT Max(Nummer) FROM Vorgang WHERE Vorgangsart = 'R'")
    prüfen(zeile_des_vorgangs(a, rechnung) == "5.0:3.0:300.0", "Rechnung aus Lieferschein 3: %r"
           % zeile_des_vorgangs(a, rechnung))
    neuer_vorgang(v, "Lieferschein")
    rückstand_aus_der_artikel_info(tabelle)
    speichern(v)
    vierter = letzter_lieferschein(a)
    prüfen(zeile_des_vorgangs(a, vierter) == "2.0:2.0:200.0", "Lieferschein 4: %r" % zeile_des_vorgangs(a, vierter))

    schritt("Die übernommene Zeile gelöscht und Lieferschein 4 gespeichert: der Rückstand von 2 ist wieder offen")
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    gui.click(zelle(tabelle, 0, "Bezeichnung"))
    gui.press("ctrl+Delete")
    gui.settle()
    for box in gui.message_boxes():
        prüfen("löschen" in box["text"], "Frage beim Löschen der Zeile: %r" % box)
        gui.dismiss("Ja")
    gui.wait_for(lambda: not any(z["Artikel"] for z in zeilen(tabelle)), WARTEN, what="the line deleted")
    speichern(v)
    prüfen(zeile_des_vorgangs(a, vierter) is None, "Lieferschein 4 nach dem Löschen: %r" % zeile_des_vorgangs(a, vierter))
    prüfen(zeile_des_vorgangs(a, dritter) == "5.0:3.0:300.0", "Lieferschein 3: %r" % zeile_des_vorgangs(a, dritter))
    gui.click(knopf(v, "Ändern"))
    knopf(v, "Speichern<F9>")
    rückstand_aus_der_artikel_info(tabelle)
    speichern(v)
    prüfen(zeile_des_vorgangs(a, vierter) == "2.0:2.0:200.0", "Lieferschein 4 wieder: %r" % zeile_des_vorgangs(a, vierter))


def lieferscheine(quelle, arbeit):
    # The column preset with the line discount ("Kompakt mit Rabatt"), as the workstation keeps it,
    # and the small calculation ("Reduzierte Vorgangs-Kalkulation").
    def vorbereiten(ordner):
        ini_eintragen(ordner, "Vorgangsmaske", {"SpaltenAufbau": "3"})
        with firma(ordner) as db:
            db.execute("DELETE FROM Einstellungen WHERE Einstellung = 'VorgangsKalkulationKlein'")
            db.execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('VorgangsKalkulationKlein', '1')")

    a = einrichten(quelle, arbeit, vorbereiten)
    with firma(a) as db:
        db.execute("INSERT INTO Kunden (OPKontoNr, Suchname, OPKontoArt, ArtikelRabatt) VALUES ('2', 'Schmidt Bau', 'K', 10)")
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    rückstand_übernommen(v, a)
    kundenwechsel(v, a)
    dollar_lieferschein_einfügen(v, a)
    rückstand_einmal(v, a)


if __name__ == "__main__":
    lauf(lieferscheine)
