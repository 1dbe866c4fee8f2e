/*
 * Copies the rows of a source table into a target table by assignments of source fields to target
 * fields. The assignments are resolved to column positions and target types once, before the first
 * row is read, so an unknown field name stops the import early. Each row is then handed to the
 * import target, which calls back to have the record's fields filled. New records and those
 * already present have separate lists of assignments.
 */
#include "exchange/Tabellenimport.h"

#include "exchange/Importdefinition.h"
#include "exchange/Importquelle.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"
#include "platform/jet/StoredValue.h"

namespace zarfin {

namespace {
struct Spaltenzuweisung {
    QString ziel;
    int zieltyp = 0;
    int spalte = 0;    // of the source row
    bool memo = false; // the source field is a memo
    int textgröße = 0; // characters of a text target, else 0
};

int quellspalte(const QList<Quellfeld>& felder, const QString& name) {
    for (int i = 0; i < felder.size(); ++i)
        if (felder[i].Name.compare(name, Qt::CaseInsensitive) == 0) return i;
    jet::raise(jet::kNoSuchItem, name);
}

QList<Spaltenzuweisung> spaltenVorbereiten(const QStringList& zeilen, const QList<Quellfeld>& quellfelder, jet::Recordset& ziel) {
    QList<Spaltenzuweisung> liste;
    for (const QString& zeile : zeilen) {
        const Zuweisung z = ZuweisungLesen(zeile);
        const int s = quellspalte(quellfelder, z.Quellfeld);
        const jet::Field feld = ziel.Fields()[z.Zielfeld];
        liste.append({z.Zielfeld, feld.Type(), s, quellfelder[s].Typ == jet::dbMemo,
                      feld.Type() == jet::dbText ? int(feld.Size()) : 0});
    }
    return liste;
}

void spaltenZuweisen(jet::Recordset& satz, const QList<Spaltenzuweisung>& zuweisungen, const QVariantList& werte) {
    for (const Spaltenzuweisung& z : zuweisungen) {
        const QVariant& quelle = werte[z.spalte];
        const std::optional<QString> unlesbar = UnlesbarerText(quelle);
        ImportFeldSchreiben(z.ziel, unlesbar.value_or(quelle.toString()), [&] {
            // Raised inside the callback so that it reaches ImportFeldSchreiben the same way as an
            // error from checkStorable or setValue.
            if (unlesbar) jet::raise(jet::kTypeConversion);
            const QVariant wert = TabellenImportWert(quelle, z.memo, z.textgröße);
            jet::checkStorable(wert, z.zieltyp);
            satz.setValue(z.ziel, wert);
        });
    }
}
} // namespace

// Null passes through unchanged. In a memo without any CR LF each lone CR becomes CR LF; a single
// CR LF anywhere leaves the text as it is. The cut to textgröße comes last and counts the added
// characters: "ab", CR, "cd" with size 4 ends as "ab" and CR LF.
QVariant TabellenImportWert(QVariant wert, bool memo, int textgröße) {
    if (wert.isNull()) return wert;
    if (memo) {
        QString text = wert.toString();
        if (!text.contains(QStringLiteral("\r\n")) && text.contains(u'\r')) wert = text.replace(u'\r', QStringLiteral("\r\n"));
    }
    if (textgröße > 0) return wert.toString().left(textgröße);
    return wert;
}

ImportErgebnis TabelleImportieren(const TabellenImportAuftrag& a, const Importquelle* quelle) {
    // Without assignments for records already present, no index is set and no search value is
    // passed on.
    const bool mitVorhanden = !a.ZuweisungenVorhanden.isEmpty();
    return ImportDurchführen(a.Zieltabelle, [&](Importziel& ziel, ImportErgebnis& e) {
        // Checked inside the callback, so ImportDurchführen meets a missing source like other
        // errors of the import.
        if (!quelle) jet::raise(jet::kObjectInvalid);
        const QList<Quellfeld> quellfelder = quelle->Felder(a.Quelltabelle);
        const QList<Spaltenzuweisung> neu = spaltenVorbereiten(a.ZuweisungenNeu, quellfelder, ziel.Satz());
        QList<Spaltenzuweisung> vorhanden;
        int suchspalte = 0;
        if (mitVorhanden) {
            vorhanden = spaltenVorbereiten(a.ZuweisungenVorhanden, quellfelder, ziel.Satz());
            ziel.IndexSetzen(a.Zielindex);
            suchspalte = quellspalte(quellfelder, a.Suchfeld);
        }
        quelle->Lesen(a.Quelltabelle, [&](const QVariantList& werte) {
            ziel.Übernehmen(a.Suchfeld, mitVorhanden ? std::optional<QVariant>(werte[suchspalte]) : std::nullopt,
                            neu.isEmpty(), [&](jet::Recordset& satz, bool vorhandenerSatz) {
                                spaltenZuweisen(satz, vorhandenerSatz ? vorhanden : neu, werte);
                            }, e);
        });
    });
}

} // namespace zarfin
