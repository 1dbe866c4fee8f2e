/*
 * Calculates the amounts of a transaction's lines and its totals. Both entry points drive
 * Summenlauf, which walks the lines in order and carries the running sums: ZeileBerechnen replays
 * the earlier lines to work out one row in edit, while VorgangBerechnen goes through all lines,
 * rewrites the calculated ones and closes the pass with VAT, shipping and grand totals. Line order
 * therefore decides the result. Settings come in as one object, which
 * AktuelleBerechnungseinstellungen fills from the program-wide values.
 */
#include "transactions/VorgangBerechnen.h"

#include "core/Ausdruck.h"
#include "core/ZahlenFormate.h"
#include "database/Feldbereiche.h"
#include "database/FirmenEinstellungen.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "transactions/Betragsrundung.h"

#include <cmath>

namespace zarfin {

using jet::Currency;

namespace {

struct Paar {
    Currency netto;
    Currency brutto;
};

// A line without a key counts as key 0, which is a valid key with sums of its own.
int schlüssel(const Vorgangszeile& z) { return z.UStSchlüssel.value_or(0); }
Currency nz(const std::optional<Currency>& v) { return v.value_or(Currency()); }

// The kinds whose amount counts toward the tax base.
bool zähltZurSteuerbasis(const QString& art) { return art.size() <= 1 && QStringLiteral("AT+-").contains(art); }

// An unknown key gives a rate of 0 instead of an index outside the array.
float satz(const Berechnungseinstellungen& e, int k) { return UStSchlüsselGültig(k) ? e.UStSätze[std::size_t(k)] : 0.0f; }

// The working state of one totals pass; every rule of a line kind lives here,
// so that the row in edit and the stored lines are computed alike.
class Summenlauf {
public:
    explicit Summenlauf(const Berechnungseinstellungen& e) : e_(&e) {}

    // Counts for every kind of line. Once one line has a discount other than 0, the flag stays set
    // for the whole pass.
    void gewichtUndRabatt(const Vorgangszeile& z) {
        gewicht_ += z.ArtikelGesamtGewicht.value_or(0.0f);
        if (!rabatt_ && z.Rabatt && *z.Rabatt != 0) rabatt_ = true;
    }

    // The rule of the line's kind: rewrites "+", "-", "Z" and "S" lines and
    // moves the running sums and the base of the next percentage line.
    void artRegel(Vorgangszeile& z) {
        const QString art = ZeilenartGroß(z);
        const int k = schlüssel(z);
        const bool gültig = UStSchlüsselGültig(k);
        if (art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag) {
            // A percentage line keeps its percentage in the quantity field. With a base of 200.00
            // net, a "-" line of 10 gives 200 / 100 * 10 * -1 = -20.00.
            const double p = z.Liefermenge.value_or(0.0);
            z.EinzelPreisNetto.reset();
            z.EinzelPreisBrutto.reset();
            if (p != 0) {
                const double vorzeichen = art == Zeilenarten::Abschlag ? -1.0 : 1.0;
                z.GesamtPreisNetto = runden(bezug_.netto.toDouble() / 100 * p * vorzeichen);
                z.GesamtPreisBrutto = runden(bezug_.brutto.toDouble() / 100 * p * vorzeichen);
                // The base is used up: a second percentage line directly after this one gets 0.00,
                // until an article, text or sum line sets a new base. A line without a percentage
                // leaves the base in place.
                bezug_ = {};
            } else {
                z.GesamtPreisNetto.reset();
                z.GesamtPreisBrutto.reset();
            }
            z.ArtikelNr = QStringLiteral("");
            z.Bestellmenge.reset();
            // Added after its amounts are set, so that later subtotals and sums include the
            // surcharge or reduction.
            if (gültig) addieren(k, z);
        } else if (art == Zeilenarten::Artikel || art == Zeilenarten::Text) {
            if (gültig) addieren(k, z);
            // A line without an amount, such as a plain text line, leaves the base alone, so a
            // percentage line below it still refers to the article above.
            if (z.GesamtPreisNetto) {
                bezug_.netto = *z.GesamtPreisNetto;
                bezugSchlüssel_ = z.UStSchlüssel;
            }
            if (z.GesamtPreisBrutto) bezug_.brutto = *z.GesamtPreisBrutto;
        } else if (art == Zeilenarten::Zwischensumme || art == Zeilenarten::Summe) {
            if (gültig) {
                // A sum line covers only lines with its own VAT key: "Z" takes what was added
                // since the last "Z" of that key, "S" everything since the start. Articles of 100
                // and 50, "Z", an article of 20, "Z", "S" give 150, 20 and 170. Sum lines are
                // never added themselves, so nothing counts twice.
                const Paar wert = art == Zeilenarten::Zwischensumme ? zwischen_[k] : summe_[k];
                z.GesamtPreisNetto = wert.netto.roundHalfUp(e_->Betragsdezimalstellen);
                z.GesamtPreisBrutto = wert.brutto.roundHalfUp(e_->Betragsdezimalstellen);
                if (art == Zeilenarten::Zwischensumme) zwischen_[k] = {};
            }
            z.Liefermenge.reset();
            z.Bestellmenge.reset();
            z.EinzelPreisNetto.reset();
            z.EinzelPreisBrutto.reset();
            z.PreisProMenge.reset();
            z.Formel = QStringLiteral("");
            z.ArtikelNr = QStringLiteral("");
            // The sum becomes the base, so a "+" line of 10 after a subtotal of 150.00 gives
            // 15.00.
            bezug_ = {nz(z.GesamtPreisNetto), nz(z.GesamtPreisBrutto)};
            bezugSchlüssel_ = z.UStSchlüssel;
        }
    }

    // A line that could not be rewritten (locked elsewhere) counts with its
    // stored amounts; the base and the subtotal move as for a rewritten line.
    void gesperrteZeile(const Vorgangszeile& z) {
        const QString art = ZeilenartGroß(z);
        const int k = schlüssel(z);
        const bool gültig = UStSchlüsselGültig(k);
        if (art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag) {
            // Uses up the base exactly when artRegel would, but leaves the stored amounts as they
            // are.
            if (z.Liefermenge.value_or(0.0) != 0) bezug_ = {};
            if (gültig) addieren(k, z);
        } else if (art == Zeilenarten::Zwischensumme || art == Zeilenarten::Summe) {
            if (gültig && art == Zeilenarten::Zwischensumme) zwischen_[k] = {};
            bezug_ = {nz(z.GesamtPreisNetto), nz(z.GesamtPreisBrutto)};
            bezugSchlüssel_ = z.UStSchlüssel;
        } else {
            // artRegel changes nothing in these kinds and only moves the sums; the copy is there
            // because it takes a line it may write to.
            Vorgangszeile kopie = z;
            artRegel(kopie);
        }
    }

    // The VAT key of the line whose amount is the base of the next percentage line.
    const std::optional<std::int16_t>& bezugSchlüssel() const { return bezugSchlüssel_; }

    // Tax base, purchase, normal-price and commission totals of a line that
    // counts toward them: kinds A, T, "+", "-" and the empty kind.
    void summenZählen(const Vorgangszeile& z) {
        // Must run after artRegel, because it reads the totals written there.
        if (!zähltZurSteuerbasis(ZeilenartGroß(z))) return;
        const int k = schlüssel(z);
        // Without a valid key the amount has no tax base to go to, though purchase and commission
        // still count. ZeileOhneSteuersatz finds such lines.
        if (UStSchlüsselGültig(k))
            steuerbasis_[k] += nz(e_->BruttoModus ? z.GesamtPreisBrutto : z.GesamtPreisNetto);
        const double menge = MengeJePreiseinheit(z.Liefermenge.value_or(0.0), z.PreisProMenge);
        ek_ += Currency::fromDouble(menge * nz(z.EK).toDouble());
        normalVK_ += Currency::fromDouble(menge * nz(z.ArtikelPreisNormalVK).toDouble());
        provision1_ += provision(z, z.Provision);
        provision2_ += provision(z, z.Provision2);
    }

    // Rounds each key's base once and takes the VAT from the rounded figure, not line by line. At
    // 19 %, a gross base of 119.00 contains 119 * 19 / 119 = 19.00, and a net base of 100.00 adds
    // 19.00. The other side is then a plain sum or difference, so net plus VAT equals gross for
    // each key.
    Vorgangssummen abschließen(const Versandangaben& versand) const {
        Vorgangssummen s;
        const int d = e_->Betragsdezimalstellen;
        for (std::size_t i = 0; i < 5; ++i) {
            const Currency basis = steuerbasis_[i].roundHalfUp(d);
            const double r = e_->UStSätze[i];
            Currency ust;
            if (basis != Currency() && r != 0)
                ust = runden(e_->BruttoModus ? basis.toDouble() * r / (100 + r) : basis.toDouble() / 100 * r);
            // Comes before net or gross is derived, otherwise the three amounts of a key would no
            // longer add up.
            if (e_->Rundung05Aktiv) ust = BetragRunden05(ust);
            s.USt[i] = ust;
            if (e_->BruttoModus) {
                s.Brutto[i] = basis;
                s.Netto[i] = basis - ust;
            } else {
                s.Netto[i] = basis;
                s.Brutto[i] = basis + ust;
            }
        }
        s.GesamtGewicht = gewicht_;
        // The order matters: the weight must be set before, as the charge depends on it, and the
        // grand totals must follow, as shipping is added to the amounts of its VAT key.
        versandAnwenden(s, versand);
        for (std::size_t i = 0; i < 5; ++i) {
            s.GesamtNetto += s.Netto[i];
            s.GesamtUSt += s.USt[i];
            s.GesamtBrutto += s.Brutto[i];
        }
        s.GesamtEK = ek_;
        s.GesamtProvision = provision1_;
        s.GesamtProvision2 = provision2_;
        s.RabattVorhanden = rabatt_;
        s.ArtikelPreisNormalVK = normalVK_;
        return s;
    }

private:
    Currency runden(double wert) const { return GeldAusDouble(wert, e_->Betragsdezimalstellen); }

    // The key must be checked by the caller, since it is used as an index. Both stores get the
    // amount; only the subtotal is emptied again by a "Z" line.
    void addieren(int k, const Vorgangszeile& z) {
        const Paar betrag{nz(z.GesamtPreisNetto), nz(z.GesamtPreisBrutto)};
        for (Paar* speicher : {&summe_[k], &zwischen_[k]}) {
            speicher->netto += betrag.netto;
            speicher->brutto += betrag.brutto;
        }
    }

    Currency provision(const Vorgangszeile& z, const std::optional<std::int16_t>& schlüssel) const {
        // A missing key or one outside 0 to 199 earns no commission.
        if (!schlüssel || *schlüssel < 0 || *schlüssel > 199) return {};
        // Rates are held as float; rounding to four places removes the noise, so that 2.3 does not
        // enter as 2.29999995.
        const double rate = std::round(double(e_->ProvisionsSätze[std::size_t(*schlüssel)]) * 10000) / 10000;
        const Currency netto = nz(z.GesamtPreisNetto);
        if (netto == Currency() || rate == 0) return {};
        double basis = netto.toDouble();
        // Mode 0 pays on the margin, any other mode on the net amount. For 200.00 net, 2 pieces
        // bought at 60.00 each and a rate of 5, that is 80 * 5 / 100 = 4.00 against 10.00.
        if (e_->ProvisionUmsatzModus == 0)
            basis -= MengeJePreiseinheit(z.Liefermenge.value_or(0.0), z.PreisProMenge) * nz(z.EK).toDouble();
        return Currency::fromDouble(basis * rate / 100);
    }

    // A credit (goods total below 0) credits shipping as an invoice of the same
    // goods charges it: the charge is found from the magnitudes and counts
    // negative. A credit note takes only what its header states.
    void versandAnwenden(Vorgangssummen& s, const Versandangaben& v) const {
        Currency netto, ust, brutto;
        if (v.Sichtbar) {
            const int k = v.VorgabeUSt;
            const double r = satz(*e_, k);
            Currency warenwert;
            // Still the goods alone, because shipping is added to these amounts only at the end.
            for (const Currency& n : s.Netto) warenwert += n;
            const bool gutschrift = warenwert < Currency();
            if (e_->VersandKostenManuellAktiv || v.Gutschrift) {
                // Taking the magnitude first makes the charge negative whichever sign the header
                // holds: 5.00 and -5.00 both become -5.00.
                netto = gutschrift ? -v.VersandNetto.abs() : v.VersandNetto;
                brutto = gutschrift ? -v.VersandBrutto.abs() : v.VersandBrutto;
                // With a taxed key, the side that leads in the current mode is kept and the other
                // recalculated from it. Key 0 means no VAT, so both sides become equal.
                if (k > 0) {
                    if (e_->BruttoModus) {
                        ust = runden(brutto.toDouble() * r / (100 + r));
                        netto = brutto - ust;
                    } else {
                        ust = runden(netto.toDouble() / 100 * r);
                        brutto = netto + ust;
                    }
                } else if (k == 0) {
                    if (e_->BruttoModus)
                        netto = brutto;
                    else
                        brutto = netto;
                }
            } else {
                // The weight of a credit is negated because the table gives no cost for a weight
                // of 0 or less. Costs from the table are net in both modes.
                netto = VersandkostenBerechnen(gutschrift ? -s.GesamtGewicht : s.GesamtGewicht, e_->Versandkostentabelle);
                if (netto > Currency()) {
                    ust = runden(netto.toDouble() / 100 * r);
                    brutto = netto + ust;
                } else {
                    netto = {};
                }
                // Below the limit the fixed charge replaces the one from the table. With a limit
                // of 50.00, goods of 49.99 net pay VersandKosten and goods of 50.00 pay by weight;
                // a limit of 0 switches this off.
                if (v.VersandBisNetto > Currency() && warenwert.abs() < v.VersandBisNetto) {
                    netto = v.VersandKosten;
                    if (k > 0) ust = runden(netto.toDouble() / 100 * r);
                    brutto = netto + ust;
                }
                if (gutschrift) {
                    netto = -netto;
                    ust = -ust;
                    brutto = -brutto;
                }
            }
            if (UStSchlüsselGültig(k)) {
                s.Netto[std::size_t(k)] += netto;
                s.USt[std::size_t(k)] += ust;
                s.Brutto[std::size_t(k)] += brutto;
            }
        }
        s.VersandNetto = netto;
        s.VersandUSt = ust;
        s.VersandBrutto = brutto;
    }

    // A pointer rather than a reference, so that a pass can be assigned: VorgangBerechnen puts
    // back an earlier state that way. The settings must outlive the pass.
    const Berechnungseinstellungen* e_;
    Paar bezug_;
    std::optional<std::int16_t> bezugSchlüssel_;
    std::array<Paar, 5> summe_{};
    std::array<Paar, 5> zwischen_{};
    std::array<Currency, 5> steuerbasis_{};
    float gewicht_ = 0;
    bool rabatt_ = false;
    Currency ek_, normalVK_, provision1_, provision2_;
};

// The kinds whose amounts follow from the lines above them, not from a quantity and a unit price.
bool wirdBerechnet(const QString& art) {
    return art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag || art == Zeilenarten::Zwischensumme ||
           art == Zeilenarten::Summe;
}

// The main or derived price from the other one: gross = net + r % of net,
// net = gross - the VAT contained in it.
double mitSatz(double wert, double r, bool zuBrutto) { return zuBrutto ? wert + r * (wert / 100) : wert - wert * r / (100 + r); }

} // namespace

Berechnungseinstellungen AktuelleBerechnungseinstellungen() {
    Berechnungseinstellungen e;
    e.UStSätze = UStSätze;
    e.BruttoModus = BruttoModus;
    e.Rundung05Aktiv = Rundung05Aktiv;
    e.ProvisionsSätze = ProvisionsSätze;
    e.ProvisionUmsatzModus = ProvisionUmsatzModus;
    e.VersandKostenManuellAktiv = VersandkostenManuellAktiv;
    e.Versandkostentabelle = VersandkostenTabelle;
    // Amounts and unit prices take their decimals from different formats, so a unit price can keep
    // more places than a total.
    e.Betragsdezimalstellen = FormatDezimalstellen(ZahlenFormate[0], 2);
    e.Preisdezimalstellen = FormatDezimalstellen(ZahlenFormate[2], PreisDezimalstellen);
    return e;
}

QString SummenNichtBerechenbar(const std::exception& fehler) {
    return jet::errorMessage(QStringLiteral("Die Summen des Vorgangs lassen sich nicht berechnen: Ein Betrag ginge über "
                                            "das hinaus, was ein Betrag fassen kann. Bitte prüfen Sie Mengen, Preise, "
                                            "Rabatte und die Prozentwerte der Provisionsschlüssel."),
                             fehler, QStringLiteral("\r\r"));
}

// The names are the keys under which the totals reach the header, so they must match its fields.
// The loop index is the VAT key: key 2 fills Netto2, USt2 and Brutto2.
QList<std::pair<QString, QVariant>> Summenfelder(const Vorgangssummen& s) {
    QList<std::pair<QString, QVariant>> felder;
    for (std::size_t i = 0; i < 5; ++i) {
        const QString n = QString::number(i);
        felder.append({QStringLiteral("Netto") + n, s.Netto[i].toDouble()});
        felder.append({QStringLiteral("USt") + n, s.USt[i].toDouble()});
        felder.append({QStringLiteral("Brutto") + n, s.Brutto[i].toDouble()});
    }
    const std::pair<const char*, Currency> beträge[] = {
        {"GesamtNetto", s.GesamtNetto},         {"GesamtUSt", s.GesamtUSt},
        {"GesamtBrutto", s.GesamtBrutto},       {"GesamtEK", s.GesamtEK},
        {"GesamtProvision", s.GesamtProvision}, {"GesamtProvision2", s.GesamtProvision2},
        {"VersandNetto", s.VersandNetto},       {"VersandUSt", s.VersandUSt},
        {"VersandBrutto", s.VersandBrutto},     {"ArtikelPreisNormalVK", s.ArtikelPreisNormalVK}};
    for (const auto& [feld, betrag] : beträge) felder.append({QString::fromUtf8(feld), betrag.toDouble()});
    felder.append({QStringLiteral("GesamtGewicht"), double(s.GesamtGewicht)});
    felder.append({QStringLiteral("RabattVorhanden"), s.RabattVorhanden});
    return felder;
}

jet::Currency VersandkostenBerechnen(float gewicht, const QList<VersandkostenZeile>& tabelle) {
    Currency kosten;
    if (gewicht <= 0) return kosten;
    for (const VersandkostenZeile& zeile : tabelle) {
        // Stops at the first row that is too heavy, so the table must be sorted by rising weight.
        // With rows from 0 at 4.00, from 5 at 7.00 and from 10 at 12.00, a weight of 5 costs 7.00
        // and 4.9 costs 4.00. A weight below the first row costs nothing.
        if (gewicht < zeile.gewicht.value_or(0.0f)) break;
        kosten = zeile.kosten.value_or(Currency());
    }
    return kosten > Currency() ? kosten : Currency();
}

Vorgangsberechnung VorgangBerechnen(std::vector<Vorgangszeile>& zeilen, const Versandangaben& versand,
                                    const Berechnungseinstellungen& e, bool ZeilenNeuNummerieren,
                                    const ZeileInBearbeitung* bearbeitung, const Zeilenspeicher& speichern) {
    // The cost table and the two shipping limits of the header are converted once, then the
    // function calls itself. Clearing Kurs makes the second call take the normal path; otherwise
    // the amounts would be converted again. Line amounts and the header's stated shipping are left
    // as they are.
    if (versand.Kurs.fremd) {
        Berechnungseinstellungen umgerechnet = e;
        for (VersandkostenZeile& zeile : umgerechnet.Versandkostentabelle)
            if (zeile.kosten) zeile.kosten = versand.Kurs.inBelegwährung(*zeile.kosten);
        Versandangaben inBelegwährung = versand;
        inBelegwährung.VersandBisNetto = versand.Kurs.inBelegwährung(versand.VersandBisNetto);
        inBelegwährung.VersandKosten = versand.Kurs.inBelegwährung(versand.VersandKosten);
        inBelegwährung.Kurs = {};
        return VorgangBerechnen(zeilen, inBelegwährung, umgerechnet, ZeilenNeuNummerieren, bearbeitung, speichern);
    }
    Vorgangsberechnung ergebnis;
    Summenlauf lauf(e);
    // Stays 0 when no row is in edit or the row is new, as then no stored line is to be replaced.
    const std::int16_t nrInBearbeitung = bearbeitung && !bearbeitung->neu ? bearbeitung->zeile.ZeilenNr : 0;
    std::int16_t zähler = 1;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        Vorgangszeile& z = zeilen[i];
        lauf.gewichtUndRabatt(z);
        if (nrInBearbeitung != 0 && z.ZeilenNr == nrInBearbeitung) {
            // The grid's cells count, computed by the same rule as once stored.
            Vorgangszeile inBearbeitung = bearbeitung->zeile;
            // Works on a copy: the row in edit moves sums and base for the lines below, but is
            // neither stored nor reported as changed.
            lauf.artRegel(inBearbeitung);
            lauf.summenZählen(inBearbeitung);
            continue;
        }
        const Vorgangszeile vorher = z;
        std::optional<Summenlauf> davor;
        // Only a store callback can refuse a line, so only then is a state to return to needed. It
        // is taken after the weight was counted, which therefore survives the return.
        if (speichern) davor = lauf;
        // The counter has 16 bits: past 32767 it turns negative, and the remaining lines keep
        // their old numbers.
        if (ZeilenNeuNummerieren && zähler > 0) z.ZeilenNr = zähler++;
        lauf.artRegel(z);
        // Unchanged lines are not stored. Without a callback each change counts as accepted and is
        // listed for the caller.
        if (!(z == vorher)) {
            if (!speichern || speichern(i, z)) {
                ergebnis.geänderteZeilen.push_back(i);
            } else {
                z = vorher;
                // The rule has already moved the sums with the new amounts. They are taken back
                // before the line counts again with its stored ones, otherwise it would be in the
                // subtotals twice.
                lauf = *davor;
                lauf.gesperrteZeile(z);
            }
        }
        lauf.summenZählen(z);
    }
    // A new row is not among the lines yet. Its amounts count as they stand, so ZeileBerechnen
    // must have run on it before.
    if (bearbeitung && bearbeitung->neu) lauf.summenZählen(bearbeitung->zeile);
    ergebnis.summen = lauf.abschließen(versand);
    return ergebnis;
}

// Returns the message for the first line whose amount would drop out of the tax base, and nothing
// when all lines are in order. Sum lines are passed over, because they do not count toward the
// base anyway.
std::optional<QString> ZeileOhneSteuersatz(const std::vector<Vorgangszeile>& zeilen) {
    for (const Vorgangszeile& z : zeilen) {
        const int k = schlüssel(z);
        if (UStSchlüsselGültig(k) || !zähltZurSteuerbasis(ZeilenartGroß(z))) continue;
        const QString artikel = z.ArtikelNr.isEmpty() ? QString() : QStringLiteral(" (Artikel %1)").arg(z.ArtikelNr);
        return QStringLiteral("Zeile %1%2 hat den USt-Schlüssel %3, zu dem es keinen Steuersatz gibt: ihr Betrag "
                              "fehlte in den Summen.\r\rBitte geben Sie in ihrer Spalte \u201EUSt\u201C einen "
                              "Schlüssel von 0 bis %4 ein.")
            .arg(z.ZeilenNr)
            .arg(artikel)
            .arg(k)
            .arg(UStSchlüsselAnzahl - 1);
    }
    return std::nullopt;
}

// For prices that apply to several pieces: 250 pieces priced per 100 give 2.5. A missing or zero
// unit means a price per piece.
double MengeJePreiseinheit(double menge, const std::optional<double>& preisProMenge) {
    const double einheit = preisProMenge.value_or(0.0);
    return einheit != 0 ? menge / einheit : menge;
}

void ZeileBerechnen(Vorgangszeile& zeile, Zeilenspalte spalte, const std::vector<Vorgangszeile>& gespeicherte,
                    const Berechnungseinstellungen& e) {
    const QString art = ZeilenartGroß(zeile);
    if (wirdBerechnet(art)) {
        Summenlauf lauf(e);
        for (const Vorgangszeile& früher : gespeicherte) {
            // The stored lines must be in order of their numbers. The row itself and those below
            // it are left out, as they must not affect its base; a row without a number yet comes
            // after all of them.
            if (zeile.ZeilenNr > 0 && früher.ZeilenNr >= zeile.ZeilenNr) break;
            Vorgangszeile kopie = früher;
            lauf.artRegel(kopie);
        }
        // A percentage line whose percentage was typed takes the VAT key of its base.
        const bool prozent = art == Zeilenarten::Aufschlag || art == Zeilenarten::Abschlag;
        if (prozent && spalte == Zeilenspalte::Liefermenge && lauf.bezugSchlüssel()) zeile.UStSchlüssel = lauf.bezugSchlüssel();
        // Runs after the VAT key is set, because the key decides which sums the line reads or
        // joins.
        lauf.artRegel(zeile);
        return;
    }
    const int k = schlüssel(zeile);
    const double r = satz(e, k);
    const bool brutto = e.BruttoModus;
    // The leading side is gross in gross mode and net otherwise; the derived side is worked out
    // from it. The references let one set of formulas serve both modes.
    std::optional<Currency>& einzel = brutto ? zeile.EinzelPreisBrutto : zeile.EinzelPreisNetto;
    std::optional<Currency>& gesamt = brutto ? zeile.GesamtPreisBrutto : zeile.GesamtPreisNetto;
    std::optional<Currency>& einzelAbgeleitet = brutto ? zeile.EinzelPreisNetto : zeile.EinzelPreisBrutto;
    std::optional<Currency>& gesamtAbgeleitet = brutto ? zeile.GesamtPreisNetto : zeile.GesamtPreisBrutto;
    // A new VAT key changes neither the leading price nor its total, only the derived side below.
    if (spalte != Zeilenspalte::UStSchlüssel) {
        double q = zeile.Liefermenge.value_or(0.0);
        const double gewicht = double(zeile.ArtikelEinzelGewicht.value_or(0.0f)) * q;
        zeile.ArtikelGesamtGewicht = float(std::round(gewicht * 1000) / 1000);
        // The formula is a factor on the quantity: "2*3" with a quantity of 4 gives 24. One that
        // cannot be evaluated is ignored. The weight above uses the quantity without this factor.
        if (!zeile.Formel.trimmed().isEmpty())
            if (const std::optional<double> faktor = AusdruckBerechnen(zeile.Formel)) q = *faktor * q;
        q = MengeJePreiseinheit(q, zeile.PreisProMenge);
        // A text line with a price but no quantity counts once instead of giving 0.00.
        if (art == Zeilenarten::Text && q == 0) q = 1;
        // The user typed the derived unit price, so the leading one is calculated back from it:
        // 119.00 gross at 19 % gives 100.00 net. The derived price is then worked out again from
        // the rounded result.
        if (spalte == Zeilenspalte::EinzelPreisAbgeleitet) {
            if (einzelAbgeleitet)
                einzel = r == 0 ? *einzelAbgeleitet
                                : GeldAusDouble(mitSatz(einzelAbgeleitet->toDouble(), r, brutto),
                                                e.Preisdezimalstellen);
            else
                einzel.reset();
        }
        if (einzel) {
            gesamt = GeldAusDouble(einzel->toDouble() * q, e.Betragsdezimalstellen);
            if (e.Rundung05Aktiv) gesamt = BetragRunden05(*gesamt);
        } else {
            // Without a unit price the total is empty, not zero.
            gesamt.reset();
        }
    }
    const auto abgeleitet = [&](const std::optional<Currency>& haupt, int stellen) -> std::optional<Currency> {
        if (!haupt) return std::nullopt;
        if (r == 0) return haupt;
        return GeldAusDouble(mitSatz(haupt->toDouble(), r, !brutto), stellen);
    };
    // Taken from the total, not from the derived unit price times quantity, so that rounding does
    // not add up. Three pieces at 0.33 net and 19 % give 0.99 net and 1.18 gross; three times the
    // rounded 0.39 would be 1.17.
    gesamtAbgeleitet = abgeleitet(gesamt, e.Betragsdezimalstellen);
    einzelAbgeleitet = abgeleitet(einzel, e.Preisdezimalstellen);
    if (e.Rundung05Aktiv && gesamtAbgeleitet) gesamtAbgeleitet = BetragRunden05(*gesamtAbgeleitet);
}

} // namespace zarfin
