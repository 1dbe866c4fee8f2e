/*
 * Finds the unit price of one article line by trying the price sources in a fixed order.
 * ArtikelpreisErmitteln drives it: a special price wins outright; otherwise the bill of material
 * or the purchase price, the price group, the quantity scale and the article's own price follow,
 * and then discount, currency conversion and rounding. The look-ups here log a database error and
 * report no result, so pricing moves on to the next source instead of stopping. Some of them move
 * recordsets that are shared beyond one call, so no caller may rely on a current record staying
 * put.
 */
#include "transactions/Preisermittlung.h"

#include "core/Feldwerte.h"
#include "core/Preise.h"
#include "core/TextHilfen.h"
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Suchtabelle.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "transactions/Betragsrundung.h"

#include <algorithm>
#include <cmath>

namespace zarfin {

using jet::Currency;
namespace sql = jet::sql;

namespace {

// The article fields pricing reads, taken at once: the bill of material
// moves the shared article recordset onto its components.
struct Artikeldaten {
    Currency preis;
    bool stücklisteBenutzen = true;
    bool stücklisteEinsetzen = false;
    bool ohneKundenRabatt = false;
    QString lieferantenNrArtikel;
};

// Null counts as no; any number but 0 counts as yes, which covers the -1 Jet stores for True.
bool wahr(const QVariant& v) { return !v.isNull() && v.toInt() != 0; }

// `feld` gives the value of an article field by name.
template <class Feld>
Artikeldaten artikeldaten(const Feld& feld) {
    Artikeldaten a;
    a.preis = Currency::fromVariant(feld(QStringLiteral("Preis")));
    // Null means yes here, unlike the two flags below, where null means no: an article that never
    // had the field set still gets its bill of material priced.
    const QVariant benutzen = feld(QStringLiteral("StücklisteBenutzen"));
    a.stücklisteBenutzen = benutzen.isNull() || benutzen.toInt() != 0;
    a.stücklisteEinsetzen = wahr(feld(QStringLiteral("StücklisteEinsetzen")));
    a.ohneKundenRabatt = wahr(feld(QStringLiteral("OhneKundenRabatt")));
    a.lieferantenNrArtikel = WertAlsText(feld(QStringLiteral("LieferantenNrArtikel")));
    return a;
}

// Moves the shared ArtikelSatz onto the article. An unknown number and a failed seek both give no
// value, and the caller then leaves the line untouched.
std::optional<Artikeldaten> artikelLesen(const QString& nummer) {
    try {
        ArtikelSatz.Seek(QStringLiteral("="), {nummer});
        if (ArtikelSatz.NoMatch()) return std::nullopt;
        return artikeldaten([](const QString& name) { return ArtikelSatz.value(name); });
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ArtikelpreisErmitteln"), fehler);
        return std::nullopt;
    }
}

struct Sonderpreis {
    Currency preis;
    QString bemerkung;
};

std::optional<Sonderpreis> sonderpreisLesen(const QString& konto, const QString& nummer) {
    // Most lines have none: the key's seek answers that without a query.
    try {
        // When the shared recordset is not open, the query below has to answer alone.
        if (SonderpreiseSatz.isOpen()) {
            SonderpreiseSatz.Seek(QStringLiteral("="), {konto, nummer});
            if (SonderpreiseSatz.NoMatch()) return std::nullopt;
        }
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Sonderpreis"), fehler);
        return std::nullopt;
    }
    // SonderpreisPreisauswahl picks the row when an account has several special prices for one
    // article: 0 the highest price, 1 the lowest, 2 the latest LfdNr. Any other setting falls back
    // to 0, which also keeps the array index in range.
    static const char* const ordnungen[] = {"Preis DESC", "Preis ASC", "LfdNr DESC"};
    const int auswahl = SonderpreisPreisauswahl >= 0 && SonderpreisPreisauswahl <= 2 ? SonderpreisPreisauswahl : 0;
    // All three values go in with one arg call, so a "%2" inside an account number is not taken
    // for a placeholder.
    const QString abfrage = QStringLiteral("SELECT TOP 1 Preis, Bemerkung FROM Sonderpreise WHERE OPKontoNr = %1 AND Nummer = %2 ORDER BY %3")
                                .arg(sql::quoted(konto), sql::quoted(nummer), QLatin1String(ordnungen[auswahl]));
    try {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(abfrage, jet::dbOpenSnapshot, jet::dbReadOnly);
        std::optional<Sonderpreis> ergebnis;
        if (!rs.Eof())
            ergebnis = Sonderpreis{Currency::fromVariant(rs.value(QStringLiteral("Preis"))),
                                   WertAlsText(rs.value(QStringLiteral("Bemerkung")))};
        rs.Close();
        return ergebnis;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Sonderpreis"), fehler);
        return std::nullopt;
    }
}

// Mode 1 puts the remark below the description, mode 2 above it, and any other mode leaves it out.
// The test for text already present keeps a line that is priced again from collecting the same
// remark twice.
void bemerkungEinfügen(Vorgangszeile& zeile, const QString& bemerkung) {
    if (SonderpreisBemerkungModus != 1 && SonderpreisBemerkungModus != 2) return;
    if (bemerkung.isEmpty() || zeile.Bezeichnung.contains(bemerkung, Qt::CaseInsensitive)) return;
    zeile.Bezeichnung = SonderpreisBemerkungModus == 1 ? zeile.Bezeichnung + QStringLiteral("\r\n") + bemerkung
                                                      : bemerkung + QStringLiteral("\r\n") + zeile.Bezeichnung;
}

// A supplier discount above 0 for the article's supplier number and the account.
std::optional<double> lieferantenRabatt(const QString& konto, const QString& lieferantenNr) {
    if (lieferantenNr.isEmpty()) return std::nullopt;
    try {
        jet::Recordset& rabatte =
            Suchtabelle(QStringLiteral("LieferantenRabatte"), QStringLiteral("LieferantenNrArtikel"));
        rabatte.Seek(QStringLiteral("="), {konto, lieferantenNr});
        if (rabatte.NoMatch()) return std::nullopt;
        const double r = Rabattsatz(rabatte.value(QStringLiteral("LieferantenRabatt")));
        // A rate of 0 or below counts as no supplier discount, so the customer's discount stays in
        // force.
        return r > 0 ? std::optional(r) : std::nullopt;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Lieferantenrabatt"), fehler);
        return std::nullopt;
    }
}

} // namespace

double Rabattsatz(const QVariant& prozent) {
    if (prozent.isNull()) return 0;
    // A value stored before the range was kept where it is typed.
    const Feldbereich bereich = FeldbereichVon(QStringLiteral("Rabatt"), jet::dbDouble);
    const double r = prozent.toDouble();
    // The finite test comes first because clamp would let a NaN through. With the range of -100 to
    // 100, a stored 150 becomes 100.
    return std::isfinite(r) ? std::clamp(r, bereich.min, bereich.max) : 0;
}

bool PreisgruppenPreisErmitteln(const QString& Nummer, std::int16_t Preisgruppe, jet::Currency& Preis) {
    if (Preisgruppe <= 0) return false;
    try {
        jet::Recordset& preise = Suchtabelle(QStringLiteral("Preisgruppen"), QStringLiteral("PrimaryKey"));
        preise.Seek(QStringLiteral("="), {Nummer, int(Preisgruppe)});
        if (preise.NoMatch()) return false;
        Preis = Currency::fromVariant(preise.value(QStringLiteral("Preis")));
        return true;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("PreisgruppenPreisErmitteln"), fehler);
        return false;
    }
}

void VorgangswährungUmrechnen(jet::Currency& Betrag, const Vorgangswährung& währung) {
    const QString code = währung.Code.trimmed();
    if (code.isEmpty() || code == AktuelleHauptwährung.trimmed()) return;
    // A rate or unit of 0 stands for 1, which also avoids a division by zero. Example: 100 at Kurs
    // 50 and Einheit 100 gives 100 / 50 * 100 = 200.
    const double kurs = währung.Kurs == 0 ? 1 : währung.Kurs;
    const double einheit = währung.Einheit == 0 ? 1 : währung.Einheit;
    try {
        Betrag = Currency::fromDouble(Betrag.toDouble() / kurs * einheit);
    } catch (const jet::JetError& fehler) {
        // An overflow leaves the amount as it was.
        jet::logIgnored(QStringLiteral("VorgangswährungUmrechnen"), fehler);
    }
}

void ArtikelpreisErmitteln(Vorgangszeile& zeile, const Preiskontext& kontext, bool bruttoModus,
                           int preisdezimalstellen, const Feldwerte* gelesen) {
    const std::optional<Artikeldaten> artikel =
        gelesen ? artikeldaten([gelesen](const QString& name) { return gelesen->wert(name); }) : artikelLesen(zeile.ArtikelNr);
    if (!artikel) return;
    const QString& nummer = zeile.ArtikelNr;
    const bool bestellung = kontext.Vorgangsart.compare(QStringLiteral("B"), Qt::CaseInsensitive) == 0;
    // A line without a quantity is priced for quantity 0.
    const float menge = float(zeile.Liefermenge.value_or(0.0));
    Currency preis;
    bool gruppe = false;
    bool ausEK = false;

    if (SonderpreisVorgabeAktiv) {
        if (const std::optional<Sonderpreis> sonder = sonderpreisLesen(kontext.KontoNr, nummer)) {
            preis = sonder->preis;
            zeile.ArtikelPreisNormalVK = preis;
            bemerkungEinfügen(zeile, sonder->bemerkung);
        }
    }
    // A special price of 0 counts as none and the other sources are tried, though its remark is
    // already in the description by then.
    const bool sonderpreis = preis != Currency();
    bool ohnePreis = false; // every source gave 0: a full discount is a price, this is none
    if (!sonderpreis) {
        bool fehler = false;
        bool stücklistenpreisSteht = false;
        if (artikel->stücklisteBenutzen) {
            Currency ekSumme;
            QString text; // asked for only when the components are listed: it selects EKMittel
            const std::optional<Currency> summe =
                StücklistenpreisErmitteln(nummer, menge, ekSumme, artikel->stücklisteEinsetzen ? &text : nullptr);
            // No value means a step failed, and the article's own price is then taken directly,
            // without trying price group or scale. A sum of 0, as for an article without
            // components, is no failure and lets those two follow.
            fehler = !summe;
            if (summe) preis = bestellung ? ekSumme : *summe;
            stücklistenpreisSteht = preis != Currency();
        } else if (bestellung) {
            // The purchase price is reached only when the bill of material is switched off for the
            // article. `ausEK` keeps it out of the currency conversion at the end.
            preis = zeile.EK.value_or(Currency());
            ausEK = true;
        }
        if (!fehler && !stücklistenpreisSteht && !ausEK) {
            // A price group row settles the price even at 0, which is why `gruppe` is tracked
            // apart from the amount. The quantity scale is asked only when there is no such row.
            gruppe = PreisgruppenPreisErmitteln(nummer, kontext.KundenPreisgruppe, preis);
            if (!gruppe) fehler = !MengenpreisErmitteln(menge, nummer, preis);
        }
        // The article's own price is in the main currency, so `ausEK` is taken back and the
        // conversion applies again, for example when the line's EK was empty.
        if (fehler || (preis == Currency() && !gruppe)) {
            preis = artikel->preis;
            ausEK = false;
        }
        zeile.ArtikelPreisNormalVK = preis;
        ohnePreis = preis == Currency() && !gruppe;
        double rabatt = 0;
        // The discount in force: the one typed, in the pass that applies it;
        // else the supplier's or the customer's of now, never the one the
        // line carries from an earlier pass or an earlier customer.
        if (!artikel->ohneKundenRabatt && preis != Currency()) {
            // OhneKundenRabatt also shuts out a typed discount, since this block is then skipped.
            rabatt = kontext.KundenRabatt;
            if (!kontext.RabattManuell)
                if (const std::optional<double> lieferant = lieferantenRabatt(kontext.KontoNr, artikel->lieferantenNrArtikel))
                    rabatt = *lieferant;
        }
        if (rabatt > 0) {
            zeile.Rabatt = rabatt;
            // Example: 80.00 at 25 per cent loses 20.00 and becomes 60.00. At 100 per cent the
            // price is 0 and is still written, because `ohnePreis` was settled before the
            // discount.
            preis -= Currency::fromDouble(preis.toDouble() * rabatt / 100);
        } else if (artikel->ohneKundenRabatt || preis != Currency() || gruppe) {
            zeile.Rabatt.reset();
        }
    } else {
        // A special price is final, so no discount may stay on the line beside it.
        zeile.Rabatt.reset();
    }
    if (ohnePreis) return;
    // Conversion follows the discount and rounding comes last, so the discounted amount is rounded
    // to the wanted decimals once, in the transaction's currency.
    if (!ausEK) VorgangswährungUmrechnen(preis, kontext.Währung);
    (bruttoModus ? zeile.EinzelPreisBrutto : zeile.EinzelPreisNetto) = preis.roundHalfUp(preisdezimalstellen);
}

std::optional<Currency> StücklistenpreisErmitteln(const QString& nummer, float menge, Currency& ekSumme,
                                                  QString* komponententext) {
    try {
        // An article without components, the common case, needs no query.
        jet::Recordset& komponenten = Suchtabelle(QStringLiteral("Stückliste"), QStringLiteral("HauptArtikelNr"));
        komponenten.Seek(QStringLiteral("="), {nummer});
        // No components gives a price of 0 and leaves `ekSumme` as passed in; only an error gives
        // no value. The caller depends on that difference.
        if (komponenten.NoMatch()) return Currency();
        jet::Recordset stückliste = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT * FROM Stückliste WHERE HauptArtikelNr = %1 ORDER BY LfdNr").arg(sql::quoted(nummer)),
            jet::dbOpenDynaset, jet::dbReadOnly);
        const std::optional<Currency> preis =
            StücklistenPreisBerechnen(stückliste, Currency(), ekSumme, false, komponententext, menge);
        stückliste.Close();
        return preis;
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("Stückliste"), fehler);
        return std::nullopt;
    }
}

} // namespace zarfin
