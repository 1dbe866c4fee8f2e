/*
 * Edits the posting and pricing switches, the special-price choices, the posting default and the
 * shipping costs by weight. The switch step of laden reads everything into geladen_, and the later
 * commission step fills the grid from it, so the steps must come in this order. The grid works on
 * VersandkostenKopie and leaves geladen_ untouched. prüfen takes an open edit into that copy;
 * werteLesen then joins the copy, the controls and geladen_ for speichern.
 */
#include "admin/windows/OptAllgVorgänge.h"

#include "admin/OptAllgSeiten.h"
#include "admin/windows/OptAllgTabelle.h"
#include "core/ZahlenFormate.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zarfin {

namespace {

// Column numbers shared by the grid and VersandkostenKopie.
enum VersandSpalte { Gewicht, Kosten };

// Creates the box empty and registers it with the dialog; laden adds the texts.
QComboBox* liste(OptAllg& fenster, QWidget* eltern, const QString& name, const QString& zugänglich) {
    auto* box = new QComboBox(eltern);
    fenster.Steuerelement(box, name);
    box->setAccessibleName(zugänglich);
    return box;
}

} // namespace

void OptAllgVorgänge::aufbauen(OptAllg& fenster) {
    QWidget* seite = fenster.Seite(SeiteVorgänge);
    auto* links = new QVBoxLayout;
    auto* rechts = new QVBoxLayout;
    int nummer = 0;
    QHBoxLayout* gewinnZeile = nullptr;
    for (const VorgangsSchalter& s : VorgangsSchalterListe()) {
        QCheckBox* box = fenster.Kontrollkästchen(seite, s.index, QString::fromUtf8(s.beschriftung),
                                                  QString::fromUtf8(s.tooltip));
        Check1[s.index] = box;
        // The first VorgangsSchalterLinks counted boxes go to the left column, the rest to the
        // right.
        QVBoxLayout* spalte = nummer < VorgangsSchalterLinks ? links : rechts;
        // Placed before the count is raised, so this box takes no place in its column. If box 12
        // has not come yet, there is no row to join and box 54 is placed like any other.
        if (s.index == 54 && gewinnZeile) {
            // Stands in the row of Check1(12), to its right.
            gewinnZeile->insertWidget(1, box);
            continue;
        }
        ++nummer;
        // Box 12 gets a row of its own: it stands at position 0 with a stretch behind it, and box
        // 54 is later inserted at position 1, between the two.
        if (s.index == 12) {
            gewinnZeile = new QHBoxLayout;
            gewinnZeile->addWidget(box);
            gewinnZeile->addStretch();
            spalte->addLayout(gewinnZeile);
            continue;
        }
        spalte->addWidget(box);
    }

    ArtikelSonderpreis[0] = liste(fenster, seite, QStringLiteral("ArtikelSonderpreis_0"), QStringLiteral("Sonderpreis-Bemerkung"));
    ArtikelSonderpreis[1] = liste(fenster, seite, QStringLiteral("ArtikelSonderpreis_1"), QStringLiteral("Sonderpreis-Auswahl"));
    rechts->addWidget(ArtikelSonderpreis[0]);
    rechts->addWidget(ArtikelSonderpreis[1]);

    Combo4 = liste(fenster, seite, QStringLiteral("Combo4"), QStringLiteral("Vorgabe-Einstellung für 'Vorgang verbuchen'"));
    links->addSpacing(6);
    links->addWidget(new QLabel(QStringLiteral("Vorgabe-Einstellung für 'Vorgang verbuchen'"), seite));
    links->addWidget(Combo4);
    links->addStretch();

    grid::ColumnSet spalten = grid::plainColumns({QStringLiteral("0"), QStringLiteral("1")});
    spalten.caption = QStringLiteral("Versandkosten nach Gewicht");
    spalten.columns[Gewicht].caption = QStringLiteral("Ab kg");
    spalten.columns[Kosten].caption = QStringLiteral("Versand");
    spalten.columns[Gewicht].alignment = grid::AlignRight;
    spalten.columns[Kosten].alignment = grid::AlignRight;
    // Rows can be added and deleted, so their number after editing may differ from the number
    // loaded.
    spalten.allowUpdate = spalten.allowAddNew = spalten.allowDelete = true;
    spalten.extendRightColumn = true;
    Versandkosten = OptAllgTabelle(fenster, seite, 7, spalten);
    Versandkosten->setMinimumHeight(120);
    rechts->addWidget(Versandkosten, 1);

    auto* raster = new QGridLayout(seite);
    raster->addLayout(links, 0, 0);
    raster->addLayout(rechts, 0, 1);
    raster->setColumnStretch(0, 1);
    raster->setColumnStretch(1, 1);
}

void OptAllgVorgänge::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt == Ladeschritt::Schalter) {
        geladen_ = VorgängeLaden();
        // at() throws when a loaded switch has no check box, so every index in schalter must also
        // occur in VorgangsSchalterListe.
        for (const auto& [index, an] : geladen_.schalter) Check1.at(index)->setChecked(an);
        const QStringList texte[] = {SonderpreisBemerkungTexte(), SonderpreisAuswahlTexte()};
        const int auswahl[] = {geladen_.sonderpreisBemerkung, geladen_.sonderpreisAuswahl};
        for (int i = 0; i < 2; ++i) {
            // Emptied first, so that loading again does not double the entries.
            ArtikelSonderpreis[i]->clear();
            ArtikelSonderpreis[i]->addItems(texte[i]);
            ArtikelSonderpreis[i]->setCurrentIndex(auswahl[i]);
        }
        Combo4->clear();
        Combo4->addItems(DruckVerbuchenTexte());
        Combo4->setCurrentIndex(geladen_.druckVerbuchen);
    } else if (schritt == Ladeschritt::Provision) {
        const QList<VersandkostenZeile>& zeilen = geladen_.versandkosten;
        // The upper bound is inclusive: three lines give rows 0 to 2, and an empty list gives the
        // bound -1.
        VersandkostenKopie.ReDim(0, qint64(zeilen.size()) - 1, 0, 1);
        VersandkostenKopie.setColumnType(Gewicht, grid::DatenArray::Zahl);
        VersandkostenKopie.setColumnType(Kosten, grid::DatenArray::Currency);
        for (qint64 i = 0; i < zeilen.size(); ++i) {
            // A missing weight or cost leaves its cell unset, so it can be told from 0 when read
            // back.
            if (zeilen[i].gewicht) VersandkostenKopie.setValue(i, Gewicht, double(*zeilen[i].gewicht));
            if (zeilen[i].kosten) VersandkostenKopie.setValue(i, Kosten, zeilen[i].kosten->toDouble());
        }
        Versandkosten->changeColumns([](grid::ColumnSet& spalten) {
            spalten.columns[Gewicht].numberFormat = ZahlenFormate[4];
            spalten.columns[Kosten].numberFormat = ZahlenFormate[0];
        });
        Versandkosten->setArray(&VersandkostenKopie);
    }
}

// Must succeed before saving, since werteLesen sees only what has reached the copy.
bool OptAllgVorgänge::prüfen(OptAllg&) {
    return TabelleÜbernehmen(Versandkosten);
}

VorgängeWerte OptAllgVorgänge::werteLesen() const {
    // Starts from the loaded values, so anything without a control on this page is kept. Only the
    // switches that were loaded are updated.
    VorgängeWerte w = geladen_;
    for (auto& [index, an] : w.schalter) an = Check1.at(index)->isChecked();
    w.sonderpreisBemerkung = ArtikelSonderpreis[0]->currentIndex();
    w.sonderpreisAuswahl = ArtikelSonderpreis[1]->currentIndex();
    w.druckVerbuchen = Combo4->currentIndex();
    w.versandkosten.clear();
    // Dimension 1 is the rows. The bounds are asked for anew because the user may have added or
    // removed some, and the upper one is included.
    for (qint64 i = VersandkostenKopie.LowerBound(1); i <= VersandkostenKopie.UpperBound(1); ++i) {
        VersandkostenZeile zeile;
        const QVariant gewicht = VersandkostenKopie.Value(i, Gewicht);
        const QVariant kosten = VersandkostenKopie.Value(i, Kosten);
        if (!gewicht.isNull() && gewicht.isValid()) zeile.gewicht = gewicht.toFloat();
        if (!kosten.isNull() && kosten.isValid()) zeile.kosten = jet::Currency::fromVariant(kosten);
        // A row is kept even when both of its cells are empty.
        w.versandkosten << zeile;
    }
    return w;
}

void OptAllgVorgänge::speichern(OptAllg&, Speicherschritt schritt) {
    // Runs at every save step with the full set of values; the step is passed on and not examined
    // here.
    VorgängeSpeichern(werteLesen(), schritt);
}

} // namespace zarfin
