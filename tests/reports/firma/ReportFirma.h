// Fixture of the print routine: a company database made from the template in
// a temporary folder that is also the report folder, the default projects
// copied into it, the engine's job open and its windows recorded.
#pragma once

#include "platform/jet/Recordset.h"
#include "platform/report/Engine.h"
#include "reports/ReportAusgeben.h"
#include "support/PdfPrüfung.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace zarfin::test {

// The engine's windows as a test sees them: what was shown, with answers set beforehand.
class AufnahmeUi final : public report::EngineUi {
public:
    struct Vorschau {
        QString datei;
        int seiten = -1;
    };
    QList<Vorschau> vorschauen;
    QList<int> prozente;
    QString optionenText;
    std::function<void(report::PrintOptions&)> optionen;    // the user's choices; nothing: as they stand
    bool optionenAbbrechen = false;
    std::function<void(const QString& datei, int art)> designerAktion;
    QList<report::Definition> definitionen;   // as the designer got them
    QString druckerPdf;        // the printer writes this PDF
    std::optional<QString> rtfErgebnis;   // the RTF editor confirms with this text; nothing: cancelled
    int gedruckteKopien = 0;
    int druckaufträge = 0;

    bool progress(const QString& text, int percent) override;
    bool optionsDialog(QWidget* owner, const QString& title, const QString& text, report::PrintOptions& o) override;
    int designer(QWidget*, const QString&, int kind, const QString& file, const QList<report::Definition>&) override;
    int preview(QWidget*, const QString& previewFile) override;
    int printPages(QWidget*, const report::RenderedPages& pages, const report::PrintOptions&, int copies,
                   Ergebnis&) override;
    bool rtfEditor(QWidget*, QString& rtf) override;
};

struct ReportFirma : ::testing::Test {
    TempDir dir;
    ScriptedDialogsScope dialoge;
    AufnahmeUi* ui = nullptr;

    void SetUp() override;
    void TearDown() override;

    void artikelAnlegen(int anzahl);
    void kundenAnlegen();
    // Prints the query with the project through the routine as the list window does.
    Ausgabeergebnis drucken(const QString& sql, const QString& projekt, long ziel, long art = 2, const QString& zusatz = {},
                 const QString& bildFeld = {});
    // Prints the open journal rows with their customers as the dunning list does, one letter per
    // customer, to the output pdfAusgabeEinstellen set.
    Ausgabeergebnis mahnbriefeDrucken(AusgabeVariablen& variablen);
    // Exports the selected transactions with the project as the transaction window does.
    static Ausgabeergebnis vorgängeExportieren(jet::Recordset& vorgang, const QList<QByteArray>& auswahl, const QString& ordner,
                                    const QString& datei, const QString& format = "PDF",
                                    const QString& projekt = "VGFORM1.LST");
    // The print settings with which the next print writes pdf() from the report folder's project.
    void pdfAusgabeEinstellen(const QString& projekt, long art);
    QString pdf() const { return dir.file("aus.pdf"); }
};

} // namespace zarfin::test
