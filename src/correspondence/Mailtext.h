// The parts of a mail that go to the mail program: texts percent-encoded for a
// "mailto:" link, and the attachment files that the articles of a transaction
// name in one of their fields.
#pragma once

#include <QString>

namespace zarfin {

// A value inside a "mailto:" link: control characters, "&", "%", "#", "?", '"' and,
// with `ÜberTilde`, the characters above "~" as "%" and two hexadecimal digits of
// their ANSI code, so that a "#" does not cut the mail at a fragment, "%41"
// reaches it as typed and no value adds a field ("?attach=") of its own. Only the link takes this form: a mail sent as such
// carries its characters as they are.
QString MailtoLinkKodieren(const QString& Text, bool ÜberTilde);

// The existing files named by the article field `Feldname` of the article
// lines of the transaction, separated by tabs: those that each who may change the
// company file may read. The others are left out, and the user is told which and why.
QString ArtikelDateianhaengeErmitteln(qint64 Nummer, const QString& Feldname);

} // namespace zarfin
