/*
 * Supplies the contact journal with its SQL, its customer line, its column setup and its date
 * rules. Most functions only compute a result from their arguments; KundenZeileLesen moves the
 * shared KundenSatz, and NeuenKontaktAnlegen writes to the caller's recordset. For the dates,
 * position carries the meaning: the first marked date is the contact date and the second the
 * follow-up date, so the order of the lists must be kept.
 */
#include "correspondence/Kontaktjournal.h"

#include "database/HauptDatenbank.h"
#include "database/KundeFinden.h"
#include "platform/jet/Constants.h"
#include "platform/jet/sql/Quoting.h"

namespace zarfin {

QString KontakteSQL(const QString& kundenNr, const QDate& wiedervorlage) {
    // Without a customer and a date the statement is incomplete and the query reports it.
    const QString auswahl = !kundenNr.isEmpty() ? "KundenNr = " + jet::sql::quoted(kundenNr)
                            : "Wiedervorlage = " + (wiedervorlage.isValid() ? jet::sql::dateLiteral(wiedervorlage) : QString());
    return "SELECT * FROM Kontakte WHERE " + auswahl +
           " ORDER BY KundenNr ASC, Datum DESC, Wiedervorlage DESC, Verfasser ASC, Kategorie ASC";
}

QString KundenZeileText(const QString& nr, const QString& suchname, const QVariant& telefon1,
                        const QVariant& telefon2) {
    QString tel = telefon1.toString();
    const QString zweite = telefon2.toString();
    // Only a zero-length number counts as missing. The second number is trimmed, the first is
    // taken as it stands.
    if (!tel.isEmpty() && !zweite.isEmpty()) tel += " / " + zweite.trimmed();
    else if (tel.isEmpty() && !zweite.isEmpty()) tel = zweite.trimmed();
    if (!tel.isEmpty()) tel = " Telefon: " + tel;
    return nr + ' ' + suchname + tel;
}

QString KundenZeileLesen(const QString& nr) {
    // This call has to come first, because the values below are read from the row it leaves
    // KundenSatz on.
    if (!KundeFinden(nr)) return {};
    return KundenZeileText(nr, KundenSatz.value("Suchname").toString(), KundenSatz.value("Telefon1"),
                           KundenSatz.value("Telefon2"));
}

grid::ColumnSet KontakteSpalten(bool wiedervorlageModus, int breite) {
    grid::ColumnSet s = grid::plainColumns({"LfdNr", "KundenNr", "Datum", "Wiedervorlage", "Verfasser", "Kategorie",
                                            "Kurzhinweis", "Text", "VorschauLLDateiinhalt", "VorschauLLDateiname"});
    const auto anteil = [breite](double p) { return int(breite * p); };
    // Everything starts hidden, so a column added to the list above stays out of sight until it is
    // switched on below.
    for (grid::Column& c : s.columns) c.visible = false;
    const struct {
        const char* feld;
        // The shares add up to 0.87 of the width in customer mode. In follow-up mode Kurzhinweis
        // drops to 0.20 and KundenNr adds 0.11, which makes 0.93.
        double anteil;
    } sichtbar[] = {{"Datum", 0.15}, {"Wiedervorlage", 0.15}, {"Verfasser", 0.18}, {"Kategorie", 0.14},
                    {"Kurzhinweis", wiedervorlageModus ? 0.20 : 0.25}};
    for (const auto& v : sichtbar) {
        // Each name in the table must also be in the plainColumns list, since the column found is
        // used directly.
        grid::Column* c = s.column(v.feld);
        c->visible = true;
        c->width = anteil(v.anteil);
    }
    if (wiedervorlageModus) {
        s.column("KundenNr")->visible = true;
        s.column("KundenNr")->width = anteil(0.11);
    }
    s.column("Datum")->numberFormat = "Short Date";
    grid::Column* wv = s.column("Wiedervorlage");
    wv->numberFormat = "Short Date";
    wv->caption = "WV-Datum";
    wv->foreColor = 0xFF0000;
    return s;
}

qint64 NeuenKontaktAnlegen(jet::Recordset& rs, const QString& kundenNr, const QDate& heute) {
    rs.AddNew();
    rs.setValue("KundenNr", kundenNr);
    rs.setValue("Datum", QDateTime(heute, QTime(0, 0)));
    rs.setValue("Kurzhinweis", QStringLiteral("Neuer Kontakt"));
    // Read between AddNew and Update, while the recordset still refers to the row being added.
    const qint64 nr = rs.value("LfdNr").toLongLong();
    rs.Update();
    return nr;
}

std::optional<int> KalenderAbwahl(const QList<QDate>& markiert, const QDate& geklickt) {
    if (markiert.size() < 3) return std::nullopt;
    // At most two dates are to stay marked. For the marks 3, 5, 10 a click on 3 or 5 drops the 10;
    // a click on 10 drops the 5 and leaves 3 and 10.
    if (geklickt == markiert[0] || geklickt == markiert[1]) return 2;
    if (geklickt == markiert[2]) return 1;
    return std::nullopt;
}

Kontaktdaten KalenderDaten(const QList<QDate>& markiert) {
    Kontaktdaten d;
    if (!markiert.isEmpty()) d.datum = markiert[0];
    if (markiert.size() >= 2) d.wiedervorlage = markiert[1];
    return d;
}

QList<QDate> DatenMarkieren(const std::optional<QDate>& geändert, const std::optional<QDate>& anderes) {
    QList<QDate> d;
    // A missing date holds no place, so a lone second date moves up to position 0.
    if (geändert) d << *geändert;
    if (anderes) d << *anderes;
    return d;
}

} // namespace zarfin
