// The general import's sources: dBASE III tables written by python3-dbf
// (tests/data/dbase) and a dBASE IV table written here, each with memos and
// its code page; the table names per kind; a file of our own format and one
// made by Access (read through mdbtools) as Access sources; the company file
// refused under any path form; open failures.
#include "database/HauptDatenbank.h"
#include "exchange/Artikelzeilen.h"
#include "exchange/Importquelle.h"
#include "exchange/Tabellenimport.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/JetError.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/OffeneFirma.h"
#include "support/Unixbenutzer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace zarfin {
namespace {

QList<QVariantList> zeilen(const Importquelle& quelle, const QString& tabelle) {
    QList<QVariantList> liste;
    quelle.Lesen(tabelle, [&](const QVariantList& werte) { liste.append(werte); });
    return liste;
}

// A dBASE IV table NR C(4), NOTIZ M with 64-byte memo blocks, no language
// driver (code page 850); the second record is deleted.
QByteArray dbase4(const QList<std::pair<QByteArray, int>>& sätze) {
    QByteArray kopf(32, '\0');
    kopf[0] = char(0x8B);
    qToLittleEndian<quint32>(quint32(sätze.size()), kopf.data() + 4);
    qToLittleEndian<quint16>(32 + 64 + 1, kopf.data() + 8);
    qToLittleEndian<quint16>(1 + 4 + 10, kopf.data() + 10);
    const auto feld = [](const char* name, char art, int länge) {
        QByteArray f(32, '\0');
        f.replace(0, qstrlen(name), name);
        f[11] = art;
        f[16] = char(länge);
        return f;
    };
    QByteArray datei = kopf + feld("NR", 'C', 4) + feld("NOTIZ", 'M', 10) + '\r';
    for (qsizetype i = 0; i < sätze.size(); ++i) {
        const QByteArray block = sätze[i].second > 0 ? QByteArray::number(sätze[i].second).rightJustified(10, ' ') : QByteArray(10, ' ');
        datei += (i == 1 ? "*" : " ") + sätze[i].first.leftJustified(4, ' ') + block;
    }
    return datei + '\x1A';
}

QByteArray dbt4(const QList<QByteArray>& memos) {
    QByteArray datei(64, '\0');
    qToLittleEndian<quint16>(64, datei.data() + 20);
    for (const QByteArray& m : memos) {
        QByteArray block("\xFF\xFF\x08\x00", 4);
        block.append(4, '\0');
        qToLittleEndian<quint32>(quint32(m.size() + 8), block.data() + 4);
        block += m;
        datei += block.leftJustified(((block.size() + 63) / 64) * 64, '\0');
    }
    return datei;
}

TEST(Importquelle, DbaseIIITablesWrittenByAnotherWriter) {
    const std::unique_ptr<Importquelle> q = DbaseQuelle(test::testData("dbase/ARTIKEL.DBF"));
    EXPECT_EQ(q->Tabellen(), QStringList{"ARTIKEL"});
    EXPECT_TRUE(q->Indizes("ARTIKEL").isEmpty());
    const QList<Quellfeld> felder = q->Felder("artikel");
    ASSERT_EQ(felder.size(), 6);
    const std::tuple<const char*, int, long> erwartet[] = {{"NR", jet::dbText, 10},    {"TEXT", jet::dbText, 30},
                                                           {"PREIS", jet::dbDouble, 0}, {"DATUM", jet::dbDate, 0},
                                                           {"LAGER", jet::dbBoolean, 0}, {"NOTIZ", jet::dbMemo, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(felder[i].Name, std::get<0>(erwartet[i]));
        EXPECT_EQ(felder[i].Typ, std::get<1>(erwartet[i])) << i;
        EXPECT_EQ(felder[i].Größe, std::get<2>(erwartet[i])) << i;
    }
    const QList<QVariantList> z = zeilen(*q, "ARTIKEL");
    ASSERT_EQ(z.size(), 3); // the deleted row is passed over
    EXPECT_EQ(z[0], (QVariantList{"1", "Müller Straße", 12.5, QDate(2026, 12, 14), true, "Zeile 1\rZeile 2"}));
    EXPECT_EQ(z[1][1], "Größe XL");
    EXPECT_EQ(z[1][5], "schon\r\nrichtig\rgemischt");
    EXPECT_TRUE(z[1][3].isNull());
    EXPECT_TRUE(z[2][4].isNull());
    EXPECT_EQ(z[2][2].toDouble(), 1234.56);
    EXPECT_EQ(z[2][5], "");
    EXPECT_THROW(q->Felder("ANDERE"), jet::JetError);

    // Code page 850 and a memo over two blocks; the table is named up to the first ".".
    const std::unique_ptr<Importquelle> p = DbaseQuelle(test::testData("dbase/Preise.2024.dbf"));
    EXPECT_EQ(p->Tabellen(), QStringList{"Preise"});
    const QList<QVariantList> pz = zeilen(*p, "Preise");
    ASSERT_EQ(pz.size(), 1);
    EXPECT_EQ(pz[0][1], "Ärger");
    EXPECT_EQ(pz[0][5], QString(600, u'A'));
}

TEST(Importquelle, DbaseIVMemosAndTheDefaultCodePage) {
    test::TempDir dir;
    dir.write("KUNDEN.DBF", dbase4({{"K1", 1}, {"weg", 2}, {"K\x8E", 0}, {"K3", 3}}));
    dir.write("KUNDEN.dbt", dbt4({"erste\rZeile", "gelöscht", QByteArray(100, 'x') + "\x84"}));
    const std::unique_ptr<Importquelle> q = DbaseQuelle(dir.file("KUNDEN.DBF"));
    const QList<QVariantList> z = zeilen(*q, "KUNDEN");
    ASSERT_EQ(z.size(), 3);
    EXPECT_EQ(z[0], (QVariantList{"K1", "erste\rZeile"}));
    EXPECT_EQ(z[1][0], "KÄ");
    EXPECT_TRUE(z[1][1].isNull());
    EXPECT_EQ(z[2][1], QString(100, u'x') + "ä");

    // Without its memo file the table cannot be opened.
    QFile::remove(dir.file("KUNDEN.dbt"));
    EXPECT_THROW(DbaseQuelle(dir.file("KUNDEN.DBF")), jet::JetError);
}

struct Quellen : test::OffeneFirma {};

TEST_F(Quellen, TableNamesByKindAndTheCompanyFileRefused) {
    EXPECT_EQ(ImportquelleÖffnen(kTextdatei, "C:\\Daten\\Artikel.csv").Tabellen, QStringList{"Artikel"});
    EXPECT_EQ(ImportquelleÖffnen(kTextdatei, dir.file("Liste")).Tabellen, QStringList{"Liste"});
    const GeöffneteImportquelle dbase = ImportquelleÖffnen(kDbaseIII, test::testData("dbase/ARTIKEL.DBF"));
    EXPECT_EQ(dbase.Tabellen, QStringList{"ARTIKEL"});

    // Another company file: every table but the system objects, sorted by name.
    const QString andere = neu("ANDERE.MDB");
    DatenbankPfad = firma; // making a file leaves its path there
    {
        jet::Database db = HauptArbeitsbereich.OpenDatabase(andere);
        jet::TableDef system = db.CreateTableDef("MSysImport", jet::dbSystemObject);
        system.Fields().Append(system.CreateField("Name"));
        db.TableDefs().Append(system);
        db.Close();
    }
    const GeöffneteImportquelle access = ImportquelleÖffnen(kAccess, andere);
    ASSERT_TRUE(access.Quelle);
    EXPECT_TRUE(access.Tabellen.contains("Artikel"));
    EXPECT_EQ(access.Tabellen, NachNamenSortiert(access.Tabellen));
    EXPECT_FALSE(access.Tabellen.contains("MSysImport"));
    EXPECT_EQ(access.Quelle->Indizes("Artikel"), (QStringList{"PrimaryKey", "Suchname"}));
    EXPECT_TRUE(d->shown().empty());

    // The company file under its own path, through a link and in another form.
    QFile::link(firma, dir.file("Verweis.MDB"));
    for (const QString& pfad : {firma, dir.file("Verweis.MDB"), dir.path() + "/./ZARFIN.MDB"}) {
        d->clear();
        const GeöffneteImportquelle q = ImportquelleÖffnen(kAccess, pfad);
        EXPECT_FALSE(q.Quelle) << pfad.toStdString();
        EXPECT_TRUE(q.Tabellen.isEmpty());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_EQ(d->shown()[0].text,
                  "Bitte eine andere Datenbank auswählen\rDie aktuelle Datenbank kann nicht in sich selbst import werden");
    }
}

// The file of a stored import definition is a colleague's word: a's own database in a private
// folder (bits 0644 in a folder of 0700) is not opened from it, and a is told which file and why;
// the same file picked by a himself is, and so is a shared file that the definition names below
// root's link (a share linked into place).
TEST_F(Quellen, AStoredDefinitionOpensNoDatabaseNotEveryUserOfTheCompanyFileReaches) {
    QString grund;
    const auto benutzer = test::UnixbenutzerEinrichten(&grund);
    if (!benutzer) GTEST_SKIP() << grund.toStdString();
    const test::GeteilterOrdner ordner(*benutzer);
    QTemporaryDir heim(QStringLiteral("/tmp/zarfin-a-XXXXXX"));
    const QString privat = heim.filePath("ANDERE.MDB"), gemeinsam = ordner.datei("FIRMA.MDB");
    QTemporaryDir verweise(QStringLiteral("/tmp/zarfin-verweis-XXXXXX"));
    test::Zuweisen(verweise.path(), 0, 0, 0755);
    const QString vonRoot = verweise.filePath("firma");
    ASSERT_TRUE(QFile::link(ordner.pfad(), vonRoot));
    HauptDatenbank.Close();
    ASSERT_TRUE(QFile::copy(firma, privat));
    ASSERT_TRUE(QFile::copy(firma, gemeinsam));
    ASSERT_TRUE(QFile::copy(firma, ordner.datei("ANDERE.MDB")));
    test::Zuweisen(ordner.datei("ANDERE.MDB"), benutzer->a.uid, benutzer->team, 0660);
    test::Zuweisen(privat, benutzer->a.uid, benutzer->a.gruppe, 0644);
    test::Zuweisen(heim.path(), benutzer->a.uid, benutzer->a.gruppe, 0700);
    test::Zuweisen(gemeinsam, benutzer->a.uid, benutzer->team, 0660);
    const test::AlsBenutzer a(benutzer->a, 022);
    HauptDatenbank = jet::DBEngine::Workspaces(0).OpenDatabase(gemeinsam);
    DatenbankPfad = gemeinsam;
    d->clear();
    const GeöffneteImportquelle gespeichert = ImportquelleÖffnen(kAccess, privat, true);
    EXPECT_FALSE(gespeichert.Quelle);
    EXPECT_TRUE(gespeichert.Tabellen.isEmpty());
    ASSERT_EQ(d->shown().size(), 1u);
    EXPECT_TRUE(d->shown()[0].text.startsWith("Die Importdatei der gespeicherten Importdefinition wird nicht geöffnet.\rDie "
                                              "Datei " + privat + " wird nicht eingebunden: Der Benutzer „zarfin_b“ darf "
                                              "die Firmendatei ändern, den Ordner " + heim.path() + " auf dem Weg zur Datei " + privat +
                                              " aber nicht durchsuchen"))
        << d->shown()[0].text.toStdString();
    const GeöffneteImportquelle gewählt = ImportquelleÖffnen(kAccess, privat);
    EXPECT_TRUE(gewählt.Quelle);
    EXPECT_TRUE(gewählt.Tabellen.contains("Kunden"));
    const GeöffneteImportquelle verknüpft = ImportquelleÖffnen(kAccess, vonRoot + "/ANDERE.MDB", true);
    EXPECT_TRUE(verknüpft.Quelle) << d->texts().join('|').toStdString();
    HauptDatenbank.Close();
}

// An Access file made by Access itself: the example that Debian's fp-units-db
// ships, copied here unpacked; empty when the package is not installed.
QString accessBeispiel(const test::TempDir& dir) {
    const QDir doku(QStringLiteral("/usr/share/doc/fp-units-db"));
    for (const QString& version : doku.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString gepackt = doku.filePath(version + "/examples/odbc/testodbc.mdb.gz");
        if (!QFile::exists(gepackt)) continue;
        QProcess gzip;
        gzip.start("gzip", {"-dc", gepackt});
        if (!gzip.waitForFinished() || gzip.exitCode() != 0) return {};
        return dir.write("TESTODBC.MDB", gzip.readAllStandardOutput());
    }
    return {};
}

TEST_F(Quellen, AnAccessFileThroughMdbtools) {
    const QString pfad = accessBeispiel(dir);
    if (pfad.isEmpty()) GTEST_SKIP() << "the Access example of fp-units-db (scripts/setup) is not installed";
    const GeöffneteImportquelle q = ImportquelleÖffnen(kAccess, pfad);
    ASSERT_TRUE(q.Quelle);
    EXPECT_EQ(q.Tabellen, QStringList{"FPdev"}) << "without the system tables";
    EXPECT_TRUE(d->shown().empty());
    const QList<Quellfeld> felder = q.Quelle->Felder("fpdev");
    ASSERT_EQ(felder.size(), 3);
    const std::tuple<const char*, int, long> erwartet[] = {
        {"id", jet::dbLong, 0}, {"UserName", jet::dbText, 255}, {"InstEmail", jet::dbText, 255}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(felder[i].Name, std::get<0>(erwartet[i]));
        EXPECT_EQ(felder[i].Typ, std::get<1>(erwartet[i])) << i;
        EXPECT_EQ(felder[i].Größe, std::get<2>(erwartet[i])) << i;
    }
    EXPECT_EQ(q.Quelle->Indizes("FPdev"), QStringList{"PK_FPDEV"});
    const QList<QVariantList> z = zeilen(*q.Quelle, "FPdev");
    QStringList nummern;
    for (const QVariantList& werte : z) nummern << werte[0].toString();
    EXPECT_EQ(nummern.join(","), "1,2,3,4,5,7,8,6") << "in the table's own order";
    EXPECT_EQ(z.back(), (QVariantList{6, "Jonas Maebe", "jmaebe@mail.dma.be"}));
    EXPECT_THROW(q.Quelle->Felder("Fehlt"), jet::JetError);

    // Into the articles: the number as text, the name cut to the search name's 50 characters.
    TabellenImportAuftrag auftrag;
    auftrag.Zieltabelle = "Artikel";
    auftrag.Quelltabelle = "FPdev";
    auftrag.ZuweisungenNeu = {"Nummer = id", "Suchname = InstEmail", "Mengeneinheit = UserName"};
    const ImportErgebnis e = TabelleImportieren(auftrag, q.Quelle.get());
    EXPECT_EQ(e.Neu, 8);
    EXPECT_EQ(test::Artikelzeilen::artikel("6", "Suchname"), "jmaebe@mail.dma.be");
    EXPECT_EQ(test::Artikelzeilen::artikel("1", "Mengeneinheit"), "Michael Va");
}

TEST_F(Quellen, AFileThatIsNoDatabaseIsReported) {
    const QString text = dir.write("kein.dbf", "Nr;Text\r\n1;a\r\n");
    for (int art : {int(kDbaseIII), int(kDbaseIV), int(kAccess)}) {
        d->clear();
        const GeöffneteImportquelle q = ImportquelleÖffnen(art, text);
        EXPECT_TRUE(q.Tabellen.isEmpty());
        ASSERT_EQ(d->shown().size(), 1u);
        EXPECT_TRUE(d->shown()[0].text.startsWith("Fehler beim Öffnen der gewählten Datenbank\r" + text + "\rFehler: 3343\r"
                                                  "Beschreibung: "))
            << d->shown()[0].text.toStdString();
    }
    d->clear();
    ImportquelleÖffnen(kDbaseIV, dir.file("fehlt.dbf"));
    EXPECT_TRUE(d->shown().back().text.contains("Fehler: 3024"));
    test::ErwarteteFehlerprotokollEinträge(4);
}

} // namespace
} // namespace zarfin
