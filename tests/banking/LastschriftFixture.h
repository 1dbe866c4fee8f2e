// A company with one customer who has bank and mandate data, one invoice of
// that customer, and a Pelmox and a Tolvu file made by the substitute maker,
// each with two senders and one bank.
#pragma once

#include "banking/Zahlungsdatenbank.h"
#include "database/HauptDatenbank.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"
#include "support/OffeneFirma.h"

namespace zarfin::test {

// Builds the data the direct-debit tests start from, on top of the open company of the base
// fixture. The set-up creates the two payment files, fills them over short-lived connections of
// their own, then adds customer and invoice to the main database and keeps a recordset on the
// invoice. Tests open the payment files themselves and must requery that recordset to see what a
// run changed. The helpers execute statements in a file and print table rows as text.
struct LastschriftFirma : OffeneFirma {
    QString pelmox;
    QString tolvu;
    jet::Recordset daten;
    qint32 rechnung = 0; // the invoice's Nummer

    void SetUp() override {
        // First, because the folder and the open main database used below come from the base.
        OffeneFirma::SetUp();
        pelmox = dir.file("PELMOX.MDB");
        tolvu = dir.file("TOLVU.MDB");
        ZahlungsdatenbankAnlegen(pelmox, Zahlungsprogramm::Pelmox);
        ZahlungsdatenbankAnlegen(tolvu, Zahlungsprogramm::Tolvu);
        // Sender 2 goes in before sender 1, so a list ordered by number differs from the order of
        // entry. Sender 1 has no bank, which tests the Null case.
        ausführen(pelmox, {"INSERT INTO Absender (AbsenderNr, Name, Bank, IBAN) VALUES "
                           "(2, 'Zarfin GmbH', 'Sparkasse', 'DE89370400440532013000')",
                           "INSERT INTO Absender (AbsenderNr, Name, IBAN) VALUES (1, 'Zweitkonto', 'DE02')",
                           "INSERT INTO Bankverbindung (BIC, Bank) VALUES ('COBADEFFXXX', 'Commerzbank')"});
        ausführen(tolvu, {"INSERT INTO Absender (AbsenderNr, Name1, Bank, KontoNr) VALUES "
                          "(3, 'Zarfin GmbH', 'Sparkasse', '532013000')",
                          "INSERT INTO Bankverbindung (BLZ, Bank) VALUES ('37040044', 'Commerzbank')"});
        // The date literal is month first, so this is 15 January 2024.
        HauptDatenbank.Execute(
            "INSERT INTO Kunden (OPKontoNr, BankEmpfaenger, BankIBAN, BankBIC, BankBLZ, BankKontoNr, "
            "SEPALastschriftMandatReferenz, SEPALastschriftMandatDatum, SEPALastschriftMandatArt) VALUES "
            "('10004', 'Erika Mustermann', 'DE89370400440532013000', 'COBADEFF', '37040044', '532013000', "
            "'MAND-0009', #01/15/2024#, '3-Mehrfach-Einzug Folgeeinzug (Basis)')",
            jet::dbFailOnError);
        HauptDatenbank.Execute("INSERT INTO Vorgang (Vorgangsart, IdentNr, VorgangsDatum, GesamtBrutto, KundenNr) "
                               "VALUES ('R', '4711', #03/03/2024#, 119.5, '10004')",
                               jet::dbFailOnError);
        // Opened before a test changes anything; later changes show after Requery.
        daten = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgang", jet::dbOpenDynaset);
        rechnung = daten.value("Nummer").toInt();
    }

    // The recordset belongs to the main database and is closed before the base tears that down.
    void TearDown() override {
        daten.Close();
        OffeneFirma::TearDown();
    }

    // Opens and closes the file for each call, so no connection stays behind when a test opens it.
    static void ausführen(const QString& datei, const QStringList& befehle) {
        jet::Database db = jet::DBEngine::Workspaces(0).OpenDatabase(datei);
        // dbFailOnError turns a failed statement into an error; otherwise missing rows would
        // surface later as a puzzling test failure.
        for (const QString& befehl : befehle) db.Execute(befehl, jet::dbFailOnError);
        db.Close();
    }

    // Every row of a table of a payment file, each as "field=value" in field order.
    static QStringList zeilen(jet::Database& db, const QString& tabelle) {
        QStringList ergebnis;
        jet::Recordset satz = db.OpenRecordset("SELECT * FROM " + tabelle, jet::dbOpenSnapshot);
        for (; !satz.Eof(); satz.MoveNext()) {
            QStringList felder;
            for (const jet::Field& feld : satz.Fields()) {
                const QVariant wert = feld.Value();
                // Null is written out, so it stays distinct from an empty text, which gives
                // "BIC=". Dates lose their time part and read like "MandatDatum=2024-01-15".
                const QString text = wert.isNull()                           ? QStringLiteral("Null")
                                     : wert.typeId() == QMetaType::QDateTime ? wert.toDate().toString(Qt::ISODate)
                                     : wert.typeId() == QMetaType::QDate     ? wert.toDate().toString(Qt::ISODate)
                                                                             : wert.toString();
                felder << feld.Name() + "=" + text;
            }
            ergebnis << felder.join(u';');
        }
        return ergebnis;
    }
};

} // namespace zarfin::test
