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

constexpr int kArtikel = 1000000;
constexpr int kKunden = 100000;
constexpr int kVorgänge = 100000;
constexpr int kZeilenJeVorgang = 20;

void text(sqlite3_stmt* s, int i, const QByteArray& t) {
    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

void schritt(sqlite3_stmt* s) {
    sqlite3_step(s);
    sqlite3_reset(s);
}

void Füllen(sqlite3* roh) {
    sqlite3_stmt* artikel = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Artikel (Nummer, Suchname, Bezeichnung, Preis, Bestand) VALUES (?, ?, ?, ?, ?)",
                       -1, &artikel, nullptr);
    for (int i = 0; i < kArtikel; ++i) {
        text(artikel, 1, QByteArray::number(100000 + i));
        text(artikel, 2, "Schraube" + QByteArray::number(i % 9973));
        text(artikel, 3, "Artikel " + QByteArray::number(i) + " verzinkt");
        sqlite3_bind_double(artikel, 4, (i % 1000) / 10.0);
        sqlite3_bind_int(artikel, 5, i % 50);
        schritt(artikel);
    }
    sqlite3_finalize(artikel);
    sqlite3_stmt* kunden = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Kunden (OPKontoNr, Suchname, Adresse1, OPKontoArt) VALUES (?, ?, ?, 'K')", -1,
                       &kunden, nullptr);
    for (int i = 0; i < kKunden; ++i) {
        text(kunden, 1, QByteArray::number(10000 + i));
        text(kunden, 2, "Kunde" + QByteArray::number(i));
        text(kunden, 3, "Firma Nummer " + QByteArray::number(i));
        schritt(kunden);
    }
    sqlite3_finalize(kunden);
    sqlite3_stmt* kopf = nullptr;
    sqlite3_prepare_v2(roh, "INSERT INTO Vorgang (Nummer, Vorgangsart, IdentNr, KundenNr) VALUES (?, 'R', ?, ?)", -1, &kopf,
                       nullptr);
    sqlite3_stmt* zeile = nullptr;
    sqlite3_prepare_v2(roh,
                       "INSERT INTO Vorgangszeilen (VorgangNr, ZeilenNr, Zeilenart, ArtikelNr, Bezeichnung, Liefermenge, "
                       "EinzelPreisNetto, GesamtPreisNetto) VALUES (?, ?, 'A', ?, 'Schraube verzinkt', 2, 1.5, 3)",
                       -1, &zeile, nullptr);
    for (int v = 1; v <= kVorgänge; ++v) {
        sqlite3_bind_int(kopf, 1, v);
        text(kopf, 2, "R-" + QByteArray::number(v));
        text(kopf, 3, QByteArray::number(10000 + v % kKunden));
        schritt(kopf);
        for (int z = 1; z <= kZeilenJeVorgang; ++z) {
            sqlite3_bind_int(zeile, 1, v);
            sqlite3_bind_int(zeile, 2, z);
            text(zeile, 3, QByteArray::number(100000 + (v * 31 + z) % kArtikel));
            schritt(zeile);
        }
    }
    sqlite3_finalize(kopf);
    sqlite3_finalize(zeile);
}

auto& firma = bench::Firma<Füllen>::instanz;

// A picture of the size a scanned logo or watermark has, as a PNG file's bytes.
QByteArray Bild(int breite, int höhe, int nummer) {
    QImage bild(breite, höhe, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter maler(&bild);
    maler.setPen(QColor(180, 180, 180));
    QFont schrift = maler.font();
    schrift.setPixelSize(höhe / 8);
    maler.setFont(schrift);
    maler.drawText(bild.rect(), Qt::AlignCenter, QStringLiteral("KOPIE %1").arg(nummer));
    for (int i = 0; i < breite; i += 7) maler.drawLine(i, 0, breite - i, höhe);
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
    for (int i = 1; i <= 40; ++i) versand += QStringLiteral("%1;%2/").arg(i * 2.5, 0, 'f', 1).arg(3.9 + i).replace('.', ',');
    EinstellungSchreiben("VersandKostenNachGewicht", versand);
    VersandkostenTabelleLaden();
    for (int n = 0; n < 200; ++n) {
        EinstellungSchreiben(QStringLiteral("VertreterProvisionBemerkung%1:").arg(n), QStringLiteral("Vertretergruppe %1").arg(n));
        EinstellungSchreiben(QStringLiteral("VertreterProvision%1:").arg(n), QStringLiteral("%1,5").arg(n % 12));
    }
    for (const QChar art : QStringLiteral("RNALGB")) {
        EinstellungSchreiben(QStringLiteral("LetzteIdentNr%1:").arg(art), QStringLiteral("2026%1").arg(int(art.unicode()) * 37));
        EinstellungSchreiben(QStringLiteral("VorgangsartAnzeigetext%1:").arg(art), QStringLiteral("Beleg %1").arg(art));
    }
    for (int stufe = 1; stufe <= 4; ++stufe)
        EinstellungSchreiben(QStringLiteral("MahnwesenMahngebührStufe%1:").arg(stufe), QStringLiteral("%1,50").arg(stufe * 5));

    std::optional<FormulartexteWerte> texte = FormulartexteLaden();
    if (!texte) return false;
    for (Formulartext& text : texte->texte) {
        const QString inhalt = text.feld + QStringLiteral(": Musterfirma GmbH, Hauptstraße 1, 12345 Musterstadt. ");
        text.text = text.größe > 0 ? inhalt.repeated(4).left(text.größe) : inhalt.repeated(40);
    }
    texte->logo = Bild(800, 300, 0);
    if (!FormulartexteSpeichern(*texte).isEmpty()) return false;

    ReportOrdner = GlobalerOrdner;
    for (int report = 1; report <= 20; ++report) {
        const QString datei = QStringLiteral("VGFORM%1.LST").arg(report);
        // Every other report file is there; the rest show " (fehlt)".
        if (report % 2 == 0) {
            QFile f(ReportOrdner + datei);
            if (!f.open(QIODevice::WriteOnly)) return false;
        }
        for (int kopie = 1; kopie <= WasserzeichenHöchstens; ++kopie) {
            const QString schlüssel = WasserzeichenZuweisungAnlegen(datei);
            if (schlüssel.isEmpty()) return false;
            WasserzeichenBemerkungSpeichern(schlüssel, QStringLiteral("Kopie %1 für die Ablage").arg(kopie));
            WasserzeichenGrafikSpeichern(schlüssel, Bild(600, 850, kopie));
        }
    }

    for (int i = 0; i < 40; ++i) {
        QFile f(LokalerOrdner + QStringLiteral("MenuFenster%1.cb2").arg(i));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(QByteArray(2048, 'x'));
    }
    grid::ColumnSet spalten = grid::plainColumns({"Nummer", "Suchname", "Bezeichnung", "Preis", "Bestand", "Warengruppe",
                                                  "EK", "Einheit", "Gewicht", "Umsatz"});
    for (int i = 0; i < 60; ++i)
        if (!grid::addLayout(GlobalerOrdner + grid::kLayoutFileName, QStringLiteral("Tabelle%1").arg(i), spalten))
            return false;
    return true;
}

void Öffnen(benchmark::State& state) {
    for (auto _ : state) {
        EinstellungSchreiben("AllgemeineEinstellungenLetzteSeite", "9");
        OptAllg dialog;
        dialog.show();
        benchmark::DoNotOptimize(dialog.AktuelleSeite());
        state.PauseTiming();
        dialog.reject();
        state.ResumeTiming();
    }
}
BENCHMARK(Öffnen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

void OK(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<OptAllg>();
        dialog->show();
        state.ResumeTiming();
        dialog->Commask(1)->click();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OK)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5);

} // namespace

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen() && SeitenFüllen();
    });
}
