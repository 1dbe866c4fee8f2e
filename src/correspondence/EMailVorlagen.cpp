/*
 * Keeps the composer's mail templates and the last mail sent as rows of Einstellungen, found by
 * key. A template's key is its group prefix plus a number, its name is in Wert, and subject and
 * text share Memowert. Loading splits the memo that saving joined. Deleting renumbers the
 * remaining rows, because saving derives the next number from the count of templates.
 */
#include "correspondence/EMailVorlagen.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

namespace {

// Pads to five digits, 7 to "00007", so that sorting the keys as text also sorts them by number.
QString nummer(qsizetype n) { return QStringLiteral("%1").arg(n, 5, 10, QChar('0')); }

QString memo(const EMailTexte& t) { return t.Betreff + u'|' + t.Text; }

} // namespace

QString EMailGruppenwort(int Art) {
    if (Art == 2) return QStringLiteral("Kunden");
    if (Art == 3) return QStringLiteral("Vorgang");
    return QStringLiteral("SerienBrief");
}

QString EMailVorlagenPräfix(int Art) { return "EMailVorlage" + EMailGruppenwort(Art); }

QString EMailZuletztSchlüssel(int Art) { return "EMailZuletztBenutzt" + EMailGruppenwort(Art); }

// Only the first "|" separates: "Angebot|A|B" gives the subject "Angebot" and the text "A|B". A
// memo without one is all subject.
EMailTexte EMailMemoTeilen(const QString& Memo) {
    const qsizetype strich = Memo.indexOf(u'|');
    if (strich < 0) return {OhneRandLeerzeichen(Memo), {}};
    return {OhneRandLeerzeichen(Memo.left(strich)), OhneRandLeerzeichen(Memo.mid(strich + 1))};
}

QList<EMailVorlage> EMailVorlagenLaden(const QString& Präfix) {
    QList<EMailVorlage> vorlagen;
    try {
        // The asterisk is added after likeLiteral has treated the prefix, so it alone acts as the
        // wildcard.
        jet::Recordset r = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Einstellungen WHERE Einstellung LIKE " + jet::sql::quoted(jet::sql::likeLiteral(Präfix) + u'*') +
                " ORDER BY Einstellung",
            jet::dbOpenDynaset);
        for (; !r.Eof(); r.MoveNext()) {
            const EMailTexte texte = EMailMemoTeilen(WertAlsText(r.value("Memowert")));
            vorlagen.append({WertAlsText(r.value("Einstellung")), texte.Betreff, texte.Text, WertAlsText(r.value("Wert"))});
        }
        r.Close();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("EMailVorlagenLaden"), fehler);
        // Drops the rows read before the failure, so the caller gets no partial list.
        vorlagen.clear();
    }
    return vorlagen;
}

Ergebnis EMailVorlageSpeichern(const QString& Präfix, qsizetype Anzahl, const QString& Name, const EMailTexte& Texte) {
    // With three templates the new key ends in "00004". The name is written first, and the memo
    // under the same key only if that succeeded.
    const QString schlüssel = Präfix + nummer(Anzahl + 1);
    if (EinstellungSchreiben(schlüssel, Name) && EinstellungSchreiben(schlüssel, memo(Texte), true))
        return Ergebnis::erledigt();
    return Ergebnis::fehlgeschlagen(QStringLiteral("Die EMail-Vorlage konnte nicht gespeichert werden."));
}

Ergebnis EMailVorlageLöschen(const QString& Präfix, const QString& Schlüssel) {
    try {
        // Deletion and renumbering share one transaction, committed only after the last update.
        database::Transaktion transaktion;
        HauptDatenbank.Execute("DELETE FROM Einstellungen WHERE Einstellung = " + jet::sql::quoted(Schlüssel),
                               jet::dbFailOnError);
        // Read after the deletion, so the list holds just the remaining rows and index i + 1 is
        // the number each should have.
        const QList<EMailVorlage> übrige = EMailVorlagenLaden(Präfix);
        for (qsizetype i = 0; i < übrige.size(); ++i) {
            const QString& alt = übrige[i].Schlüssel;
            // After deleting 3 from 1 to 5, rows 1 and 2 are skipped, 4 becomes 3, and 5 takes the
            // 4 just freed. Going downwards would run into keys still in use.
            if (alt.right(5).toInt() == i + 1) continue;
            HauptDatenbank.Execute("UPDATE Einstellungen SET Einstellung = " + jet::sql::quoted(Präfix + nummer(i + 1)) +
                                       " WHERE Einstellung = " + jet::sql::quoted(alt),
                                   jet::dbFailOnError);
        }
        transaktion.commit();
        return Ergebnis::erledigt();
    } catch (const std::exception& fehler) {
        jet::logError(QStringLiteral("EMailVorlageLöschen"), fehler);
        return Ergebnis::fehlgeschlagen(jet::errorMessage(QStringLiteral("Fehler beim Löschen der EMail-Vorlage!"), fehler));
    }
}

EMailTexte LetzteEMailLesen(const QString& Schlüssel) {
    // The empty default makes a key never stored come back as an empty subject and text.
    return EMailMemoTeilen(EinstellungLesen(Schlüssel, QString(), true));
}

bool LetzteEMailSpeichern(const QString& Schlüssel, const EMailTexte& Texte) {
    return EinstellungSchreiben(Schlüssel, memo(Texte), true);
}

} // namespace zarfin
