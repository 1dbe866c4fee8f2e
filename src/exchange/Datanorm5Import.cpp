/*
 * Keeps the choices for a Datanorm import, finds the delivery's files in a folder and drives the
 * parser over the chosen ones. The stored text is one line of parts joined by ";", written and
 * read in the same order. The file lists come from one directory listing, filtered by content
 * kind, while the info file is looked up on its own. For the run, a single LineScanner passes its
 * Begin, Scan and End events to the parser, and each file is read and committed inside its own try
 * block, so a failure in one leaves the next to be tried.
 */
#include "exchange/Datanorm5Import.h"

#include "core/DateiHilfen.h"
#include "core/Einstellungen.h"
#include "core/FührendeZahl.h"
#include "core/TextHilfen.h"
#include "database/Transaktion.h"
#include "exchange/DatanormParser.h"
#include "exchange/LineScanner.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/LogError.h"

#include <QDir>

namespace zarfin {

namespace {
const QString kDatainfo = QStringLiteral("DATAINFO.TXT");

// Artikelstammdaten leaves the switch by its break and gets the last return, as would a number
// outside the enum.
QString namensteil(Datenart art) {
    switch (art) {
    case Datenart::Preisänderungen: return QStringLiteral("DATPREIS");
    case Datenart::Textbausteine: return QStringLiteral("DATATEXT");
    case Datenart::Artikelstammdaten: break;
    }
    return QStringLiteral("DATANORM");
}

QStringList dateienIm(const QString& ordner) {
    return QDir(DateisystemPfad(ordner)).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}
} // namespace

std::optional<Datanorm5Einstellung> Datanorm5EinstellungLesen() {
    const QString text = EinstellungLesen(kImportDatanorm5, QString());
    if (text.isEmpty()) return std::nullopt;
    const QStringList teile = TextZerlegen(text, QStringLiteral(";"));
    if (teile.size() < 2) return std::nullopt;
    Datanorm5Einstellung e;
    e.Ordner = teile[0];
    const int art = FührendeZahl(teile[1]);
    // Only 1 and 2 are told apart; every other number reads as Artikelstammdaten.
    e.Art = art == 1 ? Datenart::Preisänderungen : art == 2 ? Datenart::Textbausteine : Datenart::Artikelstammdaten;
    if (teile.size() > 2) e.Kurztext1Zuweisen = FührendeZahl(teile[2]) != 0;
    if (teile.size() > 3) e.DimTextSpeichern = FührendeZahl(teile[3]) != 0;
    if (teile.size() > 4) e.BeliebigeDateinamenZulassen = FührendeZahl(teile[4]) != 0;
    return e;
}

void Datanorm5EinstellungSchreiben(const QString& ordner, Datenart art, bool kurztext1Zuweisen, bool dimTextSpeichern,
                                   bool beliebigeDateinamenZulassen) {
    const auto wert = [](bool an) { return an ? QStringLiteral("1") : QStringLiteral("0"); };
    // The order of the parts is the order Datanorm5EinstellungLesen expects, for example
    // "C:\Daten;1;0;0;1" for price changes with any file name allowed. The enum's numbers are
    // stored, so renumbering Datenart would change the meaning of saved settings.
    EinstellungSchreiben(kImportDatanorm5, QStringList{ordner, QString::number(int(art)), wert(kurztext1Zuweisen),
                                                       wert(dimTextSpeichern), wert(beliebigeDateinamenZulassen)}
                                               .join(u';'));
}

QStringList DatanormDateien(const QString& ordner, Datenart art, bool beliebig) {
    const QString teil = namensteil(art);
    QStringList dateien;
    for (const QString& name : dateienIm(ordner)) {
        if (name.contains(kDatainfo, Qt::CaseInsensitive)) continue;
        // "DATANORM.*" finds DATANORM.001 and a file named DATANORM alone.
        const bool passt = beliebig || name.compare(teil, Qt::CaseInsensitive) == 0 ||
                           name.startsWith(teil + u'.', Qt::CaseInsensitive);
        if (passt) dateien << name;
    }
    return dateien;
}

QString DatainfoPfad(const QString& ordner) {
    for (const QString& name : dateienIm(ordner))
        if (name.compare(kDatainfo, Qt::CaseInsensitive) == 0) return PfadMitSchrägstrich(ordner) + name;
    return {};
}

QString DatainfoLesen(const QString& ordner) {
    const QString pfad = DatainfoPfad(ordner);
    return pfad.isEmpty() ? QString() : DateiLesen(pfad);
}

void DatanormDateienImportieren(const QStringList& pfade, DatanormParser& parser, Fortschritt& fortschritt) {
    parser.RunBeginnen();
    LineScanner scanner;
    scanner.setSeparator(QStringLiteral(";"));
    // The callbacks hold references to the scanner, the parser and the progress, which all outlive
    // the loop below.
    scanner.Begin = [&] { parser.Begin(); };
    scanner.Scan = [&] { parser.Scan(scanner, fortschritt); };
    scanner.End = [&] { parser.End(scanner.FileName()); };
    for (const QString& pfad : pfade) {
        try {
            database::Transaktion transaktion;
            scanner.setFileName(DateisystemPfad(pfad));
            scanner.setAction(LineScanner::Durchlaufen);
            // Reached also when the parser stopped the file early, so the lines taken until then
            // are kept. An exception skips it, and the transaction object is gone before the catch
            // block shows its message.
            transaktion.commit();
            if (!scanner.Fehlermeldung().isEmpty()) dialogs::message(scanner.Fehlermeldung(), dialogs::Icon::Warning);
        } catch (const std::exception& fehler) {
            jet::logError(QStringLiteral("ImpDatanorm5.Importieren"), fehler);
            dialogs::message(jet::errorMessage(QStringLiteral("Die Datei %1 konnte nicht importiert werden!")
                                                   .arg(DateinameVonPfad(pfad)),
                                               fehler),
                             dialogs::Icon::Critical);
        }
    }
}

} // namespace zarfin
