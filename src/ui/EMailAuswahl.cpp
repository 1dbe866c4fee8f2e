/*
 * Opens the customers with a mail address, or the mail text blocks, as a recordset and reads the
 * row picked from it. Both list functions describe the query in an EMailAuswahlliste and open the
 * recordset from that same query and condition, so the two agree. The reading functions take the
 * chosen row as a bookmark, which must come from the recordset passed with it, and leave that
 * recordset standing on the row.
 */
#include "ui/EMailAuswahl.h"

#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"

namespace zarfin {
namespace {

// A Null in Btx stays Null through + and Trim, so the comparison is not true and the row drops out
// like a blank one.
const QString mitEMail = QStringLiteral("Trim('' + Btx) <> ''");
const QString textbausteineE = QStringLiteral("Textart = 'E'");
const QString textbausteinTrenner = QStringLiteral("\\\\");

jet::Recordset auswahlÖffnen(const QString& basis, const QString& bedingung, int optionen) {
    jet::Recordset satz =
        HauptDatenbank.OpenRecordset(basis + QStringLiteral(" WHERE ") + bedingung, jet::dbOpenDynaset, optionen);
    // Closing an empty result lets callers test isOpen() instead of Eof().
    if (satz.Eof()) satz.Close();
    return satz;
}

} // namespace

EMailAuswahlliste EMailAdressenListe() {
    EMailAuswahlliste liste{.RecSet = {},
                            .Suchfeld = QStringLiteral("OPKontoNr"),
                            .SQLText = QStringLiteral("SELECT * FROM Kunden"),
                            .FesteBedingung = mitEMail,
                            .Videofeld = QStringLiteral("Suchname"),
                            .StammArt = 2};
    liste.RecSet = auswahlÖffnen(liste.SQLText, mitEMail, 0);
    if (!liste.RecSet.isOpen())
        dialogs::message(QStringLiteral("Es wurden keine einzufügenden EMail-Adressen aus den Kundendaten ermittelt!"));
    return liste;
}

EMailAuswahlliste EMailTextbausteinListe() {
    EMailAuswahlliste liste{.RecSet = {},
                            .Suchfeld = QStringLiteral("Nummer"),
                            .SQLText = QStringLiteral("SELECT * FROM Textbausteine"),
                            .FesteBedingung = textbausteineE,
                            .Videofeld = QStringLiteral("Nummer"),
                            .StammArt = 4};
    liste.RecSet = auswahlÖffnen(liste.SQLText, textbausteineE, jet::dbReadOnly);
    return liste;
}

QString EMailAdresseLesen(jet::Recordset& satz, const QByteArray& bookmark) {
    satz.setBookmark(bookmark);
    return satz.value(QStringLiteral("BTX")).toString();
}

void TextbausteinTeilen(const QString& text, QString& Text, QString& Betreff) {
    if (text.isEmpty()) return;
    const qsizetype p = text.indexOf(textbausteinTrenner);
    if (p < 0) {
        Text = text;
        return;
    }
    // With Angebot\\Hallo the separator is found at 7: the body starts at 9 with "Hallo", and the
    // first 7 characters become the subject.
    Text = text.mid(p + textbausteinTrenner.size());
    Betreff = text.left(p);
}

void TextbausteinLesen(jet::Recordset& satz, const QByteArray& bookmark, QString& Text, QString& Betreff) {
    satz.setBookmark(bookmark);
    TextbausteinTeilen(satz.value(QStringLiteral("Text")).toString(), Text, Betreff);
}

} // namespace zarfin
