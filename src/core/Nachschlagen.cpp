/*
 * Answers small questions from the open company database and lets the user pick another one to
 * import from. The lookups catch database errors, log them and return an empty or zero result, so
 * callers cannot tell a failure from finding nothing. The article lookup uses the shared
 * ArtikelSatz, while the others open a recordset of their own or run a statement.
 */
#include "core/Nachschlagen.h"

#include "core/Suchkriterien.h"
#include "core/TextHilfen.h"
#include "core/Ordner.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

QString ArtikelSuchname(const QString& nummer) {
    try {
        ArtikelSatz.Seek(QStringLiteral("="), {nummer});
        // Has to be asked before reading: after a failed Seek there is no matching record to take
        // the value from.
        if (ArtikelSatz.NoMatch()) return {};
        return WertAlsText(ArtikelSatz.value(QStringLiteral("Suchname")));
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("ArtikelSuchname"), fehler);
        return {};
    }
}

QStringList KontakteAuswahlWerte(const QString& feld) {
    QStringList werte;
    try {
        // Rows where the field is Null drop out as well, because comparing Null with '' is not
        // true in SQL.
        jet::Recordset satz = HauptDatenbank.OpenRecordset(
            QStringLiteral("SELECT DISTINCT %1 FROM Kontakte WHERE Trim(%1) <> ''").arg(SqlNameKlammern(feld)), jet::dbOpenDynaset,
            jet::dbReadOnly, jet::dbReadOnlyLock);
        // Values gathered before an error stay in the list and are returned.
        for (; !satz.Eof(); satz.MoveNext()) werte << WertAlsText(satz.value(0));
        satz.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("KontakteAuswahlWerte"), fehler);
    }
    return werte;
}

int WasserzeichenZuweisungen(int modus, const QString& reportdatei) {
    // The star is added outside likeLiteral so that it works as a wildcard: for a report
    // "Rechnung" the pattern ends in "Rechnung:Kopie*" and takes in whatever follows "Kopie".
    // Counting and deleting share this condition and so concern the same rows.
    const QString bedingung =
        QStringLiteral(" WHERE Einstellung LIKE ") +
        jet::sql::quoted(jet::sql::likeLiteral(QStringLiteral("WasserzeichenGrafik:") + reportdatei + QStringLiteral(":Kopie")) +
                         u'*');
    try {
        if (modus == 0) {
            jet::Recordset anzahl = HauptDatenbank.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Einstellungen") + bedingung,
                                                                 jet::dbOpenSnapshot, jet::dbReadOnly, jet::dbReadOnlyLock);
            const int n = anzahl.Eof() ? 0 : anzahl.value(0).toInt();
            anzahl.Close();
            return n;
        }
        // Any other modus leaves the table alone and gives 0, as does a failed count.
        if (modus == 1) HauptDatenbank.Execute(QStringLiteral("DELETE * FROM Einstellungen") + bedingung);
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("WasserzeichenZuweisungen"), fehler);
    }
    return 0;
}

QString ImportDatenbankWählen(const QString& was) {
    // The dialog starts at the open database, or in the program folder while none is open.
    const std::optional<QString> gewählt = dialogs::current().openFile(
        was + QStringLiteral(" aus einer anderen Zarfin-Datenbank importieren"),
        DatenbankPfad.isEmpty() ? ProgrammOrdner : DatenbankPfad, QString());
    if (!gewählt || gewählt->isEmpty()) return {};
    // Compared in capitals because Windows paths ignore case: "c:\daten\a.mdb" and
    // "C:\Daten\A.MDB" name the same file.
    if (gewählt->toUpper() == DatenbankPfad.toUpper()) {
        dialogs::message(QStringLiteral("Bitte wählen Sie für diese Aktion eine andere Datenbank aus!\n\n"
                                        "Die gewählte Datenbank ist die momentan aktuelle Zarfin-Datenbank.\n"
                                        "Die Einstellungen können nicht in sich selbst kopiert werden!"),
                         dialogs::Icon::Information);
        return {};
    }
    return *gewählt;
}

} // namespace zarfin
