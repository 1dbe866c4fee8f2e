#include "ui/windows/UStKategorieListe.h"

#include "core/UStKategorien.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBDropDown.h"

#include <QHeaderView>
#include <QTableView>

namespace zarfin {

void UStKategorieListeAnhängen(grid::TDBGrid* tabelle, const QString& datenfeld, grid::DatenArray& liste) {
    liste.ReDim(0, qint64(UStKategorien().size()) - 1, 0, 1);
    liste.setColumnNames({QStringLiteral("Code"), QStringLiteral("Kategorie")});
    for (std::size_t i = 0; i < UStKategorien().size(); ++i) {
        liste.setValue(qint64(i), 0, QString::fromUtf8(UStKategorien()[i].code));
        liste.setValue(qint64(i), 1, QString::fromUtf8(UStKategorien()[i].text));
    }
    auto* auswahl = new grid::TDBDropDown(tabelle);
    auswahl->setObjectName(QStringLiteral("KategorieListe"));
    grid::ColumnSet spalten = grid::plainColumns({QStringLiteral("Kategorie")});
    spalten.recordSelectors = false;
    spalten.extendRightColumn = true;
    auswahl->setColumnSet(spalten);
    auswahl->setArray(&liste);
    auswahl->view()->horizontalHeader()->hide();
    auswahl->setDataField(QStringLiteral("Code"));
    tabelle->setColumnDropDown(datenfeld, auswahl);
}

} // namespace zarfin
