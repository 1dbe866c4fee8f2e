// The parts of a mail that go to the mail program: texts percent-encoded for a
// "mailto:" link or the mail module, and the attachment files that the
// articles of a transaction name in one of their fields.
#pragma once

#include <QString>

namespace zarfin {

// Control characters, "&" and, with `ÜberTilde`, the characters above "~" as
// "%" and two hexadecimal digits of their ANSI code.
QString MailtoTextKodieren(const QString& Text, bool ÜberTilde);

// The same for a value inside a link: "%" and "#" are escaped too, so that a
// "#" does not cut the mail at a fragment and "%41" reaches it as typed.
QString MailtoLinkKodieren(const QString& Text, bool ÜberTilde);

// The existing files named by the article field `Feldname` of the article
// lines of the transaction, separated by tabs.
QString ArtikelDateianhaengeErmitteln(qint64 Nummer, const QString& Feldname);

} // namespace zarfin
