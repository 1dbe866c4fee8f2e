// The Datanorm 4 and 5 import around the record reader: the files of a supplier's
// delivery by content kind, its info file "DATAINFO.TXT", the stored choices
// "ImportDatanorm5", and the run over the ticked files, each file in its own
// transaction that is committed whatever single records did, ending with the
// file's statistics box.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zarfin {

class DatanormParser;
class Fortschritt;

inline const QString kImportDatanorm5 = QStringLiteral("ImportDatanorm5");

// Content kinds of the option buttons.
enum class Datenart : int { Artikelstammdaten = 0, Preisänderungen = 1, Textbausteine = 2 };

struct Datanorm5Einstellung {
    QString Ordner;
    Datenart Art = Datenart::Artikelstammdaten;
    // Missing when the stored text has fewer parts.
    std::optional<bool> Kurztext1Zuweisen;
    std::optional<bool> DimTextSpeichern;
    std::optional<bool> BeliebigeDateinamenZulassen;
};

// None when the setting is empty or holds fewer than two parts.
std::optional<Datanorm5Einstellung> Datanorm5EinstellungLesen();
void Datanorm5EinstellungSchreiben(const QString& ordner, Datenart art, bool kurztext1Zuweisen, bool dimTextSpeichern,
                                   bool beliebigeDateinamenZulassen);

// The plain files of the folder named DATANORM, DATPREIS or DATATEXT by the kind
// (with or without an extension, in any letter case), or every file with
// `beliebig`; never a name containing "datainfo.txt". Sorted by name.
QStringList DatanormDateien(const QString& ordner, Datenart art, bool beliebig);

// The folder's "DATAINFO.TXT" in any letter case; "" when there is none.
QString DatainfoPfad(const QString& ordner);
// Its text in code page 1252; "" when missing, empty or unreadable.
QString DatainfoLesen(const QString& ordner);

// Imports the files in the order given through the parser, one transaction per
// file. A file whose changes cannot be committed is reported and the next one
// follows.
void DatanormDateienImportieren(const QStringList& pfade, DatanormParser& parser, Fortschritt& fortschritt);

} // namespace zarfin
