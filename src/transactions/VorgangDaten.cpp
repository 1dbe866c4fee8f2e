#include "transactions/VorgangDaten.h"

#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"
#include "transactions/VorgangSpeichern.h"

#include <algorithm>
#include <vector>

namespace zarfin {

namespace {
int höchsterWert(jet::Database& db, const QString& sql) {
    jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
    return rs.Eof() ? 0 : rs.value(0).toInt();
}
} // namespace

int NeueVorgangNummer(jet::Database& db) {
    const int vorgang = höchsterWert(db, "SELECT Max(Nummer) FROM Vorgang");
    const int journal = höchsterWert(db, "SELECT Max(VorgangNr) FROM Rechnungsbuch");
    return std::max(vorgang, journal) + 1;
}

int NeuenVorgangAnlegen(jet::Database& db, const VorgangUrheber& urheber, const QString& vorgangsart) {
    database::Transaktion transaktion;
    const int nummer = NeueVorgangNummer(db);
    // Without a kind the column keeps its default.
    const bool mitArt = !vorgangsart.isEmpty();
    db.Execute(QStringLiteral("INSERT INTO Vorgang (Nummer, Währung, Hauptwährung, SystemComputerName, SystemAnwenderName, "
                              "SystemAktuelleZeit%1) VALUES (?, ?, ?, ?, ?, ?%2)")
                   .arg(mitArt ? ", Vorgangsart" : "", mitArt ? ", ?" : ""),
               jet::dbFailOnError,
               QVariantList{nummer, urheber.währung, urheber.währung, urheber.computer, urheber.anwender, urheber.zeit} +
                   (mitArt ? QVariantList{vorgangsart} : QVariantList{}));
    transaktion.commit();
    return nummer;
}

QString VorgangLöschenVerweigert(const jet::Recordset& vorgang) {
    if (!vorgang.value("Verbucht").toBool()) return {};
    return QStringLiteral("Der Vorgang ist verbucht und kann nicht gelöscht werden!\r\r"
                          "Bitte nehmen Sie zuerst die Verbuchung zurück (Ändern).");
}

LöschErgebnis VorgangLöschen(jet::Database& db, int nummer) {
    database::Transaktion transaktion;
    jet::Recordset vorgang = db.OpenRecordset("SELECT * FROM Vorgang WHERE Nummer = " + QString::number(nummer),
                                              jet::dbOpenDynaset);
    if (vorgang.Eof()) return LöschErgebnis::Fehlt;
    if (!VorgangLöschenVerweigert(vorgang).isEmpty()) return LöschErgebnis::Verbucht;
    db.Execute("DELETE FROM Vorgangszeilen WHERE VorgangNr = " + QString::number(nummer), jet::dbFailOnError);
    vorgang.Delete();
    transaktion.commit();
    return LöschErgebnis::Gelöscht;
}

QString NeuerVorgangBleibtMeldung(const std::exception& fehler) {
    return jet::errorMessage(QStringLiteral("Der neue Vorgang wurde nicht gespeichert, konnte aber nicht wieder "
                                            "entfernt werden!"),
                             fehler, QStringLiteral("\r\r")) +
           QStringLiteral("\r\rEr bleibt als leerer Vorgang in der Datenbank, bis die Vorgangsbearbeitung an "
                          "diesem Arbeitsplatz wieder geöffnet wird; dann wird er entfernt.");
}

int UngespeicherteVorgängeEntfernen(jet::Database& db, const VorgangUrheber& urheber) {
    jet::Recordset hüllen = db.OpenRecordset(
        "SELECT Nummer FROM Vorgang WHERE IdentNr IN (" + jet::sql::quoted(IdentNrAutomatisch) + ", " +
            jet::sql::quoted(IdentNrAutomatischA) + ") AND SystemComputerName = " + jet::sql::quoted(urheber.computer) +
            " AND SystemAnwenderName = " + jet::sql::quoted(urheber.anwender),
        jet::dbOpenDynaset, 0, jet::dbPessimistic);
    std::vector<int> verlassen;
    for (; !hüllen.Eof(); hüllen.MoveNext()) {
        try {
            hüllen.Edit();
            hüllen.CancelUpdate();
            verlassen.push_back(hüllen.value("Nummer").toInt());
        } catch (const jet::JetError& fehler) {
            if (fehler.number() != 3260) throw;
            // Being entered in another program on this workstation.
            jet::logError(QStringLiteral("UngespeicherteVorgängeEntfernen"), fehler);
        }
    }
    hüllen.Close();
    int entfernt = 0;
    for (const int nummer : verlassen)
        if (VorgangLöschen(db, nummer) == LöschErgebnis::Gelöscht) ++entfernt;
    return entfernt;
}

} // namespace zarfin
