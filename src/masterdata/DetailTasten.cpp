/*
 * Decides from the key, the modifiers and the grid's state which action is due; the grid itself is
 * not touched, so carrying out the action is up to the caller. The look-up queries and the help
 * text are likewise only put together here.
 */
#include "masterdata/DetailTasten.h"

#include "masterdata/DetailKopie.h"

namespace zarfin {

DetailTastenAktion DetailTaste(int taste, Qt::KeyboardModifiers umschalt, const DetailTastenLage& lage) {
    using A = DetailTastenAktion;
    const bool adresse = lage.StammArt == 2 && (lage.Slot == 1 || lage.Slot == 2);
    switch (taste) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (lage.zelleBearbeitet || lage.zellTextLeer) return A::Keine;
        return taste == Qt::Key_Right ? A::EditierenRechts : A::EditierenLinks;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Tested before the step to the next control, so a line break also works in the last
        // column.
        if (adresse && (umschalt & (Qt::ControlModifier | Qt::ShiftModifier))) return A::Zeilenumbruch;
        // The slot limited to one row is left from its last column at once; elsewhere the new-row
        // line must still be empty.
        if (lage.letzteSpalte && (lage.leereNeueZeile || (lage.StammArt == 2 && lage.Slot == 3))) return A::Weiter;
        return A::Keine;
    case Qt::Key_Escape: return lage.änderungen ? A::Verwerfen : A::Schließen;
    case Qt::Key_Delete:
        // Delete without a modifier goes to the grid, and a row still being added is not deleted
        // this way.
        if (!(umschalt & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || lage.neueZeile) return A::Keine;
        return A::ZeileLöschen;
    case Qt::Key_F3:
    case Qt::Key_F5: return lage.dropDown ? A::Nachschlagen : A::Keine;
    case Qt::Key_F6: return A::Zellenkopie;
    case Qt::Key_F7: return DetailZeilenKopierbar(lage.StammArt, lage.Slot) ? A::Zeilenkopie : A::Keine;
    default: return A::Keine;
    }
}

DetailNachschlageliste DetailNachschlagen(int liste) {
    switch (liste) {
    case 0: return {"SELECT * FROM Artikel", "Nummer", "SELECT * FROM Artikel", "", 1};
    case 1:
        // The condition stands twice: inside the list's own query, and apart from the base query
        // as its fixed condition. Both must change together.
        return {"SELECT * FROM Kunden WHERE OPKontoArt = 'L' OR OPKontoArt = 'B'", "OPKontoNr", "SELECT * FROM Kunden",
                "OPKontoArt = 'L' OR OPKontoArt = 'B'", 2};
    default: return {"SELECT * FROM Kunden", "OPKontoNr", "SELECT * FROM Kunden", "", 2};
    }
}

QString DetailStatushilfe(const QString& titel, const QString& spalte, bool verbundeneZellen) {
    return titel + (verbundeneZellen ? " Anzeige" : " Eingabe") + " Spalte: " + spalte +
           (verbundeneZellen ? QString() : QStringLiteral("  (Zellenkopie<F6>, Verbunddatenkopie<F7>)"));
}

} // namespace zarfin
