/*
 * Works out texts, sizes and stored settings for grids from plain values, without touching a
 * window or a recordset. The functions are independent of each other except for the page set-up
 * pair, where SeitenaufbauLesen reads the six fields in the order SeitenaufbauText writes them.
 * The popup entries also depend on two program-wide options, read anew at each call.
 */
#include "ui/GridAllgemein.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zarfin {

QStringList TabellenFunktionenEinträge(bool IstGrid, bool DesignCheckZeigen, bool DesignModus, bool DesignerGesperrt) {
    const QString gesperrt = DesignerGesperrt || SperreMaskenGenerator ? QStringLiteral("1") : QString();
    QStringList e;
    e << QStringLiteral("Tabellen-Designer aufrufen;Generator;") + gesperrt;
    // The fourth field has three states: empty without a check mark to show, "0" for unchecked and
    // "1" for checked. An unlocked entry in design mode reads "Design-Modus;Gestalten;;1", the
    // empty third field keeping the check in its place.
    e << QStringLiteral("Design-Modus;Gestalten;") + gesperrt + ';' +
             (DesignCheckZeigen ? (DesignModus ? QStringLiteral("1") : QStringLiteral("0")) : QString());
    if (IstGrid) {
        e << QStringLiteral("Tabelle ausdrucken;Drucken");
        e << QStringLiteral("Erweiterte Buchstabensuche;Suchen;;") + (ErweiterteBuchstabenSucheAktiv ? QStringLiteral("1") : QString());
    }
    e << QString() << QStringLiteral("Abbruch;Ende");
    return e;
}

double ComboBreite(const grid::ColumnSet& spalten, double MaxBreite) {
    const bool begrenzt = MaxBreite > 0;
    double w = 0;
    for (int i : spalten.displayOrder()) {
        if (spalten.columns[i].visible) w += spalten.columns[i].width;
        // Stopping early cannot change the result, as the sum is already over the limit that the
        // last line returns. With a limit of 3000 and widths 2000 and 800 the loop ends at 2800;
        // the added 350 gives 3150, so 3000 comes back.
        if (begrenzt && w > MaxBreite) break;
    }
    w += 350;
    return begrenzt && w > MaxBreite ? MaxBreite : w;
}

DropDownGröße DropDownGrößeBerechnen(const grid::ColumnSet& spalten, double FormBreite, qint64 Zeilenzahl, int SuchlistenZeilen) {
    double w = 350;
    for (const grid::Column& c : spalten.columns)
        if (c.visible) w += c.width;
    DropDownGröße g;
    g.Breite = 0.95 * FormBreite >= w ? w : 0.95 * FormBreite;
    // The smaller of the two counts is shown: 20 rows with SuchlistenZeilen 8 give 10.4, 3 rows
    // give 5.4.
    g.Zeilen = 2.4 + double(SuchlistenZeilen >= Zeilenzahl ? Zeilenzahl : SuchlistenZeilen);
    return g;
}

QString GridStatushilfe(bool ImFilter, bool AllowUpdate, const QString& Spaltentitel, const QString& Blättertext) {
    if (!ImFilter && !AllowUpdate) return Blättertext;
    QString titel = Spaltentitel;
    // The parts are joined without a blank, so a caption broken inside a word reads as one word
    // again.
    titel.remove(QStringLiteral("\r\n"));
    return (ImFilter ? QStringLiteral("Sucheingabe für: ") : QStringLiteral("Dateneingabe: ")) + titel;
}

QString MarkierenFrage(qint64 bereitsMarkiert) {
    return QStringLiteral("Es sind bereits ") + QString::number(bereitsMarkiert) +
           QStringLiteral(" Datensätze markiert. Soll weiter markiert werden?");
}

namespace {

// The numeric value of a field as the runtime's Val reads it: a leading number, else 0.
double leadingNumber(const QString& text) {
    // The match is anchored at the start and knows the point as the decimal sign: "12,5" gives 12,
    // "12.5 cm" gives 12.5 and "cm 12" gives 0.
    static const QRegularExpression zahl(QStringLiteral("^\\s*[-+]?\\d*\\.?\\d+([eE][-+]?\\d+)?"));
    QRegularExpressionMatch m = zahl.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

} // namespace

std::optional<Seitenaufbau> SeitenaufbauLesen(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QStringList f = TextZerlegen(text, QStringLiteral(";"));
    Seitenaufbau s;
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. A field missing from a short text is read as an empty string and so gives 0.
    for (int i = 0; i < 4; ++i)
        s.Rand[i] = std::int32_t(std::nearbyint(std::clamp(leadingNumber(f.value(i)), -2147483648.0, 2147483647.0)));
    s.Ausrichtung = std::int16_t(std::nearbyint(std::clamp(leadingNumber(f.value(4)), -32768.0, 32767.0)));
    s.Papier = f.value(5);
    return s;
}

QString SeitenaufbauText(const Seitenaufbau& seite) {
    QStringList f;
    for (std::int32_t r : seite.Rand) f << QString::number(r);
    f << QString::number(seite.Ausrichtung) << seite.Papier;
    return f.join(';');
}

} // namespace zarfin
