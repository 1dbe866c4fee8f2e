// What the input controls of the master-data window compute without a widget:
// the addresses the web and e-mail buttons open, the phone entries of an account
// and the caption of a picture.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace zarfin {
namespace jet {
class Recordset;
}

// An http or https address; "www." without a scheme becomes "http://www.".
// No value for anything else (files, programs, other schemes).
std::optional<QUrl> WebadresseUrl(const QString& text);

// "mailto:" with the address; no value for an empty address, nor, with `grund` saying
// why, for a text that is not mail addresses alone (the link goes to the mail program).
std::optional<QUrl> EmailUrl(const QString& adresse, QString* grund);

// "Telefon1: ..." and "Telefon2: ..." for the filled phone fields of the
// current record.
QStringList TelefonEinträge(const jet::Recordset& satz);
// The number of an entry: the text after its first ":", trimmed.
QString TelefonNummer(const QString& eintrag);

// The caption a picture menu shows: "Artikel-Nr: " or "Kunden-Nr: " with the
// key, " / " and the search name; no value for text blocks.
std::optional<QString> Bildtitel(int StammArt, const QVariant& schlüssel, const QVariant& suchname);

// Cuts a text to a field's size; a size of 0 or less leaves it.
QString AufFeldgrößeKürzen(const QString& text, int größe);

} // namespace zarfin
