#include "transactions/ZeilenUebernahme.h"

#include "core/TextHilfen.h"
#include "database/HauptDatenbank.h"
#include "database/Transaktion.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Schema.h"
#include "platform/jet/sql/Quoting.h"
#include "search/Zeilenkopie.h"
#include "transactions/VorgangBerechnen.h"
#include "transactions/VorgangUebersicht.h"
#include "transactions/Zeileneingabe.h"


namespace zarfin {

QString Vorgangsfehler(const QString& stufe, const std::exception& fehler, const QString& trenner) {
    return jet::errorMessage(stufe, fehler, trenner);
}

void ZeileÜbernehmen(jet::Recordset& ziel, const jet::Recordset& quelle) {
    for (const jet::Field& feld : quelle.Fields()) ziel.setValue(feld.Name(), quelle.value(feld.Name()));
}

std::int16_t NächsteZeilennummer(int letzte) {
    if (letzte >= 32767) throw jet::JetError(6, QStringLiteral("Überlauf: mehr als 32767 Zeilen in einem Vorgang."));
    return std::int16_t(letzte + 1);
}

namespace {

// The rows of `zeilen` in its order get the computed fields of `bepreist`.
void bepreisteZeilenSchreiben(jet::Recordset& zeilen, const std::vector<Vorgangszeile>& bepreist) {
    if (zeilen.Bof() && zeilen.Eof()) return;
    std::size_t i = 0;
    for (zeilen.MoveFirst(); !zeilen.Eof() && i < bepreist.size(); zeilen.MoveNext()) {
        const Vorgangszeile& zeile = bepreist[i++];
        zeilen.Edit();
        BerechneteFelderSchreiben(zeilen, zeile);
        zeilen.setValue(QStringLiteral("ArtikelGesamtGewicht"),
                        zeile.ArtikelGesamtGewicht ? QVariant(double(*zeile.ArtikelGesamtGewicht)) : QVariant());
        zeilen.Update();
    }
}

} // namespace

void ZeilenNeuBepreisen(std::vector<Vorgangszeile>& zeilen, const Berechnungseinstellungen& einstellungen,
                        int abZeilenNr) {
    std::vector<Vorgangszeile> bepreist;
    for (Vorgangszeile& zeile : zeilen) {
        if (zeile.ZeilenNr >= abZeilenNr) ZeileBerechnen(zeile, Zeilenspalte::EinzelPreis, bepreist, einstellungen);
        bepreist.push_back(zeile);
    }
}

void ZeilenNeuBepreisen(jet::Recordset& zeilen, const Berechnungseinstellungen& einstellungen, int abZeilenNr) {
    if (zeilen.Bof() && zeilen.Eof()) return;
    const Zeilenleser leser(zeilen);
    std::vector<Vorgangszeile> gelesen;
    for (zeilen.MoveFirst(); !zeilen.Eof(); zeilen.MoveNext()) gelesen.push_back(leser.lesen(zeilen));
    ZeilenNeuBepreisen(gelesen, einstellungen, abZeilenNr);
    bepreisteZeilenSchreiben(zeilen, gelesen);
}

void BepreisteZeilenSpeichern(qint32 vorgangNr, const std::vector<Vorgangszeile>& bepreist) {
    database::Transaktion transaktion;
    jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(vorgangNr), jet::dbOpenDynaset);
    bepreisteZeilenSchreiben(zeilen, bepreist);
    zeilen.Close();
    transaktion.commit();
}

QString LieferscheinEinfügungVerweigert(const QString& art, const QString& kundenNr) {
    if (art != u"R") return QStringLiteral("Die Lieferschein-Einfügung kann nur für eine Rechnung erfolgen!");
    if (kundenNr.isEmpty())
        return QStringLiteral("Die Lieferschein-Einfügung kann nur erfolgen, wenn eine Kunden-Nr zugewiesen ist!");
    return {};
}

QString LieferscheinBedingung(const QString& kundenNr) {
    return "Vorgang.KundenNr = " + jet::sql::quoted(kundenNr) +
           " AND Vorgang.Vorgangsart = 'L' AND NOT Vorgang.LSEinfügung";
}

QString ZeilenkopieBedingung(qint32 nummer) { return "Vorgang.Nummer <> " + QString::number(nummer); }

QString EinfügeKandidatenAbfrage(const QString& bedingung) { return ÜbersichtBasisSQL + " WHERE " + bedingung; }

QString LieferscheinKopfzeile(const QString& identNr, const QDate& datum) {
    return "Lieferschein-Nr: " + identNr + " vom: " + format::formatDate(QDateTime(datum, {}), QStringLiteral("Short Date"));
}

namespace {

int letzteZeilenNr(qint32 vorgang) {
    jet::Recordset rs = HauptDatenbank.OpenRecordset(
        QStringLiteral("SELECT Max(ZeilenNr) FROM Vorgangszeilen WHERE VorgangNr = %1").arg(vorgang), jet::dbOpenSnapshot);
    return rs.Eof() ? 0 : rs.value(0).toInt();
}

} // namespace

QString ZeilenAusVorgängenEinfügen(qint32 ziel, const QList<qint32>& quellen, bool Lieferscheinmodus,
                                   bool leereArtikelNr, std::vector<qint32>* markiert) {
    const QString zeilenFehler = QStringLiteral("Fehler beim Einfügen der Einzelzeilen!");
    QString stufe = zeilenFehler;
    try {
        database::Transaktion transaktion;
        int letzte = letzteZeilenNr(ziel);
        jet::Recordset neu = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        for (const qint32 quelle : quellen) {
            stufe = zeilenFehler;
            if (Lieferscheinmodus) {
                jet::Recordset schein = HauptDatenbank.OpenRecordset(
                    QStringLiteral("SELECT IdentNr, VorgangsDatum FROM Vorgang WHERE Nummer = %1").arg(quelle),
                    jet::dbOpenSnapshot);
                if (schein.Eof()) throw jet::JetError(3021, QStringLiteral("Der Lieferschein ist nicht mehr vorhanden."));
                neu.AddNew();
                neu.setValue(QStringLiteral("VorgangNr"), ziel);
                neu.setValue(QStringLiteral("ZeilenNr"), NächsteZeilennummer(letzte++));
                neu.setValue(QStringLiteral("Zeilenart"), Zeilenarten::Text);
                neu.setValue(QStringLiteral("Bezeichnung"),
                             LieferscheinKopfzeile(WertAlsText(schein.value(0)), schein.value(1).toDate()));
                if (leereArtikelNr) neu.setValue(QStringLiteral("ArtikelNr"), QString(""));
                neu.Update();
            }
            jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenkopieAbfrage(quelle), jet::dbOpenSnapshot);
            for (; !zeilen.Eof(); zeilen.MoveNext()) {
                neu.AddNew();
                ZeileÜbernehmen(neu, zeilen);
                neu.setValue(QStringLiteral("VorgangNr"), ziel);
                neu.setValue(QStringLiteral("ZeilenNr"), NächsteZeilennummer(letzte++));
                if (!Lieferscheinmodus) neu.setValue(QStringLiteral("ZeileVerbucht"), false);
                neu.Update();
            }
            zeilen.Close();
            if (!Lieferscheinmodus) continue;
            stufe = QStringLiteral("Fehler bei der Kennzeichnung des eingefügten Lierferscheins!");
            HauptDatenbank.Execute(
                QStringLiteral("UPDATE Vorgang SET LSEinfügung = True WHERE Nummer = %1 AND NOT LSEinfügung").arg(quelle),
                jet::dbFailOnError);
            // Another workstation took the note into an invoice since the list showed it.
            if (HauptDatenbank.RecordsAffected() == 0)
                throw jet::JetError(3197, QStringLiteral("Der Lieferschein wurde inzwischen an einem anderen "
                                                         "Arbeitsplatz in eine Rechnung übernommen."));
        }
        transaktion.commit();
        if (markiert && Lieferscheinmodus) markiert->insert(markiert->end(), quellen.cbegin(), quellen.cend());
        return {};
    } catch (const std::exception& fehler) {
        return Vorgangsfehler(stufe, fehler, QStringLiteral("\r\r"));
    }
}

QString RückständeÜbernehmen(qint32 ziel, const QString& Rückstände, const Berechnungseinstellungen& einstellungen,
                             std::vector<GeschlossenerRückstand>* geschlossen) {
    try {
        database::Transaktion transaktion;
        std::vector<GeschlossenerRückstand> jetzt;
        int letzte = letzteZeilenNr(ziel);
        const int ersteNeue = letzte + 1;
        jet::Recordset quelle = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        quelle.setIndex(QStringLiteral("Einzelvorgang"));
        jet::Recordset neu = HauptDatenbank.OpenRecordset(QStringLiteral("Vorgangszeilen"), jet::dbOpenTable);
        for (const QString& paar : TextZerlegen(Rückstände, QStringLiteral(";"))) {
            const QStringList teile = TextZerlegen(paar, QStringLiteral(","));
            bool vorgangOk = false, zeileOk = false;
            const qint32 vorgangNr = teile.value(0).trimmed().toInt(&vorgangOk);
            const std::int16_t zeilenNr = teile.value(1).trimmed().toShort(&zeileOk);
            if (!vorgangOk || !zeileOk) throw jet::JetError(13, "Typen unverträglich: \"" + paar + "\"");
            if (vorgangNr == ziel) continue;
            quelle.Seek(QStringLiteral("="), {vorgangNr, zeilenNr});
            if (quelle.NoMatch()) continue;
            const double bestellt = quelle.value(QStringLiteral("Bestellmenge")).toDouble();
            const double geliefert = quelle.value(QStringLiteral("Liefermenge")).toDouble();
            // Closed meanwhile, or named twice: nothing is outstanding any more.
            if (!(geliefert < bestellt)) continue;
            const double offen = bestellt - geliefert;
            neu.AddNew();
            ZeileÜbernehmen(neu, quelle);
            neu.setValue(QStringLiteral("VorgangNr"), ziel);
            neu.setValue(QStringLiteral("ZeilenNr"), NächsteZeilennummer(letzte++));
            neu.setValue(QStringLiteral("ZeileVerbucht"), false);
            neu.setValue(QStringLiteral("Bestellmenge"), offen);
            neu.setValue(QStringLiteral("Liefermenge"), offen);
            neu.Update();
            // The outstanding pieces are ordered on the new line now: the source
            // keeps the pieces it delivered, which it states, bills, posts and
            // prices again, and no longer counts as a back order anywhere.
            quelle.Edit();
            quelle.setValue(QStringLiteral("Bestellmenge"), geliefert);
            quelle.Update();
            jetzt.push_back({vorgangNr, zeilenNr, bestellt, geliefert});
        }
        // The new lines came with their source's amounts and are priced from
        // their unit price and quantity; the lines that were there keep theirs.
        jet::Recordset zeilen = HauptDatenbank.OpenRecordset(ZeilenAbfrage(ziel), jet::dbOpenDynaset);
        ZeilenNeuBepreisen(zeilen, einstellungen, ersteNeue);
        zeilen.Close();
        transaktion.commit();
        if (geschlossen) geschlossen->insert(geschlossen->end(), jetzt.begin(), jetzt.end());
        return {};
    } catch (const std::exception& fehler) {
        return Vorgangsfehler(QStringLiteral("Fehler beim Einfügen der Rückstände!"), fehler, QStringLiteral("\r\r"));
    }
}

void LieferscheinmarkenZurücknehmen(const std::vector<qint32>& markiert) {
    if (markiert.empty()) return;
    database::Transaktion transaktion;
    for (const qint32 nummer : markiert)
        HauptDatenbank.Execute(QStringLiteral("UPDATE Vorgang SET LSEinfügung = False WHERE Nummer = ? AND LSEinfügung"),
                               jet::dbFailOnError, {nummer});
    transaktion.commit();
}

void RückständeWiederÖffnen(const std::vector<GeschlossenerRückstand>& geschlossen) {
    if (geschlossen.empty()) return;
    database::Transaktion transaktion;
    // A line changed since, or gone, stays as it is now.
    for (const GeschlossenerRückstand& r : geschlossen)
        HauptDatenbank.Execute(QStringLiteral("UPDATE Vorgangszeilen SET Bestellmenge = ? WHERE VorgangNr = ? AND "
                                              "ZeilenNr = ? AND Bestellmenge = ? AND Liefermenge = ?"),
                               jet::dbFailOnError, {r.Bestellmenge, r.VorgangNr, int(r.ZeilenNr), r.Liefermenge, r.Liefermenge});
    transaktion.commit();
}

} // namespace zarfin
