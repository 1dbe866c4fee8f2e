/*
 * Makes two company databases once per test process, an empty one and one holding the sample
 * cases, and hands each test its own copy to change. SetUp opens a copy of the empty one;
 * musterAnlegen closes it and puts the filled one in its place, and only then is there a list of
 * cases for fall and the by-name xml to search. The xml methods read a document's row back and
 * return the invoice text for a profile. The free functions have a file judged by a script and
 * pick values out of XML by the end of their element path.
 */
#include "einvoice/firma/EinvoiceFirma.h"

#include "core/Einstellungen.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "support/GeteilteDaten.h"
#include "support/OffeneFirma.h"
#include "support/Übersprungen.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace zarfin::test {

namespace {

// Both paths lie inside dir, so they hold only as long as it lives. The numbers in muster are
// those of the rows in mitMustern and mean nothing in leer.
struct Vorrat {
    QTemporaryDir dir;
    QString leer, mitMustern;
    QList<Musterrechnung> muster;
};

// Clears the target first because QFile::copy refuses to overwrite; musterAnlegen needs that, as
// SetUp has already left a file of this name.
void öffnen(const TempDir& dir, const QString& vorlage) {
    const QString firma = dir.file("ZARFIN.MDB");
    QFile::remove(firma);
    ASSERT_TRUE(QFile::copy(vorlage, firma));
    FirmaÖffnen(dir.path(), firma);
}

// The initialiser of the static runs on the first call only, so one test pays for making both
// files and the others just copy them.
const Vorrat& vorrat() {
    static Vorrat* v = [] {
        auto* neu = new Vorrat;
        const QString vorlage = neu->dir.filePath("ZARF.MDB");
        database::VorlageSchreiben(vorlage);
        bool fehlgeschlagen = true;
        neu->leer = neu->dir.filePath("LEER.MDB");
        DatenbankNeuAnlegen(vorlage, neu->leer, fehlgeschlagen);
        EXPECT_FALSE(fehlgeschlagen);
        neu->mitMustern = neu->dir.filePath("MUSTER.MDB");
        // Copied before any case is added, so the empty file stays empty.
        QFile::copy(neu->leer, neu->mitMustern);
        KernDiensteEinrichten();
        // DatenbankÖffnen is given no path, so the globals have to name the filled file before the
        // call.
        LokalerOrdner = ProgrammOrdner = neu->dir.path() + "/";
        DatenbankPfad = neu->mitMustern;
        DatenbankÖffnen(false);
        neu->muster = MusterfirmaAnlegen();
        // Closed here so that later copies are taken from a file nobody has open.
        DatenbankSchließen();
        return neu;
    }();
    return *v;
}

} // namespace

void EinvoiceFirma::SetUp() { öffnen(dir, vorrat().leer); }

void EinvoiceFirma::TearDown() {
    // A test may have closed the database itself.
    if (HauptDatenbank.isOpen()) DatenbankSchließen();
}

void EinvoiceFirma::musterAnlegen() {
    DatenbankSchließen();
    öffnen(dir, vorrat().mitMustern);
    muster = vorrat().muster;
}

// An unknown name fails the test but does not stop it: the first case is returned so that the
// reference stays valid. That needs a filled list, hence musterAnlegen first.
const Musterrechnung& EinvoiceFirma::fall(const QString& name) const {
    for (const Musterrechnung& m : muster)
        if (m.Name == name) return m;
    ADD_FAILURE() << "kein Musterfall " << name.toStdString();
    return muster.front();
}

QByteArray EinvoiceFirma::xml(qint32 nummer, const QString& version) const {
    jet::Recordset vorgang = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                                          jet::dbOpenSnapshot, jet::dbReadOnly);
    const ERechnungsdaten daten = ERechnungsdatenLesen(vorgang);
    vorgang.Close();
    return ZUGFeRDXmlText(daten, version);
}

QByteArray EinvoiceFirma::xml(const QString& name, const QString& version) const {
    const Musterrechnung& m = fall(name);
    // A named object, so that the case's settings last until the XML is built.
    const Mustereinstellungen einstellungen(m);
    return xml(m.Nummer, version);
}

qint32 EinvoiceFirma::neueRechnung() {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr, Suchname, Adresse2, Adresse3, Adresse4) "
                           "VALUES ('K1', 'Müller', 'Müller & Söhne GmbH', 'Hauptstraße 5', '12345 Musterstadt')",
                           jet::dbFailOnError);
    // Jet reads the date as month-day-year, 14 December 2026. The sums agree: 100 net and 19 tax
    // make 119.
    HauptDatenbank.Execute("INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr, VorgangsDatum, Lieferdatum, "
                           "Netto1, USt1, GesamtNetto, GesamtUSt, GesamtBrutto) "
                           "VALUES (1, 'R', 'R-1', 'K1', #12-14-2026#, #12-14-2026#, 100, 19, 100, 19, 119)",
                           jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, "
                           "Liefermenge, Mengeneinheit, EinzelPreisNetto, GesamtPreisNetto, UStSchlüssel) "
                           "VALUES (1, 1, 'A', '1', 'Schraube M4', 1, 'Stück', 100, 100, 1)",
                           jet::dbFailOnError);
    return 1;
}

void EinvoiceFirma::pflichtangabenEintragen() {
    for (const auto& [schlüssel, wert] : {std::pair{"Name", "Werkzeughandel Schmidt GmbH"}, {"Adresse1", "Industriestraße 7"},
                                          {"PLZ", "80331"}, {"Stadt", "München"}, {"Land", "DE"},
                                          {"UStIdNr", "DE123456789"}, {"IBAN", "DE02701500000000123456"},
                                          {"BIC", "SSKMDEMMXXX"}, {"Ansprechpartner", "Erika Schmidt"},
                                          {"Telefon", "+49 89 123456"}, {"EMail", "rechnung@schmidt-werkzeug.de"}})
        EinstellungSchreiben("ZUGFeRDVariable" + QString::fromUtf8(schlüssel), QString::fromUtf8(wert));
    EinstellungSchreiben("ZUGFeRDKundenFeldAlternativReferenz", "{Kunden.Variofeld1}");
    HauptDatenbank.Execute("UPDATE Kunden SET BTX = 'einkauf@mueller.de', Variofeld1 = '04011000-12345-34' "
                           "WHERE OPKontoNr = 'K1'",
                           jet::dbFailOnError);
}

// No value means not judged, which callers must keep apart from a failed judgement. Exit code 0 is
// a pass; the wait ends after 300000 ms, five minutes.
std::optional<AmtlichesUrteil> AmtlichUrteilen(const QString& Datei, const QString& Prüfprofil) {
    const QString skript = geteilteDatei("validation/einvoice/validate.sh");
    if (const QString fehlt = geteiltFehlt(skript); !fehlt.isEmpty()) {
        ÜbersprungNotieren(fehlt, "amtliche Prüfung " + Prüfprofil);
        return std::nullopt;
    }
    QProcess urteil;
    urteil.start("bash", {skript, Datei, Prüfprofil});
    EXPECT_TRUE(urteil.waitForFinished(300000));
    return AmtlichesUrteil{urteil.exitCode() == 0, QString::fromUtf8(urteil.readAllStandardOutput())};
}

QStringList XmlWerte(const QByteArray& xml, const QString& pfad) {
    // "ram:A/@unitCode" splits at 5 into the element path "ram:A" and the attribute "unitCode".
    const qsizetype at = pfad.indexOf("/@");
    const QString elemente = at < 0 ? pfad : pfad.left(at);
    const QString attribut = at < 0 ? QString() : pfad.mid(at + 2);
    QStringList werte, stapel;
    qsizetype tiefe = -1; // of the element whose text is being read
    QXmlStreamReader r(xml);
    r.setNamespaceProcessing(false); // fragments of a document declare no prefixes
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            stapel << r.qualifiedName().toString();
            // The slash put before both sides makes whole names match: "B" finds /A/B but not
            // /A/AB.
            if (!('/' + stapel.join('/')).endsWith('/' + elemente)) continue;
            if (!attribut.isEmpty()) {
                werte << r.attributes().value(attribut).toString();
            } else {
                // The entry is added at the start tag, so an empty element still counts; text
                // arriving in several pieces is appended to it, and text of child elements is left
                // out by the depth check.
                werte << QString();
                tiefe = stapel.size();
            }
        } else if (r.isCharacters() && tiefe == stapel.size()) {
            werte.back() += r.text();
        } else if (r.isEndElement()) {
            if (tiefe == stapel.size()) tiefe = -1;
            stapel.removeLast();
        }
    }
    // Malformed XML fails the test, yet the values read up to there are returned.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return werte;
}

QString XmlWert(const QByteArray& xml, const QString& pfad) {
    const QStringList werte = XmlWerte(xml, pfad);
    return werte.isEmpty() ? QString() : werte.front();
}

} // namespace zarfin::test
