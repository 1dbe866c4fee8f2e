/*
 * Converts a transaction line between the engine's variants and the typed Vorgangszeile. Reading
 * from a recordset, from a look-up by name and into a single field all end in feldAus, so a value
 * is converted alike whichever way it arrives. ZeilenWerte goes the other way and turns empty
 * texts and optionals back into Null. The Feld enum ties the name table, the column positions and
 * the value list together by index, so all of them must keep its order.
 */
#include "transactions/Vorgangszeile.h"

#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"

#include <QVariant>

namespace zarfin {

namespace {

// Null and text that is no number both come out empty, which keeps "no value" apart from a stored
// 0.
std::optional<double> alsDouble(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
std::optional<float> alsSingle(const QVariant& v) {
    const std::optional<double> d = alsDouble(v);
    return d ? std::optional<float>(float(*d)) : std::nullopt;
}
// The cast cuts decimals off, 2.9 becoming 2; the value has to fit into 16 bits.
std::optional<std::int16_t> alsInteger(const QVariant& v) {
    const std::optional<double> d = alsDouble(v);
    return d ? std::optional<std::int16_t>(std::int16_t(*d)) : std::nullopt;
}
std::optional<jet::Currency> alsGeld(const QVariant& v) {
    // A grid cell may hand over blank text for an amount, which counts as no amount rather than
    // zero.
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return jet::Currency::fromVariant(v);
}
QString alsText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

template <typename T> QVariant wert(const std::optional<T>& v) { return v ? QVariant(*v) : QVariant(); }
// Preferred over the template for amounts, so that a variant carries a plain double and not the
// Currency type.
QVariant wert(const std::optional<jet::Currency>& v) { return v ? QVariant(v->toDouble()) : QVariant(); }

} // namespace

QString ZeilenartGroß(const Vorgangszeile& zeile) { return zeile.Zeilenart.toUpper(); }

namespace {

// The fields read, in this order; their columns are found once per recordset,
// since a look-up by name per field and row costs more than the whole pass.
enum Feld {
    fVorgangNr, fZeilenNr, fZeilenart, fArtikelNr, fBezeichnung, fRTFText, fBestellmenge, fLiefermenge,
    fMengeneinheit, fPreisProMenge, fFormel, fEinzelPreisNetto, fEinzelPreisBrutto, fGesamtPreisNetto,
    fGesamtPreisBrutto, fRabatt, fUStSchlüssel, fEK, fEKMittel, fProvision, fProvision2, fEbeneNr, fArtikelEinzelGewicht,
    fArtikelGesamtGewicht, fWarengruppe, fOrderNr, fSerienNr, fArtikelPreisNormalVK, fZeileVerbucht, fRabattGetippt,
    fRückstandVorgangNr, fRückstandZeilenNr, fRückstandMenge, fRückstandBeiQuelle, fAnzahl
};
const char* const feldnamen[fAnzahl] = {
    "VorgangNr", "ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "RTFText", "Bestellmenge", "Liefermenge",
    "Mengeneinheit", "PreisProMenge", "Formel", "EinzelPreisNetto", "EinzelPreisBrutto", "GesamtPreisNetto",
    "GesamtPreisBrutto", "Rabatt", "UStSchlüssel", "EK", "EKMittel", "Provision", "Provision2", "EbeneNr", "ArtikelEinzelGewicht",
    "ArtikelGesamtGewicht", "Warengruppe", "OrderNr", "SerienNr", "ArtikelPreisNormalVK", "ZeileVerbucht", "RabattGetippt",
    "RückstandVorgangNr", "RückstandZeilenNr", "RückstandMenge", "RückstandBeiQuelle"};
// The header can't see the enum, so spalten_ has its size written out there; this stops the build
// when the two part.
static_assert(fAnzahl == 34, "Zeilenleser holds one column per field");

// The names are converted once, on first use, and shared by all readers. They hold umlauts, hence
// the UTF-8 conversion.
const std::array<QString, fAnzahl>& namen() {
    static const std::array<QString, fAnzahl> n = [] {
        std::array<QString, fAnzahl> t;
        for (int f = 0; f < fAnzahl; ++f) t[std::size_t(f)] = QString::fromUtf8(feldnamen[f]);
        return t;
    }();
    return n;
}

} // namespace

Zeilenleser::Zeilenleser(const jet::Recordset& zeilen) {
    const std::array<QString, fAnzahl>& alle = namen();
    // -1 marks a field the recordset lacks; `lesen` then passes an empty variant on.
    spalten_.fill(-1);
    int index = 0;
    for (const jet::Field& feld : zeilen.Fields()) {
        const QString name = feld.Name();
        for (std::size_t f = 0; f < alle.size(); ++f)
            if (name.compare(alle[f], Qt::CaseInsensitive) == 0) spalten_[f] = index;
        // Counts the columns in the order of Fields(), which `lesen` relies on when it asks the
        // recordset by position.
        ++index;
    }
}

namespace {

// One field of the line from a value as the engine holds it.
void feldAus(Vorgangszeile& z, Feld f, const QVariant& v) {
    switch (f) {
    case fVorgangNr: z.VorgangNr = v.toInt(); break;
    // Number fields that aren't optional turn Null into 0, since toInt gives 0 for it.
    case fZeilenNr: z.ZeilenNr = std::int16_t(v.toInt()); break;
    case fZeilenart: z.Zeilenart = alsText(v); break;
    case fArtikelNr: z.ArtikelNr = alsText(v); break;
    case fBezeichnung: z.Bezeichnung = alsText(v); break;
    case fRTFText: z.RTFText = alsText(v); break;
    case fBestellmenge: z.Bestellmenge = alsDouble(v); break;
    case fLiefermenge: z.Liefermenge = alsDouble(v); break;
    case fMengeneinheit: z.Mengeneinheit = alsText(v); break;
    case fPreisProMenge: z.PreisProMenge = alsDouble(v); break;
    case fFormel: z.Formel = alsText(v); break;
    case fEinzelPreisNetto: z.EinzelPreisNetto = alsGeld(v); break;
    case fEinzelPreisBrutto: z.EinzelPreisBrutto = alsGeld(v); break;
    case fGesamtPreisNetto: z.GesamtPreisNetto = alsGeld(v); break;
    case fGesamtPreisBrutto: z.GesamtPreisBrutto = alsGeld(v); break;
    case fRabatt: z.Rabatt = alsDouble(v); break;
    case fUStSchlüssel: z.UStSchlüssel = alsInteger(v); break;
    case fEK: z.EK = alsGeld(v); break;
    case fEKMittel: z.EKMittel = alsGeld(v); break;
    case fProvision: z.Provision = alsInteger(v); break;
    case fProvision2: z.Provision2 = alsInteger(v); break;
    case fEbeneNr: z.EbeneNr = alsInteger(v); break;
    case fArtikelEinzelGewicht: z.ArtikelEinzelGewicht = alsSingle(v); break;
    case fArtikelGesamtGewicht: z.ArtikelGesamtGewicht = alsSingle(v); break;
    case fWarengruppe: z.Warengruppe = alsText(v); break;
    case fOrderNr: z.OrderNr = alsText(v); break;
    case fSerienNr: z.SerienNr = alsText(v); break;
    case fArtikelPreisNormalVK: z.ArtikelPreisNormalVK = alsGeld(v); break;
    // Jet stores True as -1, so the test is for not zero rather than for 1. Null reads as false.
    case fZeileVerbucht: z.ZeileVerbucht = v.toInt() != 0; break;
    case fRabattGetippt: z.RabattGetippt = v.toInt() != 0; break;
    // Has its own Null test because alsInteger would squeeze a 32-bit transaction number into 16
    // bits.
    case fRückstandVorgangNr: z.RückstandVorgangNr = v.isNull() ? std::nullopt : std::optional<qint32>(v.toInt()); break;
    case fRückstandZeilenNr: z.RückstandZeilenNr = alsInteger(v); break;
    case fRückstandMenge: z.RückstandMenge = alsDouble(v); break;
    case fRückstandBeiQuelle: z.RückstandBeiQuelle = v.toInt() != 0; break;
    // Not a field; the case only completes the switch over the enum.
    case fAnzahl: break;
    }
}

// Asks the given source for every field in enum order. The source decides where a value comes
// from: a column position in `lesen`, a name in ZeileAusWerten.
template <typename Wert> Vorgangszeile zeileAus(const Wert& v) {
    Vorgangszeile z;
    for (int f = 0; f < fAnzahl; ++f) feldAus(z, Feld(f), v(Feld(f)));
    return z;
}

} // namespace

// The recordset must have the same column order as the one given to the constructor, because only
// positions were kept. The current row is read and not moved.
Vorgangszeile Zeilenleser::lesen(const jet::Recordset& rs) const {
    return zeileAus([&](Feld f) {
        const int spalte = spalten_[std::size_t(f)];
        return spalte < 0 ? QVariant() : rs.value(spalte);
    });
}

// The source gets the names in the spelling of feldnamen and has to answer for each, with an empty
// variant where it has none.
Vorgangszeile ZeileAusWerten(const std::function<QVariant(const QString&)>& wert) {
    return zeileAus([&](Feld f) { return wert(namen()[std::size_t(f)]); });
}

// A Null value clears an optional or text field and still returns true, since the name was found.
// An unknown name leaves the line untouched.
bool ZeilenfeldSetzen(Vorgangszeile& zeile, const QString& feld, const QVariant& wert) {
    for (int f = 0; f < fAnzahl; ++f) {
        if (feld.compare(namen()[std::size_t(f)], Qt::CaseInsensitive) != 0) continue;
        feldAus(zeile, Feld(f), wert);
        return true;
    }
    return false;
}

QList<std::pair<QString, QVariant>> ZeilenWerte(const Vorgangszeile& z) {
    const auto text = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    // Position f here is paired with name f below, so the order must be that of the enum; a
    // swapped pair would write one field's value under another's name. Flags go out as -1 and 0,
    // the way Jet stores them.
    const QVariant werte[fAnzahl] = {
        z.VorgangNr, int(z.ZeilenNr), text(z.Zeilenart), text(z.ArtikelNr), text(z.Bezeichnung), text(z.RTFText),
        wert(z.Bestellmenge), wert(z.Liefermenge), text(z.Mengeneinheit), wert(z.PreisProMenge), text(z.Formel),
        wert(z.EinzelPreisNetto), wert(z.EinzelPreisBrutto), wert(z.GesamtPreisNetto), wert(z.GesamtPreisBrutto),
        wert(z.Rabatt), wert(z.UStSchlüssel), wert(z.EK), wert(z.EKMittel), wert(z.Provision), wert(z.Provision2), wert(z.EbeneNr),
        wert(z.ArtikelEinzelGewicht), wert(z.ArtikelGesamtGewicht), text(z.Warengruppe), text(z.OrderNr),
        text(z.SerienNr), wert(z.ArtikelPreisNormalVK), z.ZeileVerbucht ? -1 : 0, z.RabattGetippt ? -1 : 0,
        wert(z.RückstandVorgangNr), wert(z.RückstandZeilenNr), wert(z.RückstandMenge), z.RückstandBeiQuelle ? -1 : 0};
    QList<std::pair<QString, QVariant>> liste;
    for (int f = 0; f < fAnzahl; ++f) liste.append({namen()[std::size_t(f)], werte[f]});
    return liste;
}

// Looks the columns up anew on every call; a loop over many rows should hold one Zeilenleser
// instead.
Vorgangszeile ZeileLesen(const jet::Recordset& zeilen) { return Zeilenleser(zeilen).lesen(zeilen); }

// Empty optionals are written as Null and thereby clear what the row held before. ArtikelNr and
// Formel go in as text even when empty, unlike in ZeilenWerte. Saving the row is left to the
// caller.
void BerechneteFelderSchreiben(jet::Recordset& rs, const Vorgangszeile& z) {
    rs.setValue(QStringLiteral("ZeilenNr"), int(z.ZeilenNr));
    rs.setValue(QStringLiteral("ArtikelNr"), z.ArtikelNr);
    rs.setValue(QStringLiteral("Bestellmenge"), wert(z.Bestellmenge));
    rs.setValue(QStringLiteral("Liefermenge"), wert(z.Liefermenge));
    rs.setValue(QStringLiteral("PreisProMenge"), wert(z.PreisProMenge));
    rs.setValue(QStringLiteral("Formel"), z.Formel);
    rs.setValue(QStringLiteral("EinzelPreisNetto"), wert(z.EinzelPreisNetto));
    rs.setValue(QStringLiteral("EinzelPreisBrutto"), wert(z.EinzelPreisBrutto));
    rs.setValue(QStringLiteral("GesamtPreisNetto"), wert(z.GesamtPreisNetto));
    rs.setValue(QStringLiteral("GesamtPreisBrutto"), wert(z.GesamtPreisBrutto));
}

} // namespace zarfin
