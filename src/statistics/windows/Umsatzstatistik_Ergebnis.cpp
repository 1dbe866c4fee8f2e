// The computation of the sales statistics window: the statement opened into
// Data1, then either the result grid with its column set, footers, fixed
// row-heading pane and computed columns, or the previous-year table; the
// computed cells come from the grid's FormatText while it draws them.
#include "core/ArbeitsplatzOptionen.h"
#include "core/TextHilfen.h"
#include "core/ZahlenFormate.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/format/Format.h"
#include "platform/grid/windows/TDBGrid.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "statistics/Umsatztabelle.h"
#include "statistics/windows/Umsatzstatistik.h"
#include "ui/windows/GridGrundeinstellung.h"
#include "ui/windows/GridLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace zarfin {

namespace {

// Colours are written as 0xRRGGBB, not in the blue-first order of a Windows COLORREF.
constexpr qint64 kGelb = 0xFFFF00;
constexpr qint64 kHellgrün = 0x00FF00;
constexpr qint64 kDunkelcyan = 0x008080;
// Grid column widths are in twips while Qt measures in pixels; at 96 dots per inch one pixel is
// 1440 / 96 = 15 twips.
constexpr int kTwipsProPixel = 15;

// Builds a column without a data field, whose text ZelleFormatieren supplies at drawing time. The
// caption is also the key by which UmsatzZelle is asked for the cell, so renaming a heading here
// needs the same change there.
grid::Column Rechenspalte(const QString& titel, qint64 farbe = grid::kNoColour) {
    grid::Column c;
    c.caption = titel;
    c.numberFormat = grid::kFormatTextEvent;
    c.alignment = grid::AlignRight;
    c.backColor = farbe;
    c.redNegatives = true;
    return c;
}

// A column is never narrower than its heading, nor an amount column than a German
// amount: the grid's share of the width would cut daily periods ("2024/Mon-Tag:03-15")
// and large sums in a small window; the grid then scrolls instead.
int Mindestbreite(const grid::TDBGrid* grid, const grid::Column& spalte) {
    constexpr int kRandPixel = 12;
    const QFontMetrics köpfe(grid->view()->horizontalHeader()->font());
    // A heading 100 pixels wide gives (100 + 12) * 15 = 1680 twips.
    const int breite = (köpfe.horizontalAdvance(spalte.caption) + kRandPixel) * kTwipsProPixel;
    return spalte.numberFormat.isEmpty() ? breite : std::max(breite, Betragsbreite(grid));
}

// Reads a month from a field name: "3" gives 3, while "13", "2024" and "Umsatz" give 0, meaning no
// month.
int monat(const QString& feld) {
    bool zahl = false;
    const int m = feld.toInt(&zahl);
    return zahl && m >= 1 && m <= 12 ? m : 0;
}

} // namespace

// Runs one complete computation: build the statement, open it, then fill the table that suits the
// chosen form. The caption is stored in TDBGrid1 before anything else, because both display
// methods and the window title take it from there.
void Umsatzstatistik::UmsätzeErmitteln() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ++Berechnungen;
    // The namespace is needed because the member UmsatzSQL hides the function of the same name.
    const UmsatzAbfrage abfrage = zarfin::UmsatzSQL(Auswahl());
    UmsatzSQL = abfrage.sql;
    TDBGrid1->changeColumns([&](grid::ColumnSet& s) { s.caption = abfrage.titel; });
    // The fixed pane is taken away before the columns change; ErgebnisGridZeigen sets it again for
    // the new ones.
    TDBGrid1->setFixedColumns(0);
    ErgebnisSatz = jet::Recordset();
    if (AbfrageÖffnen()) {
        try {
            // Summing and filling the previous-year table move through this clone, so the record
            // position of Data1, which the grid shows, is not disturbed.
            ErgebnisSatz = Data1.Clone();
            // Only Summierung has a separate table for the comparison. Gruppierung shows it within
            // the result grid, as two additional columns.
            if (Vorjahresvergleich->isChecked() && form() == Anzeigeform::Summierung) VorjahresTabelleZeigen();
            else ErgebnisGridZeigen();
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("Umsatzstatistik.UmsätzeErmitteln"), fehler);
        }
    }
    setWindowTitle(TDBGrid1->columnSet().caption);
    SymbolleisteFreigeben(false);
    QApplication::restoreOverrideCursor();
    SteuerelementeEinstellen();
}

// A dynaset is opened because Clone and bookmarks are needed later, which a forward-only recordset
// does not offer. Data1 is assigned after the opening has succeeded, so an error leaves the
// earlier recordset in place.
bool Umsatzstatistik::AbfrageÖffnen() {
    try {
        jet::Recordset satz = HauptDatenbank.OpenRecordset(UmsatzSQL, jet::dbOpenDynaset, jet::dbReadOnly);
        Data1 = satz;
        return true;
    } catch (const std::exception& fehler) {
        // The user gets the engine's error; the window keeps its previous result.
        jet::logError(QStringLiteral("Umsatzstatistik.AbfrageÖffnen"), fehler);
        dialogs::message(jet::errorMessage("Fehler beim Ermitteln der Umsatz-Daten!", fehler, QStringLiteral("\n")) + "\n\n");
        return false;
    }
}

// Fills VorjahresArray from the result and has TDBGrid2 read it again. The grid was given the
// array's address when it was set up, so reload is enough and no new binding is needed.
void Umsatzstatistik::VorjahresTabelleZeigen() {
    TDBGrid1->setVisible(false);
    TDBGrid2->setVisible(true);
    const QString titel = TDBGrid1->columnSet().caption + " mit Vorjahresvergleich";
    VorjahresTabelleFüllen(VorjahresArray, ErgebnisSatz, Ganzzahl(Vorjahr));
    const bool ohneMonate = SummierungohneMonatswerte->isChecked();
    TDBGrid2->changeColumns([&](grid::ColumnSet& s) {
        s.caption = titel;
        // Hides columns 1 to 12; "Jahr" at 0 and "Gesamt" at 13 stay visible.
        for (int m = 1; m <= 12 && m < s.columns.size(); ++m) s.columns[m].visible = !ohneMonate;
    });
    TDBGrid2->reload();
}

// Sets up the 14 columns of the previous-year table, whose indexes match the second dimension of
// VorjahresArray, 0 to 13. Column m is therefore month m, which GrafikDatenErmitteln relies on as
// well.
void Umsatzstatistik::VorjahresGridEinrichten() {
    grid::ColumnSet s;
    QStringList titel{"Jahr"};
    for (int m = 1; m <= 12; ++m) titel << Monatsname(m);
    titel << "Gesamt";
    for (int i = 0; i < titel.size(); ++i) {
        grid::Column c;
        c.caption = titel.at(i);
        c.alignment = grid::AlignRight;
        c.redNegatives = true;
        if (i > 0) c.numberFormat = ZahlenFormate[0];
        if (i == 13) c.backColor = kGelb;
        s.columns << c;
    }
    s.alternatingRows = !OhneZebramuster;
    s.allowColMove = false;
    TDBGrid2->setColumnSet(s);
    // The grid keeps working on this member, so the array must exist as long as the grid shows it.
    TDBGrid2->setArray(&VorjahresArray);
    TDBGrid2->setFixedColumns(1);
    SpaltenbreitenAnpassen();
}

// Builds a fresh column set from the fields of Data1, adapts it to the display form and hands it
// to TDBGrid1 in one go. The caption is read first because the new set would otherwise lose it.
void Umsatzstatistik::ErgebnisGridZeigen() {
    TDBGrid2->setVisible(false);
    TDBGrid1->setVisible(true);
    const QString titel = TDBGrid1->columnSet().caption;
    const Anzeigeform f = form();
    const bool vergleich = Vorjahresvergleich->isChecked();
    const auto felder = Data1.Fields();
    ergebnisFelder_.clear();
    QList<int> typen;
    for (int i = 0; i < felder.Count(); ++i) {
        // Field names, types and columns share one index. ZelleFormatieren needs the names later
        // to find a row's values, so they have to be in place before the grid draws.
        ergebnisFelder_ << felder[i].Name();
        typen << felder[i].Type();
    }
    grid::ColumnSet s = grid::plainColumns(ergebnisFelder_);
    s.caption = titel;
    s.alternatingRows = !OhneZebramuster;
    s.multiSelect = true;
    s.ensureStyle(grid::styles::HighlightRow).backColor = kDunkelcyan;

    if (f == Anzeigeform::Gruppierung || f == Anzeigeform::Monatsgruppierung) {
        const Spaltensummen summen = SpaltensummenErmitteln(ErgebnisSatz);
        // Kept as a member because the cells computed at drawing time need the total, for instance
        // for a row's share.
        GesamtSumme = summen.gesamt;
        s.columnFooters = true;
        // The loop must finish before computed columns are appended: typen and the sums have
        // entries for database fields alone.
        for (int i = 0; i < s.columns.size(); ++i) {
            grid::Column& c = s.columns[i];
            c.footerBackColor = kGelb;
            if (UmsatzZahlenfeld(typen.at(i))) {
                c.numberFormat = ZahlenFormate[0];
                c.alignment = grid::AlignRight;
                c.footerText = SummenFuß(summen.summe.at(i));
            }
            if (f == Anzeigeform::Monatsgruppierung && monat(c.dataField)) {
                // Only the caption changes to the month's name; dataField keeps the number.
                c.caption = Monatsname(monat(c.dataField));
                c.visible = !GruppierungohneMonatswerte->isChecked();
            }
        }
        if (f == Anzeigeform::Gruppierung && vergleich) {
            const int jahr = Ganzzahl(Vorjahr).value_or(0);
            const QString zeitraum = TDBCombo1->currentText();
            // For 2024 this looks up the columns "2024" and "2023" and puts the chosen period in
            // front of the year. A year without sales may have no column, hence the null check.
            for (int j : {jahr, jahr - 1})
                if (grid::Column* c = s.column(QString::number(j))) c->caption = zeitraum + " " + QString::number(j);
            grid::Column änderung = Rechenspalte("Änderung");
            grid::Column prozent = Rechenspalte("in %");
            for (int i = 1; i < s.columns.size(); ++i) s.columns[i].alignment = grid::AlignRight;
            // Both years present: the footers compare the two year sums.
            if (s.columns.size() > 2) {
                const VergleichsFuß fuß = VergleichsFußZeile(summen.summe.at(1), summen.summe.at(2));
                änderung.footerText = fuß.änderung;
                prozent.footerText = fuß.prozent;
            }
            änderung.footerBackColor = prozent.footerBackColor = kGelb;
            s.columns << änderung << prozent;
        }
        if (f == Anzeigeform::Monatsgruppierung) {
            grid::Column gesamt = Rechenspalte("Gesamt", kGelb);
            gesamt.footerText = format::formatNumber(GesamtSumme.toDouble(), ZahlenFormate[0]);
            gesamt.footerBackColor = kGelb;
            grid::Column anteil = Rechenspalte("Anteil%", kHellgrün);
            anteil.footerBackColor = kGelb;
            s.columns << gesamt << anteil;
        }
    } else if (f == Anzeigeform::Summierung) {
        for (int i = 0; i < s.columns.size(); ++i) {
            grid::Column& c = s.columns[i];
            // This form formats currency fields only and has no footers; the row total comes from
            // the computed column.
            if (typen.at(i) == jet::dbCurrency) {
                c.numberFormat = ZahlenFormate[0];
                c.alignment = grid::AlignRight;
            }
            if (monat(c.dataField)) {
                c.caption = Monatsname(monat(c.dataField));
                c.visible = !SummierungohneMonatswerte->isChecked();
            }
        }
        s.columns << Rechenspalte("Gesamt", kGelb);
    } else {
        if (grid::Column* umsatz = s.column("Umsatz")) {
            umsatz->numberFormat = ZahlenFormate[0];
            umsatz->alignment = grid::AlignRight;
            // Only the computation sizes it; a resize keeps its width.
            umsatz->width = C1Elastic1[0]->contentsRect().width() * kTwipsProPixel / 3;
        }
    }
    TDBGrid1->setColumnSet(s);
    TDBGrid1->setRecordset(Data1);
    GridNegativRot(TDBGrid1);
    // The heading column stays in view while scrolling sideways, except in TopX.
    // GrafikDatenErmitteln also reads this number to decide whether selected columns count.
    TDBGrid1->setFixedColumns(f == Anzeigeform::TopX ? 0 : 1);
    // A new result starts at its first column, not where the last one was scrolled to.
    TDBGrid1->view()->horizontalScrollBar()->setValue(0);
    // The function is called while drawing and reads the window's current state, so it refers to
    // this window and must not outlive it.
    TDBGrid1->model()->setFormatText(
        [this](int spalte, const QVariant& wert, const QVariantList& werte) { return ZelleFormatieren(spalte, wert, werte); });
    // Comes last, since the minimum widths depend on the captions and number formats set above.
    SpaltenbreitenAnpassen();
}

// Asks UmsatzZelle for the text by the column's caption. Where it has none to give, or the index
// lies outside the columns, the cell shows its own value.
QString Umsatzstatistik::ZelleFormatieren(int spalte, const QVariant& wert, const QVariantList& werte) const {
    const QList<grid::Column>& spalten = TDBGrid1->columnSet().columns;
    if (spalte < 0 || spalte >= spalten.size()) return wert.toString();
    return UmsatzZelle(spalten.at(spalte).caption, werte, ergebnisFelder_, GesamtSumme, Ganzzahl(Vorjahr))
        .value_or(wert.toString());
}

void Umsatzstatistik::SpaltenbreitenAnpassen() {
    // Covers calls that arrive before both grids have been created.
    if (!TDBGrid1 || !TDBGrid2) return;
    const Anzeigeform f = form();
    const int breite = C1Elastic1[0]->contentsRect().width() * kTwipsProPixel;
    const int k = f == Anzeigeform::Gruppierung || f == Anzeigeform::Monatsgruppierung ? 8 : 9;
    // With 1200 pixels, or 18000 twips, Gruppierung gets 3600 for the first column and 2250 for
    // the others; Summierung gets 1285 and 2000. In TopX the first column gets 6000 and the rest
    // are left as they are. Mindestbreite can raise these widths.
    const int erste = f == Anzeigeform::TopX ? breite / 3 : f == Anzeigeform::Summierung ? breite / 14 : breite / 5;
    TDBGrid1->changeColumns([&](grid::ColumnSet& s) {
        for (int i = 0; i < s.columns.size(); ++i) {
            grid::Column& c = s.columns[i];
            if (i == 0) c.width = std::max(erste, Mindestbreite(TDBGrid1, c));
            else if (f != Anzeigeform::TopX) c.width = std::max(breite / k, Mindestbreite(TDBGrid1, c));
        }
    });
    TDBGrid2->changeColumns([&](grid::ColumnSet& s) {
        for (int i = 0; i < s.columns.size(); ++i)
            s.columns[i].width = std::max(i == 0 ? breite / 9 : breite / 8, Mindestbreite(TDBGrid2, s.columns[i]));
    });
}

} // namespace zarfin
