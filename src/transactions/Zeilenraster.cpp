/*
 * Supplies the line grid with column names, formats, styles and texts, each computed from the
 * arguments alone. ZeilenSpaltenVervollständigen gives Liefermenge and Rabatt the text-event
 * format, and ZeilenFormatText supplies the text for just these two fields, so both must be
 * changed together. The line kind decides how a quantity is meant: on "+" and "-" lines it is a
 * percentage, which the display text and the status help both follow.
 */
#include "transactions/Zeilenraster.h"

#include "platform/format/Format.h"

namespace zarfin {

Zeilenspalten ZeilenspaltenFür(bool brutto) {
    const QString n = QStringLiteral("Netto"), b = QStringLiteral("Brutto");
    const QString haupt = brutto ? b : n, anders = brutto ? n : b;
    // The order must match the members of Zeilenspalten; all are strings, so a mix-up would still
    // compile. For gross entry the first is GesamtPreisBrutto and the third GesamtPreisNetto.
    return {"GesamtPreis" + haupt, "EinzelPreis" + haupt, "GesamtPreis" + anders, "EinzelPreis" + anders,
            QStringLiteral("Zeilenart")};
}

void ZeilenSpaltenVervollständigen(grid::ColumnSet& spalten, bool gespeichert, const std::array<QString, 7>& formate) {
    const auto format = [&](const QString& feld, const QString& text) {
        // A layout need not contain every field, so a missing column is passed over.
        if (grid::Column* c = spalten.column(feld)) c->numberFormat = text;
    };
    // A stored layout brings its own formats, which are replaced here by the current ones.
    if (gespeichert) {
        for (const char* feld : {"EinzelPreisBrutto", "EinzelPreisNetto"}) format(feld, formate[2]);
        for (const char* feld : {"Liefermenge", "Bestellmenge"}) format(feld, formate[3]);
        for (const char* feld : {"ArtikelEinzelGewicht", "ArtikelGesamtGewicht"}) format(feld, formate[4]);
    }
    // Must come after the block above, which has just given Liefermenge a plain number format in a
    // stored layout; Bestellmenge keeps that one.
    format("Liefermenge", grid::kFormatTextEvent);
    format("Rabatt", grid::kFormatTextEvent);
    for (const char* feld : {"RTFText", "ArtikelEinzelGewicht", "ArtikelGesamtGewicht", "Warengruppe", "RabattGetippt"}) {
        // A column the layout already has stays as it is, visible or not, and is not added twice.
        if (spalten.column(feld)) continue;
        grid::Column c;
        c.dataField = c.caption = QString::fromUtf8(feld);
        c.visible = false;
        if (c.dataField.endsWith("Gewicht")) c.numberFormat = formate[4];
        spalten.columns.append(c);
    }
}

// A Null or unknown kind, and a small letter too, matches no entry and gets the empty name.
QString ZeilenStil(const QVariant& zeilenart) {
    static const std::pair<const char*, const char*> stile[] = {{"A", "Artikel"},       {"T", "Text"},
                                                                {"Z", "Zwischensumme"}, {"S", "Summe"},
                                                                {"+", "Aufschlag"},     {"-", "Abschlag"}};
    const QString art = zeilenart.toString();
    for (const auto& [buchstabe, stil] : stile)
        if (art == QLatin1String(buchstabe)) return QString::fromUtf8(stil);
    return {};
}

// No value means that the column is not a display-text column, while an empty string means that it
// is one and its cell is blank.
std::optional<QString> ZeilenFormatText(const QString& feld, const QVariant& wert, const QVariant& zeilenart,
                                        const QString& mengenformat) {
    const auto text = [&](const QString& format) {
        if (wert.isNull() || wert.toString().isEmpty()) return QString();
        return format::formatValue(format::Value::of(wert), format);
    };
    if (feld.compare(QLatin1String("Liefermenge"), Qt::CaseInsensitive) == 0) {
        const QString art = zeilenart.toString();
        // The backslash makes the percent sign a literal. Without it the format would multiply by
        // 100 and show 5 as 500 per cent.
        return text(art == QLatin1String("+") || art == QLatin1String("-") ? QStringLiteral("###,##0.00\\%")
                                                                             : mengenformat);
    }
    if (feld.compare(QLatin1String("Rabatt"), Qt::CaseInsensitive) == 0) return text(QStringLiteral("#0.00\\%"));
    return std::nullopt;
}

QStringList ZeilenTabellenFunktionen(qint16 vorgabe, bool designModus, bool gesperrt, bool sonder) {
    // Entries are parts separated by semicolons: the caption, a name, "1" when locked and "1" when
    // ticked.
    const QString aus = gesperrt ? QStringLiteral("1") : QString();
    const auto haken = [](bool an) { return an ? QStringLiteral("1") : QString(); };
    const QString g = QStringLiteral("Spalten-Grundeinstellung ");
    // The position in this list is the preset's number, so the order must not change: 3 ticks
    // "Kompakt mit Rabatt". Only the last one, 7, depends on `sonder`.
    const QStringList vorgaben = {g + "Minimal", g + "Kompakt", g + "Maximal", g + "Kompakt mit Rabatt",
                                  g + "Kompakt mit EbeneNr", g + "Kompakt mit Aufmaß", g + "Minimal mit Gewicht",
                                  g + (sonder ? QStringLiteral("Maximal mit Code und Provision")
                                              : QStringLiteral("Maximal mit Warengruppe"))};
    QStringList e;
    // A preset of -1 stands for the user's own columns and ticks this entry instead of one from
    // the list.
    e << "Tabellen-Designer aufrufen;Generator;" + aus << "Design-Modus;Gestalten;" + aus + ";" + haken(designModus)
      << QString() << "Spalten-Einstellung Benutzerdefiniert;;" + aus + ";" + haken(vorgabe == -1);
    for (int i = 0; i < vorgaben.size(); ++i) e << vorgaben[i] + ";;" + aus + ";" + haken(vorgabe == i);
    e << QString() << "Spaltenhöhe auf Grundeinstellung zurücksetzen" << QString() << "Abbruch;Ende";
    return e;
}

// Field names are compared exactly here, unlike in ZeilenFormatText, which ignores case.
QString ZeilenStatushilfe(const QString& feld, const QString& überschrift, const QString& zeilenart) {
    if (feld == QLatin1String("Zeilenart"))
        return QStringLiteral("Eingabe Zeilenart: <A>rtikel <T>ext <+>Aufschlag <->Abschlag/Rabatt <Z>wischensumme "
                              "<S>umme");
    if (feld == QLatin1String("ArtikelNr"))
        return QStringLiteral("Eingabe Artikel-Nr/Textbaustein-Nr, Auswahl<F4>, Suchen<Suchtext+F3/F5>");
    if (feld == QLatin1String("Liefermenge"))
        return zeilenart == QLatin1String("+") || zeilenart == QLatin1String("-")
                   ? QStringLiteral("Eingabe Prozentwert für eine Auf-/Abschlag-Zeile")
                   : QStringLiteral("Eingabe der Liefermenge");
    if (feld == QLatin1String("Rabatt"))
        return QStringLiteral("Eingabe Prozentwert für einen Artikel-Rabatt (gilt nur für Artikelzeilen)");
    // Headings may hold line breaks, which are taken out of a copy for the status text.
    return "Einzelpositionen, Eingabe Spalte: " + QString(überschrift).remove(QStringLiteral("\r\n")) +
           "  (Datenfeld: " + feld + ")";
}

} // namespace zarfin
