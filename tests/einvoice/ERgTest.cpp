// The e-invoice dialog's work without its window: templated file names that
// cannot leave their folder, the generated file (judged by the official
// rules), the check table's CSV bytes, the settings copy in one transaction,
// the dialog's settings by call kind, the unit text and the mail link.
#include "einvoice/firma/EinvoiceFirma.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/DatenbankÖffnen.h"
#include "einvoice/ERgAusgabe.h"
#include "einvoice/ERgEinstellungen.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/Einfuegesperre.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/Schreibgrenze.h"

#include <QDir>
#include <QFile>

namespace zarfin::test {
namespace {

using ERgLogik = EinvoiceFirma;

jet::Recordset vorgangSatz(qint32 nummer) {
    return HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                        jet::dbOpenDynaset);
}

grid::DatenArray tabelle(const QList<QStringList>& zeilen, int spalten) {
    grid::DatenArray t(0, qsizetype(zeilen.size()) - 1, 0, spalten - 1);
    for (qsizetype z = 0; z < zeilen.size(); ++z)
        for (int s = 0; s < spalten; ++s) t.setValue(z, s, zeilen[z].value(s));
    return t;
}

TEST_F(ERgLogik, DateinameAusVorlage) {
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum) "
                           "VALUES (1, 'R', 'R/815:..\\x', 'K1', #03-05-2026#)",
                           jet::dbFailOnError);
    const jet::Recordset vorgang = vorgangSatz(1);
    struct Fall {
        const char* vorlage;
        const char* suchname;
        const char* datei;
    } fälle[] = {
        {"Rg_{Vorgang.IdentNr}_{ZugferdVersion}", "", "Rg_R_815___x_2.1 EN 16931.xml"},
        // Inserted values never name another folder; typed text stays as typed.
        {"{Kunden.Suchname}", "../../etc/passwd", "____etc_passwd.xml"},
        {"{kunden.suchname} {Mon/Jahr}*", "Müller \"Bau\" | Söhne", "Müller _Bau_ _ Söhne 03.2026_.xml"},
        {"Ordner\\Rg*1", "", "Ordner\\Rg*1.xml"},
        {"Rg.XML", "", "Rg.XML"},
        {"rg.xml", "", "rg.xml"},
        {"", "", ".xml"},
        {"ERechnung_{Vorgang.Vorgangsart}{Vorgang.IdentNr}", "", "ERechnung_RR_815___x.xml"},
        {"{Unbekannt}", "", "{Unbekannt}.xml"},
    };
    for (const Fall& f : fälle)
        EXPECT_EQ(ERgDateiname("/ablage/", QString::fromUtf8(f.vorlage), vorgang, "2.1 EN 16931",
                               QString::fromUtf8(f.suchname)),
                  "/ablage/" + QString::fromUtf8(f.datei))
            << f.vorlage;
}

// The file that "&Ausgabe" writes passes the official rules of its profile;
// with the company's switch off nothing is made and an older file goes.
TEST_F(ERgLogik, ErzeugteDateiBestehtDieAmtlichePrüfung) {
    musterAnlegen();
    const Musterrechnung& fall = muster.front();
    Mustereinstellungen einstellungen(fall);
    const jet::Recordset vorgang = vorgangSatz(fall.Nummer);
    const QString ordner = dir.path() + "/ablage/";
    QDir().mkpath(ordner);
    const ERgErzeugung e = ERgErzeugen(ordner, "Rg_{Vorgang.Nummer}", vorgang, 2, QString());
    ASSERT_TRUE(e.erzeugt) << e.Ergebnis.Meldung.toStdString();
    EXPECT_EQ(e.Pfad, ordner + "Rg_" + QString::number(fall.Nummer) + ".xml");
    EXPECT_EQ(XmlWert(DateiBytesLesen(e.Pfad), "rsm:ExchangedDocumentContext/ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"),
              "urn:cen.eu:en16931:2017");
    if (const auto urteil = AmtlichUrteilen(e.Pfad, "en16931")) {
        EXPECT_TRUE(urteil->bestanden) << urteil->ausgabe.toStdString();
    }

    ZUGFeRDDatenAufbereitenAktiv = false;
    d->answer(dialogs::Answer::Yes);
    const ERgErzeugung aus = ERgErzeugen(ordner, "Rg_{Vorgang.Nummer}", vorgang, 2, QString());
    EXPECT_FALSE(aus.erzeugt);
    EXPECT_FALSE(QFile::exists(e.Pfad)) << "the file of the earlier generation is removed";
}

// A file of the name is replaced only after "Ja"; "Nein" writes nothing. Only a
// file the window wrote itself goes without a question. A write that fails on a
// full disk keeps the old file, and the generation says so.
TEST_F(ERgLogik, VorhandeneDateiNurNachFrageErsetzt) {
    musterAnlegen();
    const Musterrechnung& fall = muster.front();
    Mustereinstellungen einstellungen(fall);
    const jet::Recordset vorgang = vorgangSatz(fall.Nummer);
    const QString pfad = dir.file("Rg.xml");
    const struct {
        const char* fall;
        bool eigene;
        std::optional<dialogs::Answer> antwort;
        bool vollePlatte;
        bool ersetzt;
    } fälle[] = {
        {"Nein", false, dialogs::Answer::No, false, false},
        {"Ja", false, dialogs::Answer::Yes, false, true},
        {"eigene Datei", true, std::nullopt, false, true},
        {"Ja, volle Platte", false, dialogs::Answer::Yes, true, false},
        {"eigene Datei, volle Platte", true, std::nullopt, true, false},
    };
    for (const auto& f : fälle) {
        dir.write("Rg.xml", "alt");
        d->clear();
        if (f.antwort) d->answer(*f.antwort);
        std::optional<Schreibgrenze> grenze;
        if (f.vollePlatte) grenze.emplace(100);
        const ERgErzeugung e =
            ERgErzeugen(dir.path() + "/", "Rg", vorgang, 2, QString(), f.eigene ? QStringList{pfad} : QStringList{});
        grenze.reset();
        EXPECT_EQ(e.erzeugt, f.ersetzt) << f.fall;
        EXPECT_EQ(e.abgebrochen, !f.ersetzt && !f.vollePlatte) << f.fall;
        EXPECT_EQ(e.Ergebnis.fehlgeschlagen(), f.vollePlatte) << f.fall;
        EXPECT_EQ(DateiBytesLesen(pfad) == "alt", !f.ersetzt) << f.fall;
        if (f.antwort) {
            ASSERT_EQ(d->shown().size(), 1u) << f.fall;
            EXPECT_EQ(d->shown()[0].text, "Die Datei " + pfad + " existiert bereits. Ersetzen?");
        } else {
            EXPECT_TRUE(d->shown().empty()) << f.fall;
        }
    }
}

// A line stored with a VAT key of no rate (older data), in a company whose settings carry
// an exemption note: the window's output and preview, the writer and the check all refuse
// it with the print's reason, and no file is written.
TEST_F(ERgLogik, ZeileOhneSteuersatzErgibtKeineERechnung) {
    musterAnlegen();
    const Musterrechnung& fall = muster.front();
    Mustereinstellungen einstellungen(fall);
    EinstellungSchreiben("ZUGFeRDVariableHinweisSteuerbefreit", "Steuerfrei nach § 4 UStG");
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET UStSchlüssel = 9 WHERE VorgangNr = ?", jet::dbFailOnError,
                           {fall.Nummer});
    const jet::Recordset vorgang = vorgangSatz(fall.Nummer);
    const QString grund = ERechnungOhneSteuersatz(vorgang).value_or(QString());
    EXPECT_TRUE(grund.startsWith("Es wird keine E-Rechnung erzeugt.\r\rVorgang ")) << grund.toStdString();
    EXPECT_TRUE(grund.contains("hat den USt-Schlüssel 9, zu dem es keinen Steuersatz gibt")) << grund.toStdString();
    for (const char* name : {"Rg", "Vorschau_Rg"}) {
        const ERgErzeugung e = ERgErzeugen(dir.path() + "/", name, vorgang, 2, QString());
        EXPECT_FALSE(e.erzeugt);
        EXPECT_EQ(e.Ergebnis.Meldung, grund);
    }
    const ERechnungsergebnis geschrieben = ZUGFeRDXmlErzeugen(vorgang, dir.file("Rg.xml"), true, "2.1 EN 16931");
    EXPECT_EQ(geschrieben.art, ERechnungsergebnis::Art::NichtErzeugt);
    EXPECT_EQ(geschrieben.Meldung, grund);
    EXPECT_FALSE(QFile::exists(dir.file("Rg.xml")));
    EXPECT_TRUE(d->shown().empty()) << d->texts().join('|').toStdString();
    const QList<Prüfzeile> pflicht = ERechnungPflichtangabenPrüfen(vorgang, "2.1 EN 16931");
    const auto zeile = std::find_if(pflicht.begin(), pflicht.end(),
                                    [](const Prüfzeile& z) { return z.Variable == "USt-Schlüssel ohne Steuersatz"; });
    ASSERT_NE(zeile, pflicht.end());
    EXPECT_EQ(zeile->Bereich, "USt-Kategorien");
    // The table cuts a long hint: the line, its article and the key come first.
    EXPECT_TRUE(zeile->Hinweis.startsWith("Zeile ") && zeile->Hinweis.contains("hat den USt-Schlüssel 9") &&
                grund.contains(QString(zeile->Hinweis).replace(" Bitte", "\r\rBitte")))
        << zeile->Hinweis.toStdString();
}

TEST_F(ERgLogik, PrüfungstabelleAlsCsv) {
    const grid::DatenArray zeilen = tabelle({{"Absenderangaben", "IBAN", "Zahlungsangaben auf Daten"}, {"A", "", "C"}}, 3);
    const QString pfad = dir.file("pruefung.csv");
    ASSERT_TRUE(PrüfungstabelleSpeichern(zeilen, pfad).istErledigt());
    EXPECT_EQ(DateiBytesLesen(pfad),
              QByteArray("Bereich;Variable / Inhalt;Hinweis\r\nAbsenderangaben;IBAN;Zahlungsangaben auf Daten\r\nA;;C"));
    grid::DatenArray leer(0, -1, 0, 2);
    EXPECT_EQ(PrüfungstabelleText(leer), "Bereich;Variable / Inhalt;Hinweis\r\n");
    DatenbankPfad = "/firma/ZARFIN.MDB";
    EXPECT_EQ(PrüfungstabellePfad("R/1"), "/firma/ERechnungPrüfung_R_1.CSV");
    const Ergebnis fehlt = PrüfungstabelleSpeichern(zeilen, dir.file("fehlt/pruefung.csv"));
    EXPECT_TRUE(fehlt.istFehlgeschlagen()) << "a failed write is told, not taken for done";
    // A value the code page lacks is refused by name, never written as "?"; the older table stays.
    const Ergebnis polnisch =
        PrüfungstabelleSpeichern(tabelle({{"Empfänger", "Name", QString::fromUtf8("Łódź Müller")}}, 3), pfad);
    ASSERT_TRUE(polnisch.istFehlgeschlagen());
    EXPECT_EQ(polnisch.detail(), "Die Datei " + pfad + " wurde nicht geschrieben: 1 Zeile enthält Zeichen, die es in "
                                 "ANSI (Windows-1252) nicht gibt und die als „?“ verloren gingen, zuerst Zeile 2: "
                                 "„Empfänger;Name;Łódź Müller“.");
    EXPECT_TRUE(DateiBytesLesen(pfad).endsWith("A;;C"));
}

// The copy replaces exactly the chosen family, in one transaction.
TEST_F(ERgLogik, EinstellungenAusAndererDatenbankKopieren) {
    const QString eigene = DatenbankPfad;
    DatenbankSchließen();
    const QString quelle = dir.file("QUELLE.MDB");
    ASSERT_TRUE(QFile::copy(eigene, quelle));
    DatenbankPfad = quelle;
    DatenbankÖffnen(false);
    EinstellungSchreiben("ZUGFeRDVariableName", "Quelle GmbH");
    EinstellungSchreiben("ZUGFeRDVariableIBAN2", "DE02");
    EinstellungSchreiben("ZUGFeRDKundenFeldAlternativEmail", "{Kunden.Webadresse}");
    DatenbankSchließen();
    DatenbankPfad = eigene;
    DatenbankÖffnen(false);
    EinstellungSchreiben("ZUGFeRDVariableName", "Eigene GmbH");
    EinstellungSchreiben("ZUGFeRDVariableBIC", "EIGEN");
    EinstellungSchreiben("ZUGFeRDKundenFeldAlternativEmail", "{Kunden.BTX}");

    ASSERT_TRUE(ERgEinstellungenKopieren(ERgKopierart::Absenderdaten, quelle).istErledigt());
    EXPECT_EQ(EinstellungLesen("ZUGFeRDVariableName"), "Quelle GmbH");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDVariableIBAN2"), "DE02");
    EXPECT_EQ(EinstellungLesen("ZUGFeRDVariableBIC"), "") << "the family's own rows go first";
    EXPECT_EQ(EinstellungLesen("ZUGFeRDKundenFeldAlternativEmail"), "{Kunden.BTX}") << "another family stays";

    // An insert that fails leaves the family as it was.
    EinstellungSchreiben("ZUGFeRDVariableBIC", "EIGEN");
    einfügenScheitertBei(eigene, "Einstellungen", "NEW.Einstellung = 'ZUGFeRDKundenFeldAlternativEmail'");
    const Ergebnis e = ERgEinstellungenKopieren(ERgKopierart::Empfängerdaten, quelle);
    EXPECT_TRUE(e.istFehlgeschlagen());
    ErwarteteFehlerprotokollEinträge(1);
    EXPECT_EQ(EinstellungLesen("ZUGFeRDKundenFeldAlternativEmail"), "{Kunden.BTX}");
    EXPECT_EQ(ERgKopierFrage(ERgKopierart::Empfängerdaten, "/x/A.MDB"),
              "Möchten Sie die folgenden Einstellungen kopieren?\r\rDer Import erfolgt aus dieser Datei: /x/A.MDB\r"
              "Kopiert werden: Empfängerdaten\r\rVor dem Import werden alle bestehenden Empfängerdaten gelöscht!");
}

TEST_F(ERgLogik, EinstellungenDesDialogsJeAufrufart) {
    const ERgEinstellungen leer = ERgEinstellungenLesen(ERgTitelVorgang);
    EXPECT_EQ(leer.Format, 1);
    EXPECT_EQ(leer.Speicherort, OrdnerVonPfad(DatenbankPfad));
    // The first output is named after its document, as a print to a file is.
    EXPECT_EQ(leer.Dateiname, "ERechnung_{Vorgang.Vorgangsart}{Vorgang.IdentNr}");
    EXPECT_TRUE(leer.Verbuchen && leer.ViewerMitDatei && leer.RabattRundung && leer.HinweisAnzeigen);
    EXPECT_FALSE(leer.MitEMail || leer.Sonderzeichen || leer.LetzteEMailSpeichern);
    EXPECT_TRUE(leer.WindowsFunktionen && leer.MitDialog && leer.Leerzeichen);

    // The print dialogs' posting choice decides the box.
    struct Fall {
        const char* vorgabe;
        const char* status;
        bool an;
    } fälle[] = {{"0", "1", true}, {"0", "0", false}, {"1", "0", true}, {"2", "1", false}, {"7", "1", false}};
    for (const Fall& f : fälle) {
        EinstellungSchreiben("VorgabeVGDruckVorgangverbuchen", f.vorgabe);
        EinstellungSchreiben("ERgStatusVerbuchung", f.status);
        EXPECT_EQ(ERgEinstellungenLesen(ERgTitelVorgang).Verbuchen, f.an) << f.vorgabe << " " << f.status;
    }
    EinstellungSchreiben("ERgFormat", "7");
    EXPECT_EQ(ERgEinstellungenLesen(ERgTitelVorgang).Format, -1);
    EinstellungSchreiben("ERgFormat", "x");
    EXPECT_EQ(ERgEinstellungenLesen(ERgTitelVorgang).Format, -1);

    ERgEinstellungen w = leer;
    w.Format = 3;
    w.Dateiname = "Rg_{Vorgang.IdentNr}";
    w.RabattRundung = false;
    w.Freitextfeld = "Variofeld2";
    w.Sonderzeichen = true;
    w.LetzteEMailSpeichern = true;
    w.LetzterBetreff = "Rechnung | Nr";
    w.LetzterText = "Text";
    // Settings only: the rounding switch and the free-text field, nothing else.
    ERgEinstellungenSchreiben(w, false, ERgTitelEinstellungen);
    ERgEinstellungen danach = ERgEinstellungenLesen(ERgTitelVorgang);
    EXPECT_EQ(danach.Format, -1);
    EXPECT_EQ(danach.Dateiname, leer.Dateiname);
    EXPECT_FALSE(danach.RabattRundung);
    EXPECT_EQ(danach.Freitextfeld, "Variofeld2");
    EXPECT_EQ(IniLesen(ERgTitelEinstellungen, "EMailmitSonderzeichenUmwandeln", "-"), "-");

    ERgEinstellungenSchreiben(w, true, ERgTitelVorgang);
    danach = ERgEinstellungenLesen(ERgTitelVorgang);
    EXPECT_EQ(danach.Format, 3);
    EXPECT_EQ(danach.Dateiname, "Rg_{Vorgang.IdentNr}");
    EXPECT_TRUE(danach.Sonderzeichen);
    EXPECT_EQ(EinstellungLesen("ERgLetzteEMail", {}, true), "Rechnung | Nr|Text");
    // A "|" in the subject shortens the subject and takes the text's place.
    EXPECT_EQ(danach.LetzterBetreff, "Rechnung");
    EXPECT_EQ(danach.LetzterText, "Nr");
}

TEST_F(ERgLogik, EinheitenUndKategorien) {
    EXPECT_EQ(ZUGFeRDEinheitenText(tabelle({{"stück", "xpp"}, {"Paket", ""}}, 2)), "stück;XPP\r\nPaket;");
    ASSERT_TRUE(ZUGFeRDEinheitenSpeichern(tabelle({}, 2)));
    EXPECT_EQ(EinstellungLesen("ZUGFeRDUnitCodes", {}, true), "");

    grid::DatenArray ust;
    UStKategorienVorgabe(ust);
    EXPECT_EQ(ust.Value(0, 0).toString(), "0 - Vorgabe Auslandskunden");
    EXPECT_EQ(ust.Value(3, 0).toString(), "3 - Weiterer Steuersatz");
    EinstellungSchreiben("FiBuKontoErlös3:", "8400");
    ust.setValue(3, 4, "AE");
    UStKategorieSpeichern(ust, 3);
    EXPECT_EQ(EinstellungLesen("ZUGFeRDUStKategorie3"), "AE");
    EXPECT_EQ(ZUGFeRDKategorien[3], "AE");
    EXPECT_EQ(EinstellungLesen("FiBuKontoErlös3:"), "8400");
}

TEST_F(ERgLogik, MailtoLinkMitAnhang) {
    EMailNachricht mail{"a@b.de", "", "", "Rechnung R-1", "Guten Tag\r\nIhre Rechnung", "/ablage/Rg 1.xml"};
    EXPECT_EQ(ERgMailtoLink(mail, false),
              "mailto:a@b.de?Subject=Rechnung R-1&Body=Guten Tag%0D%0AIhre Rechnung&Attachment=\"/ablage/Rg 1.xml\"");
    mail.Betreff = "Größe";
    mail.Text.clear();
    EXPECT_EQ(ERgMailtoLink(mail, true), "mailto:a@b.de?Subject=Gr%F6%DFe&Attachment=\"/ablage/Rg 1.xml\"");
    // Without subject and text the attachment starts the query.
    mail.Betreff.clear();
    EXPECT_EQ(ERgMailtoLink(mail, false), "mailto:a@b.de?Attachment=\"/ablage/Rg 1.xml\"");
    mail.Dateianhänge.clear();
    EXPECT_EQ(ERgMailtoLink(mail, false), "mailto:a@b.de");
}

} // namespace
} // namespace zarfin::test
