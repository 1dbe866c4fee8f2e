/*
 * Runs one report output through the engine, from record source or grid to printer, preview,
 * export file or designer. ReportAusgeben builds an Ausgabe and ausführen() drives it: names are
 * defined with sample values, the print is started, destination, copies and order are settled,
 * then the rows are printed pass by pass and the print is closed. The steps share letztes_, the
 * engine's last result, and the flags abgebrochen_ and fehler_, from which the outcome is derived.
 * DruckAusgabeParameter is global input and ende() clears its per-call fields, so a caller must
 * fill them anew.
 */
#include "reports/ReportAusgeben.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiGeschrieben.h"
#include "core/Ordner.h"
#include "core/Suchkriterien.h"
#include "core/TextHilfen.h"
#include "database/DatenbankDienste.h"
#include "database/HauptDatenbank.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/ReportOutcome.h"
#include "platform/grid/DatenArray.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Currency.h"
#include "platform/jet/Database.h"
#include "platform/jet/ErrorMessage.h"
#include "platform/jet/Errors.h"
#include "platform/jet/JetError.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "platform/log/ErrorLog.h"
#include "platform/report/Engine.h"
#include "platform/report/Project.h"
#include "platform/system/NewFile.h"
#include "reports/Belegsummen.h"
#include "reports/Datenbilder.h"
#include "reports/DruckAusgabeParameter.h"
#include "reports/ExportAusgabe.h"
#include "reports/Vorgangsreportdaten.h"
#include "shell/Druckjob.h"
#include "transactions/Zahlungsziel.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <memory>

namespace zarfin {

using namespace zarfin::jet;
using namespace zarfin::report;

namespace {

const QString fehlerPräfix = QStringLiteral("Bei der Reportausgabe ist ein Problem entstanden!\r\r");

} // namespace

QString ReportFehlertext(int code) {
    QString text;
    switch (code) {
    case -99: return {};
    case -102:
        text = "Zu wenig freier Speicher für die Druckfunktionen.\rEvtl. kann das Problem durch Beenden einiger aktiver "
               "Programme gelöst werden.";
        break;
    case -46: text = "Eine Temporärdatei konnte nicht erzeugt werden.\rEvtl. ist beim Dateiexport ein falscher Pfad angegeben etc."; break;
    case -28:
        text = "Der Report enthält kein Listenobjekt und kann\rdaher nicht ausgegeben werden. Bitte prüfen Sie den Report.";
        break;
    case -24: text = "Die Reportdatei ist defekt oder hat ein falsches Format."; break;
    case -22: text = "Die Reportdatei wurde nicht gefunden."; break;
    case -13:
        text = "Beim Exportieren ist ein Fehler aufgetreten, z.B. keine Zugriffsrechte\rauf den Zielpfad, die zu "
               "exportierende Datei ist schon vorhanden\rund schreibgeschützt oder ähnliches. Prüfen Sie bitte die Datei- "
               "und\rPfadangabe.";
        break;
    case -12:
        text = "Eventuell ist der Druckspooler voll oder es ist ein Papierstau\raufgetreten oder es liegt ein allgemeiner "
               "Druckerfehler vor.";
        break;
    case -11: text = "Der Drucker konnte nicht angesprochen werden.\rSie sollten die Druckersteuerung überprüfen."; break;
    case -4:
        text = "Sie sollten den Report im Designer aufrufen und auf\reventuelle Fehler überprüfen. Eventuell enthält der\r"
               "Report Felder aus einer anderen Datenquelle oder ähnliches.";
        break;
    default: text = "Der Fehler Nummer: " + QString::number(code) + " ist aufgetreten!";
    }
    return fehlerPräfix + text;
}

// Used twice per output: as Muster to make the names known before the print starts, then as Druck
// for the rows, so both passes must form the same names. Columns become list fields for a plain
// list and variables otherwise. The result tells whether the source holds a binary column.
bool HauptdatenquelleDefinieren(long job, const Recordset& daten, int projektArt, Durchgang durchgang, long bildHandle) {
    const TDruckAusgabeParameter& p = DruckAusgabeParameter;
    const bool alsFeld = projektArt == Liste && !p.Vorgangsmodus;
    const QString präfix = p.Vorgangsmodus ? QStringLiteral("Vorgang.") : QString();
    bool bild = false;
    for (const Field& f : daten.Fields()) {
        QString name = präfix + f.Name();
        if (p.FeldnamenMitTabelle) {
            const QString quelle = f.SourceTable() + "." + f.SourceField();
            // A column taken from Ort in Kunden is named "Kunden.Ort"; a computed one has neither
            // table nor field, which leaves only "." and falls back to its plain name, without the
            // "Vorgang." prefix.
            name = quelle == "." ? f.Name() : quelle;
        }
        if (f.Type() == dbLongBinary) bild = true;
        try {
            DatenfeldDefinieren(job, name, f, alsFeld, durchgang, bildHandle);
        } catch (const std::exception& fehler) {
            // A value that cannot be read keeps the name's earlier definition.
            jet::logIgnored(QStringLiteral("HauptdatenquelleDefinieren"), fehler);
        }
    }
    return bild;
}

// These codes steer zelleDefinieren, where 5 and 6 take the number path, 4 the date, 1 the yes/no
// value and 9 the text; an unknown column type is printed as text.
int GridSpaltentyp(int datenArrayTyp) {
    switch (datenArrayTyp) {
    case grid::DatenArray::Text: return 9;
    case grid::DatenArray::Zahl: return 5;
    case grid::DatenArray::Currency: return 6;
    case grid::DatenArray::Datum: return 4;
    case grid::DatenArray::Boolean: return 1;
    default: return 9;
    }
}

namespace {

// Defines one grid cell by its column type; `inhalt` empty: the sample.
void zelleDefinieren(long job, const QString& name, int spaltentyp, const QString& zahlenformat, bool alsFeld,
                     const std::optional<QVariant>& inhalt) {
    auto def = [&](const QString& text, long t) {
        if (alsFeld) LlDefineFieldExtA(job, name, text, t);
        else LlDefineVariableExtA(job, name, text, t);
    };
    switch (spaltentyp) {
    case 9: def(inhalt ? inhalt->toString() : name, typ::Text); break;
    case 3: case 5: case 6: case 7: case 8: {
        if (!inhalt) { def("12345", typ::Zahl); break; }
        // A cell that cannot be read as a number leaves the "0".
        def("0", typ::Zahl);
        bool ok = false;
        double wert = inhalt->toDouble(&ok);
        if (!ok) break;
        // With a "%" in the format the cell counts as a fraction, so 0.19 is passed on as 19.
        if (zahlenformat.contains('%')) wert *= 100;
        def(GebietsForm(wert), typ::Zahl);
        break;
    }
    case 4: {
        if (!inhalt) { def(HeutigeTageszahl(), typ::Datum); break; }
        // Date values are taken as they are and text is read in the locale's short form. The time
        // of day is dropped, and a cell that gives no date is defined as 1e100, so that the row
        // does not keep the date of the one before.
        QDateTime d = inhalt->typeId() == QMetaType::QDateTime ? inhalt->toDateTime()
                      : inhalt->typeId() == QMetaType::QDate  ? QDateTime(inhalt->toDate(), QTime(0, 0))
                                                               : QDateTime(QLocale().toDate(inhalt->toString().trimmed(), QLocale::ShortFormat), QTime(0, 0));
        def(FesteForm(d.isValid() ? Tageszahl(QDateTime(d.date(), QTime(0, 0))) : 1e100), typ::Datum);
        break;
    }
    case 1:
        // As a sample the column is "T"; in print only a true Boolean gives "T", and text or a
        // number gives "F".
        def(!inhalt || (inhalt->typeId() == QMetaType::Bool && inhalt->toBool()) ? "T" : "F", typ::JaNein);
        break;
    default: break;
    }
}

} // namespace

// In a plain list this defines one row, the one numbered zeile. Otherwise all rows become
// variables at once, with the row number in at least two digits behind the column name: row 3 of
// "Betrag" is "Betrag03", row 12 "Betrag12".
void GridDefinieren(long job, const ReportGrid& grid, int projektArt, Durchgang durchgang, qint64 zeile) {
    if (!grid.Daten) return;
    const bool alsFeld = projektArt == Liste && !DruckAusgabeParameter.Vorgangsmodus;
    const bool druck = durchgang == Durchgang::Druck;
    auto eine = [&](const QString& name, int k, qint64 r) {
        // Names the layout does not use are skipped in print; the sample pass defines them all,
        // since no layout is open before druckStarten().
        if (druck && (alsFeld ? LlPrintIsFieldUsedA(job, name) : LlPrintIsVariableUsedA(job, name)) != 1) return;
        const int t = grid.Typen.value(k);
        zelleDefinieren(job, name, t, grid.Zahlenformate.value(k), alsFeld,
                        druck ? std::optional<QVariant>(grid.Daten->Value(r, k)) : std::nullopt);
    };
    if (alsFeld) {
        for (int k = 0; k < grid.Namen.size(); ++k) eine(grid.Namen[k], k, zeile);
        return;
    }
    for (qint64 r = grid.Daten->LowerBound(1); r <= grid.Daten->UpperBound(1); ++r)
        for (int k = 0; k < grid.Namen.size(); ++k)
            eine(grid.Namen[k] + QString("%1").arg(r, 2, 10, QChar('0')), k, r);
}

namespace {

// One call's state; every path ends in ende().
class Ausgabe {
public:
    // Selection, file name and flags are copied, so later changes stay within the call. Source,
    // copy count, variables and caller data are held by reference and must outlive the object; the
    // copy count chosen in the dialog goes back to the caller this way.
    Ausgabe(Recordset& quelle, long art, bool nurAuswahl, const QList<QByteArray>& auswahl, bool design, QString datei,
            long ziel, AusgabeVariablen& variablen, std::int16_t& kopien, const ReportAufrufer& aufrufer,
            const ReportGrid* grid, const QString& zusatz)
        : grid_(grid), quelle_(quelle), art_(int(art)), nurAuswahl_(nurAuswahl), auswahl_(auswahl), design_(design),
          datei_(std::move(datei)), ziel_(ziel), variablen_(variablen), kopien_(kopien), aufrufer_(aufrufer),
          zusatz_(zusatz) {}

    Ausgabeergebnis ausführen();

private:
    QString dateiText() const; // which file an export wrote
    QString zieldatei() const;  // the file an export writes, when its name is known
    bool zielErsetzen();
    bool namenJeBeleg() const { return vorgangsmodus_ && nurAuswahl_; } // placeholders filled per document
    TDruckAusgabeParameter& p = DruckAusgabeParameter;
    long job = LLJobHandle;

    void ausgeben();
    bool vorbereiten();
    void sortierungenDefinieren();
    void definitionen();
    bool druckStarten();
    bool zielUndKopien();
    bool neuSortieren();
    void briefeZusammenfassen();
    bool kopienDurchgang();
    bool datensatzSchleife();
    void satzDefinieren();
    bool datensatzDrucken();
    bool exportDateiname();
    bool dokumentBeginnen();
    bool dokumentZeilen();
    void personenDefinieren();
    QVariant satzWert(const QString& feld) const;
    void belegsummenDefinieren();
    void druckBeenden();
    void ende();
    // Only the engine's cancel code counts here. Other results, errors included, give false and
    // stay in letztes_ for the caller to judge.
    bool abbruch(int r) {
        if (r == result::Abbruch) abgebrochen_ = true;
        return r == result::Abbruch;
    }
    void melden(int code) {
        fehler_ = true;
        if (code == result::ExportFehlgeschlagen)
            dialogs::reportOutcome(exportFailure(job), QStringLiteral("ReportAusgeben"));
        else
            dialogs::message(ReportFehlertext(code));
    }
    // Grids count from 0, so ten rows end at zähler_ 10. A selection counts from 1 because its
    // entry 0 is unused: four entries hold three rows and end at 4. Without either, the working
    // copy's own end decides, and a closed one has nothing to print.
    bool amEnde() const {
        if (grid_) return zähler_ >= anzahl_;
        return !kopie_.isOpen() || (nurAuswahl_ ? zähler_ >= auswahl_.size() : kopie_.Eof());
    }
    bool zeileGelöscht() const;
    void aufZeile();
    void weiter();

    const ReportGrid* grid_;
    Recordset& quelle_;
    int art_;
    bool nurAuswahl_;
    QList<QByteArray> auswahl_;
    bool design_;
    QString datei_;
    long ziel_;
    AusgabeVariablen& variablen_;
    std::int16_t& kopien_;
    const ReportAufrufer& aufrufer_;
    QString zusatz_;

    QString endung_;
    // Plain list: rows are printed as table lines. Once definitionen() has run, this flag and
    // vorgangsmodus_ are both false for cards and labels, which print with LlPrint record by
    // record.
    bool listenmodus_ = false;
    bool vorgangsmodus_ = false;
    bool kartenmodus_ = false; // a transaction printed as card or label: its customer, no lines
    bool kundenBilder_ = false;
    long wirksamesZiel_ = 0;
    int wiederholungen_ = 0;
    bool etikettenKopien_ = false;
    Recordset kopie_;
    Recordset zeilen_;
    int zähler_ = 1;
    qint64 anzahl_ = 0;
    int letztes_ = 0;
    QString fortschritt_;
    bool bilderDesFensters_ = false;
    std::shared_ptr<Datenbilder> datenbilder_ = std::make_shared<Datenbilder>();
    bool gedruckt_ = false;
    bool abgebrochen_ = false;
    bool fehler_ = false;
    bool beendet_ = false;    // the engine ended the print without an error
    QString exportVorlage_;   // the export file name with its placeholders
    QStringList ersetzenBestätigt_; // existing files the user let this call replace
    // transaction documents
    int seite_ = 1;
    Currency netto_, brutto_;
    Zeilendaten zeilendaten_;
};

// From here on the output works on a clone of the source, so the caller's recordset keeps its
// position. A false result means the user closed the file choice without a report, and ende()
// still follows.
bool Ausgabe::vorbereiten() {
    QString buffer;
    LlGetOptionStringA(job, art_ == Etikett ? 0 : art_ == Liste ? 6 : 3, buffer);
    endung_ = buffer;
    vorgangsmodus_ = p.Vorgangsmodus;
    listenmodus_ = art_ == Liste && !vorgangsmodus_;
    // With table names on, HauptdatenquelleDefinieren drops the "Vorgang." prefix. Cards and
    // labels need that, because definitionen() switches Vorgangsmodus off between sample and print
    // pass, and the names would otherwise differ.
    if (art_ != Liste && vorgangsmodus_) p.FeldnamenMitTabelle = true;
    if (datei_.isEmpty()) {
        buffer = ReportOrdner + "*." + endung_;
        if (abbruch(LlSelectFileDlgTitleExA(job, aufrufer_.Fenster, "Reportdatei wählen [" + aufrufer_.Caption + "]",
                                            art_ + 0x8000, buffer)))
            return false;
        datei_ = TextBisNullzeichen(buffer);
    }
    // A grid may come without a recordset (the payments list).
    if (quelle_.isOpen()) kopie_ = quelle_.Clone();
    return true;
}

void Ausgabe::sortierungenDefinieren() {
    LlDefineSortOrderStart(job);
    if (p.SortierungFest || art_ != Liste || !kopie_.isOpen()) return;
    for (const Field& f : kopie_.Fields()) {
        if (f.SourceTable().trimmed().isEmpty()) continue;
        const QString name = f.Name().contains('.') ? f.Name() : f.SourceTable() + "." + f.Name();
        LlDefineSortOrderA(job, name + " ASC", name + " ASC");
        LlDefineSortOrderA(job, name + " DESC", name + " DESC");
    }
    for (const QString& teil : TextZerlegen(zusatz_, ";"))
        if (!teil.isEmpty()) LlDefineSortOrderA(job, teil, teil);
}

void Ausgabe::belegsummenDefinieren() {
    bool benutzt = false;
    for (const char* name : {"RgDruck.Positionssumme", "RgDruck.Rundungsdifferenz0", "RgDruck.UStHinweise"})
        benutzt = benutzt || LlPrintIsVariableUsedA(job, name) != 0;
    // Forms that use none of the three values skip the walk over all lines.
    if (!benutzt) return;
    std::vector<Vorgangszeile> zeilen;
    try {
        if (zeilen_.isOpen()) {
            // The clone is walked to its end while zeilen_ stays on the first line, where
            // dokumentZeilen() begins to print.
            Recordset klon = zeilen_.Clone();
            if (!klon.Eof()) {
                klon.MoveFirst();
                const Zeilenleser leser(klon);
                for (; !klon.Eof(); klon.MoveNext()) zeilen.push_back(leser.lesen(klon));
            }
            klon.Close();
        }
    } catch (const std::exception& fehler) {
        // Unreadable lines state no sums (never the previous document's): the form prints the stored totals alone.
        jet::logError(QStringLiteral("Ausgabe::belegsummenDefinieren"), fehler);
        BelegsummenDefinieren(job, nullptr);
        return;
    }
    const Belegsummen summen = BelegsummenBilden(zeilen, [this](const QString& feld) { return satzWert(feld); });
    BelegsummenDefinieren(job, &summen);
}

// Gives a null value for a column the source lacks, so one missing field costs its own value and
// not the output.
QVariant Ausgabe::satzWert(const QString& feld) const {
    try {
        return kopie_.isOpen() ? kopie_.value(feld) : QVariant();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("ReportAusgeben"), fehler);
        return {};
    }
}

// All names have to be known before druckStarten() opens the layout, hence this pass with sample
// values. It must follow vorbereiten(), which sets the modes and the working copy.
void Ausgabe::definitionen() {
    LlDefineFieldStart(job);
    LlDefineVariableStart(job);
    AllgemeineVariablenDefinieren(job, variablen_);
    if (grid_) GridDefinieren(job, *grid_, art_, Durchgang::Muster);
    else HauptdatenquelleDefinieren(job, kopie_, art_, Durchgang::Muster);
    if (vorgangsmodus_) KundenVariablenDefinieren(job, Durchgang::Muster);
    if (vorgangsmodus_ && art_ == Liste) {
        VertreterVariablenDefinieren(job, Durchgang::Muster);
        try {
            // The definitions take the fields, never a value: no row is read (every line's key took
            // two thirds of a document's print on a large file).
            zeilen_ = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgangszeilen WHERE False", dbOpenDynaset, dbReadOnly);
            ZeilenfelderDefinieren(job, Durchgang::Muster, zeilen_, zeilendaten_);
            zeilen_.Close();
        } catch (const std::exception& fehler) {
            // Without lines the document prints its head only.
            jet::logIgnored(QStringLiteral("Ausgabe::definitionen"), fehler);
        }
        zeilen_ = {};
    } else if (vorgangsmodus_) {
        // Cards and labels take only the customer variables from transaction mode. From here on
        // they run as ordinary records, also for the helpers that look at p, and kartenmodus_
        // alone tells personenDefinieren() to fill in the customer.
        kartenmodus_ = true;
        p.Vorgangsmodus = false;
        vorgangsmodus_ = false;
    } else if (p.VorgangKundenFelder) {
        try {
            Recordset kunden =
                HauptDatenbank.OpenRecordset("SELECT * FROM Kunden WHERE False", dbOpenDynaset, dbReadOnly);
            VorgangKundenfelderDefinieren(job, Durchgang::Muster, kunden);
            kunden.Close();
        } catch (const std::exception& fehler) {
            // Without the customers the rows print without their fields.
            jet::logIgnored(QStringLiteral("Ausgabe::definitionen"), fehler);
        }
    } else if (p.KundenVariablen) {
        KundenVariablenDefinieren(job, Durchgang::Muster);
    }
    if (p.KundenFelder) KundenfelderDefinieren(job, Durchgang::Muster);
}

// One source of customer data is served per row, the first that applies. Transaction documents do
// not come through here, since dokumentBeginnen() defines their customer.
void Ausgabe::personenDefinieren() {
    if (kartenmodus_) {
        KundenVariablenDefinieren(job, Durchgang::Druck, satzWert("KundenNr"));
    } else if (p.VorgangKundenFelder) {
        try {
            Recordset kunden = HauptDatenbank.OpenRecordset(
                "SELECT * FROM Kunden Where OPKontoNr = " + sql::quoted(WertAlsText(satzWert("KundenNr"))),
                dbOpenDynaset, dbReadOnly);
            // A row without its customer keeps the values of the row before.
            if (!kunden.Eof()) VorgangKundenfelderDefinieren(job, Durchgang::Druck, kunden);
            kunden.Close();
        } catch (const std::exception& fehler) {
            // The fields keep the values of the row before.
            jet::logIgnored(QStringLiteral("Ausgabe::personenDefinieren"), fehler);
        }
    } else if (p.KundenVariablen) {
        KundenVariablenDefinieren(job, Durchgang::Druck, satzWert("KundenNr"));
    } else if (p.KundenFelder) {
        KundenfelderDefinieren(job, Durchgang::Druck, satzWert("KundenNr"));
    }
}

bool Ausgabe::druckStarten() {
    setPictureJudge(job, datenbilder_);
    letztes_ = LlPrintWithBoxStartA(job, art_, datei_, 0x800, 0, aufrufer_.Fenster, "Reportausgabe");
    // A missing project file opens the designer in a normal print too. In design mode the work
    // ends here: false skips the remaining steps and ausführen() reports Abgebrochen, which is no
    // failure.
    if (design_ || letztes_ == result::DateiFehlt) {
        LlDefineLayoutA(job, aufrufer_.Fenster, aufrufer_.Caption, art_, datei_);
        if (design_) return false;
        // The designer has made the project: the print starts again on it.
        letztes_ = LlPrintWithBoxStartA(job, art_, datei_, 0x800, 0, aufrufer_.Fenster, "Reportausgabe");
    }
    if (letztes_ < 0) {
        melden(letztes_);
        return false;
    }
    return true;
}

// The copies are made either by the engine or by repeating the pass. wiederholungen_ holds the
// passes wanted: 0 leaves the copies to the engine, and ausgeben() then runs kopienDurchgang()
// once.
bool Ausgabe::zielUndKopien() {
    wiederholungen_ = kopien_;
    if (ziel_ != 0) {
        wirksamesZiel_ = ziel_;
        LlPrintSetOption(job, 13, ziel_);
        if (ziel_ == 1 && kopien_ > 1) {
            LlPrintSetOption(job, 0, kopien_);
            // Option 0 was just given the copy count. A nonzero option 3 leaves it there;
            // otherwise the engine is set back to one copy, so that repeated passes do not
            // multiply with it: three passes of three copies would make nine.
            if (LlPrintGetOption(job, 3) != 0) wiederholungen_ = 0;
            else LlPrintSetOption(job, 0, 1);
        }
        if (ziel_ == 8) {
            ExportEinrichten(job);
            // A selection of transactions names its file only from its first document.
            if (!namenJeBeleg() && !zielErsetzen()) return false;
        }
        letztes_ = 0;
    } else {
        if (abbruch(LlPrintOptionsDialogTitleA(job, aufrufer_.Fenster, "Ausgabeeinstellungen",
                                               "Datenquelle: " + aufrufer_.Caption)))
            return false;
        wirksamesZiel_ = LlPrintGetOption(job, 13);
        if (wirksamesZiel_ == 1) {
            kopien_ = std::int16_t(LlPrintGetOption(job, 0));
            LlPrintSetOption(job, 0, kopien_);
            if (LlPrintGetOption(job, 3) != 0) wiederholungen_ = 0;
            else LlPrintSetOption(job, 0, 1);
        }
    }
    if (!(wirksamesZiel_ == 1 && DruckKopienManuell)) wiederholungen_ = 0;
    // This has to come after the line that drops the passes. With 3 copies the engine prints one
    // and ausgeben() runs three passes.
    if (art_ != Liste && EtikettenKopienSpeziellBehandeln) {
        etikettenKopien_ = true;
        wiederholungen_ = kopien_;
        LlPrintSetOption(job, 0, 1);
    }
    return true;
}

bool Ausgabe::neuSortieren() {
    if (art_ != Liste || p.SortierungFest || !kopie_.isOpen()) return true;
    QString sortierung;
    LlPrintGetSortOrderA(job, sortierung);
    sortierung = TextBisNullzeichen(sortierung).trimmed();
    if (sortierung.isEmpty()) return true;
    // The working copy's statement with the chosen order in place of its own.
    QString sql = quelle_.Name().trimmed();
    // The source may be a bare table name, which gets a SELECT around it. "SELECT * FROM Kunden
    // ORDER BY Name" with the choice "Kunden.Ort ASC" becomes "SELECT * FROM Kunden ORDER BY
    // Kunden.Ort ASC"; everything from the first ORDER BY on is cut, so it must be the last
    // clause.
    if (!sql.startsWith("SELECT", Qt::CaseInsensitive)) sql = "SELECT * FROM " + SqlNameKlammern(sql);
    sql.remove(QRegularExpression("\\s+ORDER\\s+BY\\s+.*$", QRegularExpression::CaseInsensitiveOption |
                                                                 QRegularExpression::DotMatchesEverythingOption));
    if (sql.endsWith(';')) sql.chop(1);
    try {
        // The new set is opened before the old one is closed, so a refused order leaves the
        // working copy usable until ende() closes it.
        Recordset sortiert = HauptDatenbank.OpenRecordset(sql + " ORDER BY " + sortierung, dbOpenDynaset, dbReadOnly);
        kopie_.Close();
        kopie_ = sortiert;
    } catch (const JetError& e) {
        fehler_ = true;
        dialogs::message(jet::errorMessage("Fehler beim Neusortieren der Daten!", e, "\r\r"));
        return false;
    }
    return true;
}

// A list that begins a new letter at each change of a value prints each
// value's rows together, the values in the order they first come, so that no
// value gets two letters whatever order the rows are handed over in.
void Ausgabe::briefeZusammenfassen() {
    QString wert;
    if (!listenmodus_ || grid_ || !kopie_.isOpen() || LlPrintGetGroupValueA(job, wert) != 1) return;
    QList<QByteArray> marken;
    if (nurAuswahl_) marken = auswahl_.mid(1);
    else if (!kopie_.Bof() || !kopie_.Eof())
        for (kopie_.MoveFirst(); !kopie_.Eof(); kopie_.MoveNext()) marken << kopie_.Bookmark();
    QStringList werte;
    QHash<QString, QList<QByteArray>> jeWert;
    for (const QByteArray& marke : std::as_const(marken)) {
        kopie_.setBookmark(marke);
        if (zeileGelöscht()) continue;
        // The engine works out the group value from the current definitions, so the row's data
        // must be defined before it is asked.
        personenDefinieren();
        HauptdatenquelleDefinieren(job, kopie_, art_, Durchgang::Druck);
        LlPrintGetGroupValueA(job, wert);
        if (!jeWert.contains(wert)) werte << wert;
        jeWert[wert] << marke;
    }
    // The empty first entry keeps the numbering from 1 that aufZeile() and amEnde() expect. Rows
    // with the values A, B, A come out as 1, 3, 2.
    QList<QByteArray> folge{QByteArray()};
    for (const QString& w : std::as_const(werte)) folge += jeWert.value(w);
    // Already grouped rows change nothing. Otherwise the output becomes a selection, even if it
    // covered all rows before, and kopienDurchgang() goes by bookmarks.
    if (folge.mid(1) == marken) return;
    nurAuswahl_ = true;
    auswahl_ = folge;
}

// A row another workstation deleted since the list was read is left out: its
// fields would print with the values of the row before. A document stops instead.
bool Ausgabe::zeileGelöscht() const {
    if (vorgangsmodus_) return false;
    try {
        kopie_.value(0);
        return false;
    } catch (const JetError& e) {
        if (e.number() != kRecordDeleted) throw;
        return true;
    }
}

// Onto the row to print: the selection's entry `zähler_` or the current row,
// passing over rows deleted meanwhile.
void Ausgabe::aufZeile() {
    if (nurAuswahl_) {
        // When the rest of the selection is gone, zähler_ ends at auswahl_.size(), which amEnde()
        // takes as the end.
        for (; zähler_ < auswahl_.size(); ++zähler_) {
            kopie_.setBookmark(auswahl_[zähler_]);
            if (!zeileGelöscht()) return;
        }
    } else {
        while (!kopie_.Eof() && zeileGelöscht()) kopie_.MoveNext();
    }
}

void Ausgabe::weiter() {
    ++zähler_;
    if (grid_) return;
    if (!nurAuswahl_) kopie_.MoveNext();
    aufZeile();
}

bool Ausgabe::exportDateiname() {
    // The name of the document before has replaced the placeholders, so filling starts again from
    // the saved template.
    p.ExportDateiname = exportVorlage_;
    if (!ExportDateinameSetzen(job, kopie_)) {
        fehler_ = true;
        return false;
    }
    return zielErsetzen();
}

// "Nein" to replacing an existing file ends the output before anything is written.
bool Ausgabe::zielErsetzen() {
    if (!ExportdateiErlaubt()) {
        fehler_ = true;
        LlPrintAbort(job);
        return false;
    }
    const QString ziel = zieldatei();
    // A target is asked about once per call. The first e-invoice of a selection needs this, as
    // kopienDurchgang() and dokumentBeginnen() both settle its name.
    if (ziel.isEmpty() || ersetzenBestätigt_.contains(ziel)) return true;
    if (DateiErsetzenErlaubt(ziel)) {
        ersetzenBestätigt_ << ziel;
        return true;
    }
    abgebrochen_ = true;
    LlPrintAbort(job);
    return false;
}

// Sets up what one document needs beyond its own row, before its head is printed. The engine keeps
// variables from one document to the next, so totals, page number and the begin and end marks are
// put back here. False means the output stops, with abgebrochen_ or fehler_ already set.
bool Ausgabe::dokumentBeginnen() {
    KundenVariablenDefinieren(job, Durchgang::Druck, satzWert("KundenNr"), kundenBilder_);
    if (wirksamesZiel_ == 8 && p.MailVersand) DokumentMailSetzen(job, kopie_);
    VertreterVariablenDefinieren(job, Durchgang::Druck, satzWert("VertreterNr"));
    try {
        zeilen_ = HauptDatenbank.OpenRecordset("SELECT * FROM Vorgangszeilen Where VorgangNr = " +
                                                   QString::number(satzWert("Nummer").toLongLong()) +
                                                   " ORDER BY ZeilenNr",
                                               dbOpenDynaset, dbReadOnly);
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("ReportAusgeben"), fehler);
        // Lines that cannot be opened leave a closed set, and dokumentZeilen() then adds no lines
        // to the printed head.
        zeilen_ = {};
    }
    LlDefineVariableExtA(job, "RgDruck.AusgabeBeginn", "T", typ::JaNein);
    LlDefineVariableExtA(job, "RgDruck.AusgabeEnde", "F", typ::JaNein);
    for (const char* summe : {"@Summe01", "@Summe02", "@Summe03"}) LlDefineSumVariableA(job, summe, "0");
    netto_ = brutto_ = Currency();
    LlDefineVariableExtA(job, "RgDruck.SeitenÜbertragNetto", "0", typ::Zahl);
    LlDefineVariableExtA(job, "RgDruck.SeitenÜbertragBrutto", "0", typ::Zahl);
    seite_ = 1;
    LlDefineVariableExtA(job, "RgDruck.Seite", FesteForm(seite_), typ::Zahl);
    zeilendaten_.Positionen = {};
    if (zeilen_.isOpen() && !zeilen_.Eof())
        ZeilenfelderDefinieren(job, Durchgang::Druck, zeilen_, zeilendaten_);
    // Each e-invoice goes into a PDF of its own, named after its document.
    if (p.ERechnung) {
        // The name comes before the XML, since DokumentERechnungSetzen passes the path of this PDF
        // to the writer.
        if (wirksamesZiel_ == 8 && nurAuswahl_ && !exportDateiname()) return false;
        // A document without its e-invoice leaves no PDF behind, unless the user chose so.
        const DokumentERechnung e = DokumentERechnungSetzen(job, kopie_);
        if (e != DokumentERechnung::Weiter) {
            (e == DokumentERechnung::Abgebrochen ? abgebrochen_ : fehler_) = true;
            LlPrintAbort(job);
            return false;
        }
    }
    LlDefineVariableExtA(job, "RgDruck.Zahlungshinweis",
                         Zahlungshinweis(WertAlsText(satzWert("Vorgangsart")), WertAlsText(satzWert("Zahlung")),
                                         WertAlsText(satzWert("KundenNr"))),
                         typ::Text);
    LlDefineVariableExtA(job, "RgDruck.Zahlungsziel",
                         FesteForm(Zahlungsziel(satzWert("VorgabeFaelligTage"),
                                                KundenZahlungsziel(WertAlsText(satzWert("KundenNr"))))),
                         typ::Zahl);
    belegsummenDefinieren();
    // Defined empty first, so that a document whose lines could not be opened does not show the
    // accounts of the one before.
    LlDefineVariableExtA(job, "RgDruck.FibuKontenausArtikel", {}, typ::Text);
    if (zeilen_.isOpen() && LlPrintIsVariableUsedA(job, "RgDruck.FibuKontenausArtikel") != 0) {
        Recordset klon = zeilen_.Clone();
        QString konten;
        FibuKontenErmitteln(konten, klon);
        klon.Close();
        LlDefineVariableExtA(job, "RgDruck.FibuKontenausArtikel", konten, typ::Text);
    }
    return true;
}

bool Ausgabe::dokumentZeilen() {
    LlDefineVariableExtA(job, "RgDruck.AusgabeBeginn", "F", typ::JaNein);
    auto neueSeite = [&] {
        ++seite_;
        LlDefineVariableExtA(job, "RgDruck.Seite", FesteForm(seite_), typ::Zahl);
    };
    if (zeilen_.isOpen() && !zeilen_.Eof()) {
        while (!zeilen_.Eof() && letztes_ == 0) {
            const QString art = WertAlsText(zeilen_.value("Zeilenart"));
            // Lines of kind "Z", "S" or none leave the carry-over alone. The others are added
            // before they print: net amounts of 100 and 50 define 100 and then 150.
            if (art != "Z" && art != "S" && !art.isEmpty()) {
                brutto_ += Currency::fromVariant(NzWert(zeilen_.value("GesamtPreisBrutto")));
                netto_ += Currency::fromVariant(NzWert(zeilen_.value("GesamtPreisNetto")));
                LlDefineVariableExtA(job, "RgDruck.SeitenÜbertragNetto", FesteForm(netto_.toDouble()), typ::Zahl);
                LlDefineVariableExtA(job, "RgDruck.SeitenÜbertragBrutto", FesteForm(brutto_.toDouble()), typ::Zahl);
            }
            letztes_ = LlPrintFields(job);
            // A full page has not taken the line: LlPrint begins the next one and the same line is
            // offered again. zeilen_ moves on only after that, so no line is lost.
            while (letztes_ == result::SeiteVoll) {
                neueSeite();
                LlPrint(job);
                letztes_ = LlPrintFields(job);
            }
            if (abbruch(letztes_)) return false;
            zeilen_.MoveNext();
            if (!zeilen_.Eof()) ZeilenfelderDefinieren(job, Durchgang::Druck, zeilen_, zeilendaten_);
        }
        LlDefineVariableExtA(job, "RgDruck.AusgabeEnde", "T", typ::JaNein);
        letztes_ = LlPrintFieldsEnd(job);
        // Ending the table may need further pages, for instance for its closing lines; each one
        // raises the page number.
        while (letztes_ == result::SeiteVoll) {
            neueSeite();
            letztes_ = LlPrintFieldsEnd(job);
        }
    } else if (zeilen_.isOpen()) {
        LlDefineVariableExtA(job, "RgDruck.AusgabeEnde", "T", typ::JaNein);
        letztes_ = LlPrintFieldsEnd(job);
        while (letztes_ == result::SeiteVoll) letztes_ = LlPrintFieldsEnd(job);
    } else {
        LlDefineVariableExtA(job, "RgDruck.AusgabeEnde", "T", typ::JaNein);
    }
    if (zeilen_.isOpen()) zeilen_.Close();
    zeilen_ = {};
    if (abbruch(LlPrintResetProjectState(job)) || abbruch(letztes_)) return false;
    return true;
}

void Ausgabe::satzDefinieren() {
    if (!vorgangsmodus_) personenDefinieren();
    if (grid_) {
        GridDefinieren(job, *grid_, art_, Durchgang::Druck, zähler_);
    } else {
        const long bild = bilderDesFensters_ ? BildHandle(kopie_.value(aufrufer_.BildFeld)) : 0;
        HauptdatenquelleDefinieren(job, kopie_, art_, Durchgang::Druck, bild);
    }
}

// A plain list prints its row as a table line. Cards and documents print a page with LlPrint, and
// a document then adds its lines through dokumentZeilen(). False means cancelled or stopped; an
// engine error alone does not give false, as kopienDurchgang() judges letztes_.
bool Ausgabe::datensatzDrucken() {
    if (vorgangsmodus_ && !dokumentBeginnen()) return false;
    satzDefinieren();
    // Row 3 of 8 gives 37.5, shown as 38.
    const int prozent = anzahl_ > 0 ? int(std::lround(zähler_ * 100.0 / double(anzahl_))) : 0;
    if (abbruch(LlPrintSetBoxTextA(job, fortschritt_, prozent))) return false;
    if (listenmodus_) {
        letztes_ = LlPrintFields(job);
        while (letztes_ == result::SeiteVoll) {
            LlPrint(job);
            letztes_ = LlPrintFields(job);
        }
    } else {
        letztes_ = LlPrint(job);
        while (letztes_ == result::SeiteVoll) letztes_ = LlPrint(job);
    }
    if (abbruch(letztes_)) return false;
    gedruckt_ = true;
    if (vorgangsmodus_ && !dokumentZeilen()) return false;
    return true;
}

bool Ausgabe::datensatzSchleife() {
    // Goes on while results are 0 and the current page is not past option 6. A nonzero result ends
    // the loop before weiter(), and true hands the judgement to kopienDurchgang().
    while (!amEnde() && letztes_ == 0 && LlPrintGetCurrentPage(job) <= LlPrintGetOption(job, 6)) {
        if (!datensatzDrucken()) return false;
        if (letztes_ != 0) break;
        weiter();
        // Labels and cards of a grid hold all its rows in one document.
        if (grid_ && !listenmodus_) zähler_ = int(anzahl_);
    }
    return true;
}

bool Ausgabe::kopienDurchgang() {
    // Each pass starts over, since ausgeben() may run this again for further copies. anzahl_
    // counts the rows for the progress box, and for a grid it is the end mark as well: a last row
    // 9 gives 10.
    zähler_ = 1;
    if (grid_) {
        zähler_ = 0;
        anzahl_ = grid_->Daten ? grid_->Daten->UpperBound(1) + 1 : 0;
    } else if (nurAuswahl_) {
        anzahl_ = auswahl_.size() - 1;
        if (anzahl_ > 0) aufZeile();
        if (anzahl_ > 0 && vorgangsmodus_ && wirksamesZiel_ == 8 && !exportDateiname()) return false;
    } else {
        if (!kopie_.Eof() || !kopie_.Bof()) {
            // RecordCount covers the rows visited so far, so the move to the last one makes it
            // complete.
            kopie_.MoveLast();
            anzahl_ = kopie_.RecordCount();
            kopie_.MoveFirst();
            aufZeile();
        }
    }
    if (p.SerienMail && !grid_ && kopie_.isOpen()) SerienMailEmpfängerSetzen(job, kopie_, nurAuswahl_, auswahl_);
    fortschritt_ = "Datenquelle: " + aufrufer_.Caption + "\r\rAnzahl Datensätze: " + QString::number(anzahl_);
    if ((nurAuswahl_ || grid_) && anzahl_ <= 0) return true;
    for (;;) {
        if (amEnde() || LlPrintGetCurrentPage(job) > LlPrintGetOption(job, 6)) break;
        // A list's page head shows the row that begins the page, the first one too.
        if (listenmodus_) satzDefinieren();
        if (listenmodus_ && abbruch(LlPrint(job))) return false;
        if (!datensatzSchleife()) return false;
        if (grid_ && zähler_ >= anzahl_) break;
        // A 0 means the inner loop stopped at the last row or the page limit, and the next turn
        // breaks on that. Below 0 is an error and is reported; above 0 just ends the pass.
        if (letztes_ == 0) continue;
        if (letztes_ < 0) melden(letztes_);
        break;
    }
    if (abbruch(letztes_)) return false;
    if (listenmodus_ || vorgangsmodus_) {
        letztes_ = LlPrintFieldsEnd(job);
        if (letztes_ == result::SeiteVoll) letztes_ = LlPrintFieldsEnd(job);
    } else {
        while (letztes_ == result::SeiteVoll) letztes_ = LlPrint(job);
    }
    return !abbruch(letztes_);
}

void Ausgabe::druckBeenden() {
    if (kopie_.isOpen()) kopie_.Close();
    letztes_ = LlPrintEnd(job, 0);
    if (letztes_ < 0 && !abbruch(letztes_)) melden(letztes_);
    datenbilder_->melden();
    // The engine's result of the regular end decides: only 0 or more sets beendet_, without which
    // ausführen() cannot report Erledigt.
    beendet_ = letztes_ >= 0;
    if (wirksamesZiel_ != 2 || letztes_ < 0) return;
    p.VorschauDatei = previewFileOf(TextBisNullzeichen(datei_));
    if (p.HistorienVorschau) {
        const QString kopie = ReportOrdner + "H" + QDateTime::currentDateTime().toString("yyyyMMddHHmmss") + ".LL";
        // The name is easily guessed: the copy is made as a new file, which replaces whatever stands there.
        if (QString grund; const int fehler = system::copyFile(p.VorschauDatei, kopie, {}, &grund))
            errorlog::record(QStringLiteral("HistorieVorschau"), fehler,
                             grund.isEmpty() ? kopie + ": " + qt_error_string(fehler) : grund);
        // ProAufrufFelderLöschen leaves VorschauDatei alone, so the path outlives the call and
        // VorschauInHistorieSpeichern can pick it up.
        p.VorschauDatei = kopie;
    } else {
        LlPreviewDisplayA(job, datei_, {}, aufrufer_.Fenster);
    }
    LlPreviewDeleteFilesA(job, datei_, {});
}

// Runs after success, cancel and failure alike, also when no print was begun or druckBeenden() has
// already ended it.
void Ausgabe::ende() {
    const int r = LlPrintEnd(job, 0);
    if (wirksamesZiel_ == 2 && r == result::Abbruch) LlPreviewDeleteFilesA(job, datei_, {});
    setPictureJudge(job, nullptr);
    datenbilder_->melden();
    if (kopie_.isOpen()) kopie_.Close();
    if (zeilen_.isOpen()) zeilen_.Close();
    BildHandlesFreigeben();
    // Needs ERechnungXmlPfad, which the next line clears, so the two must keep this order.
    ERechnungParameterLöschen(job);
    ProAufrufFelderLöschen(p);
}

Ausgabeergebnis Ausgabe::ausführen() {
    if (p.ERechnung && p.ExportFormat == QLatin1String("ZUGFeRD") && !ERechnungXmlVerfügbar()) {
        dialogs::message(QStringLiteral("Eine E-Rechnung (ZUGFeRD/XRechnung) kann mit dieser Programmversion noch "
                                        "nicht erstellt werden, da die XML-Daten der Rechnung noch nicht geschrieben "
                                        "werden können.\r\rEs wurde keine Datei ausgegeben. Für eine Rechnung ohne "
                                        "E-Rechnungsdaten wählen Sie bitte das Dateiformat \"PDF\"."),
                         dialogs::Icon::Information);
        ende();
        return Ausgabeergebnis::Fehlgeschlagen;
    }
    // exportDateiname() overwrites the name per document, so the template is saved before the
    // output begins.
    exportVorlage_ = p.ExportDateiname;
    try {
        ausgeben();
    } catch (const std::exception& e) {
        // A record gone meanwhile (deleted at another workstation) or a read that
        // failed: the output stops and says so, the job is ended below.
        jet::logError(QStringLiteral("ReportAusgeben"), e);
        fehler_ = true;
        LlPrintAbort(job);
        dialogs::message(jet::errorMessage("Fehler bei der Ausgabe der Daten!", e, "\r\r"));
    }
    // Worked out before ende() clears folder and name.
    const QString geschrieben = wirksamesZiel_ == 8 ? dateiText() : QString();
    ende();
    // An error outweighs a cancel when both are set.
    if (fehler_) return Ausgabeergebnis::Fehlgeschlagen;
    if (design_ || abgebrochen_) return Ausgabeergebnis::Abgebrochen;
    if (!beendet_) return Ausgabeergebnis::Fehlgeschlagen;
    // A file output ends with a word of where it went.
    if (!geschrieben.isEmpty()) HilfeHalten(geschrieben);
    return Ausgabeergebnis::Erledigt;
}

QString Ausgabe::dateiText() const {
    if (namenJeBeleg() && exportVorlage_.contains('{')) return DateienGeschriebenText(p.ExportOrdner);
    // Without a name the engine asked for the file; the user chose it there.
    const QString datei = zieldatei();
    return datei.isEmpty() ? QString() : DateiGeschriebenText(datei);
}

// A "{" left in the name is written as it stands.
QString Ausgabe::zieldatei() const {
    if (p.ExportDateiname.isEmpty()) return {};
    // "RE-12.pdf" becomes "RE-12.Zip" when an archive is written, so the question about replacing
    // concerns the archive.
    const QString datei = p.ZipArchiv ? DateinameOhneEndung(p.ExportDateiname) + ".Zip" : p.ExportDateiname;
    return p.ExportOrdner + datei;
}

// The order is fixed: names first, then the start, then the choices that need a started print.
// Queries whether a name is used come after the start too, since they ask about the opened layout.
// A false step skips the rest, and ausführen() cleans up.
void Ausgabe::ausgeben() {
    bool weiterMachen = vorbereiten();
    if (weiterMachen) {
        sortierungenDefinieren();
        definitionen();
        weiterMachen = druckStarten() && zielUndKopien() && neuSortieren();
        if (weiterMachen) briefeZusammenfassen();
    }
    if (weiterMachen) {
        bilderDesFensters_ = p.GrafikAusFormular && !aufrufer_.BildFeld.isEmpty() &&
                             (listenmodus_ ? LlPrintIsFieldUsedA(job, aufrufer_.BildFeld)
                                           : LlPrintIsVariableUsedA(job, aufrufer_.BildFeld)) == 1;
        if (vorgangsmodus_) {
            zeilendaten_.ArtikelInGebrauch = ArtikelfelderInGebrauch(job);
            zeilendaten_.ArtikelBilder = LlPrintIsFieldUsedA(job, "Vorgangszeilen.Artikel.Grafik") == 1;
            kundenBilder_ = LlPrintIsVariableUsedA(job, "Kunden.Grafik") == 1;
        }
        weiterMachen = kopienDurchgang();
        // Pass 1 has run, so three wanted passes add 2 and 3. The sheets or labels come out
        // collated, one whole run after the other.
        for (int durchgang = 2; weiterMachen && durchgang <= wiederholungen_ &&
                                ((wirksamesZiel_ == 1 && wiederholungen_ > 1) || (etikettenKopien_ && wiederholungen_ > 1));
             ++durchgang) {
            if (kopie_.isOpen()) kopie_.MoveFirst();
            weiterMachen = kopienDurchgang();
        }
        // A cancelled or refused output skips the regular end; ende() closes the print instead.
        if (weiterMachen) druckBeenden();
    }
}

} // namespace

// Keeps one output's choices from leaking into the next. A new per-call field has to be added
// here; ZusatzPDF, ZipArchiv and VorschauDatei are not cleared.
void ProAufrufFelderLöschen(TDruckAusgabeParameter& p) {
    p.GrafikAusFormular = p.Vorgangsmodus = p.SortierungFest = p.FeldnamenMitTabelle = false;
    p.MailVersand = p.SerienMail = p.VorgangKundenFelder = p.HistorienVorschau = p.MailFürKunde = false;
    p.KundenVariablen = p.KundenFelder = p.ERechnung = p.XmlBeiPDFExport = p.XmlBeiMailPDF = false;
    for (QString* t : {&p.ExportDateiname, &p.ExportFormat, &p.ExportOrdner, &p.MailAn, &p.MailBetreff, &p.MailText,
                       &p.MailAdresseVorgabe, &p.ERechnungXmlPfad})
        t->clear();
}

Ausgabeergebnis ReportAusgeben(Recordset& Quelle, long& ReportProjektArt, bool NurAuswahl,
                               const QList<QByteArray>& Auswahl, bool& Designmodus, QString& ReportDatei,
                               long& AusgabeZiel, AusgabeVariablen& AusgabeVariablen,
                               std::int16_t& KopienAnzahl, const ReportAufrufer& Aufrufer,
                               const ReportGrid* DatenGrid, const QString& ZusatzSortierungen) {
    // A grid without data counts as none, so the recordset is printed. Of the parameters taken by
    // reference, KopienAnzahl is written back; kind, design flag, file and destination are only
    // read.
    return Ausgabe(Quelle, ReportProjektArt, NurAuswahl, Auswahl, Designmodus, ReportDatei, AusgabeZiel,
                   AusgabeVariablen, KopienAnzahl, Aufrufer,
                   DatenGrid && DatenGrid->Daten ? DatenGrid : nullptr, ZusatzSortierungen)
        .ausführen();
}

} // namespace zarfin
