#include "transactions/Vorgangszeile.h"

#include "platform/jet/Recordset.h"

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

Vorgangszeile ZeileLesen(const jet::Recordset& rs) {
    Vorgangszeile z;
    z.VorgangNr = rs.value(QStringLiteral("VorgangNr")).toInt();
    z.ZeilenNr = std::int16_t(rs.value(QStringLiteral("ZeilenNr")).toInt());
    z.Zeilenart = alsText(rs.value(QStringLiteral("Zeilenart")));
    z.ArtikelNr = alsText(rs.value(QStringLiteral("ArtikelNr")));
    z.Bezeichnung = alsText(rs.value(QStringLiteral("Bezeichnung")));
    z.RTFText = alsText(rs.value(QStringLiteral("RTFText")));
    z.Bestellmenge = alsDouble(rs.value(QStringLiteral("Bestellmenge")));
    z.Liefermenge = alsDouble(rs.value(QStringLiteral("Liefermenge")));
    z.Mengeneinheit = alsText(rs.value(QStringLiteral("Mengeneinheit")));
    z.PreisProMenge = alsDouble(rs.value(QStringLiteral("PreisProMenge")));
    z.Formel = alsText(rs.value(QStringLiteral("Formel")));
    z.EinzelPreisNetto = alsGeld(rs.value(QStringLiteral("EinzelPreisNetto")));
    z.EinzelPreisBrutto = alsGeld(rs.value(QStringLiteral("EinzelPreisBrutto")));
    z.GesamtPreisNetto = alsGeld(rs.value(QStringLiteral("GesamtPreisNetto")));
    z.GesamtPreisBrutto = alsGeld(rs.value(QStringLiteral("GesamtPreisBrutto")));
    z.Rabatt = alsSingle(rs.value(QStringLiteral("Rabatt")));
    z.UStSchlüssel = alsInteger(rs.value(QStringLiteral("UStSchlüssel")));
    z.EK = alsGeld(rs.value(QStringLiteral("EK")));
    z.Provision = alsInteger(rs.value(QStringLiteral("Provision")));
    z.Provision2 = alsInteger(rs.value(QStringLiteral("Provision2")));
    z.EbeneNr = alsInteger(rs.value(QStringLiteral("EbeneNr")));
    z.ArtikelEinzelGewicht = alsSingle(rs.value(QStringLiteral("ArtikelEinzelGewicht")));
    z.ArtikelGesamtGewicht = alsSingle(rs.value(QStringLiteral("ArtikelGesamtGewicht")));
    z.Warengruppe = alsText(rs.value(QStringLiteral("Warengruppe")));
    z.OrderNr = alsText(rs.value(QStringLiteral("OrderNr")));
    z.SerienNr = alsText(rs.value(QStringLiteral("SerienNr")));
    z.ArtikelPreisNormalVK = alsGeld(rs.value(QStringLiteral("ArtikelPreisNormalVK")));
    z.ZeileVerbucht = rs.value(QStringLiteral("ZeileVerbucht")).toInt() != 0;
    return z;
}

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
