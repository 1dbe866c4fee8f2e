/*
 * Edits a fixed set of numbered commission keys, together with the calculation mode and the switch
 * for the alternative dialog. aufbauen creates the grid and the controls; laden fills a member
 * array and attaches it to the grid, so that edits end up in this array. prüfen has to run before
 * speichern, because it takes a still open cell into the array from which werteLesen collects the
 * values.
 */
#include "admin/windows/OptAllgProvision.h"

#include "admin/OptAllgSeiten.h"
#include "admin/windows/OptAllgTabelle.h"
#include "database/Feldbereiche.h"
#include "platform/jet/Constants.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zarfin {

namespace {
// These values index the grid's columns and the array's columns alike, so both must keep the same
// order.
enum ProvisionsSpalte { ProvisionBemerkung, ProvisionSchlüssel, ProvisionProzent };
} // namespace

void OptAllgProvision::aufbauen(OptAllg& fenster) {
    QWidget* seite = fenster.Seite(SeiteProvisionGrafik);
    auto* gruppe = new QGroupBox(QStringLiteral("Provision"), seite);
    gruppe->setObjectName(QStringLiteral("ProvisionGruppe"));
    auto* spalte = new QVBoxLayout(gruppe);

    grid::ColumnSet spalten = grid::plainColumns({"0", "1", "2"});
    spalten.caption = QStringLiteral("Provisionsschlüssel");
    spalten.columns[ProvisionBemerkung].caption = QStringLiteral("Bemerkung");
    spalten.columns[ProvisionBemerkung].width = 2400;
    spalten.columns[ProvisionSchlüssel].caption = QStringLiteral("Schlüssel");
    spalten.columns[ProvisionSchlüssel].width = 1200;
    // The key is simply the row number. werteLesen never reads this column back, so an edit here
    // would be lost.
    spalten.columns[ProvisionSchlüssel].locked = true;
    spalten.columns[ProvisionSchlüssel].alignment = grid::AlignRight;
    spalten.columns[ProvisionProzent].caption = QStringLiteral("Prozentwert");
    spalten.columns[ProvisionProzent].alignment = grid::AlignRight;
    spalten.columns[ProvisionProzent].numberFormat = QStringLiteral("General Number");
    spalten.columns[ProvisionProzent].range = FeldbereichVon(ProvisionsProzentFeld, jet::dbSingle).zahlen();
    spalten.allowUpdate = true;
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    Provisionen = OptAllgTabelle(fenster, gruppe, 0, spalten);
    spalte->addWidget(Provisionen, 1);

    Check48 = fenster.Kontrollkästchen(gruppe, 48, QStringLiteral("Alternativer Provisionsdialog"),
                                       QStringLiteral("In der Vorgangsmaske den alternativen Provisionsdialog zulassen"));
    spalte->addWidget(Check48);
    Combo2 = new QComboBox(gruppe);
    fenster.Steuerelement(Combo2, QStringLiteral("Combo2"), QStringLiteral("Berechnungsart der Provision"));
    Combo2->setAccessibleName(QStringLiteral("Berechnungsart"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Berechnungsart:"), Combo2);
    spalte->addLayout(form);

    auto* zeile = new QHBoxLayout(seite);
    // The form texts' unit puts the company logo to the right.
    zeile->addWidget(gruppe, 1);
}

void OptAllgProvision::laden(OptAllg&, Ladeschritt schritt) {
    if (schritt != Ladeschritt::Provision) return;
    const ProvisionsWerte w = ProvisionLaden();
    // Row n holds key n: with 200 keys the rows run from 0 to 199, and the columns from 0 to 2.
    ProvisionsSchlüsselTabelle.ReDim(0, ProvisionsSchlüsselAnzahl - 1, 0, 2);
    ProvisionsSchlüsselTabelle.setColumnType(ProvisionSchlüssel, grid::DatenArray::Zahl);
    ProvisionsSchlüsselTabelle.setColumnType(ProvisionProzent, grid::DatenArray::Zahl);
    for (int n = 0; n < ProvisionsSchlüsselAnzahl; ++n) {
        ProvisionsSchlüsselTabelle.setValue(n, ProvisionBemerkung, w.bemerkung[n]);
        ProvisionsSchlüsselTabelle.setValue(n, ProvisionSchlüssel, n);
        // A key without a percentage keeps an empty cell, which werteLesen returns as no value and
        // not as 0.
        if (w.prozent[n]) ProvisionsSchlüsselTabelle.setValue(n, ProvisionProzent, *w.prozent[n]);
    }
    // The grid receives the address of the member, which must therefore live as long as the grid
    // uses it.
    Provisionen->setArray(&ProvisionsSchlüsselTabelle);
    Combo2->clear();
    Combo2->addItems(ProvisionsBerechnungsarten());
    // Must follow addItems, since an empty box has no entry to select.
    Combo2->setCurrentIndex(w.berechnungsart);
    Check48->setChecked(w.separaterDialog);
}

// False means that the grid refused the open edit, and the array then lacks it.
bool OptAllgProvision::prüfen(OptAllg&) {
    return TabelleÜbernehmen(Provisionen);
}

ProvisionsWerte OptAllgProvision::werteLesen() const {
    ProvisionsWerte w;
    for (int n = 0; n < ProvisionsSchlüsselAnzahl; ++n) {
        w.bemerkung[n] = ProvisionsSchlüsselTabelle.Value(n, ProvisionBemerkung).toString();
        const QVariant prozent = ProvisionsSchlüsselTabelle.Value(n, ProvisionProzent);
        // Only a filled cell sets the percentage, so an entered 0 stays distinct from an empty
        // cell.
        if (prozent.isValid() && !prozent.isNull()) w.prozent[n] = prozent.toDouble();
    }
    // The stored value is the position in ProvisionsBerechnungsarten; reordering those texts would
    // change the meaning of saved settings.
    w.berechnungsart = Combo2->currentIndex();
    w.separaterDialog = Check48->isChecked();
    return w;
}

void OptAllgProvision::speichern(OptAllg&, Speicherschritt schritt) {
    if (schritt == Speicherschritt::Provision) ProvisionSpeichern(werteLesen(), schritt);
}

} // namespace zarfin
