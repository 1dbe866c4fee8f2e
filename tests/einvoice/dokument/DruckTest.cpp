// The print routine with the e-invoice area's hook installed, as the program
// runs it: every document of an export gets its own PDF/A-3 with its own XML.
#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERechnungEinrichten.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ERechnungAnschluss.h"
#include "reports/ReportAusgeben.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/PdfPrüfung.h"
#include "support/Standardreports.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>

namespace zarfin::test {
namespace {

struct Druck : EinvoiceFirma {
    // The sample company; a fresh one without any e-invoice data when false.
    virtual bool mitMustern() const { return true; }

    void SetUp() override {
        EinvoiceFirma::SetUp();
        ReportOrdner = dir.path() + "/";
        DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(testStandardreports()));
        DruckjobÖffnen();
        ASSERT_GT(LLJobHandle, 0);
        ERechnungEinrichten();
        if (mitMustern()) musterAnlegen();
        ERechnungVersion = "2.1 EN 16931";
        QDir().mkpath(dir.file("aus"));
    }
    void TearDown() override {
        DruckjobSchließen();
        EinvoiceFirma::TearDown();
    }

    // Exports the cases as the transaction window does, one PDF each.
    Ausgabeergebnis exportieren(const QStringList& fälle, bool xmlDaneben = false) {
        QStringList nummern;
        for (const QString& f : fälle) nummern << QString::number(fall(f).Nummer);
        return nummernExportieren(nummern, xmlDaneben);
    }
    Ausgabeergebnis nummernExportieren(const QStringList& nummern, bool xmlDaneben) {
        jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Vorgang WHERE Nummer IN (" + nummern.join(',') + ") ORDER BY Nummer", jet::dbOpenDynaset);
        QList<QByteArray> auswahl{QByteArray()};
        for (; !vorgang.Eof(); vorgang.MoveNext()) auswahl << vorgang.Bookmark();
        TDruckAusgabeParameter& p = DruckAusgabeParameter;
        p.Vorgangsmodus = p.SortierungFest = p.ERechnung = true;
        p.XmlBeiPDFExport = xmlDaneben;
        p.ReportDatei = ReportOrdner + "VGFORM1.LST";
        p.AusgabeZiel = 8;
        p.ReportProjektArt = 2;
        p.KopienAnzahl = 1;
        p.ExportFormat = "PDF";
        p.ExportOrdner = dir.file("aus") + "/";
        p.ExportDateiname = "RE_{Vorgang.IdentNr}.pdf";
        AusgabeVariablen variablen{AusgabeVariable{}};
        const Ausgabeergebnis e =
            ReportAusgeben(vorgang, p.ReportProjektArt, true, auswahl, p.Designmodus, p.ReportDatei, p.AusgabeZiel,
                           variablen, p.KopienAnzahl, ReportAufrufer{nullptr, "Vorgänge", {}}, nullptr, {});
        vorgang.Close();
        return e;
    }

    QByteArray anhang(const QString& pdf) {
        QDir().mkpath(dir.file("zurueck"));
        const QString zurück = dir.file("zurueck/anhang.xml");
        QFile::remove(zurück);
        Werkzeugausgabe("pdfdetach", {"-save", "1", "-o", zurück, pdf});
        return dir.read("zurueck/anhang.xml");
    }

    QStringList xmlDateien() {
        QStringList dateien = QDir(ERechnungArbeitsordner()).entryList({"*.xml"}, QDir::Files);
        dateien += QDir(ReportOrdner).entryList({"*.xml"}, QDir::Files);
        return dateien;
    }
};

// Two invoices in one export: two PDFs, each with its own XML, and with the
// copy asked for, each XML beside its PDF. The working XML lies in a folder of
// this process, never in the shared report folder, and goes with the call.
TEST_F(Druck, ZweiRechnungenJeEigeneXml) {
    ASSERT_EQ(exportieren({"versand", "kreditkarte"}, true), Ausgabeergebnis::Erledigt)
        << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown().empty());
    const QStringList pdfs = QDir(dir.file("aus")).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs, (QStringList{"RE_2026-0005.pdf", "RE_2026-0015.pdf"}));
    for (const QString& name : pdfs) {
        const QString identNr = name.mid(3, 9);
        const QByteArray xml = anhang(dir.file("aus/" + name));
        EXPECT_EQ(XmlWert(xml, "rsm:ExchangedDocument/ram:ID"), identNr);
        EXPECT_EQ(xml, this->xml(identNr == "2026-0005" ? "versand" : "kreditkarte", "2.1 EN 16931"));
        EXPECT_EQ(dir.read("aus/RE_" + identNr + ".XML"), xml);
        EXPECT_TRUE(Werkzeugausgabe("pdfdetach", {"-list", dir.file("aus/" + name)}).contains("1: factur-x.xml"));
    }
    EXPECT_TRUE(xmlDateien().isEmpty()) << xmlDateien().join(',').toStdString();
}

// An amount of the XML ("1234.50") as the page prints it ("1.234,50").
QString seitenbetrag(const QString& xmlBetrag) {
    return QLocale(QLocale::German, QLocale::Germany).toString(xmlBetrag.toDouble(), 'f', 2);
}

// A number of the XML ("100.0000", "19.00") as the page prints it ("100", "19").
QString seitenzahl(const QString& xmlZahl) {
    return QLocale(QLocale::German, QLocale::Germany).toString(xmlZahl.toDouble());
}

// The default invoice form prints what its e-invoice states, case by case:
// the goods total where charges follow it, the shipping and each rounding
// difference the XML charges or allows, the net, VAT and gross totals, each
// VAT breakdown and exemption reason, the buyer's VAT ID, the price unit of a
// line, the down payment and the amount still due, and the due date, which
// the XML takes from the customer where the document has no payment days.
TEST_F(Druck, SeiteNenntWasDieERechnungFälligStellt) {
    const qint32 anzahlung = fall("anzahlung").Nummer;
    HauptDatenbank.Execute("UPDATE Vorgang SET VorgabeFaelligTage = Null WHERE Nummer = ?", jet::dbFailOnError,
                           {anzahlung});
    HauptDatenbank.Execute("UPDATE Kunden SET VorgabeFaelligTage = 30 WHERE OPKontoNr = "
                           "(SELECT KundenNr FROM Vorgang WHERE Nummer = ?)",
                           jet::dbFailOnError, {anzahlung});
    struct Seitenfall {
        const char* muster;
        QStringList geprüft; // what the XML carries besides lines, parties and totals
        bool brutto = false;
    };
    const Seitenfall fälle[] = {
        {"versand", {"Positionen", "Versandkosten"}},
        {"anzahlung", {"Anzahlung"}},
        {"rabatt_preiseinheit", {"je 100", "je 100"}},
        {"innergemeinschaftlich", {"Steuerfreie innergemeinschaftliche Lieferung nach § 4 Nr. 1b UStG"}},
        {"ausfuhr", {"Steuerfreie Ausfuhrlieferung nach § 4 Nr. 1a UStG"}},
        {"reverse_charge", {"Steuerschuldnerschaft des Leistungsempfängers nach § 13b UStG"}},
        {"steuerfrei", {"Steuerfreie Leistung nach § 4 Nr. 21 UStG"}},
        {"sammelrechnung", {}},
        {"brutto_rundung", {"Positionen", "Rundungsdifferenz"}, true},
        {"versand_zwei_saetze", {"Positionen", "Versandkosten"}},
    };
    for (const Seitenfall& f : fälle) {
        const Musterrechnung& m = fall(QString::fromUtf8(f.muster));
        const Mustereinstellungen einstellungen(m);
        BruttoModus = f.brutto;
        QDir(dir.file("aus")).removeRecursively();
        QDir().mkpath(dir.file("aus"));
        ASSERT_EQ(exportieren({m.Name}), Ausgabeergebnis::Erledigt) << f.muster << d->texts().join('|').toStdString();
        BruttoModus = false;
        const QStringList pdfs = QDir(dir.file("aus")).entryList({"*.pdf"}, QDir::Files);
        ASSERT_EQ(pdfs.size(), 1) << f.muster;
        const QString pdf = dir.file("aus/" + pdfs[0]);
        const QByteArray xml = anhang(pdf);
        // Read as a person reads it: the ligatures of the type ("ﬀ") as their letters.
        const QString seite = PdfText(pdf).normalized(QString::NormalizationForm_KC).simplified();
        const auto steht = [&](const QString& teil) {
            EXPECT_TRUE(seite.contains(teil)) << f.muster << ": " << teil.toStdString() << "\n" << seite.toStdString();
        };
        const auto betrag = [&](const QString& pfad) { return seitenbetrag(XmlWert(xml, pfad)) + " EUR"; };
        const QString summe = "ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
        steht("Nettobetrag: " + betrag(summe + "ram:TaxBasisTotalAmount"));
        steht("Umsatzsteuer gesamt: " + betrag(summe + "ram:TaxTotalAmount"));
        steht("Gesamtbetrag: " + betrag(summe + "ram:GrandTotalAmount"));
        QStringList geprüft;
        const QStringList gründe = XmlWerte(xml, "ram:SpecifiedTradeAllowanceCharge/ram:Reason");
        const QStringList beträge = XmlWerte(xml, "ram:SpecifiedTradeAllowanceCharge/ram:ActualAmount");
        const QStringList zuschlag = XmlWerte(xml, "ram:SpecifiedTradeAllowanceCharge/ram:ChargeIndicator/udt:Indicator");
        if (!gründe.isEmpty()) {
            geprüft << "Positionen";
            steht("Summe der Positionen netto: " + betrag(summe + "ram:LineTotalAmount"));
        }
        for (qsizetype i = 0; i < gründe.size(); ++i) {
            geprüft << gründe[i];
            steht(gründe[i] + ": " + (zuschlag[i] == "true" ? "" : "-") + seitenbetrag(beträge[i]) + " EUR");
        }
        const QString steuer = "ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
        const QStringList basen = XmlWerte(xml, steuer + "ram:BasisAmount");
        const QStringList sätze = XmlWerte(xml, steuer + "ram:RateApplicablePercent");
        const QStringList steuern = XmlWerte(xml, steuer + "ram:CalculatedAmount");
        ASSERT_EQ(basen.size(), sätze.size());
        for (qsizetype i = 0; i < basen.size(); ++i)
            steht(seitenzahl(sätze[i]) + " % USt auf " + seitenbetrag(basen[i]) + " EUR: " + seitenbetrag(steuern[i]) + " EUR");
        for (const QString& grund : XmlWerte(xml, steuer + "ram:ExemptionReason")) {
            geprüft << grund;
            steht(grund);
        }
        for (const QString& ustId : XmlWerte(xml, "ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"))
            steht("USt-IdNr. des Leistungsempfängers: " + ustId);
        for (const QString& ustId : XmlWerte(xml, "ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"))
            steht(ustId);
        for (const QString& basis : XmlWerte(xml, "ram:NetPriceProductTradePrice/ram:BasisQuantity")) {
            geprüft << "je " + seitenzahl(basis);
            steht(" je " + seitenzahl(basis) + " ");
        }
        if (const QString angezahlt = XmlWert(xml, summe + "ram:TotalPrepaidAmount"); !angezahlt.isEmpty()) {
            geprüft << "Anzahlung";
            steht("abzüglich Anzahlung: " + seitenbetrag(angezahlt) + " EUR");
            steht("Noch zu zahlen: " + betrag(summe + "ram:DuePayableAmount"));
        }
        const QDate fällig = QDate::fromString(XmlWert(xml, "ram:DueDateDateTime/udt:DateTimeString"), "yyyyMMdd");
        ASSERT_TRUE(fällig.isValid()) << f.muster;
        steht("bis zum " + fällig.toString("dd.MM.yyyy") + " netto ohne Abzug");
        EXPECT_EQ(geprüft, f.geprüft) << f.muster;
    }
    // Gross prices: unit price and line total are both gross and multiply out.
    BruttoModus = true;
    QDir(dir.file("aus")).removeRecursively();
    QDir().mkpath(dir.file("aus"));
    ASSERT_EQ(exportieren({"brutto_rundung"}), Ausgabeergebnis::Erledigt);
    BruttoModus = false;
    const QString seite = PdfText(dir.file("aus/" + QDir(dir.file("aus")).entryList({"*.pdf"}, QDir::Files).value(0))).simplified();
    EXPECT_EQ(seite.count("Teelicht 1 Stück 19 % 0,99 0,99"), 11) << seite.toStdString();
    EXPECT_TRUE(seite.contains("Einzel- und Gesamtpreise der Positionen inkl. USt")) << seite.toStdString();
}

// A collective invoice numbers its lines once: each item of its e-invoice stands
// on the page under the number the XML gives it, and each delivery note's
// heading under its own, so that no number stands twice.
TEST_F(Druck, SammelrechnungNummeriertSeiteUndERechnungGleich) {
    ASSERT_EQ(exportieren({"sammelrechnung"}), Ausgabeergebnis::Erledigt) << d->texts().join('|').toStdString();
    const QString pdf = dir.file("aus/" + QDir(dir.file("aus")).entryList({"*.pdf"}, QDir::Files).value(0));
    const QByteArray xml = anhang(pdf);
    const QString seite = PdfText(pdf).normalized(QString::NormalizationForm_KC).simplified();
    const QString item = "ram:IncludedSupplyChainTradeLineItem/";
    const QStringList nummern = XmlWerte(xml, item + "ram:AssociatedDocumentLineDocument/ram:LineID");
    const QStringList namen = XmlWerte(xml, item + "ram:SpecifiedTradeProduct/ram:Name");
    ASSERT_EQ(nummern, (QStringList{"2", "4"}));
    ASSERT_EQ(namen.size(), nummern.size());
    for (qsizetype i = 0; i < nummern.size(); ++i) {
        // The name's first word: a long name wraps in its column.
        const QString wort = namen[i].section(' ', 0, 0);
        const QRegularExpression zeile("(^| )" + nummern[i] + " (ART-\\d+ )?" + QRegularExpression::escape(wort) + " ");
        EXPECT_TRUE(zeile.match(seite).hasMatch()) << nummern[i].toStdString() << " " << seite.toStdString();
    }
    EXPECT_TRUE(seite.contains(" 1 Lieferschein 2026-0101 vom 02.11.2026")) << seite.toStdString();
    EXPECT_TRUE(seite.contains(" 3 Lieferschein 2026-0102 vom 09.11.2026")) << seite.toStdString();
}

// A transaction with an alternative invoice address is printed to it, and its
// e-invoice names the same buyer: name, street lines, postcode, city and country.
TEST_F(Druck, SeiteUndERechnungNennenDenselbenKäufer) {
    HauptDatenbank.Execute("UPDATE Vorgang SET Rechnungsanschrift = ? WHERE Nummer = ?", jet::dbFailOnError,
                           {"Müller Holding AG\r\nZentrale Buchhaltung\r\nPostfach 12 34\r\n20095 Hamburg",
                            fall("versand").Nummer});
    ASSERT_EQ(exportieren({"versand"}), Ausgabeergebnis::Erledigt) << d->texts().join('|').toStdString();
    const QString pdf = dir.file("aus/RE_2026-0005.pdf");
    const QString seite = PdfText(pdf);
    for (const char* zeile : {"Müller Holding AG", "Zentrale Buchhaltung", "Postfach 12 34", "20095 Hamburg"})
        EXPECT_TRUE(seite.contains(QString::fromUtf8(zeile))) << zeile << "\n" << seite.toStdString();
    const QByteArray xml = anhang(pdf);
    const QString käufer = "ram:BuyerTradeParty/";
    EXPECT_EQ(XmlWert(xml, käufer + "ram:Name"), "Müller Holding AG");
    EXPECT_EQ(XmlWert(xml, käufer + "ram:PostalTradeAddress/ram:LineOne"), "Zentrale Buchhaltung");
    EXPECT_EQ(XmlWert(xml, käufer + "ram:PostalTradeAddress/ram:LineTwo"), "Postfach 12 34");
    EXPECT_EQ(XmlWert(xml, käufer + "ram:PostalTradeAddress/ram:PostcodeCode"), "20095");
    EXPECT_EQ(XmlWert(xml, käufer + "ram:PostalTradeAddress/ram:CityName"), "Hamburg");
    EXPECT_EQ(XmlWert(xml, käufer + "ram:PostalTradeAddress/ram:CountryID"), "DE");
}

// A line stored with a VAT key of no rate stops the export of e-invoices as PDF/A-3
// with the print's reason: no PDF, no XML.
TEST_F(Druck, ZeileOhneSteuersatzHältDieAusgabeAn) {
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET UStSchlüssel = 9 WHERE VorgangNr = ?", jet::dbFailOnError,
                           {fall("versand").Nummer});
    EXPECT_NE(exportieren({"versand"}, true), Ausgabeergebnis::Erledigt);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[0].text.startsWith("Es wird keine E-Rechnung erzeugt.\r\rVorgang 2026-0005: Zeile "))
        << d->shown()[0].text.toStdString();
    EXPECT_TRUE(d->shown()[0].text.contains("hat den USt-Schlüssel 9")) << d->shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(dir.file("aus")).isEmpty());
    EXPECT_TRUE(xmlDateien().isEmpty()) << xmlDateien().join(',').toStdString();
}

// A category its key's rate contradicts ("E" on the 19 % key) stops the e-invoice as a
// missing required item does: named with the key, and "No" writes nothing.
TEST_F(Druck, KategorieGegenSatzHältDieAusgabeAn) {
    const QString vorher = ZUGFeRDKategorien[1];
    ZUGFeRDKategorien[1] = "E";
    d->answer(dialogs::Answer::No);
    const Ausgabeergebnis e = exportieren({"versand"});
    ZUGFeRDKategorien[1] = vorher;
    EXPECT_EQ(e, Ausgabeergebnis::Abgebrochen);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_TRUE(d->shown()[0].text.contains("wird nicht erzeugt")) << d->shown()[0].text.toStdString();
    EXPECT_TRUE(d->shown()[0].text.contains(
        "USt-Schlüssel 1 (\u201EE\u201C verlangt den Steuersatz 0 %, der USt-Schlüssel hat 19 %"))
        << d->shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(dir.file("aus")).entryList(QDir::Files).isEmpty());
}

// A quote printed with the e-invoice option goes out as a plain PDF, and the
// print says why; an invoice in the same run keeps its e-invoice.
TEST_F(Druck, AngebotOhneERechnung) {
    const qint32 nummer = fall("kreditkarte").Nummer;
    HauptDatenbank.Execute("UPDATE Vorgang SET Vorgangsart = 'N' WHERE Nummer = ?", jet::dbFailOnError, {nummer});
    ASSERT_EQ(exportieren({"versand", "kreditkarte"}, true), Ausgabeergebnis::Erledigt)
        << d->texts().join('|').toStdString();
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].text, "Angebot 2026-0015: E-Rechnungsdaten (ZUGFeRD/XRechnung) erhalten nur Rechnungen "
                                  "und Gutschriften.\rDas Dokument wird ohne E-Rechnungsdaten ausgegeben.");
    QStringList dateien = QDir(dir.file("aus")).entryList(QDir::Files);
    dateien.sort();
    EXPECT_EQ(dateien, (QStringList{"RE_2026-0005.XML", "RE_2026-0005.pdf", "RE_2026-0015.pdf"}));
    EXPECT_FALSE(Werkzeugausgabe("pdfdetach", {"-list", dir.file("aus/RE_2026-0015.pdf")}).contains("xml"));
    EXPECT_TRUE(Werkzeugausgabe("pdfdetach", {"-list", dir.file("aus/RE_2026-0005.pdf")}).contains("1: factur-x.xml"));
}

// Switched off, an e-invoice export asks to switch the preparation on: "No"
// writes nothing at all (no plain PDF under the e-invoice's name), "Yes" keeps
// the switch on as the settings dialog stores it and writes PDFs with their XML.
TEST_F(Druck, AusgeschaltetFragtUndGibtNieEinfachesPdfAus) {
    ZUGFeRDDatenAufbereitenAktiv = false;
    d->answer(dialogs::Answer::No);
    EXPECT_EQ(exportieren({"versand", "kreditkarte"}, true), Ausgabeergebnis::Fehlgeschlagen);
    ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
    EXPECT_EQ(d->shown()[0].kind, "question");
    EXPECT_TRUE(d->showed("\"ZUGFeRDDatenAufbereiten\""));
    const QDir aus(dir.file("aus"));
    EXPECT_TRUE(aus.entryList(QDir::Files).isEmpty()) << aus.entryList(QDir::Files).join(',').toStdString();
    EXPECT_FALSE(ZUGFeRDDatenAufbereitenAktiv);
    EXPECT_TRUE(xmlDateien().isEmpty());

    d->clear();
    d->answer(dialogs::Answer::Yes);
    ASSERT_EQ(exportieren({"versand", "kreditkarte"}), Ausgabeergebnis::Erledigt);
    EXPECT_EQ(d->shown().size(), 1u) << "asked once for the whole run";
    EXPECT_TRUE(ZUGFeRDDatenAufbereitenAktiv);
    EXPECT_EQ(EinstellungAlsBoolean(EinstellungLesen("ZUGFeRDDatenAufbereiten")), true);
    const QStringList pdfs = aus.entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 2);
    for (const QString& pdf : pdfs)
        EXPECT_TRUE(Werkzeugausgabe("pdfdetach", {"-list", aus.filePath(pdf)}).contains("1: factur-x.xml")) << pdf.toStdString();
}

// An XML that cannot be written stops the output as failed, with the reason.
TEST_F(Druck, SchreibfehlerIstFehlschlag) {
    const QString versperrt = ERechnungArbeitsordner() + "factur-x.xml";
    ASSERT_TRUE(QDir().mkpath(versperrt));
    EXPECT_EQ(exportieren({"versand"}), Ausgabeergebnis::Fehlgeschlagen);
    QDir(versperrt).removeRecursively();
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die E-Rechnung (ZUGFeRD-XML-Datei) konnte nicht geschrieben werden."));
    EXPECT_FALSE(d->shown()[0].text.contains("fehlt")) << "no optional item is named as the cause";
    EXPECT_TRUE(QDir(dir.file("aus")).entryList({"*.pdf"}, QDir::Files).isEmpty());
    ErwarteteFehlerprotokollEinträge(1);
}

struct NeueFirmaDruck : Druck {
    bool mitMustern() const override { return false; }
};

// A new company without sender data: the e-invoice print names each missing
// required item with where to enter it and embeds nothing; "No" writes
// nothing, "Yes" a PDF without e-invoice. With the data entered the PDF of
// each profile carries an XML that passes the official rules.
TEST_F(NeueFirmaDruck, FehlendePflichtangabenWerdenGenannt) {
    const QString nummer = QString::number(neueRechnung());
    for (const char* version : {"2.1", "2.1 XRECHNUNG 3.0"}) {
        ERechnungVersion = QString::fromUtf8(version);
        d->clear();
        d->answer(dialogs::Answer::No);
        EXPECT_EQ(nummernExportieren({nummer}, false), Ausgabeergebnis::Abgebrochen) << version;
        ASSERT_EQ(d->shown().size(), 1u) << d->texts().join('|').toStdString();
        EXPECT_EQ(d->shown()[0].kind, "question");
        const QString text = d->shown()[0].text;
        EXPECT_TRUE(text.startsWith("Die E-Rechnung im Format \"" + ERechnungVersion + "\" wird nicht erzeugt"))
            << text.toStdString();
        for (const char* teil : {"- Absenderangaben: Name (Firmenname auf Daten-Grundlagen/Absender eintragen)",
                                 "- Absenderangaben: Land (Ländercode nach ISO 3166 (z. B. DE) auf Daten-Grundlagen/Absender eintragen)",
                                 "- Absenderangaben: UStIdNr (die SteuerNr allein genügt nicht) auf Daten-Grundlagen/Absender eintragen",
                                 "- Absenderangaben: IBAN (Zahlungsangaben auf Daten-Grundlagen/Absender eintragen)",
                                 "Schalter \"E-Rg\" (Fenster \"E-Rechnung verarbeiten\", Seite \"2-Daten-Grundlagen\")"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(teil))) << teil << "\n" << text.toStdString();
        EXPECT_EQ(text.contains("- Empfängerangaben: Referenz"), ERechnungVersion == "2.1 XRECHNUNG 3.0") << version;
        EXPECT_EQ(text.contains("- Absenderangaben: Ansprechpartner"), ERechnungVersion == "2.1 XRECHNUNG 3.0") << version;
        EXPECT_TRUE(QDir(dir.file("aus")).entryList(QDir::Files).isEmpty());
    }

    d->clear();
    d->answer(dialogs::Answer::Yes);
    ASSERT_EQ(nummernExportieren({nummer}, true), Ausgabeergebnis::Erledigt);
    EXPECT_EQ(d->shown().size(), 1u);
    EXPECT_EQ(QDir(dir.file("aus")).entryList(QDir::Files), QStringList{"RE_R-1.pdf"}) << "no XML beside it";
    EXPECT_FALSE(Werkzeugausgabe("pdfdetach", {"-list", dir.file("aus/RE_R-1.pdf")}).contains("xml"));
    QFile::remove(dir.file("aus/RE_R-1.pdf"));

    pflichtangabenEintragen();
    for (const auto& [version, prüfprofil] : {std::pair{"2.1 EN 16931", "en16931"}, {"2.1 XRECHNUNG 3.0", "xrechnung"}}) {
        ERechnungVersion = QString::fromUtf8(version);
        d->clear();
        ASSERT_EQ(nummernExportieren({nummer}, true), Ausgabeergebnis::Erledigt) << version;
        EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
        const QString xml = dir.file("aus/RE_R-1.XML");
        EXPECT_EQ(anhang(dir.file("aus/RE_R-1.pdf")), dir.read("aus/RE_R-1.XML"));
        if (const auto urteil = AmtlichUrteilen(xml, prüfprofil)) {
            EXPECT_TRUE(urteil->bestanden) << version << "\n" << urteil->ausgabe.toStdString();
        }
        // The next profile's print writes the same file, which would ask first.
        QFile::remove(dir.file("aus/RE_R-1.pdf"));
    }
}

} // namespace
} // namespace zarfin::test
