/*
 * Tests the resets for report printing, grid printing and the audit tables, plus the table
 * listing, against the database and folder supplied by the shared fixture. Each reset asks the
 * user first, so a test sets the answer, calls the function, then checks both the return value and
 * what is left on disk, in the settings or in the tables. The No case runs before the Yes case,
 * because it must find the prepared data untouched and leave it for the second call to remove. The
 * folders and the database are globals that the tested functions read themselves.
 */
#include "admin/Grundwerte.h"
#include "admin/InfoTabelle.h"

#include "core/Ini.h"
#include "platform/jet/Constants.h"
#include "platform/log/ErrorLog.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zarfin {
namespace {

using Grundwerte = test::OffeneFirma;

int zeilen(const QString& tabelle) {
    // Count(*) yields one row even for an empty table, so value(0) can be read without checking
    // for a record.
    return HauptDatenbank.OpenRecordset("SELECT Count(*) FROM " + tabelle).value(0).toInt();
}

TEST_F(Grundwerte, ReportPrintingDeletesOnlyTheSixPatternsInTheirFolders) {
    QDir(dir.path()).mkpath("Report");
    QDir(dir.path()).mkpath("Drucker");
    // Both folder globals must point into the fixture's directory before the first reset, since
    // the deletion works on whatever they name.
    ReportOrdner = dir.file("Report") + "/";
    DruckerOrdner = dir.file("Drucker") + "/";
    // Only the first three match here. Their mixed case shows that case is ignored, Rechnung.LBP
    // has an extension that counts only in the other folder, and LBV.txt has the letters in the
    // wrong place.
    const QStringList report = {"Report/Rechnung.LBV", "Report/liste.crv", "Report/Karte.LsV", "Report/Rechnung.LBP",
                                "Report/Rechnung.LST", "Report/LBV.txt"};
    const QStringList drucker = {"Drucker/Rechnung.LBP", "Drucker/Liste.CRP", "Drucker/karte.lsp", "Drucker/Rechnung.LBV",
                                 "Drucker/Rechnung.LBPX"};
    for (const QString& datei : report + drucker) dir.write(datei, "x");

    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(ReportdruckZurücksetzen().isEmpty());
    for (const QString& datei : report + drucker) EXPECT_TRUE(QFileInfo::exists(dir.file(datei))) << datei.toStdString();
    // Stops the test here if no dialog was shown, as the next check indexes entry 0.
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Soll die Reportausgabe auf Grundwerte zurückgesetzt werden?\r\r"
                                              "Das wird erreicht durch Löschen der folgenden Dateien:\r"));

    d->answer(dialogs::Answer::Yes);
    // Eleven files were written and five must stay, which leaves six deletions, three per folder.
    EXPECT_EQ(ReportdruckZurücksetzen().size(), 6);
    const QStringList bleiben = {"Report/Rechnung.LBP", "Report/Rechnung.LST", "Report/LBV.txt", "Drucker/Rechnung.LBV",
                                 "Drucker/Rechnung.LBPX"};
    for (const QString& datei : report + drucker)
        EXPECT_EQ(QFileInfo::exists(dir.file(datei)), bleiben.contains(datei)) << datei.toStdString();

    // A folder that is gone deletes nothing and asks nothing more of the user.
    ReportOrdner = dir.file("Fehlt") + "/";
    // The printer folder still exists, but the previous reset left nothing in it that matches, so
    // the result is empty for both folders.
    d->answer(dialogs::Answer::Yes);
    EXPECT_TRUE(ReportdruckZurücksetzen().isEmpty());
}

TEST_F(Grundwerte, GridPrintingStartsAgainFromItsDefaults) {
    IniSchreiben("Window State", "TabellenDruckSeitenaufbau", "Drucker;A4;10;10");
    d->answer(dialogs::Answer::No);
    EXPECT_FALSE(TabellendruckZurücksetzen());
    EXPECT_EQ(IniLesen("Window State", "TabellenDruckSeitenaufbau", "?"), "Drucker;A4;10;10");
    d->answer(dialogs::Answer::Yes);
    EXPECT_TRUE(TabellendruckZurücksetzen());
    // Getting an empty text instead of the "?" passed in shows that the entry reads as blank after
    // the reset.
    EXPECT_EQ(IniLesen("Window State", "TabellenDruckSeitenaufbau", "?"), "");
    EXPECT_EQ(d->shown()[0].text, "Soll der Tabellendruck jetzt mit Grundwerten eingestellt werden?");
}

TEST_F(Grundwerte, TheAuditResetEmptiesTheThreeTablesAndDefaultsToNo) {
    HauptDatenbank.Execute("INSERT INTO ProtokollKunden (OPKontoNr) VALUES ('10001')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO ProtokollArtikel (Nummer) VALUES ('A1')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO ProtokollTextbausteine (Nummer) VALUES ('T1')", jet::dbFailOnError);
    // A control row: customer data must survive when the log table for customers is emptied.
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr) VALUES ('10001')", jet::dbFailOnError);

    d->answer(dialogs::Answer::No);
    EXPECT_TRUE(ProtokollZurücksetzen().isEmpty());
    EXPECT_EQ(zeilen("ProtokollKunden"), 1);
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Möchten Sie die Protokoll-Daten zurücksetzen?\r\r"));

    // A table that fails is passed over; the others are emptied.
    HauptDatenbank.Execute("DROP TABLE ProtokollArtikel");
    d->answer(dialogs::Answer::Yes);
    // The result names only the tables actually emptied, so the dropped one is missing from it.
    EXPECT_EQ(ProtokollZurücksetzen(), QStringList({"ProtokollKunden", "ProtokollTextbausteine"}));
    EXPECT_EQ(zeilen("ProtokollKunden"), 0);
    EXPECT_EQ(zeilen("ProtokollTextbausteine"), 0);
    EXPECT_EQ(zeilen("Kunden"), 1);
    ASSERT_EQ(errorlog::entries().size(), 1);
    EXPECT_EQ(errorlog::entries()[0].number, 3078);
    test::ErwarteteFehlerprotokollEinträge(1);
}

TEST_F(Grundwerte, InfoListsEveryTableButTheSystemTablesWithItsCount) {
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr) VALUES ('1')", jet::dbFailOnError);
    HauptDatenbank.Execute("INSERT INTO Kunden (OPKontoNr) VALUES ('2')", jet::dbFailOnError);
    jet::TableDef system = HauptDatenbank.CreateTableDef("MSysIntern", jet::dbSystemObject);
    // A table definition needs at least one field before it can be appended to the database.
    system.Fields().Append(system.CreateField("A", jet::dbLong));
    HauptDatenbank.TableDefs().Append(system);

    const QList<InfoZeile> info = InfoTabelleLesen(HauptDatenbank);
    QStringList namen;
    // Attributes is a bit mask, so the system flag is tested with & and not by equality.
    for (const jet::TableDef& t : HauptDatenbank.TableDefs())
        if (!(t.Attributes() & jet::dbSystemObject)) namen << t.Name();
    ASSERT_EQ(info.size(), namen.size());
    // Keeps the comparison below from passing on two empty or nearly empty lists.
    ASSERT_GT(info.size(), 20);
    for (int i = 0; i < info.size(); ++i) {
        EXPECT_EQ(info[i].tabelle, namen[i]) << "in the database's order";
        EXPECT_TRUE(info[i].letzteÄnderung.isValid()) << info[i].tabelle.toStdString();
        EXPECT_TRUE(info[i].datensätze.has_value());
        if (info[i].tabelle == "Kunden") {
            EXPECT_EQ(*info[i].datensätze, 2);
        }
    }
    // The expected names were filtered by attribute, so this confirms that the system flag was
    // really stored with the new table.
    EXPECT_FALSE(namen.contains("MSysIntern"));
    EXPECT_EQ(InfoTitel("/srv/ZARFIN.MDB"), "Datenbank /srv/ZARFIN.MDB");
}

} // namespace
} // namespace zarfin
