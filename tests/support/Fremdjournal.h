// Journals a colleague writes beside a company file, byte for byte as SQLite's
// pager writes them: a hot journal whose rollback makes the file another one, and
// a super-journal record at a journal's end that names any file.
#pragma once

#include <QByteArray>
#include <QString>

namespace zarfin::test {

// A hot journal whose rollback into a file of the same page size makes it a copy of
// the database file `vorlage`, page for page.
QByteArray HeissesJournal(const QString& vorlage);

// `journal` with a super-journal record at its end that names `name`.
QByteArray MitSammeljournal(const QByteArray& journal, const QByteArray& name);

// Writes `bytes` over the file at `pfad` in place (its owner, group and bits stay),
// or makes it; false where the file cannot be written.
bool Schreiben(const QString& pfad, const QByteArray& bytes);

} // namespace zarfin::test
