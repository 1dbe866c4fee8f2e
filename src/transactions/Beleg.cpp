/*
 * Creates and changes a Beleg in memory and keeps its header totals in step with its lines. Header
 * values go into `kopf` by field name; each line cell passes through zelleSetzen, which runs
 * ZeileNachSpalte against an environment built from header, customer and settings. The functions
 * that add lines or set a cell end in BelegBerechnen, while the lower-case helpers leave it out so
 * that several cells can be filled first. Customer and currency belong before the lines, because a
 * cell's pass reads them at that moment and lines already present are not priced again when they
 * change.
 */
#include "transactions/Beleg.h"

#include "core/Preise.h"
#include "core/TextHilfen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Schema.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Schema.h"
#include "transactions/VorgangDaten.h"
#include "transactions/VorgangKopf.h"
#include "transactions/Zellpruefung.h"
#include "ui/GridGrundeinstellung.h"

namespace zarfin {

namespace {

// Empty text goes into the header as an empty QVariant rather than as ""; reading it back with
// toString() still gives "".
QVariant text(const QString& wert) { return wert.isEmpty() ? QVariant() : QVariant(wert); }

// A rate of 0 or none counts as 1, as the window reads it.
double kurs(const Beleg& beleg, const char* feld) {
    const double wert = beleg.kopf.value(QString::fromUtf8(feld)).toDouble();
    return wert == 0 ? 1.0 : wert;
}

std::int16_t nächsteZeilenNr(const Beleg& beleg) {
    int letzte = 0;
    for (const Vorgangszeile& z : beleg.zeilen) letzte = std::max(letzte, int(z.ZeilenNr));
    return std::int16_t(letzte + 1);
}

} // namespace

Beleg BelegNeu(const QString& vorgangsart, const VorgangUrheber& urheber) {
    Beleg beleg;
    // The new-row values of all fields come first, because the inserts below replace some of them.
    for (const jet::Field& feld : HauptDatenbank.TableDefs()[QStringLiteral("Vorgang")].Fields())
        beleg.kopf.insert(feld.Name(), feld.NewRowValue());
    // 0 is what neu() tests; saving draws the real number.
    beleg.kopf.insert(QStringLiteral("Nummer"), 0);
    beleg.kopf.insert(QStringLiteral("Vorgangsart"), text(vorgangsart));
    beleg.kopf.insert(QStringLiteral("Währung"), urheber.währung);
    beleg.kopf.insert(QStringLiteral("Hauptwährung"), urheber.währung);
    beleg.kopf.insert(QStringLiteral("SystemComputerName"), urheber.computer);
    beleg.kopf.insert(QStringLiteral("SystemAnwenderName"), urheber.anwender);
    beleg.kopf.insert(QStringLiteral("SystemAktuelleZeit"), urheber.zeit);
    return beleg;
}

KundenVorgaben KundeInBelegÜbernehmen(Beleg& beleg, const QString& kundenNr) {
    beleg.kopf.insert(QStringLiteral("KundenNr"), text(kundenNr));
    const std::optional<Feldwerte> kunde = KundeLesen(HauptDatenbank, kundenNr);
    // Replaced even when the account was not found, so that later pricing does not go on with the
    // previous customer's price group and discount.
    beleg.kunde = KundenFormwerteLesen(kunde);
    if (!kunde) return {};
    const QString vorgabeUSt =
        HauptDatenbank.TableDefs()[QStringLiteral("Vorgang")].Fields()[QStringLiteral("VorgabeUSt")].DefaultValue();
    const KundenVorgaben v = KundenVorgabenErmitteln(*kunde, beleg.Vorgangsart(), vorgabeUSt, AktuelleHauptwährung);
    beleg.kopf.insert(QStringLiteral("VorgabeUSt"), v.vorgabeUSt);
    // Subject and payment block are optional: when the customer brings none, the header keeps what
    // it had. Currency, agents and VAT key are overwritten for every stored customer.
    if (v.betreff) beleg.kopf.insert(QStringLiteral("Betreff"), *v.betreff);
    if (v.zahlungsbedingungen) {
        // The names in Zahlungsfelder and the values in v.zahlungsfelder are paired by index, so
        // both must keep the same order.
        for (std::size_t i = 0; i < Zahlungsfelder.size(); ++i)
            beleg.kopf.insert(QString::fromUtf8(Zahlungsfelder[i]), v.zahlungsfelder[i]);
        beleg.kopf.insert(QStringLiteral("Zahlung"), text(v.zahlung));
        beleg.kopf.insert(QStringLiteral("Versand"), text(v.versand));
    }
    WährungSetzen(beleg, v.währung);
    beleg.kopf.insert(QStringLiteral("VertreterNr"), text(v.vertreterNr));
    beleg.kopf.insert(QStringLiteral("VorgabeProvision"), VertreterProvision(HauptDatenbank, v.vertreterNr));
    beleg.kopf.insert(QStringLiteral("VertreterNr2"), text(v.vertreterNr2));
    return v;
}

void WährungSetzen(Beleg& beleg, const QString& währung) {
    // Written before the search, so a currency that is not in the table is still set, while unit,
    // rate and main currency stay as they were.
    beleg.kopf.insert(QStringLiteral("Währung"), text(währung));
    for (const Wechselkurs& kurs : WechselkursTabelle) {
        if (kurs.währung != währung) continue;
        const auto [einheit, faktor] = WährungsumrechnungAus(kurs);
        beleg.kopf.insert(QStringLiteral("Währungseinheit"), einheit);
        beleg.kopf.insert(QStringLiteral("Währungkurs"), faktor);
        beleg.kopf.insert(QStringLiteral("Hauptwährung"), AktuelleHauptwährung);
        return;
    }
}

namespace {

// Everything the line passes read but the lines.
Zeilenumfeld umfeldOhneZeilen(const Beleg& beleg) {
    // `gespeicherte` is left empty here; BelegUmfeld copies the lines into it and zelleSetzen
    // lends them.
    Zeilenumfeld u;
    u.preis.Vorgangsart = beleg.Vorgangsart();
    u.preis.KontoNr = beleg.KundenNr();
    u.preis.KundenPreisgruppe = std::int16_t(beleg.kunde.preisgruppe);
    u.preis.KundenRabatt = beleg.kunde.artikelRabatt;
    u.preis.Währung = {beleg.kopf.value(QStringLiteral("Währung")).toString(), kurs(beleg, "Währungseinheit"),
                       kurs(beleg, "Währungkurs")};
    u.einstellungen = AktuelleBerechnungseinstellungen();
    u.VorgabeUSt = std::int16_t(LeerZuNull(beleg.kopf.value(QStringLiteral("VorgabeUSt"))).toInt());
    u.VorgabeProvision = std::int16_t(LeerZuNull(beleg.kopf.value(QStringLiteral("VorgabeProvision"))).toInt());
    u.texte = VorgabeZeilentexte;
    u.EKMittel = GewinnMitEKMittelAktiv;
    u.WarengruppeAlsSerienNr = ZeilenSpaltenVorgabeSonder;
    u.Listenzeile = ListenzeileLesen;
    return u;
}

} // namespace

Zeilenumfeld BelegUmfeld(const Beleg& beleg) {
    Zeilenumfeld u = umfeldOhneZeilen(beleg);
    // A copy: later changes to the document do not show in an environment already handed out.
    u.gespeicherte = beleg.zeilen;
    return u;
}

namespace {

// A text typed into a number or date cell is read by the rule of the window's
// cells ("5%" is 5); one the field cannot take is refused.
QVariant getippterWert(const QString& feld, const QVariant& wert) {
    // Values that are not text, such as the double quantity of an article line, go through
    // unchanged, as do fields missing from the table's definition.
    if (wert.typeId() != QMetaType::QString) return wert;
    const database::FieldSpec* spalte = database::companySchema().table(QStringLiteral("Vorgangszeilen"))->field(feld);
    if (!spalte) return wert;
    const Zellprüfung p = ZelleUmwandeln(feld, int(spalte->type), wert);
    if (p.Cancel)
        throw jet::JetError(13, QStringLiteral("Typen unverträglich: \"%1\" ist kein Wert für %2.").arg(wert.toString(), feld));
    return p.Wert;
}

// A cell's pass without the totals, so that a line filled cell by cell is
// totalled once and not once per cell.
void zelleSetzen(Beleg& beleg, std::size_t zeile, const QString& feld, const QVariant& wert) {
    // at() throws on an index outside the lines, which the plain index below relies on. The typed
    // value is checked before it is stored, so a refused text leaves the cell as it was.
    ZeilenfeldSetzen(beleg.zeilen.at(zeile), feld, getippterWert(feld, wert));
    Vorgangszeile bearbeitet = beleg.zeilen[zeile];
    {
        // The pass reads the lines before this one: they are lent to it, not
        // copied, and come back whatever happens.
        Zeilenumfeld u = umfeldOhneZeilen(beleg);
        // From here until `zurück` is destroyed beleg.zeilen must not be used. `zurück` is
        // declared after `u` and therefore goes first, while the lent lines still exist.
        u.gespeicherte = std::move(beleg.zeilen);
        struct Zurückgeben {
            Beleg& beleg;
            Zeilenumfeld& u;
            ~Zurückgeben() { beleg.zeilen = std::move(u.gespeicherte); }
        } zurück{beleg, u};
        ZeileNachSpalte(bearbeitet, feld, ZeilenlisteFür(bearbeitet.Zeilenart), u);
    }
    // Only after the block has closed are the lines back in place. If the pass throws, this is not
    // reached and the half-computed copy is dropped.
    beleg.zeilen[zeile] = std::move(bearbeitet);
}

std::size_t zeileAnfügen(Beleg& beleg, const QString& zeilenart) {
    Vorgangszeile zeile;
    zeile.VorgangNr = beleg.Nummer();
    // Numbered before it is added, and added before its kind is set, because zelleSetzen finds the
    // line by its index.
    zeile.ZeilenNr = nächsteZeilenNr(beleg);
    NeueZeileVorbelegen(zeile, beleg.kopf.value(QStringLiteral("VorgabeUSt")),
                        beleg.kopf.value(QStringLiteral("VorgabeProvision")));
    beleg.zeilen.push_back(zeile);
    const std::size_t index = beleg.zeilen.size() - 1;
    zelleSetzen(beleg, index, QStringLiteral("Zeilenart"), zeilenart.toUpper());
    return index;
}

std::size_t zeileMitZellen(Beleg& beleg, const QString& zeilenart, std::initializer_list<std::pair<QString, QVariant>> zellen) {
    const std::size_t index = zeileAnfügen(beleg, zeilenart);
    // Cells are typed in the order given, and each pass sees the results of the ones before it.
    for (const auto& [feld, wert] : zellen) zelleSetzen(beleg, index, feld, wert);
    BelegBerechnen(beleg);
    return index;
}

} // namespace

std::size_t ZeileAnfügen(Beleg& beleg, const QString& zeilenart) { return zeileMitZellen(beleg, zeilenart, {}); }

void ZelleSetzen(Beleg& beleg, std::size_t zeile, const QString& feld, const QVariant& wert) {
    zelleSetzen(beleg, zeile, feld, wert);
    BelegBerechnen(beleg);
}

std::size_t ArtikelzeileAnfügen(Beleg& beleg, const QString& artikelNr, double menge) {
    // The article number comes first, so that the article is already in the line when the
    // quantity's pass runs.
    return zeileMitZellen(beleg, Zeilenarten::Artikel,
                          {{QStringLiteral("ArtikelNr"), artikelNr}, {QStringLiteral("Liefermenge"), menge}});
}

std::size_t ArtikelzeilenAnfügen(Beleg& beleg, const std::vector<Artikelposition>& positionen) {
    // With three lines present the first new one has index 3. For an empty list this index names
    // no line, though the totals still run.
    const std::size_t erste = beleg.zeilen.size();
    for (const Artikelposition& p : positionen) {
        const std::size_t index = zeileAnfügen(beleg, Zeilenarten::Artikel);
        zelleSetzen(beleg, index, QStringLiteral("ArtikelNr"), p.artikelNr);
        if (!p.orderNr.isEmpty()) ZeilenfeldSetzen(beleg.zeilen[index], QStringLiteral("OrderNr"), p.orderNr);
        if (p.bestellmenge) zelleSetzen(beleg, index, QStringLiteral("Bestellmenge"), *p.bestellmenge);
        zelleSetzen(beleg, index, QStringLiteral("Liefermenge"), p.menge);
    }
    BelegBerechnen(beleg);
    return erste;
}

std::size_t TextzeileAnfügen(Beleg& beleg, const QString& text) {
    return zeileMitZellen(beleg, Zeilenarten::Text, {{QStringLiteral("Bezeichnung"), text}});
}

std::size_t ProzentzeileAnfügen(Beleg& beleg, const QString& zeilenart, double prozent) {
    // Such a line keeps its percentage in Liefermenge: 5 there means 5 per cent, and the kind
    // tells discount from surcharge.
    return zeileMitZellen(beleg, zeilenart, {{QStringLiteral("Liefermenge"), prozent}});
}

Versandangaben BelegVersandangaben(const Beleg& beleg) {
    Versandangaben v;
    v.VorgabeUSt = std::int16_t(beleg.kopf.value(QStringLiteral("VorgabeUSt")).toInt());
    v.VersandNetto = jet::Currency::fromVariant(beleg.kopf.value(QStringLiteral("VersandNetto")));
    v.VersandBrutto = jet::Currency::fromVariant(beleg.kopf.value(QStringLiteral("VersandBrutto")));
    v.VersandBisNetto = beleg.kunde.versandBisNetto;
    v.VersandKosten = beleg.kunde.versandKosten;
    // The kind is compared in upper case, so "g" counts as a credit note too.
    v.Gutschrift = beleg.Vorgangsart().toUpper() == u"G";
    v.Kurs = BelegkursAus([&beleg](const QString& feld) { return beleg.kopf.value(feld); });
    return v;
}

void BelegBerechnen(Beleg& beleg) { BelegBerechnen(beleg, AktuelleBerechnungseinstellungen()); }

void BelegBerechnen(Beleg& beleg, const Berechnungseinstellungen& einstellungen, bool ZeilenNeuNummerieren) {
    // The shipping inputs are read from the header before Summenfelder writes the new totals into
    // it.
    beleg.summen = VorgangBerechnen(beleg.zeilen, BelegVersandangaben(beleg), einstellungen, ZeilenNeuNummerieren).summen;
    for (const auto& [feld, wert] : Summenfelder(beleg.summen)) beleg.kopf.insert(feld, wert);
    const jet::Currency anzahlung = jet::Currency::fromVariant(beleg.kopf.value(QStringLiteral("Anzahlung")));
    // Subtracted as Currency and only then turned into a double: a gross total of 119.00 with
    // 19.00 paid leaves 100.00. It has to follow the totals pass, whose GesamtBrutto it uses.
    beleg.kopf.insert(QStringLiteral("Rest"), (beleg.summen.GesamtBrutto - anzahlung).toDouble());
}

} // namespace zarfin
