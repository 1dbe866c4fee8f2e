// A file the user picks for an import may lie in a folder others share: a pipe
// under its name is named at once and never waited on, by every import.
#include "exchange/ArtikelzugangImport.h"
#include "exchange/Datanorm3Import.h"
#include "exchange/Datanorm5Import.h"
#include "exchange/DatanormParser.h"
#include "exchange/Importquelle.h"
#include "exchange/Textimport.h"
#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"
#include "support/Fehlerprotokollprüfung.h"
#include "support/GepflanztesRohr.h"
#include "support/OffeneFirma.h"

#include <QElapsedTimer>
#include <functional>

namespace zarfin {
namespace {

// Plants a single named pipe at the picked path and runs every import entry point in a table
// against it. Each table entry calls one import and returns its message, taken from a result
// field, from an out parameter or through gezeigt() from the dialogs recorded in d. The loop then
// checks that the call came back quickly and that its message names the pipe. A plain blocking
// open for reading would wait for a writer that does not exist here.
struct GepickteDateien : test::OffeneFirma {
    // The newest message shown, "" where none.
    QString gezeigt() { return d->shown().empty() ? QString() : d->shown().back().text; }
};

TEST_F(GepickteDateien, APipeIsNamedAtOnceByEveryImport) {
    const QString pfad = dir.file("gewählt.txt");
    const test::GepflanztesRohr rohr(pfad);
    // Built once, while rohr stands at the path, so that all imports are held to the same wording.
    const QString genannt = pfad + " ist " + system::describeName(pfad);
    const struct {
        const char* import;
        std::function<QString()> meldung;
    } fälle[] = {
        {"Textdatei", [&] {
             TextImportAuftrag auftrag;
             auftrag.Datei = pfad;
             auftrag.Zieltabelle = "Artikel";
             return TextdateiImportieren(auftrag).Meldung;
         }},
        {"Feldnamen der Textdatei", [&] {
             QString fehler;
             TextdateiFeldnamen(pfad, &fehler);
             return fehler;
         }},
        {"dBASE", [&] {
             ImportquelleÖffnen(kDbaseIII, pfad);
             return gezeigt();
         }},
        {"Access", [&] {
             ImportquelleÖffnen(kAccess, pfad);
             return gezeigt();
         }},
        {"Datanorm 3", [&] { return Datanorm3Importieren(pfad, false, {}, OhneFortschritt()).Fehlermeldung; }},
        {"Datanorm 4 und 5", [&] {
             DatanormParser parser;
             DatanormDateienImportieren({pfad}, parser, OhneFortschritt());
             return gezeigt();
         }},
        {"Artikelzugang", [&] {
             ZugangLeseOptionen optionen;
             optionen.Importdatei = pfad;
             return ZugangsdateiLesen(optionen).Fehlermeldung;
         }},
    };
    for (const auto& fall : fälle) {
        SCOPED_TRACE(fall.import);
        // Without this, gezeigt() could return the message of the case before, and an import that
        // shows nothing would still pass.
        d->clear();
        QElapsedTimer dauer;
        dauer.start();
        const QString meldung = fall.meldung();
        EXPECT_LT(dauer.elapsed(), 1000);
        EXPECT_TRUE(meldung.contains(genannt)) << meldung.toStdString();
    }
    // Drops whatever the refused imports logged, without stating a number of entries.
    errorlog::clear();
}

} // namespace
} // namespace zarfin
