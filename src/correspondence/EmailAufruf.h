// What other windows hand the e-mail composer through the command registry:
// the typed command "EmailVersand" shows the composer modally for the caller's
// record (or list) and answers once it is closed.
#pragma once

#include "platform/jet/Recordset.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace zarfin {

inline const QString EmailVersandBefehl = QStringLiteral("EmailVersand");

struct EmailAufruf {
    QString Schrift;        // the caller's display font (QFont::toString); empty: the window's own
    jet::Recordset Daten;   // the caller's recordset on its current record
    QString Email;          // the recipient
    std::int16_t Art = 2;   // 2 person's account, 3 transaction, else serial letter (the list passes 600)
    // The list window's serial call: the marked rows' bookmarks (element 0
    // unused), whether only those count, and whether it is a serial mail.
    QList<QByteArray> Bookmarks{};
    bool Selektiv = false;
    bool Serie = false;
};

} // namespace zarfin
