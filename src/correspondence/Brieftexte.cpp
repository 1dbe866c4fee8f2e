/*
 * Opens the recordsets behind the letter and dunning texts and maps the numbers of edit targets
 * and text inputs to field names and filters. The Formulartexte row is created before it is opened
 * for editing. The input index has to mean the same in BrieftextFeld and TextbausteinFilter.
 */
#include "correspondence/Brieftexte.h"

#include "platform/jet/Constants.h"

namespace zarfin {

void FormulartexteZeileSichern(jet::Database& db) {
    jet::Recordset rs = db.OpenRecordset("SELECT LfdNr FROM Formulartexte WHERE LfdNr = 1", jet::dbOpenSnapshot);
    if (!rs.Eof()) return;
    // dbFailOnError turns a failed insert into an error instead of letting it pass unnoticed.
    db.Execute("INSERT INTO Formulartexte (LfdNr) VALUES (1)", jet::dbFailOnError);
}

jet::Recordset FormulartexteÖffnen(jet::Database& db) {
    FormulartexteZeileSichern(db);
    return db.OpenRecordset("SELECT * FROM Formulartexte WHERE LfdNr = 1", jet::dbOpenDynaset);
}

jet::Recordset BriefvorlagenÖffnen(jet::Database& db) {
    return db.OpenRecordset("SELECT * FROM Briefvorlagen ORDER BY Suchname", jet::dbOpenDynaset);
}

QString TextbausteineSQL() { return QStringLiteral("SELECT * FROM Textbausteine"); }

jet::Recordset TextbausteineÖffnen(jet::Database& db, int index) {
    return db.OpenRecordset(TextbausteineSQL() + " WHERE " + TextbausteinFilter(index), jet::dbOpenDynaset,
                            jet::dbReadOnly);
}

QString BriefRtfFeld(int ziel) {
    if (ziel == 0) return QStringLiteral("BriefTextRTF");
    if (ziel == 1) return QStringLiteral("RTFText");
    // The offsets bring both ranges to levels 1 to 3: target 3 gives "Mahnstufe2Einleitung",
    // target 7 "Mahnstufe3Nachspann". Other numbers end in an empty name.
    if (ziel >= 2 && ziel <= 4) return QStringLiteral("Mahnstufe%1Einleitung").arg(ziel - 1);
    if (ziel >= 5 && ziel <= 7) return QStringLiteral("Mahnstufe%1Nachspann").arg(ziel - 4);
    return {};
}

QString BrieftextFeld(int index) {
    static const char* const felder[] = {"BriefBetreff", "BriefText1", "BriefText2",
                                         "MahnBetreff", "MahnText1", "MahnText2"};
    return index >= 0 && index < 6 ? QString::fromUtf8(felder[index]) : QString();
}

// 0 and 3 are the places of BriefBetreff and MahnBetreff in BrieftextFeld, so reordering that list
// means changing this test too.
QString TextbausteinFilter(int index) {
    return index == 0 || index == 3 ? QStringLiteral("Textart = 'B'") : QStringLiteral("Textart = 'T'");
}

} // namespace zarfin
