// Dunning levels on two sides that must agree: every open journal row has its
// level, every customer the highest level of its open rows and, with a
// threshold set, a delivery block that follows it. The reconciliation makes
// the customers agree; the raise after a dunning print lifts the printed rows'
// levels and may note each dunning in the customer's remark.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace zarfin {

namespace jet {
class Recordset;
}

// "MahnwesenLiefersperreabMahnstufe:": the level from which a customer is
// blocked; 0 (also for a value that is not a number) leaves the blocks alone.
int LiefersperreAbMahnstufe();
// "MahnangabenBeimKundenEinsetzen": 0 no note, 1 note in front, 2 behind.
int MahnangabenEinsetzen();

// The questions before the reconciliation and before the raise, each ending
// with the note on the automatic delivery block.
QString MahnabgleichFrage();
QString MahnstufenAnhebenFrage();

struct MahnabgleichErgebnis {
    int geändert = 0;     // customers written
    int fehler = 0;       // customers that could not be written (locked elsewhere)
    QString meldung;      // the error box's text when the customers could not be read
};

// Every customer's level becomes the highest level of its journal rows with a
// rest (0 without one); with a threshold the delivery block becomes level >=
// threshold. Only customers whose values change are written.
MahnabgleichErgebnis MahnstufenAbgleichen(int sperrModus);

// The note of one raise: "Mahnung vom: <dd.mm.yyyy> für Rg: <IdentNr> Mahnstufe: <n>".
QString Mahnvermerk(const QDate& heute, const QString& identNr, int neueStufe);
// The remark with the note put in front (1) or behind (2); other settings keep it.
QString BemerkungMitVermerk(const QString& bemerkung, const QString& vermerk, int einsetzen);

struct MahnstufenAnhebenErgebnis {
    int angehoben = 0;
    int fehler = 0;
};

// Raises by one the level of the list's rows (the dunning list: journal rows
// joined with their customers), of all rows or, when `lesezeichen` is not
// empty, of exactly those; with `einsetzen` 1 or 2 the customer's remark gets
// a note per row. A row and its note are written together or not at all.
MahnstufenAnhebenErgebnis MahnstufenAnheben(const jet::Recordset& liste, const QList<QByteArray>& lesezeichen,
                                            int einsetzen, const QDate& heute, int sperrModus);

} // namespace zarfin
