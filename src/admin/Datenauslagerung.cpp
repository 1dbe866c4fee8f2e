/*
 * Moves transactions or contacts, chosen by date and kind, between the main database and an
 * external archive database, in either direction. ArchivPfad derives the archive's name and
 * ArchivÖffnen opens the file, creating it first if needed. The preview and DatenVerschieben both
 * build their rows from AuslagerungsAbfrage, so the same choice selects by the same conditions.
 * Rows are copied by field name, a transaction together with its lines, and deleted from the
 * source afterwards if asked for. Copying and deleting share one transaction that is committed at
 * the end.
 */
#include "admin/Datenauslagerung.h"

#include "core/DateiHilfen.h"
#include "core/Suchkriterien.h"
#include "database/DatenbankZustand.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Schema.h"
#include "platform/jet/Workspace.h"
#include "platform/jet/sql/Quoting.h"

#include <QRegularExpression>

namespace zarfin {

namespace {

// The letters of the transaction kinds in the order of the choice, which counts from 1: 1 is R, 3
// is L, 6 is B.
const QString kVorgangsarten = QStringLiteral("RGLANB");
const QString kFehler = QStringLiteral("Fehler: ");

// Anything but Vorgänge gives the contacts table, so a choice of Keine has to be caught before, as
// AuslagerungsAbfrage does.
QString tabelleVon(Auslagerungsdaten d) { return d == Auslagerungsdaten::Vorgänge ? QStringLiteral("Vorgang") : QStringLiteral("Kontakte"); }
QString datumsfeldVon(Auslagerungsdaten d) { return d == Auslagerungsdaten::Vorgänge ? QStringLiteral("Vorgangsdatum") : QStringLiteral("Datum"); }

QString fehlermeldung(const QString& kopf, const std::exception& fehler) {
    return jet::errorMessage(kopf, fehler, QStringLiteral("\r"), kFehler);
}

// The fields a row carries over: pairs of source and target position by name;
// counters and fields the target lacks are passed over.
struct Feldpaar {
    // Positions count from 0 over all fields of the recordset or table, skipped ones included.
    int quelle;
    int ziel;
    QString name;
};

// Names are compared in lower case, so a different spelling of the same field still matches. The
// result holds for any recordset with the same fields in the same order, which lets the callers
// work it out once and reuse it.
QList<Feldpaar> feldpaare(const jet::Recordset& quelle, const jet::TableDef& ziel) {
    QHash<QString, int> zielfelder;
    int i = 0;
    for (const jet::Field& f : ziel.Fields()) {
        // A counter is left out because the target assigns it itself. The position still advances
        // below: with Nummer (counter), Datum and Betrag, Datum keeps position 1 and Betrag 2.
        if (!(f.Attributes() & jet::dbAutoIncrField)) zielfelder.insert(f.Name().toLower(), i);
        ++i;
    }
    QList<Feldpaar> paare;
    i = 0;
    for (const jet::Field& f : quelle.Fields()) {
        if (const auto it = zielfelder.constFind(f.Name().toLower()); it != zielfelder.constEnd())
            paare.append({i, it.value(), f.Name()});
        ++i;
    }
    return paare;
}

// Leaves the new row pending. The caller must call Update, and may overwrite fields before that,
// as is done with the header number of copied lines.
void zeileKopieren(const jet::Recordset& quelle, jet::Recordset& ziel, const QList<Feldpaar>& paare) {
    ziel.AddNew();
    for (const Feldpaar& p : paare) ziel.setValue(p.ziel, quelle.value(p.quelle));
}

// The statement that adds a header under its own number with the fields of `paare`.
QString kopfEinfügen(const QList<Feldpaar>& paare) {
    // Nummer is put in front by hand, since feldpaare drops it as a counter. Pairs for Datum and
    // Betrag give three names and three question marks, and the values must be bound in this same
    // order.
    QStringList namen{QStringLiteral("Nummer")}, platzhalter{QStringLiteral("?")};
    for (const Feldpaar& p : paare) {
        namen << jet::sql::name(p.name);
        platzhalter << QStringLiteral("?");
    }
    return "INSERT INTO Vorgang (" + namen.join(", ") + ") VALUES (" + platzhalter.join(", ") + ")";
}

// A header under its own number where the target has none of it (by `einfügen`,
// the statement of kopfEinfügen), else under a new one.
qint64 kopfKopieren(const jet::Recordset& quelle, jet::Database& zielDb, jet::Recordset& zielTabelle,
                    const QList<Feldpaar>& paare, const QString& einfügen) {
    const qint64 nummer = quelle.value(QStringLiteral("Nummer")).toLongLong();
    // Seek searches the table's current index, so the caller must have set the primary key on
    // zielTabelle beforehand.
    zielTabelle.Seek(QStringLiteral("="), {nummer});
    if (zielTabelle.NoMatch()) {
        // The number is free, so the header is added by SQL, which can state the counter's value;
        // the number goes first to match the statement's first placeholder.
        QVariantList werte{nummer};
        for (const Feldpaar& p : paare) werte << quelle.value(p.quelle);
        zielDb.Execute(einfügen, jet::dbFailOnError, werte);
        return nummer;
    }
    // The number is taken, so the row is added without it and the target's counter hands out
    // another.
    zeileKopieren(quelle, zielTabelle, paare);
    zielTabelle.Update();
    // After Update the new row is not the current one; the move to LastModified is needed to read
    // the number it was given.
    zielTabelle.setBookmark(zielTabelle.LastModified());
    return zielTabelle.value(QStringLiteral("Nummer")).toLongLong();
}

} // namespace

// Returns nothing for a path without .mdb in any letter case, so a caller never gets the
// database's own path back as the archive. For example, Daten.mdb becomes Daten.EXTERN.BAK.
std::optional<QString> ArchivPfad(const QString& datenbankPfad) {
    static const QRegularExpression mdb(QStringLiteral("\\.MDB"), QRegularExpression::CaseInsensitiveOption);
    if (!datenbankPfad.contains(mdb)) return std::nullopt;
    return QString(datenbankPfad).replace(mdb, QStringLiteral(".EXTERN.BAK"));
}

// Failure shows in meldung, which stays unset by this function when the archive was opened. An
// existing file is opened as it is; a missing one is first made from the template.
Archivöffnung ArchivÖffnen(const QString& vorlage, const QString& archivPfad, bool exklusiv) {
    Archivöffnung a;
    jet::Workspace& arbeitsbereich = jet::DBEngine::Workspaces(0);
    if (!DateiVorhanden(archivPfad)) {
        try {
            // Compacting copies the template's table structure into the new file, but its rows as
            // well, which is why the tables are emptied next.
            jet::DBEngine::CompactDatabase(vorlage, archivPfad, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"),
                                           jet::dbVersion30);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("ArchivAnlegen"), fehler);
            a.meldung = fehlermeldung("Fehler bei der Erzeugung der externen Datenbank: " + archivPfad, fehler);
            return a;
        }
        try {
            jet::Database neu = arbeitsbereich.OpenDatabase(archivPfad, exklusiv);
            for (const jet::TableDef& t : neu.TableDefs()) {
                // System tables belong to the database engine and are passed over.
                if (t.Attributes() & jet::dbSystemObject) continue;
                try {
                    neu.Execute("DELETE * FROM " + jet::sql::name(t.Name()), jet::dbFailOnError);
                } catch (const jet::JetError& fehler) {
                    // Caught per table, so that an error in one does not keep the following ones
                    // from being emptied.
                    jet::logIgnored(QStringLiteral("ArchivLeeren"), fehler);
                }
            }
            neu.Close();
        } catch (const jet::JetError& fehler) {
            // Just logged, because the opening below is tried in any case and reports its own
            // failure to the user.
            jet::logError(QStringLiteral("ArchivLeeren"), fehler);
        }
    }
    try {
        a.archiv = arbeitsbereich.OpenDatabase(archivPfad, exklusiv);
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("ArchivÖffnen"), fehler);
        a.meldung = fehlermeldung("Fehler beim Öffnen der externen Datenbank\r" + archivPfad, fehler);
    }
    return a;
}

QString AuslagerungsAbfrage(const Auslagerungsauswahl& a) {
    // An empty query means that data or direction has not been chosen; callers must not open a
    // recordset with it.
    if (a.daten == Auslagerungsdaten::Keine || a.richtung == Auslagerungsrichtung::Keine) return {};
    const QString feld = datumsfeldVon(a.daten);
    QStringList bedingungen;
    // Both limits are optional and inclusive; without them and without a kind the WHERE part is
    // left out and the whole table is selected.
    if (a.von) bedingungen << "(" + feld + " >= " + SqlDatum(*a.von) + ")";
    if (a.bis) bedingungen << "(" + feld + " <= " + SqlDatum(*a.bis) + ")";
    // Contacts have no kind. For transactions a number outside 1 to 6, such as 0, sets no
    // condition and selects every kind.
    if (a.daten == Auslagerungsdaten::Vorgänge && a.vorgangsart >= 1 && a.vorgangsart <= kVorgangsarten.size())
        bedingungen << QStringLiteral("(Vorgangsart = '%1')").arg(kVorgangsarten.at(a.vorgangsart - 1));
    QString abfrage = "SELECT * FROM " + tabelleVon(a.daten);
    if (!bedingungen.isEmpty()) abfrage += " WHERE " + bedingungen.join(QStringLiteral(" AND "));
    return abfrage + " ORDER BY " + feld;
}

jet::Recordset AuslagerungsVorschau(const Auslagerungsauswahl& a, const jet::Database& archiv) {
    // Any direction other than Auslagern reads from the archive, which must then be open.
    jet::Database quelle = a.richtung == Auslagerungsrichtung::Auslagern ? HauptDatenbank : archiv;
    return quelle.OpenRecordset(AuslagerungsAbfrage(a), jet::dbOpenDynaset, jet::dbSeeChanges, SperrModus);
}

QString AktionsText(Auslagerungsrichtung richtung) {
    switch (richtung) {
    case Auslagerungsrichtung::Auslagern: return QStringLiteral("Aktion: Daten auslagern in externe Datenbank");
    case Auslagerungsrichtung::Einstellen: return QStringLiteral("Aktion: Daten einstellen in Zarfin-Datenbank");
    default: return QStringLiteral("Keine Aktion möglich");
    }
}

QString AuslagerungsFrage(Auslagerungsrichtung richtung, qint64 anzahl, const QString& archivPfad) {
    // The path is filled in last, so a percent sign in it is not taken for a placeholder.
    return AktionsText(richtung) + QStringLiteral("\r\rAnzahl der zu bearbeitenden Datensätze: %1\rExterne Datenbank: %2\r\r")
                                       .arg(anzahl)
                                       .arg(archivPfad) +
           QStringLiteral("Beachten Sie bitte, dass durch mehrfache Ausführungen der Aktion die zu bearbeitenden\r"
                          "Daten unter Umständen mehrfach vorhanden sein können. Vergewissern Sie sich bitte vorher,\r"
                          "dass die Daten korrekt verarbeitet werden. Bitte beachten Sie auch die Ausführungen im\r"
                          "Handbuch bzw. der F1-Hilfe zu diesem Thema.\r\rMöchten Sie die Aktion jetzt durchführen?");
}

// Expects data and direction to be chosen and the archive to be open. On a database error the
// result has erledigt unset, a count of 0 and the message.
Auslagerungsergebnis DatenVerschieben(const Auslagerungsauswahl& a, const jet::Database& archiv) {
    Auslagerungsergebnis e;
    const bool auslagern = a.richtung == Auslagerungsrichtung::Auslagern;
    jet::Database quelleDb = auslagern ? HauptDatenbank : archiv;
    jet::Database zielDb = auslagern ? archiv : HauptDatenbank;
    const bool vorgänge = a.daten == Auslagerungsdaten::Vorgänge;
    try {
        database::Transaktion transaktion;
        jet::Recordset quelle = quelleDb.OpenRecordset(AuslagerungsAbfrage(a), jet::dbOpenDynaset, jet::dbSeeChanges, SperrModus);
        jet::Recordset ziel = zielDb.OpenRecordset(tabelleVon(a.daten), jet::dbOpenTable);
        // Worked out once, since the fields do not change from row to row.
        const QList<Feldpaar> paare = feldpaare(quelle, zielDb.TableDefs()[tabelleVon(a.daten)]);
        const QString einfügen = vorgänge ? kopfEinfügen(paare) : QString();
        jet::Recordset zielZeilen;
        QList<Feldpaar> zeilenpaare;
        if (vorgänge) {
            // kopfKopieren searches for header numbers with Seek, which needs a table-type
            // recordset with an index set.
            ziel.setIndex(QStringLiteral("PrimaryKey"));
            zielZeilen = zielDb.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        }
        for (; !quelle.Eof(); quelle.MoveNext()) {
            // Contacts are single rows without lines, so they are done after one copy.
            if (!vorgänge) {
                zeileKopieren(quelle, ziel, paare);
                ziel.Update();
                ++e.zeilen;
                continue;
            }
            // The number in the target can differ from the source number; the lines below must
            // follow the one returned here.
            const qint64 neu = kopfKopieren(quelle, zielDb, ziel, paare, einfügen);
            ++e.zeilen;
            // Read once from first to last: one pass at opening, no keys.
            jet::Recordset zeilen = quelleDb.OpenRecordset(
                QStringLiteral("SELECT * FROM Vorgangszeilen WHERE VorgangNr = %1").arg(quelle.value("Nummer").toLongLong()),
                jet::dbOpenForwardOnly, jet::dbSeeChanges, SperrModus);
            // Filled with the first header's lines and reused, because the query for each header
            // returns the same fields.
            if (zeilenpaare.isEmpty()) zeilenpaare = feldpaare(zeilen, zielDb.TableDefs()[QStringLiteral("Vorgangszeilen")]);
            for (; !zeilen.Eof(); zeilen.MoveNext()) {
                zeileKopieren(zeilen, zielZeilen, zeilenpaare);
                // Replaces the copied source number before the row is written. If header 57 was
                // taken in the target and became 312, its lines are stored under 312.
                zielZeilen.setValue(QStringLiteral("VorgangNr"), neu);
                zielZeilen.Update();
            }
        }
        // The lines of a deleted header go with it by the relation's cascade.
        if (a.löschen && quelle.RecordCount() > 0)
            for (quelle.MoveFirst(); !quelle.Eof(); quelle.MoveNext()) quelle.Delete();
        // Reached after both copying and deleting have gone through, so source rows are not given
        // up for good before their copies are written.
        transaktion.commit();
    } catch (const jet::JetError& fehler) {
        jet::logError(QStringLiteral("DatenVerschieben"), fehler);
        // The rows counted so far are taken back with the transaction, so none may be reported.
        e.zeilen = 0;
        e.meldung = fehlermeldung(
            QStringLiteral("Fehler bei der Verarbeitung der Daten, die bisherigen Aktionen werden wieder zurückgesetzt."), fehler);
        return e;
    }
    e.erledigt = true;
    // The third part brings its own leading space, giving for instance "Es wurden 12 Vorgänge
    // ausgelagert" before the ending is added.
    e.meldung = QStringLiteral("Es wurden %1 %2%3").arg(e.zeilen).arg(vorgänge ? QStringLiteral("Vorgänge") : QStringLiteral("Kontakte"),
                                                                     auslagern ? QStringLiteral(" ausgelagert") : QStringLiteral(" eingestellt"));
    // Without deletion the sentence just gets its full stop. After moving out with deletion, the
    // user is also advised to compact the database, as deleted rows do not shrink the file by
    // themselves.
    if (!a.löschen) e.meldung += '.';
    else if (auslagern)
        e.meldung += QStringLiteral(" und anschließend gelöscht.\r\rEs wird empohlen, die Funktion Stammdaten / Datenbank "
                                    "komprimieren/reparieren\raufzurufen, damit die Dateigröße auch physikalisch reduziert wird.");
    else e.meldung += QStringLiteral(" und anschließend gelöscht.\r\r");
    return e;
}

} // namespace zarfin
