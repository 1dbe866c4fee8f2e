#!/usr/bin/python3
"""The day, part three: the e-invoice. An invoice as an XRechnung first meets what
the new company still lacks, gets it entered where the message says and then
passes the official rules, also for a customer greeted with "Hr." on address
line 1; the "E-Rg" window's check page shows the buyer, and its output to an
existing file asks before replacing it; as a ZUGFeRD file the invoice carries
its e-invoice, while a line stored with a VAT key of no rate stops the window's
output, and "XX" typed as the tax category of a VAT key is told and not stored. With the installation's parcel-service setting, the invoice
printed on the printer adds its line to the DPD file with country and postcode
read from the whole address ("A-1010 Wien", "1010 Wien" above "Österreich", the
town in line 3, ...), and an address that names neither ("Wien" alone, "1010 Wien"
with no country, which no German postcode is) keeps the line out with a message,
as the e-invoice check tells it; a printer the print service does not
know is told by name with what to do. The
commission list opened again after its control list shows the agents' columns
and the sum. An invoice with a down payment, shipping costs and an alternative
invoice address, printed as a ZUGFeRD PDF, names on its page what its XML says is
due and the buyer the XML names. An intra-community supply by the 100 Meter
states on its page the exemption text, both VAT IDs and the price unit. The
start script keeps the installation's setting it started with.

    /usr/bin/python3 ERechnung.py BUILD/src/app
"""
import os
import re
import shutil
import subprocess

from tag import (druckdialog, drucken_als_pdf, drucker, eingabe, einrichten, einstellungen, fenster, firma, gui,
                 hinweisbox, ini_eintragen, keine_meldung, knopf, kunde_öffnen, lauf, meldung, neuer_vorgang,
                 pdf_text, programmordner, prüfen, rechnung_anlegen, schritt, WARTEN, wert, wieder_starten,
                 zeile_tippen, zeilen, zelle, übersprungen)


def amtlich_prüfen(xml, profil):
    """The official judge of the shared folder over one XML; its output, or None when it passes
    or is missing on this machine (then the check is told as skipped)."""
    geteilt = os.environ.get("ZARFIN_SHARED", "")
    skript = os.path.join(geteilt, "validation", "einvoice", "validate.sh")
    if not geteilt or not os.path.isfile(skript):
        übersprungen("amtliche Prüfung " + profil, "geteilte Datei fehlt: " + skript if geteilt else
                     "kein geteilter Ordner gefunden (shared/validation über dem Quellordner oder ZARFIN_SHARED, "
                     "siehe README)")
        return None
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


def prüfliste(v):
    """The rows (area, item, hint) of the "E-Rg" window's check page; the window closed again."""
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    gui.click(gui.find("page tab", "3-Prüfen / Vorschau", root=erg))
    gui.settle()
    zeilen = gui.table(gui.find("table", "Prüfungen", root=erg, showing=True))
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")
    return zeilen


def erg_prüfliste_zeigt_käufer(v):
    """The "E-Rg" window's check page shows the buyer's name and street as the e-invoice writes them."""
    schritt("Die Prüfliste des E-Rg-Fensters zeigt Name und Straße des Käufers, wie sie geschrieben werden")
    käufer = [z[1] for z in prüfliste(v) if z[0] == "Empfänger in der E-Rechnung"]
    prüfen(käufer == ["Müller & Söhne GmbH", "Hauptstraße 5"], "die Prüfliste zeigt den Käufer als %r" % käufer)


def kundenanschrift(zeilen):
    """The first customer's address lines, from line 1 on, typed into the customer window and saved."""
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


def auf_den_drucker(v, dpd=None, verbuchen=False):
    """"Drucken" to the printer, "Vorgang verbuchen" as `verbuchen` says; with `dpd`, the
    parcel-service file switched on in the "DPD" dialog first, under that name."""
    gui.click(knopf(v, "Drucken"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Druckausgabe"], WARTEN)[-1]
    gui.click(gui.find("radio button", "Drucker", root=d))
    if dpd:
        gui.click(knopf(d, "DPD"))
        e = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "DPD-Dateiausgaben"], WARTEN)[-1]
        gui.click(gui.find("radio button", "Ein", root=e))
        eingabe(e, "Dateiname inkl. Pfad", dpd)
        gui.click(knopf(e, "OK"))
        gui.wait_for(lambda: not gui.find_all("dialog", "DPD-Dateiausgaben"), WARTEN, what="the DPD dialog closed")
    ein = gui.find("check box", "Ein", root=d, showing=True)
    prüfen(gui._states(ein).contains(gui.Atspi.StateType.CHECKED), "die DPD-Datei ist im Druckdialog nicht eingeschaltet")
    haken = gui.find("check box", "Vorgang verbuchen (Umsatz/RgBuch)", root=d)
    if gui._states(haken).contains(gui.Atspi.StateType.CHECKED) != verbuchen:
        gui.click(haken)
    gui.click(knopf(d, "OK"))


def prüfliste_auf_den_drucker(v):
    """The check list's table print (the preview's "Drucken", then the system's print dialog) on a
    printer that takes no jobs: told by the printer's name, the preview stays open."""
    schritt("Der Tabellendruck der E-Rg-Prüfliste auf diesen Drucker wird ebenso gemeldet")
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    gui.click(gui.find("page tab", "3-Prüfen / Vorschau", root=erg))
    gui.click(knopf(erg, "Prüfungstabelle per Tabellendruck ausgeben"))
    vorschau = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name().startswith("Prüfungen E-Rechnung")],
                            WARTEN, what="the table print's preview")[-1]
    gui.click(knopf(vorschau, "Drucken"))
    dialog = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Drucken"], WARTEN,
                          what="the print dialog")[-1]
    gui.click(gui.wait_for(lambda: [k for k in gui.find_all("push button", root=dialog, showing=True)
                                    if gui.text(k).replace("&", "") in ("Drucken", "Print")], WARTEN,
                           what="the print dialog's button")[-1])
    box = meldung(60)
    prüfen("Der Drucker „Testdrucker“ hat den Druckauftrag nicht angenommen" in box["text"],
           "die Meldung nennt den Drucker nicht: %r" % box)
    gui.dismiss()
    gui.close_window(vorschau)
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")


def druckaufträge(seitenprotokoll):
    """The jobs the part's printer has taken."""
    return open(seitenprotokoll, "rb").read().count(b"\n") if os.path.exists(seitenprotokoll) else 0


def paketdienst(v, a, arbeit, seitenprotokoll):
    """The installation's parcel-service setting is on: after each print to the printer the DPD
    file gets the invoice's line with country, postcode and town read from the customer's fifth
    address line; one that names neither keeps the line out, told with the field to mend."""
    if not seitenprotokoll:
        return
    schritt("Nach dem Druck auf den Drucker trägt die DPD-Datei Land und Postleitzahl der Anschrift")
    dpd = os.path.join(arbeit, "dpd.txt")
    identnr = wert(a, "SELECT IdentNr FROM Vorgang WHERE Vorgangsart = 'R'")
    fälle = [("A-1010 Wien", "AT;1010;Wien"), ("D-80331 München", "DE;80331;München"),
             ("NL-1012 AB Amsterdam", "NL;1012 AB;Amsterdam"), ("GB SW1A 1AA London", "GB;SW1A 1AA;London")]
    for nummer, (zeile5, ort) in enumerate(fälle):
        kundenanschrift(["Müller & Söhne GmbH", "Hauptstraße 5", "", "", zeile5])
        letzte = dpd_zeile_nach_druck(v, dpd, seitenprotokoll, zeile5, dpd if nummer == 0 else None)
        prüfen(letzte.startswith("NP;Müller & Söhne GmbH;Hauptstraße 5;;;%s;1;%s;" % (ort, identnr)),
               "die DPD-Zeile für %r lautet %r" % (zeile5, letzte))
    paketdienst_ganze_anschrift(v, identnr, dpd, seitenprotokoll)
    schritt("Eine Anschrift ohne Postleitzahl hält die DPD-Zeile mit einer Meldung zurück, und die Prüfliste "
            "der E-Rechnung nennt dieselbe Anschrift")
    unlesbare_anschrift(v, dpd, "Wien", "ohne Zeile mit Postleitzahl und Ort nicht lesbar")
    # A German postcode has five digits: "1010 Wien" with no country is no German address.
    schritt("\"1010 Wien\" ohne Land: keine DPD-Zeile, die Prüfliste nennt das Land")
    unlesbare_anschrift(v, dpd, "1010 Wien", "„1010“ ist keine Postleitzahl des Absenderlandes")
    dpd_zeichen_außerhalb_ansi(v, dpd)
    drucker_weist_ab(v, a, dpd, seitenprotokoll)
    drucker_unbekannt(v, a, dpd, seitenprotokoll)
    kundenanschrift(["Müller & Söhne GmbH", "Hauptstraße 5", "12345 Musterstadt", "", ""])


def dpd_zeile_nach_druck(v, dpd, seitenprotokoll, was, einschalten=None):
    """Prints to the printer (switching the DPD file on under `einschalten` first) and waits for the
    DPD file's next line and the printed job; the line."""
    zeilen = open(dpd, "rb").read().count(b"\r\n") if os.path.exists(dpd) else 0
    gedruckt = druckaufträge(seitenprotokoll)
    auf_den_drucker(v, einschalten)
    gui.wait_for(lambda: os.path.exists(dpd) and open(dpd, "rb").read().count(b"\r\n") == zeilen + 1, 60,
                 what="the parcel-service line for " + was)
    keine_meldung()
    # The scheduler logs the job once it has taken it.
    try:
        gui.wait_for(lambda: druckaufträge(seitenprotokoll) > gedruckt, 60, what="the printed job")
    except gui.Timeout:
        prüfen(False, "der Drucker hat nichts erhalten")
    return open(dpd, "rb").read().decode("cp1252").split("\r\n")[-1]


def paketdienst_ganze_anschrift(v, identnr, dpd, seitenprotokoll):
    """Country, postcode and town read from the whole address, as the e-invoice reads the buyer: a
    country line below the postcode line ("Österreich" in line 5 or 4), and the town in line 3 as
    most customers keep it; the file's address fields hold the other lines."""
    schritt("Die DPD-Zeile liest Land und Ort aus der ganzen Anschrift: \"1010 Wien\" über \"Österreich\", "
            "der Ort in Zeile 3")
    fälle = [(["Müller & Söhne GmbH", "Hauptstraße 5", "", "1010 Wien", "Österreich"], "AT;1010;Wien"),
             (["Müller & Söhne GmbH", "Hauptstraße 5", "1010 Wien", "Österreich", ""], "AT;1010;Wien"),
             (["Müller & Söhne GmbH", "Hauptstraße 5", "8001 Zürich", "Schweiz", ""], "CH;8001;Zürich"),
             (["Müller & Söhne GmbH", "Hauptstraße 5", "12345 Musterstadt", "", ""], "DE;12345;Musterstadt")]
    for zeilen, ort in fälle:
        kundenanschrift(zeilen)
        letzte = dpd_zeile_nach_druck(v, dpd, seitenprotokoll, " | ".join(zeilen))
        prüfen(letzte.startswith("NP;Müller & Söhne GmbH;Hauptstraße 5;;;%s;1;%s;" % (ort, identnr)),
               "die DPD-Zeile für %r lautet %r" % (zeilen, letzte))


def unlesbare_anschrift(v, dpd, zeile5, hinweis):
    """The customer's address with `zeile5` as its last line, whose country cannot be read: printed to
    the printer, the DPD line stays out with a message naming customer and fields, and the "E-Rg"
    window's check list names the country as a required item with `hinweis`."""
    kundenanschrift(["Müller & Söhne GmbH", "Hauptstraße 5", "", "", zeile5])
    vorher = open(dpd, "rb").read()
    auf_den_drucker(v)
    box = meldung(60)
    prüfen("Land und Postleitzahl lassen sich aus der Anschrift des Kunden 1 (Felder Adresse1 bis Adresse5: "
           "„Müller & Söhne GmbH / Hauptstraße 5 / %s“) nicht lesen" % zeile5 in box["text"],
           "die Meldung nennt Kunde und Felder nicht: %r" % box)
    gui.dismiss()
    keine_meldung()
    prüfen(open(dpd, "rb").read() == vorher, "die DPD-Datei hat sich verändert")
    land = [z[2] for z in prüfliste(v) if z[0] == "Empfängerangaben" and z[1] == "Land"]
    prüfen(len(land) == 1 and land[0].startswith("PFLICHTANGABE") and hinweis in land[0],
           "die Prüfliste nennt das Land der Anschrift %r nicht: %r" % (zeile5, land))


def dpd_zeichen_außerhalb_ansi(v, dpd):
    """A street with a letter the parcel-service file's code page lacks ("ul. Długa 1") keeps the
    line out, told by customer, field and what to do."""
    schritt("\"ul. Długa 1\" hält die DPD-Zeile mit Kunde, Feld und Abhilfe zurück")
    kundenanschrift(["Müller & Söhne GmbH", "ul. Długa 1", "00-950 Warszawa", "Polen", ""])
    vorher = open(dpd, "rb").read()
    auf_den_drucker(v)
    box = meldung(60)
    prüfen("Das Feld Adresse2 des Kunden 1 („ul. Długa 1“) enthält „ł“" in box["text"] and
           "Bitte schreiben Sie das Zeichen dort ohne Sonderzeichen" in box["text"],
           "die Meldung nennt Kunde, Feld und Abhilfe nicht: %r" % box)
    gui.dismiss()
    keine_meldung()
    prüfen(open(dpd, "rb").read() == vorher, "die DPD-Datei hat sich verändert")


def drucker_weist_ab(v, a, dpd, seitenprotokoll):
    """A printer that takes no jobs: the print is told as failed by the printer's name, the
    invoice stays unposted and the DPD file gets no line for it."""
    schritt("Ein Drucker, der keine Aufträge annimmt: gemeldet, nicht verbucht, keine DPD-Zeile")
    kundenanschrift(["Müller & Söhne GmbH", "Hauptstraße 5", "", "", "D-80331 München"])
    prüfen(wert(a, "SELECT Verbucht FROM Vorgang WHERE Vorgangsart = 'R'") == 0, "die Rechnung ist schon verbucht")
    subprocess.run(["cupsreject", "Testdrucker"], check=True, timeout=30)
    try:
        vorher, gedruckt = open(dpd, "rb").read(), druckaufträge(seitenprotokoll)
        auf_den_drucker(v, verbuchen=True)
        box = meldung(60)
        prüfen("Der Drucker „Testdrucker“ hat den Druckauftrag nicht angenommen" in box["text"],
               "die Meldung nennt den Drucker nicht: %r" % box)
        gui.dismiss()
        keine_meldung()
        prüfen(wert(a, "SELECT Verbucht FROM Vorgang WHERE Vorgangsart = 'R'") == 0,
               "die Rechnung wurde verbucht, obwohl der Drucker sie abgewiesen hat")
        prüfen(open(dpd, "rb").read() == vorher, "die DPD-Datei hat eine Zeile für den abgewiesenen Druck")
        prüfen(druckaufträge(seitenprotokoll) == gedruckt, "der Drucker hat doch einen Auftrag erhalten")
        prüfliste_auf_den_drucker(v)
    finally:
        subprocess.run(["cupsaccept", "Testdrucker"], check=True, timeout=30)


def drucker_unbekannt(v, a, dpd, seitenprotokoll):
    """The report's printer chosen earlier and since removed from the system: told by the
    printer's name with what to do, never as a file without a name; the invoice stays unposted
    and the DPD file gets no line. (A print service that stopped answering is the unit test's: a
    scheduler of this part keeps the connection the program holds.)"""
    schritt("Ein Drucker, den der Druckdienst nicht kennt: gemeldet mit Druckername und Abhilfe")
    vorher, gedruckt = open(dpd, "rb").read(), druckaufträge(seitenprotokoll)
    # The printer chosen earlier for the transaction forms, kept beside them.
    gewählt = [os.path.join(a, n[:-1] + "P") for n in os.listdir(a) if re.fullmatch(r"VGFORM\d+\.LST", n)]
    for pfad in gewählt:
        with open(pfad, "w") as datei:
            datei.write("[Printer]\nDeviceName=Bürodrucker\n")
    try:
        auf_den_drucker(v, verbuchen=True)
        box = meldung(60)
        prüfen("Der Drucker „Bürodrucker“ ist dem Druckdienst nicht bekannt" in box["text"] and
               "Bitte wählen Sie einen anderen Drucker" in box["text"],
               "die Meldung nennt den unbekannten Drucker nicht: %r" % box)
        gui.dismiss()
        keine_meldung()
    finally:
        for pfad in gewählt:
            os.remove(pfad)
    prüfen(wert(a, "SELECT Verbucht FROM Vorgang WHERE Vorgangsart = 'R'") == 0,
           "die Rechnung wurde verbucht, obwohl nichts gedruckt wurde")
    prüfen(open(dpd, "rb").read() == vorher, "die DPD-Datei hat eine Zeile für einen Druck, der nicht stattfand")
    prüfen(druckaufträge(seitenprotokoll) == gedruckt, "der Drucker hat doch einen Auftrag erhalten")


def ja_ohne_warten():
    """"Ja" in the newest question, whose place the next box takes at once: no box count drops."""
    box = next(w for w in reversed(gui.toplevels()) if w.get_role_name() == "alert")
    gui.click(next(b for b in gui.find_all("push button", root=box, showing=True)
                   if (b.get_name() or "").replace("&", "") == "Ja"))


def erg_öffnen(v):
    """The "E-Rg" window of the transaction, "Vorgang verbuchen" unticked."""
    gui.click(knopf(v, "E-Rg"))
    erg = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                       what="the e-invoice window")[-1]
    haken = gui.find("check box", "Vorgang verbuchen (Umsatz/RgBuch)", root=erg)
    if gui._states(haken).contains(gui.Atspi.StateType.CHECKED):
        gui.click(haken)
    return erg


def erg_ausgabe_in_vorhandene_datei(v, a):
    """The "E-Rg" window's output to the name of an existing file asks first: "Nein"
    writes and tells nothing and leaves the window open, "Ja" writes the XML. A
    name under which a folder stands is refused without a question, with what
    stands there alone, not with the optional items the check lists."""
    schritt("Die Ausgabe des E-Rg-Fensters in eine vorhandene Datei fragt vor dem Ersetzen")
    erg = erg_öffnen(v)
    os.makedirs(os.path.join(a, "Rechnung-Ordner.xml"))
    eingabe(erg, "Dateiname der E-Rechnung", "Rechnung-Ordner")
    gui.click(knopf(erg, "Ausgabe"))
    fehler = hinweisbox()
    prüfen(fehler["text"].startswith("Fehler beim Erzeugen")
           and "steht keine Datei, sondern ein Ordner" in fehler["text"] and "fehlt" not in fehler["text"],
           "die Meldung nennt nicht den Ordner unter dem Namen allein: %r" % fehler)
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


def erg_zeile_ohne_steuersatz(v, a):
    """An invoice stored with a line whose VAT key has no rate (old data), in a company whose
    e-invoice settings carry an exemption note: the "E-Rg" window's output and preview are
    refused with the line, article and key, no file is written, and the check page lists it."""
    schritt("Eine Rechnung mit einer Zeile ohne Steuersatz: das E-Rg-Fenster erzeugt keine E-Rechnung")
    with firma(a) as db:
        db.execute("INSERT INTO Einstellungen (Einstellung, Wert) VALUES ('ZUGFeRDVariableHinweisSteuerbefreit', "
                   "'Steuerfrei nach § 4 UStG')")
        db.execute("UPDATE Vorgangszeilen SET UStSchlüssel = 9 WHERE ZeilenNr = 1 AND VorgangNr = "
                   "(SELECT Nummer FROM Vorgang WHERE Vorgangsart = 'R')")
    erg = erg_öffnen(v)
    eingabe(erg, "Dateiname der E-Rechnung", "Rechnung-Key9")
    for seite, knopfname in ((None, "Ausgabe"), ("3-Prüfen / Vorschau", "Vorschau aufrufen")):
        if seite:
            gui.click(gui.find("page tab", seite, root=erg))
            gui.settle()
        gui.click(knopf(erg, knopfname))
        box = hinweisbox()
        prüfen("Es wird keine E-Rechnung erzeugt." in box["text"] and
               "Zeile 1 (Artikel 1) hat den USt-Schlüssel 9, zu dem es keinen Steuersatz gibt" in box["text"],
               "%s nennt die Zeile ohne Steuersatz nicht: %r" % (knopfname, box))
        gui.dismiss()
    prüfen(not [d for d in os.listdir(a) if "Key9" in d], "eine E-Rechnung wurde geschrieben: %r" % os.listdir(a))
    prüfungen = gui.table(gui.find("table", "Prüfungen", root=erg, showing=True))
    prüfen(any(z[1] == "USt-Schlüssel ohne Steuersatz" and "Zeile 1 (Artikel 1)" in z[2] for z in prüfungen),
           "die Prüfliste nennt die Zeile ohne Steuersatz nicht: %r" % prüfungen)
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")
    keine_meldung()
    with firma(a) as db:
        db.execute("DELETE FROM Einstellungen WHERE Einstellung = 'ZUGFeRDVariableHinweisSteuerbefreit'")
        db.execute("UPDATE Vorgangszeilen SET UStSchlüssel = 1 WHERE UStSchlüssel = 9")


def kategorie_tippen(v, schlüssel, text):
    """The "E-Rg" window on "2-Daten-Grundlagen" > "3-Positionen" with `text` and Tab typed in the
    "ZUGFeRD USt-Kategorie" cell of VAT key `schlüssel`: the window and its VAT table."""
    erg = erg_öffnen(v)
    gui.click(gui.find("page tab", "2-Daten-Grundlagen", root=erg))
    gui.click(gui.find("page tab", "3-Positionen", root=erg))
    ust = gui.find("table", "Umsatzsteuer-Prozentsätze, FiBu-Konten und ZUGFeRD-Steuerkategorien", root=erg, showing=True)
    gui.click(zelle(ust, schlüssel, "ZUGFeRD USt-Kategorie"))
    gui.type_text(text)
    gui.press("Tab")
    return erg, ust


def erg_steuerkategorie_nur_aus_liste(v, a):
    """The "E-Rg" window's "2-Daten-Grundlagen" > "3-Positionen": "XX" and Tab in the
    "ZUGFeRD USt-Kategorie" cell of key 1 is told with the categories to choose from, Esc drops
    it, and key 1 keeps "S", in the setting and in what the cell shows."""
    schritt("\"XX\" in der ZUGFeRD-USt-Kategorie des E-Rg-Fensters wird gemeldet und nicht gespeichert")
    erg, ust = kategorie_tippen(v, 1, "XX")
    box = hinweisbox()
    prüfen("\u201eXX\u201c ist keine ZUGFeRD-USt-Kategorie" in box["text"] and "S, E, Z, G, K, AE" in box["text"],
           "\"XX\" in der Kategorie meldet: %r" % box)
    gui.dismiss()
    gui.settle()
    gui.press("Escape")
    gui.settle()
    prüfen(wert(a, "SELECT Wert FROM Einstellungen WHERE Einstellung = 'ZUGFeRDUStKategorie1'") == "S",
           "die Kategorie von Schlüssel 1 wurde geändert")
    gezeigt = zeilen(ust)[1]["ZUGFeRD USt-Kategorie"]
    prüfen(gezeigt == "Standardsatz (S)", "die Kategorie von Schlüssel 1 zeigt: %r" % gezeigt)
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")
    keine_meldung()


def xml_betrag(xml, element):
    """The first amount of the element in the XML ("1234.50"), as the page prints it ("1.234,50")."""
    treffer = re.search(r"<%s(?: [^>]*)?>([-0-9.]+)</%s>" % (element, element), xml)
    if not treffer:
        return None
    ganz, _, rest = ("%.2f" % float(treffer.group(1))).partition(".")
    vorzeichen, ganz = ("-", ganz[1:]) if ganz.startswith("-") else ("", ganz)
    return vorzeichen + "{:,}".format(int(ganz)).replace(",", ".") + "," + rest


HOLDING = ["Müller Holding AG", "Zentrale Buchhaltung", "Postfach 12 34", "20095 Hamburg"]


def zugferd_seite(v, arbeit, name):
    """The transaction printed as a ZUGFeRD PDF (EN 16931) named after `name` in `arbeit`: the path
    of the XML it carries, its text ("" when it carries none) and the page as pdftotext reads it,
    on one line."""
    pdf = os.path.join(arbeit, "Rechnung-%s.pdf" % name)
    drucken_als_pdf(v, pdf, art="ZUGFeRD", verbuchen=False, profil="2.1 EN 16931")
    anhänge = os.path.join(arbeit, name)
    os.makedirs(anhänge)
    subprocess.run(["pdfdetach", "-saveall", "-o", anhänge, pdf], capture_output=True, timeout=30)
    pfad = os.path.join(anhänge, "factur-x.xml")
    prüfen(os.path.exists(pfad), "das PDF trägt keine factur-x.xml: %r" % os.listdir(anhänge))
    xml = open(pfad, encoding="utf-8").read() if os.path.exists(pfad) else ""
    return pfad, xml, " ".join(pdf_text(pdf).split())


def seite_nennt_was_die_erechnung_sagt(a, arbeit):
    """A new invoice to a customer whose shipping costs apply, with a down payment and an alternative
    invoice address typed on the page "3-Sonstiges": printed as a ZUGFeRD PDF, its page (read by
    pdftotext) names what its XML says: the shipping costs, the net, VAT and gross totals, the
    down payment and the amount still due, the due date the XML states, and the same buyer."""
    schritt("Eine Rechnung mit Anzahlung, Versandkosten und alternativer Rechnungsanschrift: die Seite nennt, "
            "was die E-Rechnung fällig stellt, und denselben Käufer")
    with firma(a) as db:
        db.execute("UPDATE Kunden SET VersandKosten = 9.9, VersandBisNetto = 100000 WHERE OPKontoNr = '1'")
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    neuer_vorgang(v, "Rechnung")
    tabelle = gui.find("table", "Einzelpositionen", root=v)
    zeile_tippen(tabelle, 0, "1", "3")
    eingabe(v, "Anzahlung", "100")
    gui.press("Tab")
    gui.click(gui.find("page tab", "3-Sonstiges", root=v))
    gui.click(gui.find("text", "Alternative Rechnungsanschrift", root=v, showing=True))
    for nummer, zeile in enumerate(HOLDING):
        if nummer:
            gui.press("Return")
        gui.type_text(zeile)
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Neu<F9>")
    keine_meldung()
    gespeichert = wert(a, "SELECT VersandNetto || '|' || Anzahlung || '|' || replace(replace(Rechnungsanschrift, "
                          "char(13), ''), char(10), '/') FROM Vorgang WHERE Nummer = (SELECT Max(Nummer) FROM Vorgang)")
    prüfen(gespeichert == "9.9|100.0|" + "/".join(HOLDING), "die Rechnung ist gespeichert als %r" % gespeichert)

    pfad, xml, seite = zugferd_seite(v, arbeit, "anzahlung")
    if not xml:
        gui.close_window(v)
        return
    fällig = re.search(r'<ram:DueDateDateTime><udt:DateTimeString format="102">(\d{4})(\d\d)(\d\d)<', xml)
    erwartet = ["Versandkosten: %s EUR" % xml_betrag(xml, "ram:ActualAmount"),
                "Nettobetrag: %s EUR" % xml_betrag(xml, "ram:TaxBasisTotalAmount"),
                "Umsatzsteuer gesamt: %s EUR" % xml_betrag(xml, "ram:TaxTotalAmount"),
                "Gesamtbetrag: %s EUR" % xml_betrag(xml, "ram:GrandTotalAmount"),
                "abzüglich Anzahlung: %s EUR" % xml_betrag(xml, "ram:TotalPrepaidAmount"),
                "Noch zu zahlen: %s EUR" % xml_betrag(xml, "ram:DuePayableAmount"),
                "bis zum %s.%s.%s" % (fällig.group(3), fällig.group(2), fällig.group(1)) if fällig else "(kein Datum)"]
    prüfen("<ram:Reason>Versandkosten</ram:Reason>" in xml and xml_betrag(xml, "ram:ActualAmount") == "9,90",
           "die E-Rechnung trägt die Versandkosten nicht")
    for teil in erwartet:
        prüfen(teil in seite, "die Seite nennt nicht %r, was die E-Rechnung sagt: %r" % (teil, seite))
    käufer = xml[xml.find("<ram:BuyerTradeParty>"):xml.find("</ram:BuyerTradeParty>")]
    for teil in ("<ram:Name>Müller Holding AG</ram:Name>", "<ram:PostcodeCode>20095</ram:PostcodeCode>",
                 "<ram:LineOne>Zentrale Buchhaltung</ram:LineOne>", "<ram:LineTwo>Postfach 12 34</ram:LineTwo>",
                 "<ram:CityName>Hamburg</ram:CityName>", "<ram:CountryID>DE</ram:CountryID>"):
        prüfen(teil in käufer, "der Käufer der E-Rechnung ist nicht der der Seite, es fehlt %r: %r" % (teil, käufer))
    for zeile in HOLDING:
        prüfen(zeile in seite, "die Seite ist nicht an %r adressiert: %r" % (zeile, seite))
    prüfen("Hauptstraße" not in seite, "die Seite nennt die Anschrift des Kundenstamms: %r" % seite)
    urteil = amtlich_prüfen(pfad, "en16931")
    prüfen(urteil is None, "die E-Rechnung besteht die amtliche Prüfung nicht:\n%s" % urteil)
    gui.close_window(v)


EG_HINWEIS = "Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1b UStG"


def eg_lieferung_mit_preiseinheit(a, arbeit):
    """An intra-community supply to customer 1, now with his Austrian VAT ID: article 2 sold by
    the 100 Meter at VAT key 3 (0 %), whose category "K" is chosen in the "E-Rg" window, with the
    sender's exemption text for it. Printed as a ZUGFeRD PDF, its page (read by pdftotext) states the exemption
    text, the buyer's and the seller's VAT ID the XML names, and the price unit of the line."""
    schritt("Eine innergemeinschaftliche Lieferung je 100 Meter: die Seite nennt den Befreiungsgrund, "
            "beide USt-IdNr. und die Preiseinheit")
    with firma(a) as db:
        db.execute("UPDATE Kunden SET UStIdNr = 'ATU12345675' WHERE OPKontoNr = '1'")
        db.execute("UPDATE Artikel SET PreisproMenge = 100, Mengeneinheit = 'Meter', UStSchlüssel = 3 "
                   "WHERE Nummer = '2'")
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    erg, _ = kategorie_tippen(v, 3, "K")
    gui.settle()
    gui.click(knopf(erg, "Schließen"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "E-Rechnung verarbeiten"], WARTEN,
                 what="the e-invoice window to close")
    keine_meldung()
    prüfen(wert(a, "SELECT Wert FROM Einstellungen WHERE Einstellung = 'ZUGFeRDUStKategorie3'") == "K",
           "die Kategorie von Schlüssel 3 ist nicht gespeichert")
    # The sender's texts are read afresh for each e-invoice and each page.
    einstellungen(a, {"ZUGFeRDVariableHinweisEGLieferung": EG_HINWEIS})
    neuer_vorgang(v, "Rechnung")
    zeile_tippen(gui.find("table", "Einzelpositionen", root=v), 0, "2", "250")
    gui.click(knopf(v, "Speichern<F9>"))
    knopf(v, "Neu<F9>")
    keine_meldung()

    _, xml, seite = zugferd_seite(v, arbeit, "EG")
    verkäufer = re.search(r'<ram:ID schemeID="VA">([^<]+)</ram:ID>',
                          xml[xml.find("<ram:SellerTradeParty>"):xml.find("</ram:SellerTradeParty>")])
    prüfen("<ram:CategoryCode>K</ram:CategoryCode>" in xml and EG_HINWEIS in xml and "ATU12345675" in xml and
           re.search(r'<ram:BasisQuantity unitCode="MTR">100(\.0+)?</ram:BasisQuantity>', xml),
           "die E-Rechnung ist keine innergemeinschaftliche Lieferung je 100 Meter: %r" % xml[:3000])
    for teil in (EG_HINWEIS, "USt-IdNr. des Leistungsempfängers: ATU12345675",
                 verkäufer.group(1) if verkäufer else "(keine USt-IdNr. des Verkäufers)", " je 100 Meter "):
        prüfen(teil in seite, "die Seite nennt nicht %r: %r" % (teil, seite))
    gui.close_window(v)


STARTEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "scripts", "starten")


def startskript_behält_installation(quelle, a, arbeit):
    """The start script (scripts/run's last step) before a program folder whose ZARFIN.INI holds
    the README's "[Installation] DpdExportFreigabe=1", called with a relative ZARFIN_DATEN: the
    print dialog offers the parcel-service file, the INI keeps the setting beside the key that
    points to the data folder under the caller's folder, and the default reports reach it."""
    schritt("Das Startskript behält [Installation] der ZARFIN.INI, der relative Datenordner liegt unter dem Aufruf")
    prüfen(gui.close_program(WARTEN), "das Programm endet nicht")
    p, aufruf = os.path.join(arbeit, "Platz2"), os.path.join(arbeit, "Aufruf")
    programmordner(quelle, p)
    ini_eintragen(p, "Installation", {"DpdExportFreigabe": "1"})
    daten = os.path.join(aufruf, "daten")
    os.makedirs(daten)
    shutil.copyfile(os.path.join(a, "ZARFIN.MDB"), os.path.join(daten, "ZARFIN.MDB"))
    wieder_starten(aufruf, p, programm=STARTEN, umgebung={"ZARFIN_DATEN": "daten"})
    gui.click(gui.find("push button", "Vorgang"))
    v = fenster("Vorgänge bearbeiten", 30)
    gui.click(knopf(v, "Drucken"))
    d = gui.wait_for(lambda: [w for w in gui.toplevels() if w.get_name() == "Druckausgabe"], WARTEN)[-1]
    prüfen(gui.find_all("push button", "DPD", root=d, showing=True), "der Druckdialog bietet die DPD-Datei nicht an")
    gui.click(knopf(d, "Abbruch"))
    gui.wait_for(lambda: not [w for w in gui.toplevels() if w.get_name() == "Druckausgabe"], WARTEN,
                 what="the print dialog to close")
    keine_meldung()
    ini = open(os.path.join(p, "ZARFIN.INI"), encoding="cp1252").read()
    prüfen("[Installation]\nDpdExportFreigabe=1\n" in ini and "VerzeichnisZusatzdateienLokal=%s\n" % daten in ini,
           "die ZARFIN.INI des Programmordners lautet %r" % ini)
    fehlend = sorted(set(os.listdir(os.path.join(p, "Standardreports"))) - set(os.listdir(daten)))
    prüfen(not fehlend, "die Standardreports fehlen im Datenordner: %r" % fehlend)
    gui.close_window(v)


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


def erechnung(quelle, arbeit):
    with drucker(arbeit) as seitenprotokoll:
        # The installation switches the parcel-service file on in the program folder's ZARFIN.INI.
        a = einrichten(quelle, arbeit, lambda ordner: ini_eintragen(ordner, "Installation", {"DpdExportFreigabe": "1"}))
        der_tag(a, arbeit, seitenprotokoll)
        startskript_behält_installation(quelle, a, arbeit)


def der_tag(a, arbeit, seitenprotokoll):

    schritt("Eine Rechnung, Zeile für Zeile nach Artikelnummer")
    v = rechnung_anlegen(["2", "3"])
    prüfen(wert(a, "SELECT GesamtBrutto FROM Vorgang WHERE Vorgangsart = 'R'") == 398.5, "Rechnung nicht gespeichert")

    xrechnung_in_neuer_firma(v, a, arbeit)
    erg_prüfliste_zeigt_käufer(v)
    erg_ausgabe_in_vorhandene_datei(v, a)
    erg_zeile_ohne_steuersatz(v, a)
    erg_steuerkategorie_nur_aus_liste(v, a)
    erechnung_nach_anrede(v, a, arbeit)
    paketdienst(v, a, arbeit, seitenprotokoll)

    schritt("Dieselbe Rechnung als ZUGFeRD-Datei trägt die E-Rechnung")
    zugferd = os.path.join(arbeit, "Rechnung-ZUGFeRD.pdf")
    drucken_als_pdf(v, zugferd, art="ZUGFeRD", verbuchen=False, profil="2.1")
    anhänge = subprocess.run(["pdfdetach", "-list", zugferd], capture_output=True, text=True, timeout=30).stdout
    prüfen("factur-x.xml" in anhänge, "das ZUGFeRD-PDF trägt keine XML-Datei: %r" % anhänge)
    gui.close_window(v)
    provisionsliste_nach_kontrollliste(a)
    seite_nennt_was_die_erechnung_sagt(a, arbeit)
    eg_lieferung_mit_preiseinheit(a, arbeit)


if __name__ == "__main__":
    lauf(erechnung)
