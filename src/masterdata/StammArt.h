// The three kinds of master data the one master-data window shows: their table,
// the word that names them in captions, settings and file names, the key field,
// and the toolbar definition that the window hands to clsMenuBar.
#pragma once

#include <QString>
#include <optional>

namespace zarfin {

struct StammArtDaten {
    int StammArt = 0;      // 1 articles, 2 persons' accounts, 4 text blocks
    QString Tabelle;       // "Artikel", "Kunden", "Textbausteine"
    QString TabellenName;  // "Artikel", "Kunden", "Textbaustein"
    QString Schlüsselfeld; // "Nummer" or "OPKontoNr"
    int Hilfekontext = 0;
    QString IconWerkzeug;  // the main window's tool in band "miStammdaten"
    QString BasisSQL;
};

// No value for a code other than 1, 2 and 4.
std::optional<StammArtDaten> StammArtLesen(int art);

// The toolbar definition of the kind: entries "name;caption;second text;
// description;keys" joined by "|", an empty entry for a separator.
QString StammWerkzeugleiste(int art);

// The toolbar layout file of the kind in LokalerOrdner.
QString StammWerkzeugleistendatei(const QString& TabellenName);

} // namespace zarfin
