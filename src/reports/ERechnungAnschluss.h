// How the print routine reaches the e-invoice area, which lies above it: the
// area installs its writer here at start-up. For each document of an export
// with the e-invoice option the routine hands over the document, the path the
// engine embeds from and, on request, the PDF beside which a copy goes.
// Without a writer the engine embeds whatever file lies at the path.
#pragma once

#include <QString>
#include <functional>

namespace zarfin {

namespace jet {
class Recordset;
}

struct ERechnungsauftrag {
    const jet::Recordset& Vorgang; // standing on the document
    QString XmlPfad;
    QString PdfPfad; // the PDF beside which the XML goes; "" for no copy
};

struct ERechnungsantwort {
    bool Fehlgeschlagen = false; // the writer has told the user why; the output stops
    bool Abgebrochen = false;    // the user chose to stop the output
    bool OhneERechnung = false;  // the user, told why, prints this document without its e-invoice
    QString Kopie;               // the copy made beside the PDF; "" for none
};

using ERechnungsschreiber = std::function<ERechnungsantwort(const ERechnungsauftrag&)>;

// Installs the writer; an empty one removes it. Returns the one before.
ERechnungsschreiber ERechnungsschreiberEinsetzen(ERechnungsschreiber Schreiber);
const ERechnungsschreiber& ERechnungsschreiberAktuell();

// A folder of this process for the XML the engine embeds, so that workstations
// sharing the report folder never embed each other's invoice; ends in "/".
QString ERechnungArbeitsordner();

} // namespace zarfin
