/*
 * Carries one invoice into one order of the payment database. RechnungLesen gathers the invoice's
 * row and its journal entry, VerwendungszweckBilden turns the template into the purpose line, and
 * LastschriftSchreiben passes the order on and marks the invoice only once that order was
 * transferred. Errors in the marking, the bank check and the customer update are caught here and
 * become an outcome or a log entry, while RechnungLesen lets them through to its caller. The
 * customer functions work on the shared recordset KundenSatz, which KundeFinden positions.
 */
#include "banking/Lastschrift.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "transactions/BelegSpeichern.h"
#include "transactions/Betragsrundung.h"

namespace zarfin {
namespace {

// Matched without regard to case, so the capitals admit small letters too. Braces are in neither
// set, so a placeholder that was not replaced loses them.
const QString kErlaubtSepa = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,&-+*%/$ÄÖÜß():");
const QString kErlaubtDta = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,&-+*%/$ÄÖÜß");

} // namespace

LastschriftRechnung RechnungLesen(qint32 nummer) {
    LastschriftRechnung rechnung;
    const jet::Recordset daten = BelegKopfSuchen(nummer);
    if (daten.NoMatch()) return rechnung;
    rechnung.nummer = nummer;
    rechnung.identNr = daten.value("IdentNr");
    rechnung.vorgangsDatum = daten.value("VorgangsDatum");
    const QVariant brutto = daten.value("GesamtBrutto");
    if (!brutto.isNull())
        rechnung.fällig = jet::Currency::fromVariant(brutto) - jet::Currency::fromVariant(daten.value("Anzahlung"));
    jet::Recordset journal = HauptDatenbank.OpenRecordset(
        "SELECT Rest FROM Rechnungsbuch WHERE VorgangNr = " + QString::number(nummer), jet::dbOpenSnapshot);
    // A gross of 500 with 100 paid down starts at 400; a journal row with Rest 150 turns that into
    // 150, no row leaves 400. A Null gross keeps the amount empty even when a journal row exists.
    if (!journal.Eof() && !brutto.isNull()) rechnung.fällig = jet::Currency::fromVariant(journal.value("Rest"));
    // The order is in euros: a foreign invoice's due amount at its own rate.
    const Belegkurs kurs = BelegkursAus([&daten](const QString& feld) { return daten.value(feld); });
    if (rechnung.fällig && kurs.fremd) {
        // Copied before the conversion below overwrites the amount in the invoice's own currency.
        rechnung.fälligInBelegwährung = rechnung.fällig;
        rechnung.währung = WertAlsText(daten.value("Währung"));
        rechnung.fällig = kurs.inHauptwährung(*rechnung.fällig);
    }
    rechnung.kundenNr = WertAlsText(daten.value("KundenNr"));
    return rechnung;
}

QString VerwendungszweckBilden(const QString& vorlage, const LastschriftRechnung& rechnung,
                               Zahlungsprogramm programm) {
    QString text = vorlage;
    TextErsetzen(text, QStringLiteral("{Vorgang.IdentNr}"), WertAlsText(rechnung.identNr));
    const QDate datum = rechnung.vorgangsDatum.isNull() ? QDate() : rechnung.vorgangsDatum.toDate();
    TextErsetzen(text, QStringLiteral("{Vorgang.VorgangsDatum}"),
                 datum.isValid() ? datum.toString(QStringLiteral("dd.MM.yy")) : QString());
    // Filtering must follow the replacement: run earlier, it would strip the braces by which the
    // placeholders are found.
    const QString& erlaubt = programm == Zahlungsprogramm::Pelmox ? kErlaubtSepa : kErlaubtDta;
    QString bereinigt;
    for (const QChar zeichen : text)
        if (erlaubt.contains(zeichen, Qt::CaseInsensitive)) bereinigt += zeichen;
    // Cut last, so that removed characters do not use up the length: "Rg RE#4711 vom 05.03.24"
    // loses the "#" and keeps its other 22 characters.
    return bereinigt.left(27);
}

Ergebnis RechnungKennzeichnen(qint32 nummer) {
    // Declared outside the try block so that the handler can still reach an open edit.
    jet::Recordset daten;
    try {
        daten = BelegKopfSuchen(nummer);
        // Thrown rather than returned, so a missing row takes the same way through log and message
        // as an engine error.
        if (daten.NoMatch()) throw jet::JetError(jet::kRecordDeleted, VorgangFehltText());
        daten.Edit();
        daten.setValue("TolvuExport", true);
        daten.Update();
        return Ergebnis::erledigt();
    } catch (const std::exception& fehler) {
        const QString schritt = QStringLiteral("Fehler bei der Kennzeichnung der Rechnung als exportierte Zahlung!");
        jet::logError(schritt, fehler);
        try {
            // The error may come before Edit or after it, hence the test of the edit mode. A
            // failing CancelUpdate is only logged, and the first error stays the one reported.
            if (daten.isOpen() && daten.EditMode() != jet::dbEditNone) daten.CancelUpdate();
        } catch (const std::exception& abbruch) {
            jet::logError(QStringLiteral("Kennzeichnung zurücknehmen"), abbruch);
        }
        return Ergebnis::fehlgeschlagen(Fehlertext(schritt, fehler));
    }
}

QString FürKundenfeld(const QString& feld, const QString& text) {
    const long größe = KundenSatz.Fields()[feld].Size();
    return größe > 0 ? text.left(größe) : text;
}

void KundeNachExportÄndern(const QString& kundenNummer, const QString& schritt, const std::function<void()>& ändern) {
    try {
        if (!KundeFinden(kundenNummer)) return;
        KundenSatz.Edit();
        // Runs between Edit and Update, so the callback must leave KundenSatz on this row. If it
        // throws, the values it has already set are dropped together with the edit.
        ändern();
        KundenSatz.Update();
    } catch (const std::exception& fehler) {
        jet::logIgnored(schritt, fehler);
        try {
            if (KundenSatz.isOpen() && KundenSatz.EditMode() != jet::dbEditNone) KundenSatz.CancelUpdate();
        } catch (const std::exception& abbruch) {
            jet::logError(schritt, abbruch);
        }
    }
}

LastschriftErgebnis BankverbindungPrüfen(jet::Database& datenbank, const QString& index, const QString& schlüssel,
                                         const QString& fehlt, const QString& schritt) {
    LastschriftErgebnis ergebnis;
    try {
        if (!BankverbindungVorhanden(datenbank, index, schlüssel)) {
            ergebnis.ergebnis = Ergebnis::fehlgeschlagen(fehlt);
            ergebnis.fokusBank = true;
        }
    } catch (const std::exception& fehler) {
        // A read error says nothing about the input, so fokusBank stays false here.
        jet::logError(schritt, fehler);
        ergebnis.ergebnis = Ergebnis::fehlgeschlagen(Fehlertext(schritt, fehler));
    }
    return ergebnis;
}

LastschriftErgebnis LastschriftSchreiben(jet::Database& datenbank, const LastschriftRechnung& rechnung,
                                         Zahlungsauftrag auftrag, const QString& vorlage, Zahlungsprogramm programm) {
    LastschriftErgebnis ergebnis;
    ergebnis.verwendungszweck = VerwendungszweckBilden(vorlage, rechnung, programm);
    // The order was taken by value, so the caller's copy keeps its own purpose text.
    auftrag.verwendungszweck = ergebnis.verwendungszweck;
    const Auftragsergebnis geschrieben = ZahlungsauftragSchreiben(datenbank, auftrag, programm);
    if (!geschrieben.übertragen) {
        ergebnis.ergebnis = Ergebnis::fehlgeschlagen(geschrieben.meldung);
        return ergebnis;
    }
    // Set before the marking: if that fails, the outcome is a failure that still carries the
    // transfer flag and the payment number, which tells the caller that the order exists.
    ergebnis.übertragen = true;
    ergebnis.zahlungNr = geschrieben.zahlungNr;
    ergebnis.ergebnis = RechnungKennzeichnen(rechnung.nummer);
    return ergebnis;
}

} // namespace zarfin
