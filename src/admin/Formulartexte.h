// The form texts of the general settings dialog: the one row of the table
// Formulartexte as a list of its fields (without the logo, the key and the
// letter and dunning texts, which other dialogs edit), the company logo of the
// same row, and the import of all form texts from another company database.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zarfin {

struct Formulartext {
    QString feld;
    QString text;
    int größe = 0; // the most characters the field holds, 0 for a memo
};

struct FormulartexteWerte {
    QList<Formulartext> texte; // in the table's field order
    QByteArray logo;           // the picture file's bytes, empty for none
};

// Whether a field of the row is shown on the page.
bool FormulartextFeldSichtbar(const QString& feld);

// Makes sure the table holds exactly one row (adds an empty one, keeps the
// first of several) and reads it. None when the table could not be read (logged).
std::optional<FormulartexteWerte> FormulartexteLaden();

// Writes the texts, each cut to its field, and the logo into the row with
// LfdNr 1. Every field is tried; the message of the last failure ("Fehler bei den
// Formulartexten!" with number and description), empty when all went well.
QString FormulartexteSpeichern(const FormulartexteWerte& werte);

// Replaces all form texts by those of another company database, in one
// transaction: on failure the old texts stay and the message says why.
QString FormulartexteImportieren(const QString& datenbank);

} // namespace zarfin
