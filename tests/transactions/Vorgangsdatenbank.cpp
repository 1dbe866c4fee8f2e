/*
 * Writes the template database once per test suite and copies it for each test, so a test can
 * change its data without the next one seeing it. SetUp opens the copy into the global
 * HauptDatenbank and ArtikelSatz, and TearDown closes and resets both. The helpers write through
 * these globals and so need SetUp to have run: artikel adds through the open table, kunde through
 * an SQL statement.
 */
#include "Vorgangsdatenbank.h"

#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"

#include <QFile>

namespace zarfin::test {

TempDir* Vorgangsdatenbank::vorlagenOrdner_ = nullptr;

void Vorgangsdatenbank::SetUpTestSuite() {
    vorlagenOrdner_ = new TempDir;
    database::VorlageSchreiben(vorlagenOrdner_->file("ZARF.MDB"));
}

void Vorgangsdatenbank::TearDownTestSuite() {
    delete vorlagenOrdner_;
    vorlagenOrdner_ = nullptr;
}

void Vorgangsdatenbank::SetUp() {
    const QString pfad = dir.file("ZARFIN.MDB");
    ASSERT_TRUE(QFile::copy(vorlagenOrdner_->file("ZARF.MDB"), pfad));
    HauptDatenbank = HauptArbeitsbereich.OpenDatabase(pfad);
    ArtikelSatz = HauptDatenbank.OpenRecordset("Artikel", jet::dbOpenTable);
    ArtikelSatz.setIndex("PrimaryKey");
}

void Vorgangsdatenbank::TearDown() {
    // The checks are needed because TearDown also runs after a failed ASSERT in SetUp. The
    // recordset is closed before the database it belongs to.
    if (ArtikelSatz.isOpen()) ArtikelSatz.Close();
    ArtikelSatz = jet::Recordset();
    if (HauptDatenbank.isOpen()) HauptDatenbank.Close();
    HauptDatenbank = jet::Database();
}

void Vorgangsdatenbank::ausführen(const QString& sql, const QVariantList& werte) {
    HauptDatenbank.Execute(sql, jet::dbFailOnError, werte);
}

// `weitere`: pairs of field name and value.
void Vorgangsdatenbank::artikel(const QString& nummer, const char* preis, const QVariantList& weitere) {
    ArtikelSatz.AddNew();
    ArtikelSatz.setValue("Nummer", nummer);
    ArtikelSatz.setValue("Bezeichnung", "Teil " + nummer);
    // A null preis is stored as NULL, not as 0.
    ArtikelSatz.setValue("Preis", preis ? QVariant(QString::fromLatin1(preis).toDouble()) : QVariant());
    ArtikelSatz.setValue("StücklisteBenutzen", false);
    // A last name without a value is ignored.
    for (qsizetype i = 0; i + 1 < weitere.size(); i += 2) ArtikelSatz.setValue(weitere[i].toString(), weitere[i + 1]);
    ArtikelSatz.Update();
}

void Vorgangsdatenbank::kunde(const QString& nummer, const QVariant& versandBisNetto, const QVariant& versandKosten) {
    ausführen("INSERT INTO Kunden (OPKontoNr, Suchname, VersandBisNetto, VersandKosten) VALUES (?, ?, ?, ?)",
              {nummer, "Kunde " + nummer, versandBisNetto, versandKosten});
}

} // namespace zarfin::test
