/*
 * Runs the check for missing or invalid e-invoice data against small companies built in the test
 * database and compares the rows it reports, in order and word for word. Helpers read the
 * transaction afresh and turn rows into text, so that a failure prints one row per line. The
 * table-driven tests take a complete sample document, spoil it inside a transaction that is never
 * committed, collect the results there and compare them after the rollback. The VAT categories lie
 * in the global ZUGFeRDKategorien, outside the database, so these tests save and restore them by
 * hand. Where nothing is required, several tests also write the XML and have it judged by the
 * official rules.
 */
#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "einvoice/ERechnungAufbereitung.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <ostream>

// Lists of rows read as lines in a failure.
inline void PrintTo(const QStringList& zeilen, std::ostream* os) { *os << "\n" << zeilen.join('\n').toStdString(); }

namespace zarfin::test {
namespace {

using Prüfung = EinvoiceFirma;

// The endings start with a blank because they are appended directly to the hint's subject:
// "Zahlungsangaben" + absender gives "Zahlungsangaben auf Daten-Grundlagen/Absender eintragen".
const QString absender = " auf Daten-Grundlagen/Absender eintragen";
const QString empfänger = " auf Daten-Grundlagen/Empfänger eintragen";
// Must stay above landOhnePlzZeile, which appends it: constants of one source file are initialised
// in the order of their definition, and a later one would still be unconstructed when read.
const QString kundenmaske = " in Kundenmaske eintragen";
// A name without a postcode line names no country, as the parcel-service file reads none.
const QString landOhnePlzZeile = "ohne Zeile mit Postleitzahl und Ort nicht lesbar: diese Zeile (im Ausland mit "
                                 "Länderkennzeichen, etwa „A-1010 Wien“, oder mit dem Land in der Zeile darunter)" +
                                 kundenmaske;
const QString rechnungsanschrift = " in der alternativen Rechnungsanschrift des Vorgangs eintragen";
// Has no leading blank, unlike the endings above, because the rows put it behind text that ends in
// one. The same words stand inside landOhnePlzZeile, so a change of wording has to be made in
// both.
const QString plzZeileMitLand =
    "(im Ausland mit Länderkennzeichen, etwa „A-1010 Wien“, oder mit dem Land in der Zeile darunter)";
// The row says "eintragen" twice; the message built by ERechnungPflichtText words the same place
// with one, which is why that test spells its text out instead of using this constant.
const QString einheitenOrt = " als UnitCode eintragen auf Daten-Grundlagen/Positionen/ZUGFeRD-Ersatztexte eintragen";

QList<Prüfzeile> prüfen(qint32 nummer, const QString& version = "2.1 EN 16931") {
    // A snapshot is a static copy of the record, so it is opened anew on each call. A case that
    // has just changed the transaction is then checked with its changes, provided the call comes
    // before the rollback.
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer), jet::dbOpenSnapshot);
    return ERechnungDatenPrüfen(vorgang, version);
}

// A required row begins with "!".
QStringList alsText(const QList<Prüfzeile>& zeilen) {
    QStringList t;
    // The brackets around the condition are needed because + binds more tightly than ?:. A
    // required row reads "!Absenderangaben | IBAN | Zahlungsangaben auf Daten-Grundlagen/Absender
    // eintragen"; a mere hint lacks the "!".
    for (const Prüfzeile& z : zeilen) t << (z.Pflicht ? "!" : "") + z.Bereich + " | " + z.Variable + " | " + z.Hinweis;
    return t;
}

// A company without any e-invoice setting and a customer with a name only.
TEST_F(Prüfung, LeereFirma) {
    // With Adresse1 left empty, "Kunde" in Adresse2 is read as the buyer's name. That is why no
    // row for a missing buyer's name is expected below.
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Adresse2) VALUES ('K1', 'Kunde')", jet::dbFailOnError);
    // The transaction gets no lines, so neither units nor VAT keys are in use and no rows about
    // them are expected.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, KundenNr) VALUES (1, 'R', 'K1')", jet::dbFailOnError);
    QList<Prüfzeile> erwartet;
    const char* const befreiung[] = {"HinweisSteuerbefreit", "HinweisSteuerbefreiterExport", "HinweisEGLieferung",
                                     "HinweisReverseCharge", "HinweisNullSteuersatz"};
    // These rows leave out the fourth value, Pflicht, and so are expected without "!": no line of
    // the transaction claims an exemption yet.
    for (const char* n : befreiung)
        erwartet.append({"USt-Hinweise Steuerbefreiung", n, "Bei Steuerbefreiung" + absender});
    // The order is that of the check itself, since the lists are compared position by position. A
    // new sender item has to be inserted where the check reports it, and it shifts the row numbers
    // used at the end of this test.
    const std::pair<const char*, const char*> sender[] = {
        {"ZusatzangabenLieferant1", "Infotext"}, {"ZusatzangabenLieferant2", "Infotext"},
        {"SteuerNr", "UStIdNr oder SteuerNr"}, {"UStIdNr", "UStIdNr oder SteuerNr"},
        {"Zahlungsreferenz", "Zahlungsangaben"}, {"IBAN", "Zahlungsangaben"}, {"BIC", "Zahlungsangaben"},
        {"SEPALastschriftInfotext", "SEPA-Lastschrift-Angaben"}, {"SEPALastschriftGläubigerID", "SEPA-Lastschrift-Angaben"},
        {"ZahlungsbedingungWennLeer", "Zahlungsbedingungen"}, {"SuchwortZahlungsbedingungSEPAEinzug", "Zahlungsbedingungen"},
        {"SuchwortZahlungsbedingungSEPAÜberweisung", "Zahlungsbedingungen"},
        {"SuchwortZahlungsbedingungKreditkarte", "Zahlungsbedingungen"}, {"Ansprechpartner", "Kommunikationsangaben"},
        {"Telefon", "Kommunikationsangaben"}, {"EMail", "Kommunikationsangaben"},
        {"Name", "Firmenname"}, {"Land", "Ländercode nach ISO 3166 (z. B. DE)"}};
    for (const auto& [n, h] : sender) {
        const QString name = QString::fromUtf8(n);
        // UStIdNr shares the table's hint with SteuerNr but is reported with a stricter text, as
        // the tax number alone is not enough. Of the 18 sender items just UStIdNr, IBAN, Name and
        // Land are required in this profile.
        erwartet.append({"Absenderangaben", name,
                         (name == "UStIdNr" ? "UStIdNr (die SteuerNr allein genügt nicht)" : QString(h)) + absender,
                         name == "UStIdNr" || name == "IBAN" || name == "Name" || name == "Land"});
    }
    const QString adresse = "Adresse in Kundenmaske oder Alternativfeld" + empfänger;
    erwartet.append({"Empfängerangaben", "Adresse1", adresse});
    erwartet.append({"Empfängerangaben", "Adresse2", adresse});
    // The one required buyer row here: without a line holding postcode and city no country is
    // read, so the hint asks for that line and not for a country code. Missing street, postcode
    // and city are reported as hints only.
    erwartet.append({"Empfängerangaben", "Land", landOhnePlzZeile, true});
    erwartet.append({"Empfängerangaben", "PLZ", adresse});
    erwartet.append({"Empfängerangaben", "Ort", adresse});
    for (const auto& [n, h] : {std::pair{"EMail", "EMail-Adresse"}, {"UStIdNr", "UStIdNr"},
                               {"Geschäftsprozesstyp", "Geschäftsprozesstyp"}, {"Referenz", "Referenz"}})
        erwartet.append({"Empfängerangaben", n, QString(h) + empfänger});
    // These items are entered in the customer form alone, hence the ending kundenmaske where the
    // rows above point to the recipient page.
    for (const char* n : {"BankIBAN", "KreditkartenNr", "SEPALastschriftMandatReferenz"})
        erwartet.append({"Empfängerangaben", n, "Angaben je nach Zahlungsart" + kundenmaske});
    EXPECT_EQ(alsText(prüfen(1)), alsText(erwartet));

    // The same check once more through the function that fills the grid for display. Its columns
    // are area, item and hint, and a required row is marked by a text before the hint instead of a
    // flag.
    grid::DatenArray tabelle;
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenSnapshot);
    ERechnungDatenPruefen(tabelle, vorgang, "2.1 EN 16931");
    // Stops the test on a wrong number of rows, because the fixed row numbers read below would
    // then point to other items or past the end.
    ASSERT_EQ(tabelle.Count(1), erwartet.size());
    EXPECT_EQ(tabelle.Value(0, 2), "Bei Steuerbefreiung" + absender);
    // Row 10 counted from 0: the five exemption notices take rows 0 to 4, and IBAN is the sixth
    // sender item, 5 + 5 = 10.
    EXPECT_EQ(tabelle.Value(10, 1), "IBAN");
    EXPECT_EQ(tabelle.Value(10, 2), "PFLICHTANGABE für 2.1 EN 16931: Zahlungsangaben" + absender);
}

QStringList pflichtangaben(qint32 nummer, const QString& version) {
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
        "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer), jet::dbOpenSnapshot);
    QStringList t;
    // The area is left out, so the seller's and the buyer's EMail differ only in their hint.
    // Callers rely on the item standing first: they cut the text at " | " or test how it begins.
    for (const Prüfzeile& z : ERechnungPflichtangabenPrüfen(vorgang, version)) t << z.Variable + " | " + z.Hinweis;
    return t;
}

// A new company: what each profile requires is named with where to enter it
// (an XRechnung also needs the contact, the seller's postcode and city, the
// buyer's reference and e-mail, no profile the seller's street); with the data
// entered nothing is missing and the XML of each profile passes the official rules.
TEST_F(Prüfung, NeueFirmaPflichtangabenJeProfil) {
    const qint32 nummer = neueRechnung();
    const QStringList grundlagen{"UStIdNr | UStIdNr (die SteuerNr allein genügt nicht)" + absender, "IBAN | Zahlungsangaben" + absender,
                                 "Name | Firmenname" + absender, "Land | Ländercode nach ISO 3166 (z. B. DE)" + absender};
    for (const char* version : {"2.0", "2.1", "2.1 EN 16931"}) EXPECT_EQ(pflichtangaben(nummer, version), grundlagen) << version;
    // Each index counts the entries already inserted. From UStIdNr, IBAN, Name, Land the three
    // contact items at 2 to 4 move Name to 5 and Land to 6; the postcode at 6 and the city at 7
    // then push Land to 8. The buyer's two items follow at the end.
    QStringList xRechnung = grundlagen;
    xRechnung.insert(2, "Ansprechpartner | Kommunikationsangaben" + absender);
    xRechnung.insert(3, "Telefon | Kommunikationsangaben" + absender);
    xRechnung.insert(4, "EMail | Kommunikationsangaben" + absender);
    xRechnung.insert(6, "PLZ | Anschrift" + absender);
    xRechnung.insert(7, "Stadt | Anschrift" + absender);
    xRechnung << "EMail | EMail-Adresse im Feld \"E-Mail\"" + kundenmaske
              << "Referenz | Referenz: Kundenfeld (z. B. {Kunden.Variofeld1}) als Alternativ-Datenfeld" + empfänger +
                     ", den Wert" + kundenmaske;
    EXPECT_EQ(pflichtangaben(nummer, "2.1 XRECHNUNG 3.0"), xRechnung);

    pflichtangabenEintragen();
    ZUGFeRDDatenAufbereitenAktiv = true;
    // First without the seller's street, postcode and city: enough for all but XRechnung.
    for (const char* teil : {"Adresse1", "PLZ", "Stadt"}) EinstellungSchreiben("ZUGFeRDVariable" + QString(teil), "");
    // Three settings were cleared but two are reported: the seller's street is not required even
    // by the strictest of these profiles.
    EXPECT_EQ(pflichtangaben(nummer, "2.1 XRECHNUNG 3.0"),
              (QStringList{"PLZ | Anschrift" + absender, "Stadt | Anschrift" + absender}));
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenSnapshot);
    // XRechnung has to come last. The first two profiles are to pass without the seller's postcode
    // and city, and the XRechnung round enters both for good.
    for (const auto& [version, prüfprofil] : {std::pair{"2.1", "factur-x-basic"}, {"2.1 EN 16931", "en16931"},
                                              {"2.1 XRECHNUNG 3.0", "xrechnung"}}) {
        if (QLatin1String(prüfprofil) == "xrechnung") {
            EinstellungSchreiben("ZUGFeRDVariablePLZ", "80331");
            EinstellungSchreiben("ZUGFeRDVariableStadt", "München");
        }
        EXPECT_EQ(pflichtangaben(nummer, version), QStringList()) << version;
        const QString datei = dir.file(QString::fromUtf8(prüfprofil) + ".xml");
        // Written before it is judged: the official check reads the file, so a failed output ends
        // the test here instead of judging an absent file.
        ASSERT_EQ(ZUGFeRDXmlErzeugen(vorgang, datei, true, version).art, ERechnungsergebnis::Art::Geschrieben);
        // Without a verdict this step is skipped, and the test then shows only that nothing is
        // missing and that the XML was written.
        if (const auto urteil = AmtlichUrteilen(datei, prüfprofil)) {
            EXPECT_TRUE(urteil->bestanden) << version << "\n" << urteil->ausgabe.toStdString();
        }
    }
}

// The message that stops an output names each required item once, with where to enter it.
TEST_F(Prüfung, PflichtmeldungNenntJedeAngabeEinmal) {
    // The required data are deliberately not entered after this call, so that the message has
    // items to name.
    neueRechnung();
    // "Palette" has no UnitCode in this company, which adds an item that is neither the seller's
    // nor the buyer's.
    HauptDatenbank.Execute("UPDATE Vorgangszeilen SET Mengeneinheit = 'Palette'", jet::dbFailOnError);
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenSnapshot);
    const auto zeilen = [&](const QString& version) {
        // The message parts its lines with a carriage return alone. The filter keeps the item
        // lines, which begin with "- ", and drops the text around them.
        return ERechnungPflichtText(ERechnungPflichtangabenPrüfen(vorgang, version), version)
            .split(u'\r')
            .filter(QRegularExpression("^- "));
    };
    // An item reads "area: name (hint)", as for IBAN. Where the hint already begins with the
    // item's name, as for UStIdNr, the name is not written twice and no brackets are put around
    // the whole hint.
    EXPECT_EQ(zeilen("2.1 EN 16931"),
              (QStringList{"- Absenderangaben: UStIdNr (die SteuerNr allein genügt nicht)" + absender,
                           "- Absenderangaben: IBAN (Zahlungsangaben" + absender + ")",
                           "- Absenderangaben: Name (Firmenname" + absender + ")",
                           "- Absenderangaben: Land (Ländercode nach ISO 3166 (z. B. DE)" + absender + ")",
                           "- Mengeneinheit Palette als UnitCode auf Daten-Grundlagen/Positionen/ZUGFeRD-Ersatztexte eintragen"}));
    const QStringList xRechnung = zeilen("2.1 XRECHNUNG 3.0");
    ASSERT_EQ(xRechnung.size(), 11);
    EXPECT_EQ(xRechnung.mid(9), (QStringList{"- Empfängerangaben: EMail-Adresse im Feld \"E-Mail\"" + kundenmaske,
                                             "- Empfängerangaben: Referenz: Kundenfeld (z. B. {Kunden.Variofeld1}) als "
                                             "Alternativ-Datenfeld" + empfänger + ", den Wert" + kundenmaske}));
}

// A case names either required items or a profile for the judge. In the table the profile is null
// wherever items are expected, since such an invoice is not to be written.
struct Pflichtfall {
    const char* name;
    const char* muster; // the sample document
    const char* version;
    // Runs inside the transaction that is rolled back. Of what it changes outside the database,
    // the loop restores ZUGFeRDKategorien only.
    std::function<void(qint32 nummer)> ändern;
    QStringList pflicht;       // the items of the required rows
    const char* prüfprofil;    // judges the XML when nothing is required
    QStringList nichtGefeuert; // these rules must not fire; empty: the file passes
};

// Each profile requires what its rules require for the payment means and VAT
// categories in use, no more: a direct debit needs creditor ID, debited
// account and mandate reference only in XRechnung; an invoice not subject to
// VAT (O) needs its exemption reason and must not carry VAT IDs.
TEST_F(Prüfung, PflichtangabenJeZahlungsartUndKategorie) {
    musterAnlegen();
    // Returns the change to be run later, so the switch is captured by value: a reference to the
    // parameter would dangle once the outer call has ended. With true the mandate, the debited
    // account and the creditor ID go, with false the mandate alone.
    const auto lastschriftLeeren = [](bool alle) {
        return [alle](qint32) {
            HauptDatenbank.Execute(alle ? "UPDATE Kunden SET SEPALastschriftMandatReferenz = Null, BankIBAN = Null"
                                        : "UPDATE Kunden SET SEPALastschriftMandatReferenz = Null",
                                   jet::dbFailOnError);
            if (alle) EinstellungSchreiben("ZUGFeRDVariableSEPALastschriftGläubigerID", "");
        };
    };
    // Moves the document's lines to key 0 and gives that key category O. Both VAT IDs are removed
    // because such an invoice must not carry them; mitGrund decides whether the exemption reason
    // stays.
    const auto nichtSteuerbar = [](bool mitGrund) {
        return [mitGrund](qint32 n) {
            HauptDatenbank.Execute("UPDATE Vorgangszeilen SET UStSchlüssel = 0 WHERE VorgangNr = ?", jet::dbFailOnError, {n});
            HauptDatenbank.Execute("UPDATE Kunden SET UStIdNr = Null", jet::dbFailOnError);
            EinstellungSchreiben("ZUGFeRDVariableUStIdNr", "");
            if (!mitGrund) EinstellungSchreiben("ZUGFeRDVariableHinweisSteuerbefreit", "");
            ZUGFeRDKategorien[0] = "O";
        };
    };
    const Pflichtfall fälle[] = {
        {"Lastschrift ohne Lastschriftangaben, EN 16931", "lastschrift_suchwort", "2.1 EN 16931", lastschriftLeeren(true), {}, "en16931", {}},
        {"Lastschrift ohne Lastschriftangaben, Factur-X", "lastschrift_suchwort", "2.1", lastschriftLeeren(true), {}, "factur-x-basic", {}},
        {"Lastschrift ohne Lastschriftangaben, XRechnung", "lastschrift_suchwort", "2.1 XRECHNUNG 3.0", lastschriftLeeren(true),
         {"SEPALastschriftGläubigerID", "BankIBAN", "SEPALastschriftMandatReferenz"}, nullptr, {}},
        {"Lastschrift ohne Mandat, XRechnung", "lastschrift_suchwort", "2.1 XRECHNUNG 3.0", lastschriftLeeren(false),
         {"SEPALastschriftMandatReferenz"}, nullptr, {}},
        {"Lastschrift, XRechnung", "lastschrift_suchwort", "2.1 XRECHNUNG 3.0", [](qint32) {}, {}, "xrechnung", {}},
        // A credit note's refund goes to the buyer: the seller's account is no item of it.
        {"Gutschrift ohne Konto des Verkäufers, XRechnung", "gutschrift", "2.1 XRECHNUNG 3.0",
         [](qint32) { EinstellungSchreiben("ZUGFeRDVariableIBAN", ""); }, {}, "xrechnung", {}},
        {"nicht steuerbar ohne Befreiungsgrund", "steuerfrei", "2.1 EN 16931", nichtSteuerbar(false), {"HinweisSteuerbefreit"}, nullptr, {}},
        // A collective invoice's text lines name no category: nothing claims an exemption.
        {"Sammelrechnung ohne Befreiungsgrund", "sammelrechnung", "2.1 EN 16931",
         [](qint32) { EinstellungSchreiben("ZUGFeRDVariableHinweisSteuerbefreit", ""); }, {}, "en16931", {}},
        // The seller stays unidentified (BR-CO-26): the writer has no identifier but the VAT ID.
        {"nicht steuerbar", "steuerfrei", "2.1 EN 16931", nichtSteuerbar(true), {}, "en16931", {"[BR-O-10]", "[BR-O-02]"}},
    };
    for (const Pflichtfall& f : fälle) {
        const qint32 nummer = fall(QString::fromUtf8(f.muster)).Nummer;
        // A copy, not a reference, because the case may overwrite the global and a rollback of the
        // database does not bring it back.
        const auto kategorien = ZUGFeRDKategorien;
        // Declared outside the block so that the results outlive the rollback. Items and XML have
        // to be gathered inside it, while the changed data are still there.
        QStringList pflicht;
        std::optional<AmtlichesUrteil> urteil;
        {
            database::Transaktion zurücknehmen; // never committed: each case starts from the complete company
            f.ändern(nummer);
            // Keeps the part before the first " | ", the item's name, so these cases do not depend
            // on the wording of the hints.
            for (const QString& z : pflichtangaben(nummer, f.version)) pflicht << z.section(" | ", 0, 0);
            if (f.prüfprofil) {
                const QString datei = dir.file(QString::fromUtf8(f.prüfprofil) + ".xml");
                QFile aus(datei);
                ASSERT_TRUE(aus.open(QIODevice::WriteOnly));
                aus.write(xml(nummer, f.version));
                // Closing writes out the buffered bytes; the judge would otherwise read an
                // incomplete file.
                aus.close();
                urteil = AmtlichUrteilen(datei, f.prüfprofil);
            }
        }
        // Restored before the comparisons, so that the next case starts from the sample's
        // categories whatever this one gives.
        ZUGFeRDKategorien = kategorien;
        EXPECT_EQ(pflicht, f.pflicht) << f.name;
        if (!urteil) continue;
        if (f.nichtGefeuert.isEmpty()) {
            EXPECT_TRUE(urteil->bestanden) << f.name << "\n" << urteil->ausgabe.toStdString();
        }
        // Shows that the judge really delivered a result. Without it an empty output would satisfy
        // the loop below, which only looks for rules that are absent.
        EXPECT_TRUE(urteil->ausgabe.contains("RESULT")) << f.name << "\n" << urteil->ausgabe.toStdString();
        for (const QString& regel : f.nichtGefeuert)
            EXPECT_FALSE(urteil->ausgabe.contains(regel)) << f.name << "\n" << urteil->ausgabe.toStdString();
    }
}

// A category the official rules refuse for its key's rate (the standard rate
// at 0 %, any other category above 0 %) is a required row of its key; every
// other pairing passes the check.
TEST_F(Prüfung, KategorieGegenSteuersatz) {
    musterAnlegen();
    const QString wählen = ": passende Kategorie auf Daten-Grundlagen/Positionen wählen";
    // "versand" bills key 1 (19 %) only, "innergemeinschaftlich" key 3 (0 %) only.
    for (const auto& [muster, schlüssel] : {std::pair{"versand", 1}, {"innergemeinschaftlich", 3}}) {
        // Decides which half of the rule applies: key 1 with 19 % accepts S alone, key 3 with 0 %
        // accepts every category in the list except S. Of the 14 pairings 7 are therefore refused.
        const bool satz = UStSätze[std::size_t(schlüssel)] > 0;
        for (const char* kategorie : {"S", "E", "Z", "G", "K", "AE", "O"}) {
            const QString k = QString::fromUtf8(kategorie);
            const auto vorher = ZUGFeRDKategorien;
            ZUGFeRDKategorien[std::size_t(schlüssel)] = k;
            QStringList zeilen;
            // Rows about other items are left out, as a changed category may call for other data
            // too and this test is about the pairing alone.
            for (const QString& z : pflichtangaben(fall(QString::fromUtf8(muster)).Nummer, "2.1 EN 16931"))
                if (z.startsWith("USt-Schlüssel")) zeilen << z;
            ZUGFeRDKategorien = vorher;
            QStringList erwartet;
            const QString feld = "USt-Schlüssel " + QString::number(schlüssel) + " | ";
            // The two conditions exclude each other, so one row at most is expected. Category E on
            // key 1 gives "„E“ verlangt den Steuersatz 0 %, der USt-Schlüssel hat 19 %"; on key 3
            // it gives none.
            if (satz && k != "S")
                erwartet << feld + "\u201E" + k + "\u201C verlangt den Steuersatz 0 %, der USt-Schlüssel hat 19 %" + wählen;
            if (!satz && k == "S")
                erwartet << feld + "\u201ES\u201C (Standardsatz) verlangt einen Steuersatz über 0 %, der USt-Schlüssel "
                                   "hat 0 %" + wählen;
            EXPECT_EQ(zeilen, erwartet) << muster << " " << kategorie;
        }
    }
}

// Unlike Pflichtfall this lists the complete rows, hints included, so an additional row fails the
// case as well. An empty list means that the change leaves no gap.
struct Prüffall {
    const char* name;
    std::function<void(qint32 nummer)> ändern;
    QList<Prüfzeile> zeilen;
};

// One gap each in the complete sample company: exactly its rows.
TEST_F(Prüfung, EinzelneLuecken) {
    musterAnlegen();
    // Adds an article line with the unit or VAT key under test; key 1 is the default, so that a
    // case about units raises no question of category.
    const auto zeileAnfügen = [](qint32 nummer, int zeile, const char* einheit, int schlüssel = 1) {
        HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, Bezeichnung, Mengeneinheit, "
                               "UStSchlüssel) VALUES (?, ?, 'A', 'x', ?, ?)",
                               jet::dbFailOnError, {nummer, zeile, QString::fromUtf8(einheit), schlüssel});
    };
    const Prüffall fälle[] = {
        {"nur SteuerNr", [](qint32) { EinstellungSchreiben("ZUGFeRDVariableUStIdNr", ""); },
         {{"Absenderangaben", "UStIdNr", "UStIdNr (die SteuerNr allein genügt nicht)" + absender, true}}},
        {"nur UStIdNr", [](qint32) { EinstellungSchreiben("ZUGFeRDVariableSteuerNr", ""); },
         {{"Absenderangaben", "SteuerNr", "UStIdNr oder SteuerNr" + absender}}},
        {"Einheiten", [&](qint32 n) {
             // Eight units, two rows: "STÜCK" is recognised like "Stück", and "palette" counts as
             // the "Palette" already reported. The blank unit, "XPP" and "m²" give no row. The
             // rows follow the order of the lines, so Palette comes before St.
             for (const char* e : {"Stück", "Palette", "STÜCK", "St", "XPP", "  ", "palette", "m²"}) zeileAnfügen(n, 50, e);
         },
         {{"Mengeneinheit / UnitCode", "Palette", "Mengeneinheit" + einheitenOrt, true},
          {"Mengeneinheit / UnitCode", "St", "Mengeneinheit" + einheitenOrt, true}}},
        {"Schlüssel ohne Kategorie", [&](qint32 n) {
             // Both keys lose their category, but only key 4 gets a line. No row is expected for
             // key 3, because a key the document does not use needs no category.
             ZUGFeRDKategorien[4] = "";
             zeileAnfügen(n, 50, "", 4);
             ZUGFeRDKategorien[3] = "";
         },
         {{"USt-Kategorien", "USt-Schlüssel 4", "ZUGFeRD-USt-Kategorie auf Daten-Grundlagen/Positionen eintragen", true}}},
        // A stored text that is no category stops the e-invoice; a code in small letters is written in capitals.
        {"Kategorie kein Code", [](qint32) { ZUGFeRDKategorien[1] = "XX"; },
         {{"USt-Kategorien", "USt-Schlüssel 1",
           "\u201EXX\u201C ist keine ZUGFeRD-USt-Kategorie: Kategorie aus der Liste auf Daten-Grundlagen/Positionen wählen",
           true}}},
        {"Kategorie klein geschrieben", [](qint32) { ZUGFeRDKategorien[1] = " s"; }, {}},
        {"Land kein ISO-Code", [](qint32) {
             // An unknown prefix still leaves postcode and city readable, so the country alone is
             // reported. The seller's setting fails for another reason: it must hold the code, and
             // the name "Deutschland" is not accepted in its place.
             HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = 'XY-75001 Paris' WHERE OPKontoNr = '10001'",
                                    jet::dbFailOnError);
             EinstellungSchreiben("ZUGFeRDVariableLand", "Deutschland");
         },
         {{"Absenderangaben", "Land", "Ländercode nach ISO 3166 (z. B. DE)" + absender, true},
          {"Empfängerangaben", "Land", "Ländercode nach ISO 3166 (z. B. DE) in Kundenmaske oder Alternativfeld" + empfänger, true}}},
        {"Wien allein", [](qint32) {
             // Without a postcode "Wien" counts as an address line, so postcode, city and country
             // are all missing, and only the country is required.
             HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = 'Wien' WHERE OPKontoNr = '10001'", jet::dbFailOnError);
         },
         {{"Empfängerangaben", "Land", landOhnePlzZeile, true},
          {"Empfängerangaben", "PLZ", "Adresse in Kundenmaske oder Alternativfeld" + empfänger},
          {"Empfängerangaben", "Ort", "Adresse in Kundenmaske oder Alternativfeld" + empfänger}}},
        {"1010 Wien ohne Land", [](qint32) {
             // Here postcode and city are read and give no rows. Only the country stays open, and
             // the hint quotes the postcode that does not fit the seller's country.
             HauptDatenbank.Execute("UPDATE Kunden SET Adresse5 = '1010 Wien' WHERE OPKontoNr = '10001'", jet::dbFailOnError);
         },
         {{"Empfängerangaben", "Land",
           "„1010“ ist keine Postleitzahl des Absenderlandes und die Anschrift nennt kein Land: die Zeile mit "
           "Postleitzahl und Ort " + plzZeileMitLand + kundenmaske, true}}},
        // The page is addressed to the transaction's invoice address: the check reads that one.
        {"Rechnungsanschrift ohne Postleitzahl", [](qint32 n) {
             // The customer's own address stays complete, so these rows can only come from the
             // invoice address, and their hints lead there. "Hamburg" without a postcode becomes
             // the second address line, which is why no row for Adresse1 or Adresse2 appears.
             HauptDatenbank.Execute("UPDATE Vorgang SET Rechnungsanschrift = ? WHERE Nummer = ?", jet::dbFailOnError,
                                    {"Müller Holding AG\r\nZentrale Buchhaltung\r\nHamburg", n});
         },
         {{"Empfängerangaben", "Land",
           "ohne Zeile mit Postleitzahl und Ort nicht lesbar: diese Zeile " + plzZeileMitLand + rechnungsanschrift, true},
          {"Empfängerangaben", "PLZ", "Adresse" + rechnungsanschrift},
          {"Empfängerangaben", "Ort", "Adresse" + rechnungsanschrift}}},
        {"Rechnungsanschrift 1010 Wien", [](qint32 n) {
             // Plain line feeds here, CR LF in the case before: both line ends have to be split
             // alike.
             HauptDatenbank.Execute("UPDATE Vorgang SET Rechnungsanschrift = ? WHERE Nummer = ?", jet::dbFailOnError,
                                    {"Müller Holding AG\nZentrale Buchhaltung\nRing 1\n1010 Wien", n});
         },
         {{"Empfängerangaben", "Land",
           "„1010“ ist keine Postleitzahl des Absenderlandes und die Anschrift nennt kein Land: die Zeile mit "
           "Postleitzahl und Ort " + plzZeileMitLand + rechnungsanschrift, true}}},
        {"EMail über Alternativfeld", [](qint32) {
             // The customer's usual e-mail field is emptied and the alternative field supplies the
             // address, so no row is expected; the next case empties it without an alternative.
             HauptDatenbank.Execute("UPDATE Kunden SET BTX = Null, Variofeld3 = 'a@b.de' WHERE OPKontoNr = '10001'",
                                    jet::dbFailOnError);
             EinstellungSchreiben("ZUGFeRDKundenFeldAlternativEmail", "{Kunden.Variofeld3}");
         },
         {}},
        {"EMail fehlt", [](qint32) {
             // Only a hint, as the default profile of prüfen does not require the buyer's e-mail.
             HauptDatenbank.Execute("UPDATE Kunden SET BTX = Null WHERE OPKontoNr = '10001'", jet::dbFailOnError);
         },
         {{"Empfängerangaben", "EMail", "EMail-Adresse" + empfänger}}},
        {"Kunde fehlt", [](qint32 n) {
             // The number matches no customer, so the whole buyer is empty. The name becomes a
             // required row, and the country's hint asks for the ISO code, since there is no
             // address whose postcode line could be missing.
             HauptDatenbank.Execute("UPDATE Vorgang SET KundenNr = 'fehlt' WHERE Nummer = ?", jet::dbFailOnError, {n});
         },
         {{"Empfängerangaben", "Name", "Adresse in Kundenmaske oder Alternativfeld" + empfänger, true},
          {"Empfängerangaben", "Adresse1", "Adresse in Kundenmaske oder Alternativfeld" + empfänger},
          {"Empfängerangaben", "Adresse2", "Adresse in Kundenmaske oder Alternativfeld" + empfänger},
          {"Empfängerangaben", "Land", "Ländercode nach ISO 3166 (z. B. DE) in Kundenmaske oder Alternativfeld" + empfänger, true},
          {"Empfängerangaben", "PLZ", "Adresse in Kundenmaske oder Alternativfeld" + empfänger},
          {"Empfängerangaben", "Ort", "Adresse in Kundenmaske oder Alternativfeld" + empfänger},
          {"Empfängerangaben", "EMail", "EMail-Adresse" + empfänger},
          {"Empfängerangaben", "UStIdNr", "UStIdNr" + empfänger},
          {"Empfängerangaben", "Geschäftsprozesstyp", "Geschäftsprozesstyp" + empfänger},
          {"Empfängerangaben", "Referenz", "Referenz" + empfänger},
          {"Empfängerangaben", "BankIBAN", "Angaben je nach Zahlungsart" + kundenmaske},
          {"Empfängerangaben", "KreditkartenNr", "Angaben je nach Zahlungsart" + kundenmaske},
          {"Empfängerangaben", "SEPALastschriftMandatReferenz", "Angaben je nach Zahlungsart" + kundenmaske}}},
    };
    // Fetched before the first transaction, so that the cases share one document that no rollback
    // removes.
    const qint32 nummer = fall("zwei_saetze").Nummer;
    for (const Prüffall& f : fälle) {
        const auto kategorien = ZUGFeRDKategorien;
        QList<Prüfzeile> zeilen;
        {
            database::Transaktion zurücknehmen; // never committed: each case starts from the complete company
            f.ändern(nummer);
            // Has to run inside the block: after the rollback the gap would be closed again and
            // the check would find nothing.
            zeilen = prüfen(nummer);
        }
        ZUGFeRDKategorien = kategorien;
        EXPECT_EQ(alsText(zeilen), alsText(f.zeilen)) << f.name;
    }
}

} // namespace
} // namespace zarfin::test
