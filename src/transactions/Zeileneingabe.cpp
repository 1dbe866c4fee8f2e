/*
 * Recomputes one line of a transaction after a cell of it has changed, and reads and inserts the
 * stored rows this needs. ZeileNachSpalte picks the pass by field name; a new article number fills
 * the line first, then goes through the same quantity pass as a changed quantity, which finds the
 * price and lets ZeileBerechnen derive the amounts. The passes change only the Vorgangszeile
 * handed in and take everything else from the Zeilenumfeld, including callbacks that may be unset.
 * ZeilenBereich reruns these passes on copies to find which values can be computed. Only
 * ZeileEinfügen writes to the database, in its own transaction.
 */
#include "transactions/Zeileneingabe.h"

#include "transactions/Zeilenmitnahme.h"

#include "core/Preise.h"
#include "core/TextHilfen.h"
#include "database/Transaktion.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "database/HauptDatenbank.h"
#include "transactions/Betragsrundung.h"
#include "transactions/Zeilenmitnahme.h"

#include <cmath>

namespace zarfin {

using jet::Currency;

namespace {

// Field names such as UStSchlüssel hold umlauts, so the literal is decoded as UTF-8 before the
// comparison.
bool ist(const QString& feld, const char* name) { return feld.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0; }

// The price that leads in the current mode, returned by reference so that the caller can assign
// it; the other one is derived from it.
std::optional<Currency>& hauptpreis(Vorgangszeile& z, bool brutto) { return brutto ? z.EinzelPreisBrutto : z.EinzelPreisNetto; }

double zahl(const QVariant& wert) { return wert.isNull() ? 0.0 : wert.toDouble(); }

void betragspass(Vorgangszeile& z, Zeilenspalte spalte, const Zeilenumfeld& u) {
    ZeileBerechnen(z, spalte, u.gespeicherte, u.einstellungen);
}

// The context of a line's pricing: a discount typed into the line replaces the
// customer's and the supplier's, in its own pass and every later one.
Preiskontext preiskontextDerZeile(const Vorgangszeile& z, const Preiskontext& kunde) {
    // Without a typed discount the customer's context serves as it is. Otherwise a copy is
    // changed, so that the discount typed here does not reach the other lines.
    if (!z.RabattGetippt) return kunde;
    Preiskontext kontext = kunde;
    // Rounded to two decimals, so 12.346 becomes 1234.6, then 1235, then 12.35. An emptied cell
    // counts as 0, which still replaces the customer's discount.
    kontext.KundenRabatt = Rabattsatz(std::round(z.Rabatt.value_or(0) * 100) / 100);
    kontext.RabattManuell = true;
    return kontext;
}

// `artikel`: the article's row as the pass has just read it, which the pricing then reads no second time.
void mengenpass(Vorgangszeile& z, const Zeilenumfeld& u, const Feldwerte* artikel = nullptr) {
    // Only article lines look up a price. Text, surcharge and discount lines keep the price they
    // have and recompute from the quantity; any other kind, such as a subtotal, is left untouched.
    const QString art = ZeilenartGroß(z);
    if (art == Zeilenarten::Artikel) {
        ArtikelpreisErmitteln(z, preiskontextDerZeile(z, u.preis), u.einstellungen.BruttoModus,
                              u.einstellungen.Preisdezimalstellen, artikel);
        // Starts from the unit price, not the quantity, because the price determination may just
        // have set a new one; it has to run first.
        betragspass(z, Zeilenspalte::EinzelPreis, u);
    } else if (art == Zeilenarten::Text || art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag) {
        betragspass(z, Zeilenspalte::Liefermenge, u);
    }
}

// Clears what the new kind cannot carry. The discount goes for every kind, while a change to an
// article line, or to a kind not named here, clears nothing else.
void zeilenartWechseln(Vorgangszeile& z, const Zeilenumfeld& u) {
    const QString art = z.Zeilenart;
    z.Rabatt.reset();
    z.RabattGetippt = false;
    const auto preiseLeeren = [&] {
        z.EinzelPreisNetto.reset();
        z.EinzelPreisBrutto.reset();
        z.ArtikelNr.clear();
        z.Bestellmenge.reset();
    };
    // A text line loses its quantities but keeps its prices and article number.
    if (art == Zeilenarten::Text) {
        z.Liefermenge.reset();
        z.Bestellmenge.reset();
    } else if (art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag) {
        // The delivered quantity stays, unlike for subtotals, because the quantity pass below
        // computes with it.
        preiseLeeren();
        z.Bezeichnung = art == Zeilenarten::Aufschlag ? u.texte.Aufschlag : u.texte.Rabatt;
        mengenpass(z, u);
    } else if (art == Zeilenarten::Zwischensumme || art == Zeilenarten::Summe) {
        preiseLeeren();
        z.Liefermenge.reset();
        z.PreisProMenge.reset();
        z.Formel.clear();
        z.Bezeichnung = art == Zeilenarten::Zwischensumme ? u.texte.Zwischensumme : u.texte.Summe;
        // Goes in through the VAT key column, as quantity and prices have just been emptied.
        betragspass(z, Zeilenspalte::UStSchlüssel, u);
    }
}

// Fills the line from the article's row. Price, purchase price and description are collected in
// locals first, since a parts list may replace all three before they are stored.
void artikelÜbernehmen(Vorgangszeile& z, const Feldwerte& a, const Zeilenumfeld& u) {
    // The number as the article spells it ("a-100" typed finds "A-100").
    z.ArtikelNr = a.wert("Nummer").toString();
    QString bezeichnung = a.wert("Bezeichnung").toString();
    const QVariant preisProMenge = a.wert("PreisProMenge");
    z.PreisProMenge = preisProMenge.isNull() ? std::nullopt : std::optional(preisProMenge.toDouble());
    z.Formel = a.wert("Formel").toString();
    z.RTFText = a.wert("RTFText").toString();
    z.Mengeneinheit = a.wert("Mengeneinheit").toString();
    const QVariant gewicht = a.wert("EinzelGewicht");
    z.ArtikelEinzelGewicht = gewicht.isNull() ? std::nullopt : std::optional(gewicht.toFloat());
    z.Warengruppe = a.wert("Warengruppe").toString();
    if (u.WarengruppeAlsSerienNr) z.SerienNr = z.Warengruppe;
    const double provision = zahl(a.wert("Provision"));
    // An article commission of 0 or Null means none of its own: with a default of 2, an article
    // holding 3 gives 3 and one holding 0 gives 2.
    z.Provision = std::int16_t(provision > 0 ? provision : u.VorgabeProvision);
    Currency ek = EinkaufspreisJePreiseinheit(u.EKMittel, a.wert("EK"), a.wert("EKMittel"), preisProMenge);
    // The article's VAT key counts only when the header's default is above 0; otherwise the line
    // keeps the key it has.
    if (u.VorgabeUSt > 0 && !a.wert("UStSchlüssel").isNull()) z.UStSchlüssel = std::int16_t(a.wert("UStSchlüssel").toInt());
    Currency preis = Currency::fromDouble(zahl(a.wert("Preis")));

    // Both flags must be set for the price to come from the parts list. Without a result from it,
    // the article's own price, purchase price and description stand.
    if (a.wert("StücklisteBenutzen").toBool() && a.wert("StücklisteEinsetzen").toBool()) {
        Currency ekSumme;
        QString text = bezeichnung;
        const std::optional<Currency> summe =
            StücklistenpreisErmitteln(a.wert("Nummer").toString(), float(z.Liefermenge.value_or(0)), ekSumme, &text);
        if (summe) {
            preis = *summe;
            ek = ekSumme;
            bezeichnung = text;
        }
    }
    // Both amounts are converted before either is stored, so the line holds them in the
    // transaction's currency.
    VorgangswährungUmrechnen(preis, u.preis.Währung);
    VorgangswährungUmrechnen(ek, u.preis.Währung);
    z.EK = ek;
    // Kind "B" is priced at the purchase price. It is already converted here, so it must not be
    // converted again.
    if (u.preis.Vorgangsart == QLatin1String("B")) preis = ek;
    // Only the leading price is set, rounded to the price decimals; the pass that übernehmen runs
    // afterwards derives the other.
    hauptpreis(z, u.einstellungen.BruttoModus) = GeldAusDouble(preis.toDouble(), u.einstellungen.Preisdezimalstellen);
    z.Bezeichnung = bezeichnung;
    // Comes before the quantity pass in übernehmen, so that price and amounts follow a quantity
    // the check has lowered.
    if (u.Bestandsprüfung) u.Bestandsprüfung(z);
}

// The line may hold a number that names nothing stored; the user is told so,
// and that the description and price of an earlier number stay.
QString unbekannteNummer(const Vorgangszeile& z, Zeilenliste liste) {
    if (liste == Zeilenliste::Textbausteine)
        return QStringLiteral("Textbaustein %1 ist nicht gespeichert.").arg(z.ArtikelNr) +
               (z.Bezeichnung.isEmpty() ? QString() : QStringLiteral(" Die Bezeichnung bleibt, wie sie war."));
    // The second sentence appears only if a description or price is there to stay.
    const bool bleibt = !z.Bezeichnung.isEmpty() || z.EinzelPreisNetto || z.EinzelPreisBrutto;
    return QStringLiteral("Artikel %1 ist nicht gespeichert.").arg(z.ArtikelNr) +
           (bleibt ? QStringLiteral(" Bezeichnung und Preis bleiben vom vorigen Artikel.") : QString());
}

// Takes over the row behind the typed number. The discount is dropped before the look-up, so it is
// gone even when the number is unknown; the other fields then stay and no pass runs.
void übernehmen(Vorgangszeile& z, Zeilenliste liste, const Zeilenumfeld& u) {
    z.Rabatt.reset();
    z.RabattGetippt = false;
    const std::optional<Feldwerte> zeile = u.Listenzeile ? u.Listenzeile(liste, z.ArtikelNr) : std::nullopt;
    if (!zeile) {
        if (u.NummerUnbekannt) u.NummerUnbekannt(unbekannteNummer(z, liste));
        return;
    }
    // The list that found the number says what it is: a number from the article
    // list on a line without kind makes it an article line.
    if (liste == Zeilenliste::Artikel && z.Zeilenart.trimmed().isEmpty()) z.Zeilenart = Zeilenarten::Artikel;
    // Asked only after an empty kind has been filled in, or a line without kind would be treated
    // as a text block.
    const bool artikel = ZeilenartGroß(z) == Zeilenarten::Artikel;
    if (artikel) {
        artikelÜbernehmen(z, *zeile, u);
    } else {
        z.Bezeichnung = zeile->wert("Text").toString();
        z.RTFText = zeile->wert("RTFText").toString();
    }
    // The row is passed on only when it came from the article list; with a null pointer the
    // pricing has to read the article itself.
    mengenpass(z, u, artikel && liste == Zeilenliste::Artikel ? &*zeile : nullptr);
}

} // namespace

Zeilenliste ZeilenlisteFür(const QString& zeilenart) {
    const QString art = zeilenart.toUpper();
    return art.isEmpty() || art == Zeilenarten::Artikel ? Zeilenliste::Artikel : Zeilenliste::Textbausteine;
}

QString ZeilenAbfrage(int VorgangNr) {
    return QStringLiteral("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1 ORDER BY ZeilenNr").arg(VorgangNr);
}

QString ListenAbfrage(Zeilenliste liste, bool NachNummer) {
    const QString basis =
        liste == Zeilenliste::Artikel ? QStringLiteral("SELECT * FROM Artikel") : QStringLiteral("SELECT * FROM Textbausteine");
    // Without the sort order the text ends at the table name, so ListenzeileLesen can append its
    // WHERE clause.
    return NachNummer ? basis + QStringLiteral(" ORDER BY Nummer") : basis;
}

QString AnschriftenAbfrage(bool Rechnungsanschrift, const QString& KontoNr) {
    return QStringLiteral("SELECT Anschrift FROM %1 WHERE OPKontoNr = %2 ORDER BY LfdNr")
        .arg(Rechnungsanschrift ? QStringLiteral("Rechnungsanschrift") : QStringLiteral("Lieferanschrift"),
             jet::sql::quoted(KontoNr));
}

// A failed look-up is logged and returned as no row, so callers cannot tell it from a number that
// is not stored.
std::optional<Feldwerte> ListenzeileLesen(Zeilenliste liste, const QString& nummer) {
    try {
        // The table kept open on its key answers at once; a query would be
        // prepared afresh for every number.
        jet::Recordset& satz = liste == Zeilenliste::Artikel ? ArtikelSatz : TextbausteineSatz;
        if (satz.isOpen()) {
            // This moves the shared recordset, so its position does not survive a call.
            satz.Seek(QStringLiteral("="), {nummer});
            return satz.NoMatch() ? std::nullopt : std::optional(Feldwerte::aus(satz));
        }
        jet::Recordset rs =
            HauptDatenbank.OpenRecordset(ListenAbfrage(liste) + " WHERE Nummer = " + jet::sql::quoted(nummer), jet::dbOpenSnapshot);
        return rs.Eof() ? std::nullopt : std::optional(Feldwerte::aus(rs));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ListenzeileLesen"), fehler);
        return std::nullopt;
    }
}

void KundenkonditionenLesen(Preiskontext& kontext) {
    // Reset first, so that an empty or unknown account does not keep the conditions of the one
    // before.
    kontext.KundenPreisgruppe = 0;
    kontext.KundenRabatt = 0;
    if (kontext.KontoNr.isEmpty()) return;
    try {
        jet::Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT Preisgruppe, ArtikelRabatt FROM Kunden WHERE OPKontoNr = " + jet::sql::quoted(kontext.KontoNr),
            jet::dbOpenSnapshot);
        if (rs.Eof()) return;
        // Read by position: the order of the columns in the SELECT must match.
        kontext.KundenPreisgruppe = std::int16_t(rs.value(0).toInt());
        kontext.KundenRabatt = Rabattsatz(rs.value(1));
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("KundenkonditionenLesen"), fehler);
    }
}

// Maps the field to its pass, which starts from the new value already in the row. An exception
// such as an overflow passes through and may leave the row half computed, which is why
// ZeilenBereich tries values on copies.
bool ZeileNachSpalte(Vorgangszeile& z, const QString& feld, Zeilenliste liste, const Zeilenumfeld& u) {
    const bool brutto = u.einstellungen.BruttoModus;
    if (ist(feld, "Zeilenart")) zeilenartWechseln(z, u);
    else if (ist(feld, "ArtikelNr")) {
        // An emptied number changes nothing: description and prices stay, and the totals need not
        // follow.
        if (z.ArtikelNr.isEmpty()) return false;
        übernehmen(z, liste, u);
    } else if (ist(feld, "Liefermenge")) mengenpass(z, u);
    else if (ist(feld, "Rabatt")) {
        // The typed discount replaces the customer's for this line only; an
        // emptied cell keeps the line without discount.
        z.RabattGetippt = true;
        mengenpass(z, u);
    } else if (ist(feld, "EinzelPreisNetto") || ist(feld, "EinzelPreisBrutto")) {
        // True when the typed price is the leading one. In gross mode EinzelPreisBrutto gives true
        // == true; in net mode EinzelPreisNetto gives false == false. The other price runs the
        // derived pass.
        const bool haupt = ist(feld, "EinzelPreisBrutto") == brutto;
        betragspass(z, haupt ? Zeilenspalte::EinzelPreis : Zeilenspalte::EinzelPreisAbgeleitet, u);
    } else if (ist(feld, "Formel")) betragspass(z, Zeilenspalte::Formel, u);
    else if (ist(feld, "PreisProMenge")) betragspass(z, Zeilenspalte::PreisProMenge, u);
    else if (ist(feld, "ArtikelEinzelGewicht")) betragspass(z, Zeilenspalte::ArtikelEinzelGewicht, u);
    else if (ist(feld, "UStSchlüssel")) betragspass(z, Zeilenspalte::UStSchlüssel, u);
    else return false;
    return true;
}

std::optional<jet::NumberRange> ZeilenBereich(const Vorgangszeile& zeile, const QString& feld, Zeilenliste liste,
                                             const Zeilenumfeld& umfeld) {
    // Tried quietly: no stock warning, no word about an unknown number.
    Zeilenumfeld still = umfeld;
    still.Bestandsprüfung = {};
    still.NummerUnbekannt = {};
    // Tries a value on a fresh copy of the line, so no attempt influences the next or the caller's
    // row.
    const auto rechnet = [&](double wert) {
        Vorgangszeile z = zeile;
        // A field that cannot be set as a number puts no limit on the value.
        if (!ZeilenfeldSetzen(z, feld, wert)) return true;
        try {
            ZeileNachSpalte(z, feld, liste, still);
            return true;
        } catch (const jet::JetError& fehler) {
            // Only an overflow means the value is too large; any other error is passed on to the
            // caller.
            if (fehler.number() != jet::kOverflow) throw;
            return false;
        }
    };
    QVariant getippt;
    for (const auto& [name, wert] : ZeilenWerte(zeile))
        if (name.compare(feld, Qt::CaseInsensitive) == 0) getippt = wert;
    // An empty cell or a value that computes needs no range, so the search runs only after a real
    // overflow.
    if (getippt.isNull() || rechnet(getippt.toDouble())) return std::nullopt;
    // The computation grows with the value's size: the widest whole value on each side, by halving.
    const auto grenze = [&](double richtung) {
        if (rechnet(richtung * input::kWidestNumber)) return richtung * input::kWidestNumber;
        // 0 is taken to compute without being tried. If the widest number were 16 and the limit 5,
        // the halving would try 8 (fails), 4 (works), 6 (fails) and 5 (works), then stop with 5.
        double gut = 0, schlecht = input::kWidestNumber;
        while (schlecht - gut > 1) {
            const double mitte = std::floor((gut + schlecht) / 2);
            (rechnet(richtung * mitte) ? gut : schlecht) = mitte;
        }
        return richtung * gut;
    };
    // Each side is searched separately, as the limits below and above 0 may differ.
    return jet::NumberRange{grenze(-1), grenze(1)};
}

// Sets both keys even for empty input; ZeileEinfügen relies on this when it dereferences them.
void NeueZeileVorbelegen(Vorgangszeile& z, const QVariant& VorgabeUSt, const QVariant& VorgabeProvision) {
    z.UStSchlüssel = std::int16_t(LeerZuNull(VorgabeUSt).toInt());
    z.Provision = std::int16_t(LeerZuNull(VorgabeProvision).toInt());
}

void ZeileEinfügen(jet::Database& db, int VorgangNr, std::int16_t ZeilenNr, const QVariant& VorgabeUSt,
                   const QVariant& VorgabeProvision) {
    // The lines move up and the new one goes in together, or not at all.
    database::Transaktion transaktion;
    jet::Recordset zeilen = db.OpenRecordset(
        QStringLiteral("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1 ORDER BY ZeilenNr").arg(VorgangNr),
        jet::dbOpenDynaset);
    std::vector<std::pair<std::int16_t, std::int16_t>> verschoben;
    // An empty transaction has no last record to move to, and its new line needs no room.
    if (zeilen.RecordCount() > 0) {
        // From the end backwards, so that no number is held twice meanwhile.
        zeilen.MoveLast();
        do {
            const int nr = zeilen.value("ZeilenNr").toInt();
            zeilen.Edit();
            zeilen.setValue("ZeilenNr", nr + 1);
            zeilen.Update();
            verschoben.emplace_back(std::int16_t(nr), std::int16_t(nr + 1));
            zeilen.MovePrevious();
        } while (!zeilen.Bof() && zeilen.value("ZeilenNr").toInt() >= ZeilenNr);
    }
    // Back-order links name lines by number, so they get the same shifts within this transaction;
    // otherwise they would point at the wrong lines.
    RückstandsverweiseUmnummerieren(VorgangNr, verschoben);
    Vorgangszeile neu;
    NeueZeileVorbelegen(neu, VorgabeUSt, VorgabeProvision);
    zeilen.AddNew();
    zeilen.setValue("ZeilenNr", int(ZeilenNr));
    zeilen.setValue("VorgangNr", VorgangNr);
    zeilen.setValue("UStSchlüssel", int(*neu.UStSchlüssel));
    zeilen.setValue("Provision", int(*neu.Provision));
    zeilen.Update();
    zeilen.Close();
    // An exception anywhere above skips this, so neither the shifted numbers nor the new line are
    // committed.
    transaktion.commit();
}

} // namespace zarfin
