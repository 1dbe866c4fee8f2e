/*
 * Turns database values into the texts and type codes the report engine takes, and defines them as
 * variables or fields of a job. DatenfeldDefinieren does this for one recordset field;
 * AllgemeineVariablenDefinieren does it for the values that do not come from the printed rows, and
 * lets AusgabeVariablenDefinieren extend the caller's list before it defines that list. Pictures
 * go to the engine as handles: BildHandle registers them and notes them in one list shared by the
 * whole program, and BildHandlesFreigeben releases them all, so it may run only when no job needs
 * them any more.
 */
#include "reports/DatenfeldDefinieren.h"

#include "core/Einstellungen.h"
#include "core/TextHilfen.h"
#include "database/DatenbankZustand.h"
#include "database/FirmenEinstellungen.h"
#include "database/HauptDatenbank.h"
#include "platform/format/Format.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Database.h"
#include "platform/jet/LogError.h"
#include "platform/jet/sql/Quoting.h"
#include "core/DateiHilfen.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "reports/Belegsummen.h"
#include "reports/DruckAusgabeParameter.h"

#include <QImage>
#include <QLocale>
#include <cmath>

namespace zarfin {

using namespace zarfin::jet;
namespace typ = report::typ;

// The blank takes the place of the minus sign: 12.5 gives " 12.5" and -3 gives "-3". Upper case
// matters only for the exponent of very large or small numbers.
QString FesteForm(double wert) {
    const QString text = format::generalNumber(wert, QLocale::c()).toUpper();
    return wert < 0 ? text : " " + text;
}

QString GebietsForm(double wert) { return format::generalNumber(wert, QLocale()); }

// 1 January 1900 at 18:00 gives 2.75: two whole days and three quarters of the 86400000
// milliseconds of a day.
double Tageszahl(const QDateTime& wert) {
    const qint64 tage = QDate(1899, 12, 30).daysTo(wert.date());
    return double(tage) + wert.time().msecsSinceStartOfDay() / 86400000.0;
}

// Single precision holds whole numbers up to 16777216 exactly, so a day number at midnight comes
// through unchanged.
QString HeutigeTageszahl() { return FesteForm(double(float(Tageszahl(QDateTime(QDate::currentDate(), QTime(0, 0)))))); }

namespace {

QList<long>& bildHandles() {
    static QList<long> handles;
    return handles;
}

void definieren(long job, const QString& name, const QString& inhalt, long typCode, bool alsFeld) {
    if (alsFeld) report::LlDefineFieldExtA(job, name, inhalt, typCode, {});
    else report::LlDefineVariableExtA(job, name, inhalt, typCode, {});
}

// The one handle is defined under up to four names, each with its own picture type, so that a
// project finds it by whichever of the names it uses. Without vierNamen only the plain name
// exists.
void bildDefinieren(long job, const QString& name, long handle, bool alsFeld, bool vierNamen) {
    auto eins = [&](const QString& n, long t) {
        if (alsFeld) report::LlDefineFieldExtHandleA(job, n, handle, t, {});
        else report::LlDefineVariableExtHandleA(job, n, handle, t, {});
    };
    eins(name, typ::Bitmap);
    if (!vierNamen) return;
    eins(name + "_META", typ::Metafile);
    eins(name + "_EMETA", typ::EnhMetafile);
    eins(name + "_ICON", typ::Icon);
}

} // namespace

// Returns 0 for null and for bytes QImage cannot decode. Each successful call registers a new
// picture, even for the same bytes, and the handle stays in use until BildHandlesFreigeben.
long BildHandle(const QVariant& grafik) {
    if (!grafik.isValid() || grafik.isNull()) return 0;
    const QImage bild = QImage::fromData(grafik.toByteArray());
    if (bild.isNull()) return 0;
    const long handle = report::registerPicture(bild);
    bildHandles() << handle;
    return handle;
}

// The list is emptied after the release, so a second call releases nothing twice. Handles handed
// out earlier must not be used afterwards.
void BildHandlesFreigeben() {
    for (long h : bildHandles()) report::releasePicture(h);
    bildHandles().clear();
}

// The field's type picks the text form and the engine's type code; a type without a case below is
// not defined at all.
void DatenfeldDefinieren(long job, const QString& name, const Field& feld, bool alsFeld, Durchgang durchgang,
                         long bildHandle, bool vierBildnamen) {
    // In the print pass the engine is asked first, and a name it does not report as used is left
    // before its value is read. The other two passes define every name without asking.
    if (durchgang == Durchgang::Druck) {
        const int benutzt = alsFeld ? report::LlPrintIsFieldUsedA(job, name) : report::LlPrintIsVariableUsedA(job, name);
        if (benutzt != 1) return;
    }
    const bool muster = durchgang == Durchgang::Muster;
    // The definition pass does not touch the value, so it also works on a recordset that stands on
    // no row.
    const QVariant wert = muster ? QVariant() : feld.Value();
    const bool leer = !wert.isValid() || wert.isNull();
    switch (feld.Type()) {
    case dbText: case dbMemo:
        definieren(job, name, muster ? feld.Name() : (leer ? QString() : wert.toString()), typ::Text, alsFeld);
        break;
    // An empty number becomes an empty text and not 0, so a form can tell the two apart. Numbers
    // take the regional form here, unlike dates, which go out in the fixed form.
    case dbInteger: case dbLong: case dbCurrency: case dbSingle: case dbDouble:
        definieren(job, name, muster ? QStringLiteral("12345") : (leer ? QString() : GebietsForm(wert.toDouble())),
                   typ::Zahl, alsFeld);
        break;
    // An empty date is passed as 1e100, which no real date reaches; 0 would be read as 30 December
    // 1899.
    case dbDate:
        definieren(job, name,
                   muster ? HeutigeTageszahl() : FesteForm(leer ? 1e100 : Tageszahl(wert.toDateTime())), typ::Datum,
                   alsFeld);
        break;
    case dbBoolean:
        definieren(job, name, muster || (!leer && wert.toBool()) ? QStringLiteral("T") : QStringLiteral("F"),
                   typ::JaNein, alsFeld);
        break;
    // The bytes of the field are not decoded here: the caller registers the picture of the row
    // first and passes its handle, 0 where there is none.
    case dbLongBinary: bildDefinieren(job, name, muster ? 0 : bildHandle, alsFeld, vierBildnamen); break;
    default: break;
    }
}

// Only extends the list; the engine learns of the entries in the loop of
// AllgemeineVariablenDefinieren. Each call appends the five entries again, so a list used for a
// second output must start afresh. Number -1 is the main currency, with rate and unit 1; any other
// number is looked up in Wechselkurse.
void AusgabeVariablenDefinieren(AusgabeVariablen& variablen) {
    const long nr = DruckAusgabeParameter.AusgabeWährungNr;
    QVariant bezeichnung, kurs, einheit;
    if (nr == -1) {
        bezeichnung = AktuelleHauptwährung;
        kurs = FesteForm(1);
        einheit = FesteForm(1);
    } else {
        try {
            Recordset rs = HauptDatenbank.OpenRecordset(
                "SELECT * FROM Wechselkurse WHERE LfdNr = " + QString::number(nr) + " ORDER BY Währung", dbOpenDynaset,
                dbReadOnly);
            if (!rs.Eof()) {
                bezeichnung = rs.value("Währung");
                kurs = rs.value("Kurs");
                einheit = rs.value("Einheit");
            }
            rs.Close();
        } catch (const std::exception& fehler) {
            // No rate row: the three currency entries stay empty.
            jet::logIgnored(QStringLiteral("AusgabeVariablenDefinieren"), fehler);
        }
    }
    // Entries count from 1. Without the placeholder the currency name would land at index 0, where
    // the defining loop never looks.
    if (variablen.isEmpty()) variablen.push_back({});
    variablen.push_back({"Allgemeines.AusgabeWährungBezeichnung", bezeichnung, typ::Text});
    variablen.push_back({"Allgemeines.AusgabeWährungKurs", kurs, typ::Zahl});
    variablen.push_back({"Allgemeines.AusgabeWährungEinheit", einheit, typ::Zahl});
    variablen.push_back({"Allgemeines.ZarfinDatenbankDatei", DateinameVonPfad(DatenbankPfad), typ::Text});
    variablen.push_back({"Allgemeines.ZarfinDatenbankOrdner", OrdnerVonPfad(DatenbankPfad), typ::Text});
}

namespace {

// The column name decides how a text is defined: names with "RTF" as they stand, names with
// "Mahnstufe" after the payment date is filled in, other columns by their type. When row 1 is
// missing, the text columns are still defined, as empty, so that forms naming them find them.
void formulartexteDefinieren(long job) {
    try {
        Recordset rs = HauptDatenbank.OpenRecordset("SELECT * FROM Formulartexte WHERE LfdNr = 1", dbOpenDynaset, dbReadOnly);
        const bool daten = !rs.Eof();
        const long bild = daten ? BildHandle(rs.value("Grafik")) : 0;
        // Counted from the report date: 20 January and a Zahlungsfrist of 14 give 3 February,
        // written as day, month and year.
        const QString frist = ReportDatum.addDays(DruckAusgabeParameter.Zahlungsfrist).toString("dd.MM.yyyy");
        for (const Field& f : rs.Fields()) {
            const QString name = "Formulartexte." + f.Name();
            const bool text = f.Type() == dbText || f.Type() == dbMemo;
            const QVariant wert = daten ? f.Value() : QVariant();
            if (text && f.Name().contains("RTF")) {
                definieren(job, name, wert.isNull() ? QString() : wert.toString(), typ::Rtf, false);
            } else if (text && f.Name().contains("Mahnstufe")) {
                QString t = wert.isNull() ? QString() : wert.toString();
                TextErsetzen(t, "<Zahlungsfrist>", frist);
                definieren(job, name, t, typ::Rtf, false);
            } else if (daten) {
                DatenfeldDefinieren(job, name, f, false, Durchgang::Werte, bild, true);
            } else if (f.Type() == dbLongBinary) {
                // The sample pass is borrowed here because it defines the picture names with
                // handle 0 and reads no value.
                DatenfeldDefinieren(job, name, f, false, Durchgang::Muster, 0, true);
            } else if (text) {
                definieren(job, name, {}, typ::Text, false);
            } else {
                DatenfeldDefinieren(job, name, f, false, Durchgang::Werte);
            }
        }
        rs.Close();
    } catch (const std::exception& fehler) {
        // Without the table the company texts stay undefined.
        jet::logIgnored(QStringLiteral("formulartexteDefinieren"), fehler);
    }
}

// The watermark belongs to one report file and one copy: file Rechnung1.LST and KopieNr 2 look for
// "WasserzeichenGrafik:Rechnung1.LST:Kopie2". The bitmap name and the remark are defined even when
// nothing is found; the three other picture names need a row.
void wasserzeichenDefinieren(long job) {
    const QString datei = DateinameVonPfad(DruckAusgabeParameter.ReportDatei);
    const QString schlüssel = "WasserzeichenGrafik:" + datei + ":Kopie" + QString::number(DruckAusgabeParameter.KopieNr);
    long bild = 0;
    QString bemerkung;
    bool gefunden = false;
    try {
        Recordset rs = HauptDatenbank.OpenRecordset(
            "SELECT * FROM Einstellungen WHERE Einstellung Like " + jet::sql::quoted(schlüssel), dbOpenDynaset, dbReadOnly);
        gefunden = rs.RecordCount() > 0;
        if (gefunden) {
            bild = BildHandle(rs.value("Grafik"));
            bemerkung = WertAlsText(rs.value("Wert"));
        }
        rs.Close();
    } catch (const std::exception& fehler) {
        jet::logIgnored(QStringLiteral("DatenfeldDefinieren"), fehler);
        // A failure after the row was found counts as not found, so the three extra names stay
        // out.
        gefunden = false;
    }
    auto bildname = [&](const QString& n, long t) { report::LlDefineVariableExtHandleA(job, n, bild, t, {}); };
    bildname("Vorgang.Wasserzeichen.Grafik", typ::Bitmap);
    if (gefunden) {
        bildname("Vorgang.Wasserzeichen.Grafik_META", typ::Metafile);
        bildname("Vorgang.Wasserzeichen.Grafik_EMETA", typ::EnhMetafile);
        bildname("Vorgang.Wasserzeichen.Grafik_ICON", typ::Icon);
    }
    definieren(job, "Vorgang.Wasserzeichen.Bemerkung", bemerkung, typ::Text, false);
}

// The seller as the e-invoice settings keep it, and the rate of each VAT key,
// for forms that print what an invoice must show.
void absenderDefinieren(long job) {
    // One list serves both sides: "PLZ" reads the setting ZUGFeRDVariablePLZ and defines
    // Absender.PLZ. A new entry must therefore match the name of its setting.
    for (const char* feld :
         {"Name", "Adresse1", "Adresse2", "PLZ", "Stadt", "Land", "SteuerNr", "UStIdNr", "IBAN", "BIC", "Telefon", "EMail"})
        definieren(job, QStringLiteral("Absender.") + QLatin1String(feld),
                   EinstellungLesen(QStringLiteral("ZUGFeRDVariable") + QLatin1String(feld)).trimmed(), typ::Text, false);
    // The number in the name is the index in UStSätze and starts at 0.
    for (int i = 0; i < int(UStSätze.size()); ++i)
        definieren(job, QStringLiteral("Allgemeines.UStSatz%1").arg(i), FesteForm(double(UStSätze[std::size_t(i)])),
                   typ::Zahl, false);
}

} // namespace

// The order matters at the end: AusgabeVariablenDefinieren must extend the list before the loop
// runs, or the currency and database entries would be missing from the job.
void AllgemeineVariablenDefinieren(long job, AusgabeVariablen& variablen) {
    formulartexteDefinieren(job);
    absenderDefinieren(job);
    const double datum = double(float(Tageszahl(QDateTime(ReportDatum, QTime(0, 0)))));
    definieren(job, "Allgemeines.AusgabeReportDatum", FesteForm(datum), typ::Datum, false);
    definieren(job, "Allgemeines.ArtikelVKNachkomma", FesteForm(PreisDezimalstellen), typ::Zahl, false);
    definieren(job, "Allgemeines.Hauptwährung", AktuelleHauptwährung.trimmed(), typ::Text, false);
    bool ok = false;
    const double mengen = EinstellungLesen("MengenNachkommaStellen:", "4").toDouble(&ok);
    // A setting that is not a plain number leaves the variable undefined; a missing one counts as
    // 4.
    if (ok) definieren(job, "Allgemeines.MengenNachkomma", FesteForm(mengen), typ::Zahl, false);
    definieren(job, "Allgemeines.BruttoEinstellung", BruttoModus ? "T" : "F", typ::JaNein, false);
    if (DruckAusgabeParameter.Vorgangsmodus) {
        // Start values, so that these names exist before the first line is printed: beginning
        // true, end false, page 1, carried sums 0. The two position numbers are defined as fields,
        // the rest as variables.
        definieren(job, "RgDruck.AusgabeBeginn", "T", typ::JaNein, false);
        definieren(job, "RgDruck.AusgabeEnde", "F", typ::JaNein, false);
        definieren(job, "RgDruck.Seite", "1", typ::Zahl, false);
        definieren(job, "Vorgangszeilen.RgDruck.PositionsNr", {}, typ::Text, true);
        definieren(job, "Vorgangszeilen.RgDruck.EbenePositionsNr", {}, typ::Text, true);
        definieren(job, "RgDruck.SeitenÜbertragNetto", "0", typ::Zahl, false);
        definieren(job, "RgDruck.SeitenÜbertragBrutto", "0", typ::Zahl, false);
        definieren(job, "RgDruck.FibuKontenausArtikel", {}, typ::Text, false);
        definieren(job, "RgDruck.Zahlungshinweis", {}, typ::Text, false);
        definieren(job, "RgDruck.Zahlungsziel", "14", typ::Zahl, false);
        BelegsummenDefinieren(job, nullptr);
    }
    AusgabeVariablenDefinieren(variablen);
    if (DruckAusgabeParameter.Vorgangsmodus) wasserzeichenDefinieren(job);
    for (qsizetype i = 1; i < variablen.size(); ++i) {
        const AusgabeVariable& v = variablen[i];
        if (v.Typ == 0) continue;
        // The value of a bitmap entry is a picture handle, not a text.
        if (v.Typ == typ::Bitmap) {
            report::LlDefineVariableExtHandleA(job, v.Name, v.Wert.toLongLong(), v.Typ, {});
            continue;
        }
        // Numbers get the regional form, while texts pass unchanged. A rate that FesteForm has
        // already turned into text, as for the main currency, therefore keeps its fixed form.
        const bool zahl = v.Wert.typeId() == QMetaType::Double || v.Wert.typeId() == QMetaType::Int ||
                          v.Wert.typeId() == QMetaType::LongLong || v.Wert.typeId() == QMetaType::Float;
        definieren(job, v.Name, zahl ? GebietsForm(v.Wert.toDouble()) : v.Wert.toString(), v.Typ, false);
    }
}

// Reads from the current line to the end and leaves Zeilen there; the caller must position it
// again before another use. It also moves the shared ArtikelSatz. Articles with the accounts 8400,
// 8300 and 8400 give "8400,8300", in the order of their first line.
void FibuKontenErmitteln(QString& Konten, Recordset& Zeilen) {
    Konten.clear();
    while (!Zeilen.Eof()) {
        try {
            const QString art = WertAlsText(Zeilen.value("Zeilenart")).toUpper();
            const QString nummer = WertAlsText(Zeilen.value("ArtikelNr"));
            if (art == "A" && !nummer.isEmpty()) {
                ArtikelSatz.Seek("=", {nummer});
                if (!ArtikelSatz.NoMatch()) {
                    const QString konto = WertAlsText(ArtikelSatz.value("FiBuKonto"));
                    // Whole entries: an account 44 after 144 is an account of its own.
                    const bool bekannt = Konten.split(',').contains(konto, Qt::CaseInsensitive);
                    if (!konto.isEmpty() && !bekannt) Konten += (Konten.isEmpty() ? "" : ",") + konto;
                }
            }
        } catch (const std::exception& fehler) {
            // A line that cannot be read or looked up is passed over.
            jet::logIgnored(QStringLiteral("FibuKontenErmitteln"), fehler);
        }
        // Stands outside the try block, so a line that failed is still left behind and the loop
        // comes to its end.
        Zeilen.MoveNext();
    }
}

} // namespace zarfin
