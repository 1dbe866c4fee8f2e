// The completeness check of the e-invoice data: one row per empty or unmapped
// item, in a fixed order, each naming where to enter it. Beside the documented
// rows it reports what the official rules also reject: no seller name or
// country, a buyer or seller country that is no ISO code, and a VAT key in use
// without an e-invoice category.
#include "einvoice/ERechnung.h"

#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "einvoice/ERechnungEinstellungen.h"
#include "einvoice/KaeuferPartei.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"

#include <array>

namespace zarfin {

namespace {

const QString absender = QStringLiteral(" auf Daten-Grundlagen/Absender eintragen");
const QString empfänger = QStringLiteral(" auf Daten-Grundlagen/Empfänger eintragen");
const QString kundenmaske = QStringLiteral(" in Kundenmaske eintragen");
const QString einheitenOrt =
    QStringLiteral(" als UnitCode eintragen auf Daten-Grundlagen/Positionen/ZUGFeRD-Ersatztexte eintragen");

struct Absenderprüfung {
    const char* bereich;
    const char* name;
    const char* hinweis;
};
const Absenderprüfung absenderprüfungen[] = {
    {"USt-Hinweise Steuerbefreiung", "HinweisSteuerbefreit", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisSteuerbefreiterExport", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisEGLieferung", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisReverseCharge", "Bei Steuerbefreiung"},
    {"USt-Hinweise Steuerbefreiung", "HinweisNullSteuersatz", "Bei Steuerbefreiung"},
    {"Absenderangaben", "ZusatzangabenLieferant1", "Infotext"},
    {"Absenderangaben", "ZusatzangabenLieferant2", "Infotext"},
    {"Absenderangaben", "SteuerNr", "UStIdNr oder SteuerNr"},
    {"Absenderangaben", "UStIdNr", "UStIdNr oder SteuerNr"},
    {"Absenderangaben", "Zahlungsreferenz", "Zahlungsangaben"},
    {"Absenderangaben", "IBAN", "Zahlungsangaben"},
    {"Absenderangaben", "BIC", "Zahlungsangaben"},
    {"Absenderangaben", "SEPALastschriftInfotext", "SEPA-Lastschrift-Angaben"},
    {"Absenderangaben", "SEPALastschriftGläubigerID", "SEPA-Lastschrift-Angaben"},
    {"Absenderangaben", "ZahlungsbedingungWennLeer", "Zahlungsbedingungen"},
    {"Absenderangaben", "SuchwortZahlungsbedingungSEPAEinzug", "Zahlungsbedingungen"},
    {"Absenderangaben", "SuchwortZahlungsbedingungSEPAÜberweisung", "Zahlungsbedingungen"},
    {"Absenderangaben", "SuchwortZahlungsbedingungKreditkarte", "Zahlungsbedingungen"},
    {"Absenderangaben", "Ansprechpartner", "Kommunikationsangaben"},
    {"Absenderangaben", "Telefon", "Kommunikationsangaben"},
    {"Absenderangaben", "EMail", "Kommunikationsangaben"},
};

const QString isoHinweis = QStringLiteral("Ländercode nach ISO 3166 (z. B. DE)");

struct Zeilenangaben {
    QStringList einheiten;       // trimmed, without repeats (any case), in line order
    std::array<bool, 5> schlüssel{};
};

Zeilenangaben zeilenangaben(const QVariant& nummer) {
    Zeilenangaben a;
    if (nummer.isNull()) return a;
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(
        "SELECT Mengeneinheit, UStSchlüssel, Zeilenart FROM Vorgangszeilen WHERE VorgangNr = " +
            QString::number(nummer.toLongLong()) + " ORDER BY ZeilenNr",
        jet::dbOpenSnapshot, jet::dbReadOnly);
    for (; !zeilen.Eof(); zeilen.MoveNext()) {
        const QString einheit = zeilen.value(0).toString().trimmed();
        if (!einheit.isEmpty() && !a.einheiten.contains(einheit, Qt::CaseInsensitive)) a.einheiten << einheit;
        const QString art = zeilen.value(2).toString().toUpper();
        const int k = zeilen.value(1).isNull() ? 0 : zeilen.value(1).toInt();
        if (art != u"Z" && art != u"S") a.schlüssel[std::size_t(k >= 0 && k <= 4 ? k : 0)] = true;
    }
    zeilen.Close();
    return a;
}

bool einheitGedeckt(const QString& einheit, const ZUGFeRDEinheitenliste& liste) {
    for (const ZUGFeRDEinheit& e : liste)
        if (e.Einheit.compare(einheit, Qt::CaseInsensitive) == 0 ||
            (!e.Code.isEmpty() && e.Code.compare(einheit, Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

} // namespace

QList<Prüfzeile> ERechnungDatenPrüfen(const jet::Recordset& Vorgang) {
    QList<Prüfzeile> zeilen;
    for (const Absenderprüfung& p : absenderprüfungen)
        if (ZUGFeRDVariable(QString::fromUtf8(p.name)).isEmpty())
            zeilen.append({QString::fromUtf8(p.bereich), QString::fromUtf8(p.name),
                           QString::fromUtf8(p.hinweis) + absender});
    if (ZUGFeRDVariable("Name").isEmpty()) zeilen.append({"Absenderangaben", "Name", "Firmenname" + absender});
    if (!IsoLandcode(ZUGFeRDVariable("Land"))) zeilen.append({"Absenderangaben", "Land", isoHinweis + absender});

    const Feldwerte vorgang = Feldwerte::aus(Vorgang);
    Feldwerte kunde;
    Zeilenangaben angaben;
    try {
        kunde = KundeLesen(vorgang.text("KundenNr"));
        angaben = zeilenangaben(vorgang.wert("Nummer"));
    } catch (const std::exception& fehler) {
        // Without the customer or the lines their rows show what is missing.
        jet::logError(QStringLiteral("ERechnungDatenPrüfen"), fehler);
    }

    const Käuferanschrift a = KäuferanschriftErmitteln(kunde);
    const QString adresshinweis = "Adresse in Kundenmaske oder Alternativfeld" + empfänger;
    const std::pair<const char*, QString> teile[] = {{"Name", a.Name},   {"Adresse1", a.Adresse1}, {"Adresse2", a.Adresse2},
                                                    {"Land", a.Land},   {"PLZ", a.PLZ},           {"Ort", a.Ort}};
    for (const auto& [name, wert] : teile) {
        if (wert.trimmed().isEmpty()) zeilen.append({"Empfängerangaben", name, adresshinweis});
        else if (QLatin1String(name) == "Land" && !IsoLandcode(wert.trimmed()))
            zeilen.append({"Empfängerangaben", name, isoHinweis + " in Kundenmaske oder Alternativfeld" + empfänger});
    }
    const struct { const char* name; const char* vorgabe; const char* spalte; const char* hinweis; } zuordnungen[] = {
        {"Email", "BTX", "EMail", "EMail-Adresse"},
        {"UStIdNr", "UStIdNr", "UStIdNr", "UStIdNr"},
        {"Geschäftsprozesstyp", "", "Geschäftsprozesstyp", "Geschäftsprozesstyp"},
        {"Referenz", "", "Referenz", "Referenz"}};
    for (const auto& z : zuordnungen)
        if (ZUGFeRDKundenFeldWert(kunde, QString::fromUtf8(z.name), QString::fromUtf8(z.vorgabe), false).isEmpty())
            zeilen.append({"Empfängerangaben", QString::fromUtf8(z.spalte), QString::fromUtf8(z.hinweis) + empfänger});
    for (const char* feld : {"BankIBAN", "KreditkartenNr", "SEPALastschriftMandatReferenz"})
        if (kunde.text(feld).isEmpty())
            zeilen.append({"Empfängerangaben", feld, "Angaben je nach Zahlungsart" + kundenmaske});

    for (int k = 0; k < 5; ++k) {
        const bool netto = jet::Currency::fromVariant(vorgang.wert("Netto" + QString::number(k))) != jet::Currency();
        if ((angaben.schlüssel[std::size_t(k)] || netto) && ZUGFeRDKategorien[std::size_t(k)].trimmed().isEmpty())
            zeilen.append({"USt-Kategorien", "USt-Schlüssel " + QString::number(k),
                           QStringLiteral("ZUGFeRD-USt-Kategorie auf Daten-Grundlagen/Positionen eintragen")});
    }
    const ZUGFeRDEinheitenliste liste = ZUGFeRDEinheitenListe();
    for (const QString& einheit : angaben.einheiten)
        if (!einheitGedeckt(einheit, liste))
            zeilen.append({"Mengeneinheit / UnitCode", einheit, "Mengeneinheit" + einheitenOrt});
    return zeilen;
}

void ERechnungDatenPruefen(grid::DatenArray& Tabelle, const jet::Recordset& Vorgang) {
    Tabelle.ReDim(0, -1, 0, 2);
    for (int s = 0; s < 3; ++s) Tabelle.setColumnType(s, grid::DatenArray::Text);
    for (const Prüfzeile& z : ERechnungDatenPrüfen(Vorgang)) {
        const qint64 zeile = Tabelle.UpperBound(1) + 1;
        Tabelle.InsertRows(zeile);
        Tabelle.setValue(zeile, 0, z.Bereich);
        Tabelle.setValue(zeile, 1, z.Variable);
        Tabelle.setValue(zeile, 2, z.Hinweis);
    }
}

} // namespace zarfin
