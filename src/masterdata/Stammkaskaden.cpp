/*
 * Writes and deletes master records together with the rows elsewhere that carry their key, and
 * keeps the audit tables in step. One table of key columns drives both the updates after a key
 * change and the deletions. Saving runs from StammsatzMitZeilenSpeichern through
 * StammsatzSpeichern to StammsatzSchreiben, each with its own Transaktion inside the caller's, so
 * leaving any layer without commit gives up its work. A failed cascade stops the operation,
 * whereas a Jet error in the audit is only logged.
 */
#include "masterdata/Stammkaskaden.h"

#include "core/TextHilfen.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {

// One column that holds a master's key. A table with several such columns has a row for each, as
// Vorgang has for KundenNr and VertreterNr.
struct Schlüsselspalte {
    int art;
    const char* tabelle;
    const char* spalte;
    // NurVerknüpft applies only when the caller reports linked persons' tables, NurVorhanden only
    // to a record that is not new.
    enum Bedingung { Immer, NurVerknüpft, NurVorhanden } bedingung;
    // Where this is false, a deletion leaves the rows standing with the old key, as for documents
    // and the journal.
    bool löschen;       // its rows go with a deleted record
    // Only the key change uses it. LöschAnweisungen ignores it, so a row with löschen set must
    // leave it empty.
    const char* zusatz; // a further condition before the key's
};

// Keeps audit rows already marked as deleted out of a key change: they belong to an earlier record
// that had the same key. The trailing AND is needed because the key's condition follows directly.
constexpr const char* kLebend = "NOT(ISDATE(Gelöscht_am)) AND ";

// The order is the order the statements run in. Beside the key field of the
// master's own dependents, a person's account is also the representative of
// other accounts and transactions and the customer of journal rows and serial
// numbers: those carry its key as well. With the local persons' table its
// relations carry the special prices and supplier discounts.
const Schlüsselspalte kSchlüsselspalten[] = {
    {2, "Sonderpreise", "OPKontoNr", Schlüsselspalte::NurVerknüpft, true, ""},
    {2, "LieferantenRabatte", "OPKontoNr", Schlüsselspalte::NurVerknüpft, true, ""},
    {2, "LieferantenPreise", "KundenNr", Schlüsselspalte::Immer, false, ""},
    {2, "Erlöskonten", "KundenNr", Schlüsselspalte::Immer, true, ""},
    {2, "KundenVario", "KundenNr", Schlüsselspalte::Immer, true, ""},
    {2, "Kontakte", "KundenNr", Schlüsselspalte::Immer, true, ""},
    {2, "Rechnungsanschrift", "OPKontoNr", Schlüsselspalte::Immer, true, ""},
    {2, "Lieferanschrift", "OPKontoNr", Schlüsselspalte::Immer, true, ""},
    {2, "Vorgang", "KundenNr", Schlüsselspalte::Immer, false, ""},
    {2, "VertreterSchlüssel", "VertreterNr", Schlüsselspalte::Immer, true, ""},
    {2, "ProtokollKunden", "OPKontoNr", Schlüsselspalte::NurVorhanden, false, kLebend},
    {2, "Rechnungsbuch", "KundenNr", Schlüsselspalte::Immer, false, ""},
    {2, "SerienNummern", "KundenNr", Schlüsselspalte::Immer, false, ""},
    {2, "Kunden", "VertreterNr", Schlüsselspalte::Immer, false, ""},
    {2, "Kunden", "VertreterNr2", Schlüsselspalte::Immer, false, ""},
    {2, "Vorgang", "VertreterNr", Schlüsselspalte::Immer, false, ""},
    {1, "Stückliste", "ArtikelNr", Schlüsselspalte::Immer, true, ""},
    {1, "ProtokollArtikel", "Nummer", Schlüsselspalte::NurVorhanden, false, kLebend},
    {4, "ProtokollTextbausteine", "Nummer", Schlüsselspalte::NurVorhanden, false, kLebend},
};

bool gilt(const Schlüsselspalte& s, int art, bool kundenVerknüpft, bool neuerDatensatz) {
    if (s.art != art) return false;
    if (s.bedingung == Schlüsselspalte::NurVerknüpft) return kundenVerknüpft;
    if (s.bedingung == Schlüsselspalte::NurVorhanden) return !neuerDatensatz;
    return true;
}

void ausführen(jet::Database& db, const QStringList& anweisungen) {
    // dbFailOnError makes a failing statement raise an error instead of passing silently; the
    // statements after it then do not run.
    for (const QString& sql : anweisungen) db.Execute(sql, jet::dbFailOnError);
}

// Audit rows never stop the master's write: a field the audit table lacks, or
// a row that cannot be stored, is logged and left out.
void protokollzeileSchreiben(jet::Database& db, const QString& tabelle, const Protokollwerte& werte,
                             const QString& schlüsselfeld, const QVariant& schlüssel, const QDateTime& gelöscht) {
    try {
        jet::Recordset protokoll = db.OpenRecordset("Protokoll" + tabelle, jet::dbOpenTable);
        const auto felder = protokoll.Fields();
        protokoll.AddNew();
        for (qsizetype i = 0; i < werte.felder.size(); ++i)
            if (felder.Contains(werte.felder[i])) protokoll.setValue(werte.felder[i], werte.werte.value(i));
        // A valid time marks the row of a deletion, which keeps the key among its copied values.
        // Otherwise the key is overwritten with the stored one, so that after a key change the new
        // row stands with those the cascade has just moved.
        if (gelöscht.isValid()) {
            protokoll.setValue("Gelöscht_am", gelöscht);
            protokoll.setValue("Geändert_am", gelöscht);
        } else {
            protokoll.setValue(schlüsselfeld, schlüssel);
        }
        protokoll.Update();
        protokoll.Close();
    } catch (const jet::JetError& fehler) {
        jet::logError("Protokoll" + tabelle, fehler);
    }
}

} // namespace

// An article renamed from A1 to A2 gives two updates, Stückliste and ProtokollArtikel; for a new
// record only the first. All texts go into one arg call, which replaces the markers in a single
// pass, so a key containing "%1" stays intact.
QStringList SchlüsselwechselAnweisungen(int art, const QString& neu, const QString& alt, bool kundenVerknüpft,
                                        bool neuerDatensatz) {
    QStringList anweisungen;
    for (const Schlüsselspalte& s : kSchlüsselspalten)
        if (gilt(s, art, kundenVerknüpft, neuerDatensatz))
            anweisungen << QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4%2 = %5")
                               .arg(QString::fromUtf8(s.tabelle), QString::fromUtf8(s.spalte), jet::sql::quoted(neu),
                                    QString::fromUtf8(s.zusatz), jet::sql::quoted(alt));
    return anweisungen;
}

// A person's account gives eight deletions with linked tables and six without, an article one, a
// text block none. The master's own row is not among them; StammsatzLöschen removes it.
QStringList LöschAnweisungen(int art, const QString& schlüssel, bool kundenVerknüpft) {
    QStringList anweisungen;
    for (const Schlüsselspalte& s : kSchlüsselspalten)
        if (s.löschen && gilt(s, art, kundenVerknüpft, false))
            anweisungen << QStringLiteral("DELETE * FROM %1 WHERE %2 = %3")
                               .arg(QString::fromUtf8(s.tabelle), QString::fromUtf8(s.spalte), jet::sql::quoted(schlüssel));
    return anweisungen;
}

bool SchlüsselGeändert(const QVariant& alt, const QVariant& neu) {
    // No old key means a new record, which nothing can refer to yet.
    if (alt.isNull()) return false;
    // Case counts, so a change from "a1" to "A1" also runs the cascade.
    return WertAlsText(alt).compare(WertAlsText(neu), Qt::CaseSensitive) != 0;
}

// Names and values are parallel lists in field order; StammsatzSchreiben relies on that when it
// puts values back by index.
Protokollwerte ProtokollwerteLesen(const jet::Recordset& satz) {
    Protokollwerte werte;
    const auto felder = satz.Fields();
    for (int i = 0; i < felder.Count(); ++i) {
        werte.felder << felder[i].Name();
        werte.werte << satz.value(i);
    }
    return werte;
}

// Marks only rows without a deletion time, so those of an earlier record with the same key keep
// theirs.
QString ProtokollLöschvermerk(const QString& tabelle, const QString& schlüsselfeld, const QString& schlüssel,
                              const QDateTime& zeit) {
    return QStringLiteral("UPDATE Protokoll%1 SET Gelöscht_am = %2 WHERE Not ISDate(Gelöscht_am) AND %3 = %4")
        .arg(tabelle, jet::sql::dateLiteral(zeit), schlüsselfeld, jet::sql::quoted(schlüssel));
}

// Expects satz with an edit or a new record already begun and its fields filled.
void StammsatzSchreiben(jet::Database& db, jet::Recordset& satz, const Schreibauftrag& auftrag) {
    // Must be read before Update, which ends the edit; the catch block restores the inputs from
    // this copy.
    const Protokollwerte eingaben = ProtokollwerteLesen(satz);
    try {
        database::Transaktion transaktion;
        satz.Update();
        // After Update a new record is not the current one. Without this step the key read next
        // could come from another row.
        satz.setBookmark(satz.LastModified());
        const QVariant neu = satz.value(auftrag.schlüsselfeld);
        if (SchlüsselGeändert(auftrag.alterSchlüssel, neu))
            ausführen(db, SchlüsselwechselAnweisungen(auftrag.art, WertAlsText(neu), WertAlsText(auftrag.alterSchlüssel),
                                                      auftrag.kundenVerknüpft, auftrag.neuerDatensatz));
        if (auftrag.änderung)
            protokollzeileSchreiben(db, auftrag.tabelle, *auftrag.änderung, auftrag.schlüsselfeld, neu, {});
        transaktion.commit();
    } catch (const jet::JetError&) {
        // The write stood until the rollback: open the record again with what the user gave.
        if (satz.EditMode() == jet::dbEditNone) {
            try {
                satz.Edit();
                for (qsizetype i = 0; i < eingaben.felder.size(); ++i) satz.setValue(int(i), eingaben.werte[i]);
            } catch (const jet::JetError& fehler) {
                jet::logError("StammsatzSchreiben", fehler);
            }
        }
        // Passes on the error of the write, even if the restoring failed as well and was logged.
        throw;
    }
}

void StammsatzSpeichern(jet::Database& db, const QVariantMap& werte, const Schreibauftrag& auftrag) {
    // The comparison with what the edit read and the write share one transaction: nobody writes in between.
    database::Transaktion transaktion;
    // A null old key alone decides between adding and editing here; neuerDatensatz only affects
    // the cascade.
    const bool neu = auftrag.alterSchlüssel.isNull();
    // For a new record the result only serves AddNew; whether the query finds a row is not looked
    // at.
    jet::Recordset satz = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                                               .arg(jet::sql::name(auftrag.tabelle), jet::sql::name(auftrag.schlüsselfeld),
                                                    jet::sql::quoted(neu ? QString() : WertAlsText(auftrag.alterSchlüssel))),
                                           jet::dbOpenDynaset);
    const auto felder = satz.Fields();
    if (neu) {
        satz.AddNew();
    } else {
        if (satz.Eof()) throw jet::JetError(3021, QStringLiteral("Der Datensatz ist nicht mehr vorhanden."));
        satz.Edit();
        // Compares before any value is set, because afterwards satz would return the new inputs.
        // The first difference ends the save; fields the table lacks are passed over, and without
        // stand nothing is compared.
        if (auftrag.stand)
            for (qsizetype i = 0; i < auftrag.stand->felder.size(); ++i)
                if (const QString& feld = auftrag.stand->felder[i];
                    felder.Contains(feld) && satz.value(feld) != auftrag.stand->werte.value(i))
                    jet::raise(jet::kDataChanged);
    }
    VorhandeneFelderSetzen(satz, werte);
    StammsatzSchreiben(db, satz, auftrag);
    transaktion.commit();
}

bool StammsatzMitZeilenSpeichern(jet::Database& db, const std::function<bool()>& zeilenSchreiben,
                                 const std::function<QVariantMap()>& werte, const Schreibauftrag& auftrag) {
    database::Transaktion transaktion;
    // Returning without commit drops the lines already written.
    if (!zeilenSchreiben()) return false;
    // werte is called only now, so the map reflects the state after the lines were written.
    StammsatzSpeichern(db, werte(), auftrag);
    transaktion.commit();
    return true;
}

// Values without a matching field are dropped silently. The caller must have begun the edit or the
// new record.
void VorhandeneFelderSetzen(jet::Recordset& satz, const QVariantMap& werte) {
    const auto felder = satz.Fields();
    for (auto it = werte.cbegin(); it != werte.cend(); ++it)
        if (felder.Contains(it.key())) satz.setValue(it.key(), it.value());
}

// satz must stand on the record that auftrag.schlüssel names: the dependents are found by the key,
// the master by its position.
void StammsatzLöschen(jet::Database& db, jet::Recordset& satz, const Löschauftrag& auftrag) {
    database::Transaktion transaktion;
    ausführen(db, LöschAnweisungen(auftrag.art, auftrag.schlüssel, auftrag.kundenVerknüpft));
    satz.Delete();
    // Without löschung neither a new audit row is written nor are the older ones marked.
    if (auftrag.löschung) {
        protokollzeileSchreiben(db, auftrag.tabelle, *auftrag.löschung, auftrag.schlüsselfeld, {}, auftrag.zeit);
        try {
            // The row just added already has its deletion time, so this reaches only the record's
            // earlier rows. A Jet error here is logged and the deletion still goes through.
            db.Execute(ProtokollLöschvermerk(auftrag.tabelle, auftrag.schlüsselfeld, auftrag.schlüssel, auftrag.zeit),
                       jet::dbFailOnError);
        } catch (const jet::JetError& fehler) {
            jet::logError("Protokoll" + auftrag.tabelle, fehler);
        }
    }
    transaktion.commit();
}

// For a new record that was already stored when its save failed and that could not be taken out
// again; the key tells the user which entry to delete.
QString NeuerStammsatzBleibtMeldung(const QString& schlüssel, const std::exception& fehler) {
    return jet::errorMessage(QStringLiteral("Der neue Datensatz \u201E%1\u201C wurde nicht gespeichert, konnte aber "
                                            "nicht wieder entfernt werden!")
                                 .arg(schlüssel),
                             fehler, QStringLiteral("\r\r")) +
           QStringLiteral("\r\rEr bleibt mit dieser Nummer in der Liste, bis Sie ihn löschen.");
}

} // namespace zarfin
