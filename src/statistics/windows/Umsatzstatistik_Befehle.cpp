// The sales statistics window's toolbar commands and popup: printing the
// visible table, the chart hand-over, the export of the statement's rows.
#include "core/Ini.h"
#include "core/windows/FokusMerken.h"
#include "exchange/Datenexport.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/jet/LogError.h"
#include "shell/windows/Aufrufe.h"
#include "statistics/windows/Grafik1.h"
#include "statistics/windows/Umsatzstatistik.h"
#include "ui/Befehlsregister.h"
#include "ui/windows/GridDrucken.h"

#include <QApplication>
#include <QRadioButton>
#include <QCheckBox>
#include <QLocale>

namespace zarfin {

namespace {

// A cell's text as the chart's number; empty when it is none. Kept in double
// precision: in single precision the chart labelled 1.047.033,90 as 1.047.033,88.
QVariant Zahl(QString text, bool ohneProzent) {
    // With a German default locale "12,50%" becomes 12.5 once the sign is gone; with the sign left
    // in, the conversion would fail and the cell would stay empty.
    if (ohneProzent) text.remove('%');
    bool ok = false;
    const double wert = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? QVariant(wert) : QVariant();
}

// Numbers take the direct way and keep their full precision, while strings go through the locale's
// parser above. The null check keeps a missing amount from being charted as 0.
QVariant Zahl(const QVariant& wert) {
    if (wert.typeId() == QMetaType::QString) return Zahl(wert.toString(), false);
    bool ok = false;
    const double zahl = wert.toDouble(&ok);
    return ok && !wert.isNull() ? QVariant(zahl) : QVariant();
}

} // namespace

// ErgebnisGridZeigen and VorjahresTabelleZeigen show one grid and hide the other, so visibility
// tells which table is the current one.
void Umsatzstatistik::TabelleDrucken() {
    GridDrucken(TDBGrid1->isVisible() ? TDBGrid1 : TDBGrid2, windowTitle());
}

// Werte is addressed as column, then row: column 0 holds the row labels, row 0 the headings, and
// the corner stays empty. Without result rows the returned value is a default GrafikDaten with no
// table at all.
GrafikDaten Umsatzstatistik::GrafikDatenErmitteln() {
    GrafikDaten d;
    const Anzeigeform f = form();
    const bool vergleich = Vorjahresvergleich->isChecked();
    auto tabelle = [&d](int c, int r) { d.Werte.assign(std::size_t(c + 1), std::vector<QVariant>(std::size_t(r + 1))); };
    // The previous-year table is read from TDBGrid2 by column index, so the twelve months reach
    // the chart even while they are hidden. The sum in column 13 is left out, as it would dwarf
    // the months.
    if (f == Anzeigeform::Summierung && vergleich) {
        tabelle(12, 3);
        const grid::ColumnSet& s = TDBGrid2->columnSet();
        for (int j = 1; j <= 12; ++j) d.Werte[j][0] = s.columns.at(j).caption;
        for (int i = 1; i <= 3; ++i) {
            d.Werte[0][i] = TDBGrid2->model()->displayText(i - 1, 0);
            for (int j = 1; j <= 12; ++j) d.Werte[j][i] = Zahl(TDBGrid2->model()->displayText(i - 1, j), false);
        }
        d.SpeicherTitelText = d.Titel = s.caption;
        return d;
    }
    qint64 zeilen = 0;
    // A failing row count is logged and then treated like an empty result.
    try {
        zeilen = ErgebnisSatz.isOpen() ? ErgebnisSatz.RecordCount() : 0;
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzstatistik.Grafik"), fehler);
    }
    if (zeilen == 0) return d;
    const grid::ColumnSet& s = TDBGrid1->columnSet();
    // c becomes the last display position to chart, which drops the computed columns at the end.
    // With a label and twelve months, Monatsgruppierung has 15 columns and c = 12, so both
    // "Gesamt" and "Anteil%" fall out. A year comparison drops "in %" but keeps "Änderung".
    int c = int(s.columns.size()) - 1;
    if (f == Anzeigeform::Summierung || f == Anzeigeform::Monatsgruppierung || (f == Anzeigeform::Gruppierung && vergleich))
        --c;
    if (f == Anzeigeform::Monatsgruppierung) --c;
    d.MitWertAuswahlAnzeige = f == Anzeigeform::Gruppierung || f == Anzeigeform::Summierung;
    if (d.MitWertAuswahlAnzeige) d.WertAuswahlTexte = "Alle";
    bool zahl = false;
    const int höchstens = std::max(0, IniLesen("Window State", "GrafikMaximalDaten", "50").toInt(&zahl));
    const QList<QByteArray> gewählt = TDBGrid1->selectedBookmarks();
    qint64 r = gewählt.isEmpty() ? zeilen : gewählt.size();
    // With 80 result rows and the default limit of 50, r is 50; with three selected rows it is 3.
    // A setting that is not a number gives 0, which leaves just the headings.
    r = std::min<qint64>(r, zahl ? höchstens : 0);

    QList<int> spalten;
    // Selected columns count only while a fixed pane exists, which ErgebnisGridZeigen sets for the
    // forms other than TopX. They replace the default columns and turn off the value choice.
    const QList<int> bereich = TDBGrid1->fixedColumns() > 0 ? TDBGrid1->selectedColumns() : QList<int>();
    const bool mitBereich = !bereich.isEmpty();
    if (mitBereich) {
        spalten = bereich;
        d.MitWertAuswahlAnzeige = false;
    } else {
        const QList<int> folge = s.displayOrder();
        for (int j = 1; j <= c && j < folge.size(); ++j) spalten << folge.at(j);
    }
    // The labels come from the column shown first, which need not be index 0 if the columns were
    // moved.
    const int erste = s.displayOrder().value(0, 0);
    tabelle(int(spalten.size()), int(r));
    for (int j = 1; j <= spalten.size(); ++j) {
        const QString titel = s.columns.at(spalten.at(j - 1)).caption;
        d.Werte[j][0] = titel;
        if (d.MitWertAuswahlAnzeige) d.WertAuswahlTexte += ";" + titel;
    }
    grid::GridModel* modell = TDBGrid1->model();
    if (gewählt.isEmpty()) {
        for (qint64 i = 1; i <= r; ++i) {
            d.Werte[0][i] = modell->displayText(i - 1, erste);
            for (int j = 1; j <= spalten.size(); ++j)
                d.Werte[j][i] = Zahl(modell->displayText(i - 1, spalten.at(j - 1)), mitBereich);
        }
    } else {
        // Selected rows in the order they were selected, found by their bookmarks.
        QHash<QByteArray, qint64> zeileVon;
        // The search walks through a clone, so the position of ErgebnisSatz is left alone.
        // Bookmarks hold across clones of one recordset, which is why those of the grid's Data1
        // can be found here.
        jet::Recordset lauf = ErgebnisSatz.Clone();
        qint64 zeile = 0;
        for (lauf.MoveFirst(); !lauf.Eof(); lauf.MoveNext()) zeileVon.insert(lauf.Bookmark(), zeile++);
        for (qint64 i = 1; i <= r; ++i) {
            const qint64 z = zeileVon.value(gewählt.at(i - 1), -1);
            // A bookmark that is no longer found leaves its row of the table empty instead of
            // shifting the later rows.
            if (z < 0) continue;
            d.Werte[0][i] = modell->displayText(z, erste);
            for (int j = 1; j <= spalten.size(); ++j) {
                const int sp = spalten.at(j - 1);
                // A column bound to a field gives its raw value; a computed column has no field,
                // so its figure exists only as the text ZelleFormatieren produces.
                d.Werte[j][i] = modell->fieldOf(sp) >= 0 ? Zahl(modell->value(z, sp)) : Zahl(modell->displayText(z, sp), false);
            }
        }
    }
    d.SpeicherTitelText = d.Titel = s.caption;
    // The year goes into the displayed title alone; SpeicherTitelText keeps the caption without
    // it.
    if (f == Anzeigeform::Monatsgruppierung) d.Titel += " " + JahrMonatsgruppierung->text();
    return d;
}

// If building the table throws, the error is logged and the chart is still called, with empty
// data.
void Umsatzstatistik::GrafikZeigen() {
    GrafikDaten daten;
    try {
        daten = GrafikDatenErmitteln();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzstatistik.Grafik"), fehler);
    }
    GrafikAnzeigen(daten);
}

void Umsatzstatistik::Exportieren() {
    jet::Recordset zeilen;
    try {
        // The export moves through its own clone, so the grid's current row stays put. The clone
        // is handed over by address and has to live until BefehlAufrufen returns.
        zeilen = Data1.Clone();
        zeilen.MoveFirst();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("Umsatzstatistik.Export"), fehler);
        return;
    }
    const FokusMerken fokus;
    if (!BefehlAufrufen<bool>(DatenexportBefehl, DatenexportAufruf{this, QStringLiteral("Umsatzstatistik"),
                                                                   UmsatzSQL, &zeilen, nullptr, false}))
        NichtVerfügbar(QStringLiteral("Export"));
    fokus.zurückgeben();
}

} // namespace zarfin
