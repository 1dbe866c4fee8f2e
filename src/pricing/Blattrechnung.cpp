/*
 * Reprices the lines of a transaction by calculation kind and hands the new unit prices back.
 * BlattzeilenLesen picks the lines and notes their positions, Füllen lays them out in Zeilen with
 * totals per kind in Arten, Berechnen applies each kind's rule and value, and
 * BlattpreiseÜbernehmen writes the prices back by position. Füllen also stores the opening values
 * in columns of their own, and Berechnen starts from these, so repeated runs do not build on each
 * other. The transaction's lines must not be inserted, removed or reordered between reading and
 * writing back.
 */
#include "pricing/Blattrechnung.h"

#include "database/HauptDatenbank.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "transactions/Betragsrundung.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/Vorgangszeile.h"

#include <cmath>

namespace zarfin {

using jet::Currency;

namespace {

Currency geld(const QVariant& wert) { return Currency::fromVariant(wert); }
double zahl(const QVariant& wert) { return wert.isNull() ? 0.0 : wert.toDouble(); }
QVariant alsWert(Currency betrag) { return betrag.toDouble(); }

// Profit over purchase value; empty when there is no purchase value.
QVariant spanne(Currency gewinn, Currency ek) {
    if (ek == Currency()) return {};
    // A fraction and not a percentage: a profit of 20 over 80 gives 0.25.
    return gewinn.toDouble() / ek.toDouble();
}

// 100 + p in the currency type, so p counts with four decimals, then the factor in double.
double faktor(double p) { return (Currency::fromInteger(100) + Currency::fromDouble(p)).toDouble() / 100; }

} // namespace

// The position of a name is its row in Arten and has to agree with Artzeile. Berechnen also finds
// a kind's lines by this text, so a changed name must match the one stored with the lines.
const QStringList& Kalkulationsarten() {
    static const QStringList arten{QStringLiteral("Ohne"), QStringLiteral("Material"), QStringLiteral("Lohn"),
                                   QStringLiteral("Fix")};
    return arten;
}

const QStringList& Rechenartnamen() {
    static const QStringList namen{QStringLiteral("Prozentual Basis VK"), QStringLiteral("Prozentual Basis EK"),
                                   QStringLiteral("Fixwert Basis VK"),    QStringLiteral("Fixwert Basis EK"),
                                   QStringLiteral("Zielwert VK"),         QStringLiteral("Zielwert Gewinn")};
    return namen;
}

// An empty or unknown kind lands in row 0, so every line is counted in some total.
int Artzeile(const QString& kalkulationsart) {
    if (kalkulationsart == u"Fix") return 3;
    if (kalkulationsart == u"Lohn") return 2;
    if (kalkulationsart == u"Material") return 1;
    return 0;
}

// Filling with no lines gives both tables their columns and Arten its four named rows before data
// arrives.
Blattrechnung::Blattrechnung(int preisdezimalstellen, int betragsdezimalstellen)
    : preisstellen_(preisdezimalstellen), betragsstellen_(betragsdezimalstellen) {
    Füllen({});
}

// Rebuilds both tables from scratch, which also drops the rules and values entered in Arten.
void Blattrechnung::Füllen(const std::vector<Blattzeile>& zeilen) {
    namespace A = Artspalte;
    namespace B = Blattspalte;
    Arten = grid::DatenArray(0, 3, 0, A::Anzahl - 1);
    Arten.setColumnType(A::Kalkulationsart, grid::DatenArray::Text);
    for (int c : {A::VKNetto, A::EK, A::Gewinn}) Arten.setColumnType(c, grid::DatenArray::Currency);
    for (int c : {A::Rechenart, A::Wert, A::Spanne}) Arten.setColumnType(c, grid::DatenArray::Zahl);
    for (int r = 0; r < 4; ++r) Arten.setValue(r, A::Kalkulationsart, Kalkulationsarten()[r]);

    // With no lines the upper row bound is -1, which makes an empty table.
    Zeilen = grid::DatenArray(0, qint64(zeilen.size()) - 1, 0, B::Anzahl - 1);
    for (int c : {B::Kalkulationsart, B::Text}) Zeilen.setColumnType(c, grid::DatenArray::Text);
    Zeilen.setColumnType(B::Fix, grid::DatenArray::Boolean);
    for (int c : {B::Menge, B::Spanne, B::PreisProMenge}) Zeilen.setColumnType(c, grid::DatenArray::Zahl);
    for (int c : {B::VKEinzel, B::VKGesamt, B::EK, B::Gewinn, B::EKEinzel})
        Zeilen.setColumnType(c, grid::DatenArray::Currency);

    for (qint64 r = 0; r < qint64(zeilen.size()); ++r) {
        const Blattzeile& z = zeilen[std::size_t(r)];
        const double menge = zahl(z.Liefermenge);
        const Currency ekEinzel = geld(z.EK);
        const Currency gesamt = geld(z.GesamtPreisNetto);
        const std::optional<double> preisProMenge =
            z.PreisProMenge.isNull() ? std::nullopt : std::optional(z.PreisProMenge.toDouble());
        // The purchase price is per unit, so the line's value needs the quantity counted in price
        // units. A Null PreisProMenge is handed on as none and not as 0.
        const Currency ek = Currency::fromDouble(ekEinzel.toDouble() * MengeJePreiseinheit(menge, preisProMenge));
        const Currency gewinn = gesamt - ek;
        Zeilen.setValue(r, B::Kalkulationsart, z.Kalkulationsart);
        // The kind "Fix" only sets the mark to begin with. Berechnen looks at the mark, and a
        // marked line of any kind keeps its prices.
        Zeilen.setValue(r, B::Fix, z.Kalkulationsart == u"Fix");
        Zeilen.setValue(r, B::Text, z.Bezeichnung.isNull() ? QString() : z.Bezeichnung.toString());
        Zeilen.setValue(r, B::Menge, menge);
        Zeilen.setValue(r, B::VKEinzel, alsWert(geld(z.EinzelPreisNetto)));
        Zeilen.setValue(r, B::VKGesamt, alsWert(gesamt));
        Zeilen.setValue(r, B::EK, alsWert(ek));
        Zeilen.setValue(r, B::Gewinn, alsWert(gewinn));
        Zeilen.setValue(r, B::Spanne, spanne(gewinn, ek));
        // Saves the opening values by column offset. This needs the columns from VKEinzel to
        // Gewinn and those from VKEinzelAlt on to run in the same order without gaps; Berechnen
        // copies them back with the same offset. Spanne is not saved because it follows from the
        // others.
        for (int c = B::VKEinzel; c <= B::Gewinn; ++c) Zeilen.setValue(r, c - B::VKEinzel + B::VKEinzelAlt, Zeilen.Value(r, c));
        Zeilen.setValue(r, B::EKEinzel, alsWert(ekEinzel));
        // The line's position in the transaction, needed to write its price back.
        Zeilen.setValue(r, B::Zeilenverweis, z.Zeilenverweis);
        // Null becomes 0 here, which Berechnen reads as a price for a single unit.
        Zeilen.setValue(r, B::PreisProMenge, zahl(z.PreisProMenge));

        const int art = Artzeile(z.Kalkulationsart);
        Arten.setValue(art, A::VKNetto, alsWert(geld(Arten.Value(art, A::VKNetto)) + gesamt));
        Arten.setValue(art, A::EK, alsWert(geld(Arten.Value(art, A::EK)) + ek));
        Arten.setValue(art, A::Gewinn, alsWert(geld(Arten.Value(art, A::Gewinn)) + gewinn));
    }
    // A kind without lines still has an empty purchase value, and one whose value is 0 has no
    // margin; both leave the cell empty.
    for (int r = 0; r < 4; ++r)
        if (!Arten.Value(r, A::EK).isNull() && geld(Arten.Value(r, A::EK)) != Currency())
            Arten.setValue(r, A::Spanne, geld(Arten.Value(r, A::Gewinn)).toDouble() / geld(Arten.Value(r, A::EK)).toDouble());
    Geändert = false;
}

// Works in three steps: put the opening values back, apply the rule of each kind, add up the
// totals. While Beschäftigt is set it returns at once and changes nothing, not even Geändert.
void Blattrechnung::Berechnen() {
    namespace A = Artspalte;
    namespace B = Blattspalte;
    if (Beschäftigt) return;
    Geändert = false;
    const qint64 anzahl = Zeilen.Count(1);
    for (qint64 r = 0; r < anzahl; ++r) {
        // Without this reset a second run would build on the first: 10 percent on 100 would give
        // 110 and then 121.
        for (int c = B::VKEinzel; c <= B::Gewinn; ++c) Zeilen.setValue(r, c, Zeilen.Value(r, c - B::VKEinzel + B::VKEinzelAlt));
        Zeilen.setValue(r, B::Spanne, spanne(geld(Zeilen.Value(r, B::Gewinn)), geld(Zeilen.Value(r, B::EK))));
    }
    for (int art = 0; art < 4; ++art) {
        const int regel = Arten.Value(art, A::Rechenart).isNull() ? 0 : Arten.Value(art, A::Rechenart).toInt();
        const double x = zahl(Arten.Value(art, A::Wert));
        // An empty value or a 0 switches the kind's rule off and leaves its lines at the opening
        // values. This holds for the target rules too, so a target of 0 cannot be set.
        if (x == 0) continue;
        const QString name = Arten.Value(art, A::Kalkulationsart).toString();
        auto betroffen = [&](qint64 r) {
            return !Zeilen.Value(r, B::Fix).toBool() && Zeilen.Value(r, B::Kalkulationsart).toString() == name;
        };
        // The targets refer to the kind's lines without Fix mark, at their opening values.
        std::optional<double> zielProzent;
        if (regel == ZielwertVK || regel == ZielwertGewinn) {
            Currency s;
            for (qint64 r = 0; r < anzahl; ++r)
                if (betroffen(r)) s += geld(Zeilen.Value(r, regel == ZielwertVK ? B::VKGesamtAlt : B::GewinnAlt));
            // The change needed to get from the opening sum to the target: 1000 to 1200 gives
            // (1200 - 1000) / 1000 * 100 = 20 percent. From a sum of 0 no percentage leads
            // anywhere, so the prices stay.
            if (s != Currency()) zielProzent = (Currency::fromDouble(x) - s).toDouble() / s.toDouble() * 100;
        }
        for (qint64 r = 0; r < anzahl; ++r) {
            if (!betroffen(r)) continue;
            // Set as soon as a rule covers a line, even if the price comes out the same.
            Geändert = true;
            const Currency vk = geld(Zeilen.Value(r, B::VKEinzel));
            const Currency ekEinzel = geld(Zeilen.Value(r, B::EKEinzel));
            std::optional<double> neu;
            // With a VK of 50, an EK of 40 and a value of 10, the percent rules give 55 and 44 and
            // the fixed ones 60 and 50. An empty rule counts as percent on the VK.
            switch (regel) {
            case 0:
            case ProzentualBasisVK: neu = vk.toDouble() * faktor(x); break;
            case ProzentualBasisEK: neu = ekEinzel.toDouble() * faktor(x); break;
            case FixwertBasisVK: neu = vk.toDouble() + x; break;
            case FixwertBasisEK: neu = ekEinzel.toDouble() + x; break;
            case ZielwertVK:
                if (zielProzent) neu = vk.toDouble() * faktor(*zielProzent);
                break;
            case ZielwertGewinn:
                // Scales only the profit part of the unit price. If the kind's profit is to rise
                // from 100 to 150, that is 50 percent, and a VK of 50 over an EK of 40 becomes 50
                // + 10 * 50 / 100 = 55.
                if (zielProzent) neu = vk.toDouble() + (vk.toDouble() - ekEinzel.toDouble()) * *zielProzent / 100;
                break;
            default: break;
            }
            // The unit price is rounded before the line total is formed, so that total and price
            // agree. A target can therefore be missed slightly: one line of 3 at 3.00 with a
            // target of 10 gets 3.33 at two decimals, and so 9.99.
            const Currency preis = neu ? GeldAusDouble(*neu, preisstellen_) : vk;
            const double menge = zahl(Zeilen.Value(r, B::Menge));
            const double proMenge = zahl(Zeilen.Value(r, B::PreisProMenge));
            // The price may apply to several units: 250 pieces at 12 per 100 make 250 * 12 / 100 =
            // 30. With 0 it applies to one.
            const double roh = proMenge > 0 ? menge * preis.toDouble() / proMenge : menge * preis.toDouble();
            const Currency gesamt = GeldAusDouble(roh, betragsstellen_);
            // The purchase value does not depend on the sales price, so the one restored from the
            // opening values still holds.
            const Currency gewinn = gesamt - geld(Zeilen.Value(r, B::EK));
            Zeilen.setValue(r, B::VKEinzel, alsWert(preis));
            Zeilen.setValue(r, B::VKGesamt, alsWert(gesamt));
            Zeilen.setValue(r, B::Gewinn, alsWert(gewinn));
            Zeilen.setValue(r, B::Spanne, spanne(gewinn, geld(Zeilen.Value(r, B::EK))));
        }
    }
    // The totals cover all lines, including those with a Fix mark and those whose kind has no
    // value, and so are formed only after all rules have run.
    std::array<Currency, 4> vkSumme{}, gewinnSumme{};
    for (qint64 r = 0; r < anzahl; ++r) {
        const int art = Artzeile(Zeilen.Value(r, B::Kalkulationsart).toString());
        vkSumme[std::size_t(art)] += geld(Zeilen.Value(r, B::VKGesamt));
        gewinnSumme[std::size_t(art)] += geld(Zeilen.Value(r, B::Gewinn));
    }
    for (int art = 0; art < 4; ++art) {
        Arten.setValue(art, A::VKNetto, alsWert(vkSumme[std::size_t(art)]));
        Arten.setValue(art, A::Gewinn, alsWert(gewinnSumme[std::size_t(art)]));
        const Currency ek = geld(Arten.Value(art, A::EK));
        // The purchase total stays as Füllen set it. Where it is 0, the margin cell is not
        // touched.
        if (ek != Currency()) Arten.setValue(art, A::Spanne, gewinnSumme[std::size_t(art)].toDouble() / ek.toDouble());
    }
}

// Gives all four kinds the rule and value of row art, then calculates once.
void Blattrechnung::AufAlleArtenKopieren(int art) {
    namespace A = Artspalte;
    // Holds off any Berechnen called while the cells are being written, which would work with a
    // half-copied table. It has to be cleared before the call below, or that one would return at
    // once too.
    Beschäftigt = true;
    const QVariant regelWert = Arten.Value(art, A::Rechenart);
    const int regel = regelWert.isNull() ? 0 : regelWert.toInt();
    const QVariant wert = Arten.Value(art, A::Wert);
    for (int r = 0; r < 4; ++r) {
        Arten.setValue(r, A::Rechenart, regel);
        Arten.setValue(r, A::Wert, wert);
    }
    Beschäftigt = false;
    Berechnen();
}

namespace {

// The sum of a currency column as the grid's footer shows it, and its value.
Currency spaltensumme(const grid::DatenArray& tabelle, int spalte) {
    Currency summe;
    for (qint64 r = tabelle.LowerBound(1); r <= tabelle.UpperBound(1); ++r) summe += geld(tabelle.Value(r, spalte));
    return summe;
}

// A sum of 0 is shown as an empty cell and not as a formatted zero.
QString summentext(Currency summe, const QString& format) {
    return summe == Currency() ? QString() : format::formatNumber(summe.toDouble(), format);
}

// The margin of the shown sums, empty over a purchase value of 0.
QString spannentext(Currency gewinn, Currency ek) {
    return ek == Currency() ? QString() : format::formatNumber(gewinn.toDouble() / ek.toDouble(), Spannenformat);
}

} // namespace

// Builds one text per column, with the column number as index, so columns without a sum keep an
// empty text. The margin is worked out from the summed profit and purchase value, since the
// margins of single lines cannot be added.
Blattfuß BlattfußTexte(const Blattrechnung& blatt, const QString& betragsformat, const QString& preisformat) {
    namespace A = Artspalte;
    namespace B = Blattspalte;
    Blattfuß fuß;
    fuß.Zeilen = QStringList(B::Spanne + 1, QString());
    fuß.Zeilen[B::Text] = QStringLiteral("Gesamtsummen:");
    fuß.Zeilen[B::VKEinzel] = summentext(spaltensumme(blatt.Zeilen, B::VKEinzel), preisformat);
    for (int c : {B::VKGesamt, B::EK, B::Gewinn}) fuß.Zeilen[c] = summentext(spaltensumme(blatt.Zeilen, c), betragsformat);
    fuß.Zeilen[B::Spanne] = spannentext(spaltensumme(blatt.Zeilen, B::Gewinn), spaltensumme(blatt.Zeilen, B::EK));

    fuß.Arten = QStringList(A::Anzahl, QString());
    fuß.Arten[A::Rechenart] = QStringLiteral("Gesamtsummen:");
    for (int c : {A::VKNetto, A::EK, A::Gewinn}) fuß.Arten[c] = summentext(spaltensumme(blatt.Arten, c), betragsformat);
    fuß.Arten[A::Spanne] = spannentext(spaltensumme(blatt.Arten, A::Gewinn), spaltensumme(blatt.Arten, A::EK));
    return fuß;
}

// An empty rule is shown as a percentage, just as Berechnen treats it. The value is in percentage
// points, 10 for 10 percent, as faktor expects it.
QString Wertformat(const QVariant& rechenart, const QString& betragsformat) {
    const int regel = rechenart.isNull() ? 0 : rechenart.toInt();
    if (regel == FixwertBasisVK || regel == FixwertBasisEK) return "+" + betragsformat;
    if (regel == ZielwertVK || regel == ZielwertGewinn) return betragsformat;
    return QStringLiteral("+###,##0.00\\%;-###,##0.00\\%");
}

namespace {

// The kind of the line's article or text block; "Ohne" when there is none.
QString kalkulationsartVon(const QString& zeilenart, const QString& nummer) {
    jet::Recordset& stamm = zeilenart == u"A" ? ArtikelSatz : TextbausteineSatz;
    // No number, a table that is not open, no match, an empty kind and a failed read all end in
    // "Ohne", so a line is never lost for want of a kind.
    if (nummer.isEmpty() || !stamm.isOpen()) return QStringLiteral("Ohne");
    try {
        // Seek uses the table's current index, which must be the one by number, and moves the
        // current record of a recordset shared with other code.
        stamm.Seek(QStringLiteral("="), {nummer});
        if (stamm.NoMatch()) return QStringLiteral("Ohne");
        const QString art = stamm.value(QStringLiteral("Kalkulationsart")).toString();
        return art.isEmpty() ? QStringLiteral("Ohne") : art;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Kalkulationsart"), fehler);
        return QStringLiteral("Ohne");
    }
}

} // namespace

// Keeps what follows the first '>' and puts line breaks on one line: "Rechnung>Kunde\r\nOrt"
// becomes "Kunde  Ort". Without a '>' the whole title remains.
QString BlattHinweis(const QString& titel) {
    QString text = titel;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
    const qsizetype pfeil = text.indexOf(u'>');
    return pfeil < 0 ? text : text.mid(pfeil + 1);
}

std::vector<Blattzeile> BlattzeilenLesen(const std::vector<Vorgangszeile>& zeilen) {
    // A missing value stays Null instead of becoming 0, as Füllen treats a missing PreisProMenge
    // differently from a given one.
    const auto wert = [](const auto& feld) { return feld ? QVariant(double(*feld)) : QVariant(); };
    const auto geldwert = [](const std::optional<Currency>& feld) {
        return feld ? QVariant(feld->toDouble()) : QVariant();
    };
    std::vector<Blattzeile> gelesen;
    for (std::size_t i = 0; i < zeilen.size(); ++i) {
        const Vorgangszeile& z = zeilen[i];
        if (z.Zeilenart != u"A" && z.Zeilenart != u"T") continue;
        // The position counts all lines of the transaction, including those skipped above: if only
        // the first and third are taken, they carry 0 and 2.
        gelesen.push_back({kalkulationsartVon(z.Zeilenart, z.ArtikelNr), z.Bezeichnung, wert(z.Liefermenge),
                           geldwert(z.EinzelPreisNetto), geldwert(z.GesamtPreisNetto), geldwert(z.EK),
                           wert(z.PreisProMenge), qint64(i)});
    }
    return gelesen;
}

// Writes back the net unit price of every line of the sheet, changed or not. Line totals are not
// transferred; the caller has to calculate the lines again.
void BlattpreiseÜbernehmen(std::vector<Vorgangszeile>& zeilen, const Blattrechnung& blatt,
                           const Berechnungseinstellungen& einstellungen) {
    namespace B = Blattspalte;
    for (qint64 r = 0; r < blatt.Zeilen.Count(1); ++r) {
        const qint64 index = blatt.Zeilen.Value(r, B::Zeilenverweis).toLongLong();
        // A position outside the given lines is passed over instead of being used as an index.
        if (index < 0 || index >= qint64(zeilen.size())) continue;
        Vorgangszeile& zeile = zeilen[std::size_t(index)];
        zeile.EinzelPreisNetto = geld(blatt.Zeilen.Value(r, B::VKEinzel));
        // The gross price the line calculation derives from the new net one,
        // since the caller prices the lines again from the gross price.
        if (einstellungen.BruttoModus) {
            // The calculation runs on a copy so that only the gross price is taken from it and the
            // line's other fields keep their values.
            Vorgangszeile abgeleitet = zeile;
            ZeileBerechnen(abgeleitet, Zeilenspalte::EinzelPreisAbgeleitet, {}, einstellungen);
            zeile.EinzelPreisBrutto = abgeleitet.EinzelPreisBrutto;
        }
    }
}

} // namespace zarfin
