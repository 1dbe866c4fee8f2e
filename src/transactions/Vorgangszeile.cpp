#include "transactions/Vorgangszeile.h"

#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"

#include <QVariant>

namespace zarfin {

namespace {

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
std::optional<std::int16_t> alsInteger(const QVariant& v) {
    const std::optional<double> d = alsDouble(v);
    return d ? std::optional<std::int16_t>(std::int16_t(*d)) : std::nullopt;
}
std::optional<jet::Currency> alsGeld(const QVariant& v) {
    if (v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty()) return std::nullopt;
    return jet::Currency::fromVariant(v);
}
QString alsText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

template <typename T> QVariant wert(const std::optional<T>& v) { return v ? QVariant(*v) : QVariant(); }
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
    fArtikelGesamtGewicht, fWarengruppe, fOrderNr, fSerienNr, fArtikelPreisNormalVK, fZeileVerbucht, fAnzahl
};
const char* const feldnamen[fAnzahl] = {
    "VorgangNr", "ZeilenNr", "Zeilenart", "ArtikelNr", "Bezeichnung", "RTFText", "Bestellmenge", "Liefermenge",
    "Mengeneinheit", "PreisProMenge", "Formel", "EinzelPreisNetto", "EinzelPreisBrutto", "GesamtPreisNetto",
    "GesamtPreisBrutto", "Rabatt", "UStSchlüssel", "EK", "EKMittel", "Provision", "Provision2", "EbeneNr", "ArtikelEinzelGewicht",
    "ArtikelGesamtGewicht", "Warengruppe", "OrderNr", "SerienNr", "ArtikelPreisNormalVK", "ZeileVerbucht"};
static_assert(fAnzahl == 29, "Zeilenleser holds one column per field");

} // namespace

Zeilenleser::Zeilenleser(const jet::Recordset& zeilen) {
    static const std::array<QString, fAnzahl> namen = [] {
        std::array<QString, fAnzahl> n;
        for (int f = 0; f < fAnzahl; ++f) n[std::size_t(f)] = QString::fromUtf8(feldnamen[f]);
        return n;
    }();
    spalten_.fill(-1);
    int index = 0;
    for (const jet::Field& feld : zeilen.Fields()) {
        const QString name = feld.Name();
        for (std::size_t f = 0; f < namen.size(); ++f)
            if (name.compare(namen[f], Qt::CaseInsensitive) == 0) spalten_[f] = index;
        ++index;
    }
}

namespace {

template <typename Wert> Vorgangszeile zeileAus(const Wert& v) {
    Vorgangszeile z;
    z.VorgangNr = v(fVorgangNr).toInt();
    z.ZeilenNr = std::int16_t(v(fZeilenNr).toInt());
    z.Zeilenart = alsText(v(fZeilenart));
    z.ArtikelNr = alsText(v(fArtikelNr));
    z.Bezeichnung = alsText(v(fBezeichnung));
    z.RTFText = alsText(v(fRTFText));
    z.Bestellmenge = alsDouble(v(fBestellmenge));
    z.Liefermenge = alsDouble(v(fLiefermenge));
    z.Mengeneinheit = alsText(v(fMengeneinheit));
    z.PreisProMenge = alsDouble(v(fPreisProMenge));
    z.Formel = alsText(v(fFormel));
    z.EinzelPreisNetto = alsGeld(v(fEinzelPreisNetto));
    z.EinzelPreisBrutto = alsGeld(v(fEinzelPreisBrutto));
    z.GesamtPreisNetto = alsGeld(v(fGesamtPreisNetto));
    z.GesamtPreisBrutto = alsGeld(v(fGesamtPreisBrutto));
    z.Rabatt = alsSingle(v(fRabatt));
    z.UStSchlüssel = alsInteger(v(fUStSchlüssel));
    z.EK = alsGeld(v(fEK));
    z.EKMittel = alsGeld(v(fEKMittel));
    z.Provision = alsInteger(v(fProvision));
    z.Provision2 = alsInteger(v(fProvision2));
    z.EbeneNr = alsInteger(v(fEbeneNr));
    z.ArtikelEinzelGewicht = alsSingle(v(fArtikelEinzelGewicht));
    z.ArtikelGesamtGewicht = alsSingle(v(fArtikelGesamtGewicht));
    z.Warengruppe = alsText(v(fWarengruppe));
    z.OrderNr = alsText(v(fOrderNr));
    z.SerienNr = alsText(v(fSerienNr));
    z.ArtikelPreisNormalVK = alsGeld(v(fArtikelPreisNormalVK));
    z.ZeileVerbucht = v(fZeileVerbucht).toInt() != 0;
    return z;
}

} // namespace

Vorgangszeile Zeilenleser::lesen(const jet::Recordset& rs) const {
    return zeileAus([&](Feld f) {
        const int spalte = spalten_[std::size_t(f)];
        return spalte < 0 ? QVariant() : rs.value(spalte);
    });
}

Vorgangszeile ZeileAusWerten(const std::function<QVariant(const QString&)>& wert) {
    return zeileAus([&](Feld f) { return wert(QString::fromUtf8(feldnamen[f])); });
}

QList<std::pair<QString, QVariant>> ZeilenWerte(const Vorgangszeile& z) {
    const auto text = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    const QVariant werte[fAnzahl] = {
        z.VorgangNr, int(z.ZeilenNr), text(z.Zeilenart), text(z.ArtikelNr), text(z.Bezeichnung), text(z.RTFText),
        wert(z.Bestellmenge), wert(z.Liefermenge), text(z.Mengeneinheit), wert(z.PreisProMenge), text(z.Formel),
        wert(z.EinzelPreisNetto), wert(z.EinzelPreisBrutto), wert(z.GesamtPreisNetto), wert(z.GesamtPreisBrutto),
        wert(z.Rabatt), wert(z.UStSchlüssel), wert(z.EK), wert(z.EKMittel), wert(z.Provision), wert(z.Provision2), wert(z.EbeneNr),
        wert(z.ArtikelEinzelGewicht), wert(z.ArtikelGesamtGewicht), text(z.Warengruppe), text(z.OrderNr),
        text(z.SerienNr), wert(z.ArtikelPreisNormalVK), z.ZeileVerbucht ? -1 : 0};
    QList<std::pair<QString, QVariant>> liste;
    for (int f = 0; f < fAnzahl; ++f) liste.append({QString::fromUtf8(feldnamen[f]), werte[f]});
    return liste;
}

Vorgangszeile ZeileLesen(const jet::Recordset& zeilen) { return Zeilenleser(zeilen).lesen(zeilen); }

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
