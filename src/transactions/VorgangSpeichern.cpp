#include "transactions/VorgangSpeichern.h"

#include "core/NaechsteNummern.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

bool GutschriftFrageNötig(const QString& vorgangsart, const QVariant& gesamtBrutto) {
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
    if (text != listenwert) return text.left(feldgröße);
    if (text.isEmpty()) return {};
    return listenwert.left(feldgröße);
}

bool IdentNrVergeben(qint32 nummer, const QString& vorgangsart, const QString& identNr) {
    const QString art = vorgangsart.isEmpty() ? QStringLiteral("(Vorgangsart Is Null OR Vorgangsart = '')")
                                              : "Vorgangsart = " + jet::sql::quoted(vorgangsart);
    jet::Recordset andere = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM Vorgang WHERE %1 AND IdentNr = %2 AND Nummer <> %3")
            .arg(art, jet::sql::quoted(identNr))
            .arg(nummer),
        jet::dbOpenSnapshot);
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

namespace {

void textSetzen(jet::Recordset& vorgang, const QString& feld, const QString& wert) {
    vorgang.setValue(feld, wert.left(int(vorgang.Fields()[feld].Size())));
}

void kopfFelderSetzen(jet::Recordset& vorgang, const KopfSpeicherung& k) {
    vorgang.setValue(QStringLiteral("IdentNr"), k.identNr);
    if (k.neu && k.identNrNachVariofeld4) vorgang.setValue(QStringLiteral("Variofeld4"), k.identNr);
    if (!k.eingabenGeändert) return;
    if (k.neu) textSetzen(vorgang, QStringLiteral("Benutzername"), k.benutzer);
    textSetzen(vorgang, QStringLiteral("Geändert_durch"), k.windowsBenutzer);
    vorgang.setValue(QStringLiteral("Geändert_am"), k.zeit);
}

// Only a number that this save changes is checked, so old duplicates do not block saving other changes.
bool identNrVergeben(jet::Database& db, const jet::Recordset& vorgang, const KopfSpeicherung& k) {
    const qint32 nummer = vorgang.value(QStringLiteral("Nummer")).toInt();
    jet::Recordset bisher = db.OpenRecordset(
        QStringLiteral("SELECT IdentNr, Vorgangsart FROM Vorgang WHERE Nummer = %1").arg(nummer), jet::dbOpenSnapshot);
    if (!bisher.Eof() && bisher.value(0).toString() == k.identNr && bisher.value(1).toString() == k.vorgangsart)
        return false;
    return IdentNrVergeben(nummer, k.vorgangsart, k.identNr);
}

} // namespace

KopfErgebnis VorgangKopfSpeichern(jet::Database& db, jet::Recordset& vorgang, KopfSpeicherung& k) {
    const bool automatisch = k.identNr == IdentNrAutomatisch;
    if (!automatisch && k.identNr != IdentNrAutomatischA) {
        database::Transaktion transaktion;
        if (!k.identNr.isEmpty() && identNrVergeben(db, vorgang, k)) return KopfErgebnis::NummerVergeben;
        kopfFelderSetzen(vorgang, k);
        vorgang.Update();
        transaktion.commit();
        return KopfErgebnis::Gespeichert;
    }
    const QString marke = k.identNr;
    const QString nummer = NächsteIdentNr(k.vorgangsart, automatisch, [&](const QString& gezogen) {
        k.identNr = gezogen;
        kopfFelderSetzen(vorgang, k);
        try {
            vorgang.Update();
        } catch (...) {
            // The counter rolls back with the store: the row keeps asking for a number.
            k.identNr = marke;
            if (vorgang.EditMode() != jet::dbEditNone) vorgang.setValue(QStringLiteral("IdentNr"), marke);
            throw;
        }
    });
    if (nummer.isEmpty()) {
        k.identNr = marke;
        return KopfErgebnis::KeineNummer;
    }
    return KopfErgebnis::Gespeichert;
}

} // namespace zarfin
