#include "Vorlagendatenbank.h"

#include "database/Strukturaktualisierung.h"
#include "database/Vorlage.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Workspace.h"

#include <QFile>

namespace zarfin::test {

TempDir* Vorlagendatenbank::vorlagenOrdner_ = nullptr;

void Vorlagendatenbank::SetUpTestSuite()
{
    vorlagenOrdner_ = new TempDir;
    database::VorlageSchreiben(vorlagenOrdner_->file("ZARF.MDB"));
}

void Vorlagendatenbank::TearDownTestSuite()
{
    delete vorlagenOrdner_;
    vorlagenOrdner_ = nullptr;
}

void Vorlagendatenbank::SetUp()
{
    vorlage = dir.file("ZARF.MDB");
    ASSERT_TRUE(QFile::copy(vorlagenOrdner_->file("ZARF.MDB"), vorlage));
}

jet::Database Vorlagendatenbank::kopie(const QString& name)
{
    const QString pfad = dir.file(name);
    EXPECT_TRUE(QFile::copy(vorlage, pfad));
    return öffnen(pfad);
}

jet::Database Vorlagendatenbank::öffnen(const QString& pfad)
{
    return jet::DBEngine::Workspaces(0).OpenDatabase(pfad);
}

void Vorlagendatenbank::felderAbEntfernen(jet::Database& db, const QString& tabelle, const QString& abFeld,
                                          const QString& bisFeld)
{
    jet::TableDef table = db.TableDefs()[tabelle];
    bool weg = false;
    QStringList namen;
    for (const jet::Field& f : table.Fields()) {
        weg = (weg || f.Name() == abFeld) && f.Name() != bisFeld;
        if (weg)
            namen += f.Name();
    }
    ASSERT_FALSE(namen.isEmpty()) << qPrintable(tabelle + "." + abFeld);
    for (const jet::Index& index : table.Indexes()) {
        for (const jet::Field& f : index.Fields()) {
            if (namen.contains(f.Name())) {
                table.Indexes().Delete(index.Name());
                break;
            }
        }
    }
    for (const QString& name : namen)
        table.Fields().Delete(name);
}

void Vorlagendatenbank::tabelleEntfernen(jet::Database& db, const QString& tabelle)
{
    for (const jet::Relation& r : db.Relations()) {
        if (r.Table() == tabelle || r.ForeignTable() == tabelle)
            db.Relations().Delete(r.Name());
    }
    db.TableDefs().Delete(tabelle);
}

void Vorlagendatenbank::ausführen(jet::Database& db, const QString& sql) { db.Execute(sql, jet::dbFailOnError); }

QVariant Vorlagendatenbank::wert(jet::Database& db, const QString& sql)
{
    jet::Recordset rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
    const QVariant v = rs.Eof() ? QVariant() : rs.value(0);
    rs.Close();
    return v;
}

QStringList Vorlagendatenbank::schemaText(const jet::Database& db)
{
    QStringList lines;
    for (const jet::TableDef& t : db.TableDefs()) {
        if (t.Attributes() & jet::dbSystemObject)
            continue;
        for (const jet::Field& f : t.Fields())
            lines += QString("%1.%2 type %3 size %4 required %5 zero %6 default '%7' attributes %8")
                         .arg(t.Name(), f.Name())
                         .arg(f.Type())
                         .arg(f.Type() == jet::dbText ? f.Size() : 0)
                         .arg(f.Required())
                         .arg(f.Type() == jet::dbText || f.Type() == jet::dbMemo ? f.AllowZeroLength() : false)
                         .arg(f.DefaultValue())
                         .arg(f.Attributes() & jet::dbAutoIncrField);
        for (const jet::Index& i : t.Indexes()) {
            QStringList felder;
            for (const jet::Field& f : i.Fields())
                felder += f.Name();
            lines += QString("%1 index %2 (%3) primary %4 unique %5")
                         .arg(t.Name(), i.Name(), felder.join(", "))
                         .arg(i.Primary())
                         .arg(i.Unique());
        }
    }
    for (const jet::Relation& r : db.Relations()) {
        QStringList felder;
        for (const jet::Field& f : r.Fields())
            felder += f.Name() + "=" + f.ForeignName();
        lines += QString("relation %1 %2 -> %3 (%4) %5")
                     .arg(r.Name(), r.Table(), r.ForeignTable(), felder.join(", "))
                     .arg(r.Attributes());
    }
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

QStringList Vorlagendatenbank::feldnamen(const jet::Database& db, const QString& tabelle)
{
    QStringList namen;
    for (const jet::Field& f : db.TableDefs()[tabelle].Fields())
        namen += f.Name();
    return namen;
}

bool Vorlagendatenbank::aktualisieren(jet::Database& db)
{
    bool währungsfelderNeu = false;
    StrukturAktualisieren(db);
    StrukturWährungErgänzen(db, währungsfelderNeu);
    StrukturFormulartexteErgänzen(db);
    StrukturVorgangAnpassen(db);
    SpäteFelderErgänzen(db);
    // Opening adds the indexes whose fields the steps before brought.
    IndizesErgänzen(db);
    return währungsfelderNeu;
}

} // namespace zarfin::test
