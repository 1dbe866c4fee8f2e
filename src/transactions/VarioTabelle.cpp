/*
 * Keeps the Vario table's rows in step with three things: the stored field list, the header's
 * values and what the user types. VarioFeldlisteLesen fetches the list, ZahlungsfelderBeschriften
 * makes rows of it, and VarioWerteLaden fills in the values; VarioWertPrüfen and VarioWertAnzeigen
 * then work from the formats and limits held in each row, and VarioWerteSchreiben carries the
 * values back. The functions here that build, insert or swap rows also look up the payment-term
 * positions again, because callers hold them as plain row numbers.
 */
#include "transactions/VarioTabelle.h"

#include "core/Einstellungen.h"
#include "core/Ini.h"
#include "core/TextHilfen.h"
#include "platform/format/Format.h"
#include "platform/grid/DatenArray.h"
#include "platform/input/Bereichsmeldungen.h"
#include "platform/input/DateText.h"
#include "platform/input/NumberText.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "transactions/KundeUebernehmen.h"
#include "transactions/VorgangKontextmenue.h"
#include "transactions/VorgangOptionen.h"

#include <utility>

namespace zarfin {

namespace {

// One key serves the INI file as well as both columns of the settings.
const QString kFeldlisteSchlüssel = QStringLiteral("VarioTabelleFelder");

// What a payment-term row gets beyond an ordinary one. The input format rewrites a typed number,
// the display format adds the unit; its backslashes make the next character literal, so "%" does
// not multiply by 100 and the letters are not read as format codes. The lower limit is 0 for all
// five.
struct Zahlungsfeld {
    const char* titel;
    const char* eingabeformat;
    const char* anzeigeformat;
    int maximum;
};
// By the index of Zahlungsfelder.
const std::array<Zahlungsfeld, 5> kZahlungsfelder = {{
    {"Zieltage", "##0", "##0 \\T\\a\\g\\e", 999},
    {"1. Skontotage", "##0", "##0 \\T\\a\\g\\e", 999},
    {"2. Skontotage", "##0", "##0 \\T\\a\\g\\e", 999},
    {"1. Skonto %", "##0.00", "##0.00 \\%", 99},
    {"2. Skonto %", "##0.00", "##0.00 \\%", 99},
}};

// The result indexes Zahlungsfelder, kZahlungsfelder and Zahlungsfeldpositionen alike, so the
// three must keep the same order. Any other field gives -1.
int zahlungsfeldIndex(const QString& feld) {
    for (int i = 0; i < int(Zahlungsfelder.size()); ++i)
        if (feld.compare(QString::fromUtf8(Zahlungsfelder[i]), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The index must come from a successful zahlungsfeldIndex, as it is not checked here. The limits
// written here are what switches on the range test in VarioWertPrüfen, which needs both of them.
void formateSetzen(grid::DatenArray& daten, qint64 zeile, int index) {
    const Zahlungsfeld& z = kZahlungsfelder[index];
    daten.setValue(zeile, VarioEingabeformat, QString::fromUtf8(z.eingabeformat));
    daten.setValue(zeile, VarioAnzeigeformat, QString::fromUtf8(z.anzeigeformat));
    daten.setValue(zeile, VarioMinimum, 0);
    daten.setValue(zeile, VarioMaximum, z.maximum);
}

QString feldVon(const grid::DatenArray& daten, qint64 zeile) { return daten.Value(zeile, VarioFeld).toString(); }

// A typed cell holds the number as the user's text ("2,50").
QVariant alsZahl(const QVariant& wert) {
    // Values that are not text pass through unchanged, and so does text that cannot be read as a
    // number; the caller gets no sign of the latter.
    if (wert.typeId() != QMetaType::QString) return wert;
    const std::optional<double> zahl = input::readNumber(wert.toString());
    return zahl ? QVariant(*zahl) : wert;
}

} // namespace

QString VarioStandardFeldliste() {
    return QStringLiteral("Zieltage|VorgabeFaelligTage~1. Skonto %|SktoProzent1~1. Skontotage|SktoTage1~"
                          "2. Skonto %|SktoProzent2~2. Skontotage|SktoTage2~Vario 1|Variofeld1~Vario 2|Variofeld2");
}

// The list is put together once, on the first call, and then kept.
bool VarioFeldAusgeschlossen(const QString& feld) {
    static const QStringList ausgeschlossen = [] {
        QStringList namen{"Nummer", "Vorgangsart", "KundenNr", "IdentNr", "VorgangsDatum", "Versand", "Betreff",
                          "Zahlung", "GesamtBrutto", "GesamtNetto", "GesamtUSt", "GesamtProvision",
                          "GesamtProvision2", "GesamtEK", "Rest", "Anzahlung", "VertreterNr", "VertreterNr2",
                          "Lieferdatum", "WVDatum", "Bemerkung", "Benutzername", "TolvuExport", "VorgabeUSt",
                          "VorgabeProvision", "VersandBrutto", "VersandNetto", "VersandUSt", "Aktiv", "Verbucht",
                          "Währung", "Hauptwährung", "RabattVorhanden", "Währungseinheit", "Währungkurs",
                          "FormulartexteLfdNr", "Kostenstelle", "LSEinfügung", "Lieferanschrift",
                          "Rechnungsanschrift", "ArtikelPreisNormalVK", "ABUmwandelnInRG", "AnzahlungAus"};
        // Adds the fifteen amounts per VAT key, from Brutto0 to USt4.
        for (const char* stamm : {"Brutto", "Netto", "USt"})
            for (int schlüssel = 0; schlüssel <= 4; ++schlüssel) namen << QString::fromUtf8(stamm) + QString::number(schlüssel);
        return namen;
    }();
    return ausgeschlossen.contains(feld, Qt::CaseInsensitive);
}

void ZahlungsfeldZeilenErmitteln(const grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen) {
    // Cleared first, so that a field whose row was deleted does not keep its old position. If a
    // field is listed twice, the later row wins.
    zeilen.fill(-1);
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r) {
        const int index = zahlungsfeldIndex(feldVon(daten, r));
        if (index >= 0) zeilen[std::size_t(index)] = r;
    }
}

// Replaces the whole array, so values entered before are gone and VarioWerteLaden has to follow. A
// payment-term field gets its formats and limits here but keeps the title from the list, which the
// user may have edited.
void ZahlungsfelderBeschriften(QString& feldliste, grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen) {
    if (feldliste.isEmpty()) feldliste = VarioStandardFeldliste();
    const QStringList teile = TextZerlegen(feldliste, QStringLiteral("~"));
    daten = grid::DatenArray(0, teile.size() - 1, 0, VarioFeld);
    for (qint64 r = 0; r < teile.size(); ++r) {
        const QString& teil = teile[r];
        // Only the first bar divides: "Vario 1|Variofeld1" gives the title "Vario 1" and the field
        // "Variofeld1". An entry without a bar is taken as a field name with an empty title.
        const qsizetype p = teil.indexOf(u'|');
        daten.setValue(r, VarioTitel, p < 0 ? QString() : teil.left(p));
        daten.setValue(r, VarioFeld, p < 0 ? teil : teil.mid(p + 1));
        daten.setValue(r, VarioEingabeformat, QString());
        daten.setValue(r, VarioAnzeigeformat, QString());
        const int index = zahlungsfeldIndex(feldVon(daten, r));
        if (index >= 0) formateSetzen(daten, r, index);
    }
    ZahlungsfeldZeilenErmitteln(daten, zeilen);
}

// The reverse of ZahlungsfelderBeschriften. Nothing is escaped, so titles must not contain "~" or
// "|". An array without rows gives an empty text, which becomes the default list at the next
// build.
QString VarioFeldliste(const grid::DatenArray& daten) {
    QStringList einträge;
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r)
        einträge << daten.Value(r, VarioTitel).toString() + u'|' + feldVon(daten, r);
    return einträge.join(u'~');
}

// The candidates keep the order of `vorgangFelder`. Shown fields are taken out in a second pass
// over the rows.
QStringList VarioKandidaten(const QStringList& vorgangFelder, const grid::DatenArray& daten) {
    QStringList kandidaten;
    for (const QString& feld : vorgangFelder)
        if (!VarioFeldAusgeschlossen(feld)) kandidaten << feld;
    // Names from the default list may differ in case from the database's.
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r)
        kandidaten.removeIf([&](const QString& k) { return k.compare(feldVon(daten, r), Qt::CaseInsensitive) == 0; });
    return kandidaten;
}

void VarioFeldEinfügen(grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen, qint64 position, const QString& feld,
                       const QVariant& wert) {
    // An array without columns first gets the seven columns and no rows, so that InsertRows has a
    // shape to work on.
    if (daten.Count(2) == 0) daten.ReDim(0, -1, 0, VarioFeld);
    daten.InsertRows(position);
    daten.setValue(position, VarioTitel, feld);
    daten.setValue(position, VarioFeld, feld);
    daten.setValue(position, VarioWert, wert);
    daten.setValue(position, VarioEingabeformat, QString());
    daten.setValue(position, VarioAnzeigeformat, QString());
    const int index = zahlungsfeldIndex(feld);
    if (index >= 0) {
        // A payment term appears under its fixed title, while any other field starts with its own
        // name as title.
        daten.setValue(position, VarioTitel, QString::fromUtf8(kZahlungsfelder[std::size_t(index)].titel));
        formateSetzen(daten, position, index);
    }
    // Each row from `position` on has moved down by one, so the old positions no longer hold.
    ZahlungsfeldZeilenErmitteln(daten, zeilen);
}

bool VarioZeileTauschen(grid::DatenArray& daten, Zahlungsfeldpositionen& zeilen, bool aufwärts, qint64 zeile) {
    const qint64 erste = daten.LowerBound(1);
    const qint64 letzte = daten.UpperBound(1);
    // Upwards the first row has no neighbour, downwards the last one has none. The row number is
    // otherwise taken to be an existing one.
    if (aufwärts ? zeile <= erste : (zeile >= letzte || daten.Count(1) <= 1)) return false;
    const qint64 nachbar = aufwärts ? zeile - 1 : zeile + 1;
    // The hidden columns move too, since formats and limits belong to the field: left behind, a
    // percentage would be checked against the limits of a number of days.
    for (int s = VarioTitel; s <= VarioFeld; ++s) {
        const QVariant oben = daten.Value(zeile, s);
        daten.setValue(zeile, s, daten.Value(nachbar, s));
        daten.setValue(nachbar, s, oben);
    }
    ZahlungsfeldZeilenErmitteln(daten, zeilen);
    return true;
}

bool VarioFelderAusDatenbankLesen() {
    // A missing setting, or one that cannot be read as a switch, means the INI file.
    return TextAlsSchalter(EinstellungLesen(QStringLiteral("VarioTabFelderausMDB"), "0")).value_or(false);
}

QString VarioFeldlisteLesen(bool ausDatenbank) {
    if (!ausDatenbank) return IniLesen(VorgangOptionenAbschnitt, kFeldlisteSchlüssel, QString());
    QString liste = EinstellungLesen(kFeldlisteSchlüssel, QString(), true);
    // Reading may write here: the short column is emptied and its list stored in the memo column,
    // where the next call finds it. If both are empty the result is empty too, and
    // ZahlungsfelderBeschriften supplies the default.
    if (liste.isEmpty()) {
        liste = EinstellungLesen(kFeldlisteSchlüssel);
        EinstellungSchreiben(kFeldlisteSchlüssel, QString());
        EinstellungSchreiben(kFeldlisteSchlüssel, liste, true);
    }
    return liste;
}

void VarioFeldlisteSchreiben(bool ausDatenbank, const QString& feldliste) {
    if (ausDatenbank) EinstellungSchreiben(kFeldlisteSchlüssel, feldliste, true);
    else IniSchreiben(VorgangOptionenAbschnitt, kFeldlisteSchlüssel, feldliste);
}

// Only the DAO number types from dbInteger to dbDouble and dates are checked; text of another type
// is accepted as typed. A refused date leaves the message empty.
VarioEingabe VarioWertPrüfen(int typ, const QString& getippt, const grid::DatenArray& daten, qint64 zeile) {
    VarioEingabe e{true, getippt, {}};
    if (typ >= jet::dbInteger && typ <= jet::dbDouble) {
        e.text = NurZahlzeichen(getippt).toString();
        // A blank cell is a valid entry and skips the range test; VarioWerteSchreiben turns it
        // into Null.
        if (e.text.trimmed().isEmpty()) {
            e.text.clear();
            return e;
        }
        const std::optional<double> zahl = input::readNumber(e.text);
        if (!zahl) {
            // The cell keeps what was typed.
            e.angenommen = false;
            e.text = getippt;
            e.meldung = input::notANumberMessage(
                getippt, QStringLiteral("Die Zeile \u201E%1\u201C").arg(daten.Value(zeile, VarioTitel).toString()));
            return e;
        }
        const QString format = daten.Value(zeile, VarioEingabeformat).toString();
        if (!format.isEmpty()) e.text = format::formatNumber(zahl, format);
        const QVariant minimum = daten.Value(zeile, VarioMinimum);
        const QVariant maximum = daten.Value(zeile, VarioMaximum);
        // The limits apply to the number as formatted, because that is what stays in the cell:
        // 99.004 becomes 99.00 with "##0.00" and passes a maximum of 99. Both ends of the range
        // are allowed. On refusal the text stays in its formatted form.
        const double wert = input::readNumber(e.text).value_or(*zahl);
        if (!minimum.isNull() && !maximum.isNull() && (wert < minimum.toDouble() || wert > maximum.toDouble())) {
            e.angenommen = false;
            e.meldung = input::WertebereichMeldung(minimum.toDouble(), maximum.toDouble(),
                                                   daten.Value(zeile, VarioTitel).toString());
        }
    } else if (typ == jet::dbDate) {
        bool gültig = true;
        e.angenommen = input::parseDate(getippt, QDate::currentDate(), &gültig).has_value() && gültig;
    }
    return e;
}

QString VarioWertAnzeigen(const grid::DatenArray& daten, qint64 zeile) {
    const QVariant wert = daten.Value(zeile, VarioWert);
    const QString format = daten.Value(zeile, VarioAnzeigeformat).toString();
    // Without a display format the value appears as plain text, and Null is never formatted, so an
    // empty cell gets no unit. Otherwise typed text is made a number first, since the format needs
    // one.
    if (format.isEmpty() || wert.isNull()) return WertAlsText(wert);
    return format::formatValue(format::Value::of(alsZahl(wert)), format, QLocale(), format::Percent::Unit);
}

QStringList VarioMenüEinträge(const VarioMenüLage& l) {
    // The semicolon separates the parts of an entry, so a title containing one would shift them.
    const QString t = TextErsetztLiefern(l.titel, QStringLiteral(";"), QString());
    // The order is fixed, because a choice is known by its position; the empty entries count as
    // well. The conditions of the two move entries match the cases in which VarioZeileTauschen
    // returns false for rows counted from 0.
    return {"Neue Zeile einfügen vor: '" + t + "';Neu;",
            QStringLiteral("Neue Zeile am Ende anfügen;Neu;"),
            QString(),
            "Zeile: '" + t + "' nach unten verschieben;;" + Menüschalter(l.zeile >= l.letzte || l.letzte < 1),
            "Zeile: '" + t + "' nach oben verschieben;;" + Menüschalter(l.zeile < 1),
            "Zeile: '" + t + "' löschen;Löschen",
            QString(),
            "Zeilentitel editieren " + QString(l.titelBearbeitung ? "aus" : "ein") + ";Ändern;" + Menüschalter(!l.bearbeitung),
            QString(),
            "Tabelle im Eingabemodus vergrößern;;;" + Menüschalter(l.eingabemodusGrößer),
            "Tabellenfelder aus MDB-Datei einlesen;;;" + Menüschalter(l.felderAusDatenbank),
            QString(),
            QStringLiteral("Abbruch;Ende")};
}

void VarioWerteLaden(grid::DatenArray& daten, const QVariantMap& vorgang) {
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r) {
        // The list names a field as the user typed it: found without regard to case.
        const QString feld = feldVon(daten, r);
        QVariant wert = vorgang.value(feld);
        // Runs only when the exact name gave Null, and stops at the first value found. A field the
        // header lacks ends up as Null in its cell.
        for (auto it = vorgang.cbegin(); wert.isNull() && it != vorgang.cend(); ++it)
            if (it.key().compare(feld, Qt::CaseInsensitive) == 0) wert = it.value();
        daten.setValue(r, VarioWert, wert);
    }
}

void VarioWerteSchreiben(const grid::DatenArray& daten, QVariantMap& vorgang, const jet::Collection<jet::Field>& felder) {
    for (qint64 r = daten.LowerBound(1); r <= daten.UpperBound(1); ++r) {
        const QVariant wert = daten.Value(r, VarioWert);
        // Text made of blanks alone counts as empty.
        const bool leer = wert.isNull() || OhneRandLeerzeichen(wert.toString()).isEmpty();
        const QString feld = feldVon(daten, r);
        // A listed field the table lacks: the others still go.
        if (!felder.Contains(feld)) continue;
        const jet::Field f = felder[feld];
        const bool zahl = f.Type() >= jet::dbByte && f.Type() <= jet::dbDouble;
        // Stored under the table's own spelling of the name: map keys are case-sensitive, and the
        // list's spelling could add a second key beside the real one.
        vorgang.insert(f.Name(), leer ? QVariant() : zahl ? alsZahl(wert) : wert);
    }
}

} // namespace zarfin
