// The XML beside an exported PDF under the PDF's own name, so that both travel
// together.
#include "einvoice/ERechnung.h"

#include "core/DateiHilfen.h"
#include "core/TextHilfen.h"
#include "platform/jet/ErrorMessage.h"
#include "shell/Dateioperationen.h"

#include <QFile>
#include <sys/stat.h>

namespace zarfin {

namespace {

// Whether both names stand for one file, each name's last part taken as it is: a
// link another user put under the XML's name is not the XML, whatever it leads to.
bool dieselbeDatei(const QString& eine, const QString& andere) {
    struct stat erste {}, zweite {};
    return ::lstat(QFile::encodeName(eine).constData(), &erste) == 0 &&
           ::lstat(QFile::encodeName(andere).constData(), &zweite) == 0 && erste.st_dev == zweite.st_dev &&
           erste.st_ino == zweite.st_ino;
}

} // namespace

QString ERechnungXmlZiel(const QString& PdfPfad) {
    QString name = DateinameVonPfad(PdfPfad);
    const bool mitOrdner = !name.isEmpty() || PdfPfad.endsWith(u'/') || PdfPfad.endsWith(u'\\');
    if (!mitOrdner) name = PdfPfad;
    TextErsetzen(name, QStringLiteral(".PDF"), QStringLiteral(".XML"));
    return mitOrdner ? OrdnerVonPfad(PdfPfad) + name : name;
}

ERechnungsergebnis ERechnungXmlKopieren(const QString& Quelle, const QString& PdfPfad) {
    const QString ziel = ERechnungXmlZiel(PdfPfad);
    const QString quelle = DateisystemPfad(Quelle), zielDatei = DateisystemPfad(ziel);
    // The PDF may lie in the folder of the XML under its name: the source is the copy.
    if (dieselbeDatei(quelle, zielDatei)) return {ERechnungsergebnis::Art::Geschrieben, {}};
    // A copy that fails keeps the XML an earlier export left there.
    const std::optional<Dateifehler> fehler = DateiKopieren(quelle, zielDatei);
    if (!fehler) return {ERechnungsergebnis::Art::Geschrieben, {}};
    return {ERechnungsergebnis::Art::Fehlgeschlagen,
            jet::errorMessage("Fehler beim Umkopieren der E-Rechnung (ZUGFeRD-XML-Datei) \rin das Zielverzeichnis der PDF-Ausgabe.",
                              fehler->nummer, fehler->text) +
                "\rQuelldatei: " + Quelle + "\rZieldatei: " + ziel};
}

} // namespace zarfin
