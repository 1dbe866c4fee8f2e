/*
 * Supplies the checks, the field value of a drop-down and the message texts needed around saving a
 * transaction. Nothing here writes or shows anything: the functions return a result or a text, and
 * the caller acts on it. Only IdentNrVergeben goes to the database; the others work on their
 * arguments alone.
 */
#include "transactions/VorgangSpeichern.h"

#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

bool GutschriftFrageNötig(const QString& vorgangsart, const QVariant& gesamtBrutto) {
    // The Null test is needed because a Null variant converts to 0, which would otherwise raise
    // the question for an empty total.
    return vorgangsart == u"G" && !gesamtBrutto.isNull() && gesamtBrutto.toDouble() >= 0;
}

QString GutschriftFrage() {
    return QStringLiteral("Achtung! Die Gutschrift weist einen Betrag größer gleich Null aus.\r\r"
                          "Die Gutschriftsverarbeitung basiert auf negativen Beträgen und\r"
                          "negativen Mengenangaben. Bitte beachten Sie dazu auch die\r"
                          "Ausführungen im Handbuch.\r\r"
                          "Soll trotzdem gespeichert werden?");
}

QString OhneKundennummerMeldung() {
    return QStringLiteral("Fehler beim Speichern der Daten!\r\r"
                          "Eine Speicherung ohne Kundennummer ist gemäß Ihren\r"
                          "Einstellungen nicht erlaubt. Bitte geben Sie eine vorhandene\r"
                          "Kundennummer für diesen Vorgang an und speichern erneut.");
}

QVariant KomboFeldwert(const QString& text, const QString& listenwert, int feldgröße) {
    // A text that differs from the list value wins even when it is empty, so clearing the input
    // while a list value remains stores an empty text, not Null. With a size of 3, "ABCDE" becomes
    // "ABC".
    if (text != listenwert) return text.left(feldgröße);
    if (text.isEmpty()) return {};
    return listenwert.left(feldgröße);
}

bool IdentNrVergeben(qint32 nummer, const QString& vorgangsart, const QString& identNr) {
    // In SQL a comparison with Null is never true, so a transaction without kind needs a condition
    // of its own; it treats Null and the empty text alike.
    const QString art = vorgangsart.isEmpty() ? QStringLiteral("(Vorgangsart Is Null OR Vorgangsart = '')")
                                              : "Vorgangsart = " + jet::sql::quoted(vorgangsart);
    // Leaving out the transaction's own Nummer lets it be saved again under the document number it
    // already carries.
    jet::Recordset andere = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM Vorgang WHERE %1 AND IdentNr = %2 AND Nummer <> %3")
            .arg(art, jet::sql::quoted(identNr))
            .arg(nummer),
        jet::dbOpenSnapshot);
    // Count(*) returns one row even when nothing matches, so the value can be read without testing
    // for an empty result.
    return andere.value(0).toLongLong() > 0;
}

QString IdentNrVergebenMeldung(const QString& identNr) {
    return QStringLiteral("Die Ident-Nr \"%1\" ist für diese Vorgangsart bereits vergeben!\r\r"
                          "Bitte geben Sie eine andere Nummer ein oder lassen Sie die Nummer "
                          "mit \"Automatisch\" vergeben.")
        .arg(identNr);
}

QString KeineIdentNrMeldung() {
    return QStringLiteral("Fehler beim Speichern der Daten!\r\r"
                          "Die nächste Ident-Nr konnte nicht vergeben werden, weil ein anderer Arbeitsplatz "
                          "den Nummernzähler gesperrt hält. Bitte speichern Sie erneut.");
}

} // namespace zarfin
