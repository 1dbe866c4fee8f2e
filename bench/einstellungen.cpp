// The general settings dialog over a company of the design size: 1,000,000
// articles, 100,000 accounts, 100,000 transactions with 2,000,000 lines, with
// every page filled: 40 shipping rows, 200 commission keys with remarks, every
// form text and a logo, 180 watermark assignments (20 reports of 9 copies, each
// with a picture), 40 saved toolbars, 60 table layouts, dunning fees and numbers.
// Öffnen builds, loads and shows the dialog on page "Info" (every table
// counted exactly); OK writes every setting and closes it.
// Targets (medians): Öffnen < 1 s, OK < 0.5 s.
#include "admin/Formulartexte.h"
#include "admin/Wasserzeichen.h"
#include "admin/windows/OptAllg.h"
#include "core/Einstellungen.h"
#include "core/Ordner.h"
#include "core/Preise.h"
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "platform/grid/LayoutFile.h"
#include "support/Benchfirma.h"
#include "support/Tabellenfüllung.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace zarfin;

namespace {

// Transactions and customers are equal in number, which gives each customer exactly one
// transaction.
constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 100000;
constexpr int kZeilenJeVorgang = 20;

using bench::Fest;
using bench::Wert;

// Writes the large tables straight through the SQLite handle, each column a function of the row
// index, so every run gets the same company. What the dialog's pages show is added later by
// SeitenFüllen through the program's own functions.
void Füllen(sqlite3* roh) {
    bench::TabelleFüllen(roh, "Artikel", kArtikel,
                         {{"Nummer", bench::ArtikelNr},
                          {"Suchname", [](int i) -> Wert { return "Schraube" + QByteArray::number(i % 9973); }},
                          {"Bezeichnung", [](int i) -> Wert { return "Artikel " + QByteArray::number(i) + " verzinkt"; }},
                          {"Preis", [](int i) -> Wert { return (i % 1000) / 10.0; }},
                          {"Bestand", [](int i) -> Wert { return qint64(i % 50); }}});
    bench::TabelleFüllen(roh, "Kunden", kKunden,
                         {{"OPKontoNr", bench::KundenNr},
                          {"Suchname", [](int i) -> Wert { return "Kunde" + QByteArray::number(i); }},
                          {"Adresse1", [](int i) -> Wert { return "Firma Nummer " + QByteArray::number(i); }},
                          {"OPKontoArt", Fest(QByteArray("K"))}});
    // Transaction v = i + 1 of customer v; its line z of article v * 31 + z.
    bench::BelegeFüllen(
        roh, {.anzahl = kVorgänge,
              .zeilenJe = kZeilenJeVorgang,
              .kopf = {{"Vorgangsart", Fest(QByteArray("R"))},
                       {"IdentNr", [](int i) -> Wert { return "R-" + QByteArray::number(i + 1); }},
                       {"KundenNr", [](int i) -> Wert { return bench::KundenNr((i + 1) % kKunden); }}},
              .zeilen = {{"ArtikelNr",
                          [](int i) -> Wert {
                              const int v = i / kZeilenJeVorgang + 1, z = i % kZeilenJeVorgang + 1;
                              return bench::ArtikelNr((v * 31 + z) % kArtikel);
                          }},
                         {"Bezeichnung", Fest(QByteArray("Schraube verzinkt"))},
                         {"Liefermenge", Fest(2.0)},
                         {"EinzelPreisNetto", Fest(1.5)},
                         {"GesamtPreisNetto", Fest(3.0)}},
              .buch = {}});
}

auto& firma = bench::Firma<Füllen>::instanz;

// A picture of the size a scanned logo or watermark has, as a PNG file's bytes.
QByteArray Bild(int breite, int höhe, int nummer) {
    // The number is drawn into the picture, so pictures with different numbers have different
    // bytes; the same size and number give the same picture again.
    QImage bild(breite, höhe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setPen(QColor(180, 180, 180));
    QFont schrift = maler.font();
    // An eighth of the height, 37 pixels for the logo and 106 for a watermark. A height under 8
    // would give 0, which Qt does not accept as a pixel size.
    schrift.setPixelSize(höhe / 8);
    maler.setFont(schrift);
    maler.drawText(bild.rect(), Qt::AlignCenter, QStringLiteral("KOPIE %1").arg(nummer));
    // The crossing lines give the PNG compression something to work on; a nearly white picture
    // would shrink to a very small file.
    for (int i = 0; i < breite; i += 7) maler.drawLine(i, 0, breite - i, höhe);
    // Painting has to be finished before the image is saved. The buffer below writes into `daten`
    // without owning it.
    maler.end();
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "PNG");
    return daten;
}

// Every page of the dialog gets what a company in use holds.
bool SeitenFüllen() {
    QString versand;
    // Each row is a pair closed by a slash, with decimal commas put in at the end: i = 1 gives
    // "2,5;4,9/", i = 40 gives "100,0;43,9/".
    for (int i = 1; i <= 40; ++i) versand += QStringLiteral("%1;%2/").arg(i * 2.5, 0, 'f', 1).arg(3.9 + i).replace('.', ',');
    EinstellungSchreiben("VersandKostenNachGewicht", versand);
    // Follows the write, so that the loading finds the 40 rows.
    VersandkostenTabelleLaden();
    for (int n = 0; n < 200; ++n) {
        EinstellungSchreiben(QStringLiteral("VertreterProvisionBemerkung%1:").arg(n), QStringLiteral("Vertretergruppe %1").arg(n));
        // The values go round from "0,5" to "11,5". The colon at the end belongs to the key, here
        // and in the settings below.
        EinstellungSchreiben(QStringLiteral("VertreterProvision%1:").arg(n), QStringLiteral("%1,5").arg(n % 12));
    }
    for (const QChar art : QStringLiteral("RNALGB")) {
        // The character code makes the number differ by letter: R is 82, and 82 * 37 = 3034 gives
        // "20263034".
        EinstellungSchreiben(QStringLiteral("LetzteIdentNr%1:").arg(art), QStringLiteral("2026%1").arg(int(art.unicode()) * 37));
        EinstellungSchreiben(QStringLiteral("VorgangsartAnzeigetext%1:").arg(art), QStringLiteral("Beleg %1").arg(art));
    }
    for (int stufe = 1; stufe <= 4; ++stufe)
        EinstellungSchreiben(QStringLiteral("MahnwesenMahngebührStufe%1:").arg(stufe), QStringLiteral("%1,50").arg(stufe * 5));

    std::optional<FormulartexteWerte> texte = FormulartexteLaden();
    if (!texte) return false;
    for (Formulartext& text : texte->texte) {
        const QString inhalt = text.feld + QStringLiteral(": Musterfirma GmbH, Hauptstraße 1, 12345 Musterstadt. ");
        // A positive `größe` is the upper limit: four copies are cut to it, but not padded up to
        // it. With a field name of five letters four copies make 236 characters, so a limit of 50
        // cuts them and one of 255 does not. Without a limit the text is 40 copies long.
        text.text = text.größe > 0 ? inhalt.repeated(4).left(text.größe) : inhalt.repeated(40);
    }
    texte->logo = Bild(800, 300, 0);
    // The returned text is the error message; empty means saved.
    if (!FormulartexteSpeichern(*texte).isEmpty()) return false;

    // The report files made below must lie where the program looks for them, so the report folder
    // is set first. File names are appended without a separator, so the folder's path has to end
    // with one.
    ReportOrdner = GlobalerOrdner;
    for (int report = 1; report <= 20; ++report) {
        const QString datei = QStringLiteral("VGFORM%1.LST").arg(report);
        // Every other report file is there; the rest show " (fehlt)".
        if (report % 2 == 0) {
            QFile f(ReportOrdner + datei);
            if (!f.open(QIODevice::WriteOnly)) return false;
        }
        for (int kopie = 1; kopie <= WasserzeichenHöchstens; ++kopie) {
            // The assignment comes first, because its key is what the remark and the picture are
            // stored under. An empty key means that none was created.
            const QString schlüssel = WasserzeichenZuweisungAnlegen(datei);
            if (schlüssel.isEmpty()) return false;
            WasserzeichenBemerkungSpeichern(schlüssel, QStringLiteral("Kopie %1 für die Ablage").arg(kopie));
            WasserzeichenGrafikSpeichern(schlüssel, Bild(600, 850, kopie));
        }
    }

    for (int i = 0; i < 40; ++i) {
        // The 2 KB are filler: they give the saved toolbars files of some size, not a readable
        // layout.
        QFile f(LokalerOrdner + QStringLiteral("MenuFenster%1.cb2").arg(i));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(QByteArray(2048, 'x'));
    }
    grid::ColumnSet spalten = grid::plainColumns({"Nummer", "Suchname", "Bezeichnung", "Preis", "Bestand", "Warengruppe",
                                                  "EK", "Einheit", "Gewicht", "Umsatz"});
    // All 60 layouts go into one file and share the same columns; only their names differ.
    for (int i = 0; i < 60; ++i)
        if (!grid::addLayout(GlobalerOrdner + grid::kLayoutFileName, QStringLiteral("Tabelle%1").arg(i), spalten))
            return false;
    return true;
}

void Öffnen(benchmark::State& state) {
    for (auto _ : state) {
        // Written anew before each dialog is built, so that every pass starts from the same stored
        // page, whatever the last closing left there.
        EinstellungSchreiben("AllgemeineEinstellungenLetzteSeite", "9");
        OptAllg dialog;
        dialog.show();
        benchmark::DoNotOptimize(dialog.AktuelleSeite());
        // Closing the dialog is kept out of the time of opening.
        state.PauseTiming();
        dialog.reject();
        state.ResumeTiming();
    }
}
BENCHMARK(Öffnen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void OK(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that it can be destroyed at a chosen point, by reset while the clock
        // is paused; a local object would live on to the end of the pass, when the clock runs
        // again.
        auto dialog = std::make_unique<OptAllg>();
        dialog->show();
        state.ResumeTiming();
        // click() runs the connected slots before it returns, so the work of the button is done
        // when the clock is paused on the next line.
        dialog->Commask(1)->click();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OK)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char** argv) {
    // The order matters: the company file must exist before it is opened, and be open before its
    // pages are filled. If it did not open, SeitenFüllen is not called and the set-up returns
    // false.
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen() && SeitenFüllen();
    });
}
