// The selection lists of the mail inputs: the persons' accounts that have an
// e-mail address, and the e-mail text blocks. Each opens its recordset on the
// company database with the condition the list keeps fixed; the window shows
// the list and hands the chosen row back.
#pragma once

#include "platform/jet/Recordset.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zarfin {

// What the selection list is prepared with.
struct EMailAuswahlliste {
    jet::Recordset RecSet;   // closed when there is nothing to choose
    QString Suchfeld;
    QString SQLText;         // the base query
    QString FesteBedingung;
    QString Videofeld;       // the field of the navigation bar
    std::int16_t StammArt = 0;
};

// Accounts whose BTX holds more than blanks; with none the user is told and
// the recordset comes back closed.
EMailAuswahlliste EMailAdressenListe();
// Text blocks of kind "E", read-only; with none the recordset comes back
// closed, without a message.
EMailAuswahlliste EMailTextbausteinListe();

// The BTX of the chosen account, Null as empty.
QString EMailAdresseLesen(jet::Recordset& satz, const QByteArray& bookmark);

// A text block's text is a body alone or a subject, "\\" and the body; only
// the first "\\" separates. An empty text changes neither; a text without the
// separator leaves the subject as it was.
void TextbausteinTeilen(const QString& text, QString& Text, QString& Betreff);
// The same for the chosen row's Text, Null as empty.
void TextbausteinLesen(jet::Recordset& satz, const QByteArray& bookmark, QString& Text, QString& Betreff);

} // namespace zarfin
