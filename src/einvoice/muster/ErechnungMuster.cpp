// erechnung_muster OUTDIR [--pdf] [--bruttosummen]: makes a fresh company with
// complete e-invoice settings and the sample documents, and writes each in all
// four profiles as OUTDIR/<case>.<profile>.xml, printing one line
// "path TAB judge-profile" per file for the official validation script. With
// --pdf every one also goes through the print routine as <case>.<profile>.pdf
// (PDF/A-3 with the XML embedded). With --bruttosummen the documents are gross
// invoices whose VAT has no exact split instead (BruttosummenAnlegen). Exit 1
// when anything failed.
#include "core/ArbeitsplatzOptionen.h"
#include "core/KernDienste.h"
#include "core/Ordner.h"
#include "database/DatenbankNeuAnlegen.h"
#include "database/DatenbankSchließen.h"
#include "database/DatenbankZustand.h"
#include "database/DatenbankÖffnen.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "database/Vorlage.h"
#include "einvoice/ERechnung.h"
#include "einvoice/ERechnungEinrichten.h"
#include "einvoice/muster/Musterrechnungen.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/system/GermanLocale.h"
#include "reports/ReportDruckmodul.h"
#include "shell/Druckjob.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace zarfin;

namespace {

// Messages raised through Konsole. main adds them to its verdict, so a run that wrote every file
// still ends with 1 if one message appeared.
int gemeldet = 0;

// Nobody to ask: every message goes to standard error and counts as a failure.
class Konsole final : public dialogs::Dialogs {
public:
    dialogs::Answer messageBox(const QString& text, const QString&, dialogs::Buttons, dialogs::Icon,
                               dialogs::Answer standard) override {
        // The caller gets the answer it named as default, which lets the run go on unattended.
        // Carriage returns become line feeds for the terminal.
        ++gemeldet;
        std::fprintf(stderr, "%s\n", qPrintable(QString(text).replace(u'\r', u'\n')));
        return standard;
    }
    // The input, file, folder, colour and font dialogs return no choice and, unlike messageBox,
    // are not counted as failures.
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> saveFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    std::optional<QString> folder(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<std::uint32_t> colour(const QString&, std::uint32_t) override { return {}; }
    std::optional<dialogs::FontChoice> font(const QString&, const dialogs::FontChoice&) override { return {}; }
};

// Beside the tool when installed with the program, else the program's in the build tree.
QString standardreports() {
    const QString nebenan = QCoreApplication::applicationDirPath() + "/Standardreports";
    return QFileInfo::exists(nebenan) ? nebenan : QCoreApplication::applicationDirPath() + "/../app/Standardreports";
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QGuiApplication is constructed, since that is when Qt picks its platform
    // plugin. A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList argumente = app.arguments().mid(1);
    const bool pdf = argumente.contains("--pdf");
    const bool bruttosummen = argumente.contains("--bruttosummen");
    // Whatever does not begin with two hyphens counts as the output folder, and there must be
    // exactly one. An unknown switch is ignored.
    const QStringList ordnerArgumente = QStringList(argumente).filter(QRegularExpression("^(?!--)"));
    if (ordnerArgumente.size() != 1) {
        std::fprintf(stderr, "Aufruf: erechnung_muster AUSGABEORDNER [--pdf] [--bruttosummen]\n");
        return 2;
    }
    // The closing slash matters, because file names are appended to this text directly.
    const QString ausgabe = QDir(ordnerArgumente[0]).absolutePath() + "/";
    // The sample company lives in this folder, which Qt removes when main returns.
    QTemporaryDir firma;
    if (!QDir().mkpath(ausgabe) || !firma.isValid()) {
        std::fprintf(stderr, "Der Ordner %s kann nicht angelegt werden.\n", qPrintable(ausgabe));
        return 2;
    }
    system::installGermanLocale();
    // Installed before the database work, so that messages raised there are counted too.
    dialogs::install(std::make_unique<Konsole>());
    KernDiensteEinrichten();
    // RechnungAlsPdfAusgeben builds the path of its report file from ReportOrdner.
    LokalerOrdner = ProgrammOrdner = ReportOrdner = firma.path() + "/";
    database::VorlageSchreiben(firma.filePath("ZARF.MDB"));
    // Starts as failed: the run goes on only if DatenbankNeuAnlegen resets the flag.
    bool fehlgeschlagen = true;
    DatenbankNeuAnlegen(firma.filePath("ZARF.MDB"), firma.filePath("ZARFIN.MDB"), fehlgeschlagen);
    DatenbankPfad = firma.filePath("ZARFIN.MDB");
    if (!fehlgeschlagen) DatenbankÖffnen(false);
    if (fehlgeschlagen || !HauptDatenbank.isOpen()) {
        std::fprintf(stderr, "Die Musterfirma kann nicht angelegt werden.\n");
        return 1;
    }
    // Needed with --bruttosummen as well, because those documents use its customer and VAT rates;
    // only the list is replaced. 20 documents in four profiles give 80 XML files.
    QList<Musterrechnung> rechnungen = MusterfirmaAnlegen();
    if (bruttosummen) rechnungen = BruttosummenAnlegen(20);
    if (pdf) {
        DruckmodulEinsetzen(std::make_unique<ReportDruckmodul>(standardreports()));
        DruckjobÖffnen();
        ERechnungEinrichten();
    }
    bool gut = true;
    for (const Musterprofil& profil : Musterprofile()) {
        // Set in addition to the argument for ZUGFeRDXmlErzeugen, because RechnungAlsPdfAusgeben
        // takes no profile.
        ERechnungVersion = profil.Version;
        for (const Musterrechnung& fall : rechnungen) {
            // Keeps the settings of this case in force for the XML and the PDF alike. They are
            // restored at the end of each pass, also when continue leaves it early.
            const Mustereinstellungen einstellungen(fall);
            const QString name = fall.Name + "." + profil.Kürzel;
            jet::Recordset vorgang = HauptDatenbank.OpenRecordset(
                "SELECT * FROM Vorgang WHERE Nummer = " + QString::number(fall.Nummer), jet::dbOpenSnapshot, jet::dbReadOnly);
            const ERechnungsergebnis xml = ZUGFeRDXmlErzeugen(vorgang, ausgabe + name + ".xml", true, profil.Version);
            vorgang.Close();
            if (xml.art != ERechnungsergebnis::Art::Geschrieben) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(xml.Meldung));
                // A failed case is noted and the others still run.
                gut = false;
                continue;
            }
            // Only written files reach standard output; the messages go to standard error and so
            // do not mix with the list.
            std::printf("%s\t%s\n", qPrintable(ausgabe + name + ".xml"), qPrintable(profil.Prüfprofil));
            if (pdf && !RechnungAlsPdfAusgeben(fall.Nummer, ausgabe, name + ".pdf")) {
                std::fprintf(stderr, "%s: die PDF-Ausgabe ist fehlgeschlagen.\n", qPrintable(name));
                gut = false;
            }
        }
    }
    if (pdf) DruckjobSchließen();
    // The database lies in the temporary folder and has to be closed before that folder is
    // removed.
    DatenbankSchließen();
    return gut && gemeldet == 0 ? 0 : 1;
}
