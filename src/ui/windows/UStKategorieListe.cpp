/*
 * Gives one grid column a drop-down of VAT categories and checks what is entered there. The
 * caller's array is filled from the category table; the list shows its text column, while the code
 * column supplies the cell value. A handler on BeforeColUpdate then turns the entry into a code,
 * warns when the code and the row's rate disagree, or refuses the entry.
 */
#include "ui/windows/UStKategorieListe.h"

#include "core/UStKategorien.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/grid/DatenArray.h"
#include "platform/grid/windows/TDBDropDown.h"
#include "platform/grid/windows/TDBGrid.h"

#include <QHeaderView>
#include <QTableView>

namespace zarfin {

void UStKategorieListeAnhängen(grid::TDBGrid* tabelle, const QString& datenfeld, const QString& satzfeld,
                               grid::DatenArray& liste) {
    // Both bounds are inclusive, hence the minus one: six categories give rows 0 to 5, with the
    // code in column 0 and the text in column 1.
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
    // The cell takes a category of the list, typed as its code or its text, or
    // nothing; one the row's rate contradicts it takes with a warning, as the
    // rate may be mended next.
    QObject::connect(tabelle, &grid::TDBGrid::BeforeColUpdate, auswahl,
                     [tabelle, datenfeld, satzfeld](int spalte, const QVariant&, bool* abbrechen) {
        const QList<grid::Column>& spalten = tabelle->columnSet().columns;
        // The signal comes for every column of the grid, so the others leave here. The field name
        // decides, not the position, which changes when columns are moved.
        if (spalten.value(spalte).dataField != datenfeld) return;
        const QString getippt = tabelle->columnValue(spalte).toString();
        if (getippt.trimmed().isEmpty()) {
            // An entry of blanks only is stored as an empty string, so the cell never keeps
            // invisible characters.
            tabelle->setColumnValue(spalte, QString());
        } else if (const std::optional<QString> code = UStKategorieAusEingabe(getippt)) {
            // The code replaces the entry, so a category typed as its text is stored like one
            // typed as its code.
            tabelle->setColumnValue(spalte, *code);
            // The rate column is searched anew at each update for the same reason: its position is
            // not fixed.
            int satzspalte = 0;
            while (satzspalte < spalten.size() && spalten[satzspalte].dataField != satzfeld) ++satzspalte;
            const double satz = tabelle->columnValue(satzspalte).toDouble();
            if (const std::optional<QString> widerspruch = UStKategorieWiderspruch(*code, satz))
                dialogs::message(*widerspruch + QStringLiteral(": eine E-Rechnung mit dieser Kategorie wird nicht "
                                                              "erzeugt.\r\rBitte wählen Sie die passende Kategorie "
                                                              "oder ändern Sie den Steuersatz."),
                                 dialogs::Icon::Warning);
        } else {
            *abbrechen = true;
            // The codes come from the table itself, so the message names the same categories as
            // the list.
            QStringList codes;
            for (const UStKategorie& k : UStKategorien()) codes << QString::fromLatin1(k.code);
            dialogs::message(QStringLiteral("\u201E%1\u201C ist keine ZUGFeRD-USt-Kategorie.\r\r"
                                            "Bitte wählen Sie eine Kategorie aus der Liste (F4): %2.")
                                 .arg(getippt.trimmed(), codes.join(QStringLiteral(", "))),
                             dialogs::Icon::Warning);
            tabelle->refusalTold();
        }
    });
}

} // namespace zarfin
