// The general import on a company holding 1,000,000 articles: a ";"-separated
// text file of 100,000 lines and a dBASE III table of 100,000 records into
// Artikel in the existing-row mode (the primary key finds the row of the
// line's number, which is changed; a number not found adds a row). Every run
// reads a file of its own in which every other line names a stored article and
// the rest new numbers, so each run changes 50,000 rows and adds 50,000.
// Target: at least 2,000 lines per second each. Reports lines per second of
// wall and CPU time.
#include "database/DatenbankÖffnen.h"
#include "database/HauptDatenbank.h"
#include "exchange/Importquelle.h"
#include "exchange/Tabellenimport.h"
#include "exchange/Textimport.h"
#include "platform/system/CodePage.h"
#include "support/Benchdialoge.h"
#include "support/Benchfirma.h"
#include "support/Messen.h"

#include <QDate>
#include <QFile>
#include <QtEndian>
#include <benchmark/benchmark.h>

using namespace zarfin;

namespace {

constexpr int kArtikel = 1000000;
constexpr int kZeilen = 100000;

void Füllen(sqlite3* roh) { bench::ArtikelFüllen(roh, kArtikel); }

auto& firma = bench::Firma<Füllen>::instanz;

bench::Benchdialoge* dialoge = nullptr;

// Line i of run `lauf`: a stored article spread through the table, or a number new to this run.
QString nummer(int lauf, int i) {
    return i % 2 == 0 ? bench::ArtikelNr(int((qint64(i) * 7919 + lauf) % kArtikel)) : QStringLiteral("N%1-%2").arg(lauf).arg(i);
}
QString suchname(int i) { return QStringLiteral("Kabel %1 grün").arg(i); }
QString preis(int i) { return QStringLiteral("%1,%2").arg(10 + i % 500).arg(i % 100, 2, 10, QLatin1Char('0')); }

QString textdatei(int lauf) {
    const QString pfad = firma().dir.filePath(QStringLiteral("import%1.csv").arg(lauf));
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write("Nr;Text;VK\r\n");
    for (int i = 0; i < kZeilen; ++i)
        f.write(system::fromUnicode(nummer(lauf, i) + u';' + suchname(i) + u';' + preis(i) + QStringLiteral("\r\n"),
                                    system::CodePage::Ansi1252));
    return pfad;
}

// A dBASE III table of the fields NR C(15), TEXT C(40), PREIS N(10,2) in code page 1252.
QString dbaseDatei(int lauf) {
    const QString pfad = firma().dir.filePath(QStringLiteral("IMPORT%1.DBF").arg(lauf));
    const struct {
        const char* name;
        char art;
        int länge;
        int stellen;
    } felder[] = {{"NR", 'C', 15, 0}, {"TEXT", 'C', 40, 0}, {"PREIS", 'N', 10, 2}};
    const int satzlänge = 1 + 15 + 40 + 10;
    const int kopflänge = 32 + 32 * 3 + 1;
    QByteArray kopf(32, '\0');
    kopf[0] = 0x03;
    const QDate heute = QDate::currentDate();
    kopf[1] = char(heute.year() - 1900);
    kopf[2] = char(heute.month());
    kopf[3] = char(heute.day());
    qToLittleEndian<quint32>(kZeilen, kopf.data() + 4);
    qToLittleEndian<quint16>(kopflänge, kopf.data() + 8);
    qToLittleEndian<quint16>(satzlänge, kopf.data() + 10);
    kopf[29] = 0x57; // ANSI
    for (const auto& feld : felder) {
        QByteArray b(32, '\0');
        b.replace(0, int(qstrlen(feld.name)), feld.name);
        b[11] = feld.art;
        b[16] = char(feld.länge);
        b[17] = char(feld.stellen);
        kopf += b;
    }
    kopf += '\r';
    QFile f(pfad);
    f.open(QIODevice::WriteOnly);
    f.write(kopf);
    for (int i = 0; i < kZeilen; ++i) {
        QByteArray satz = " ";
        satz += system::fromUnicode(nummer(lauf, i), system::CodePage::Ansi1252).leftJustified(15, ' ');
        satz += system::fromUnicode(suchname(i), system::CodePage::Ansi1252).leftJustified(40, ' ', true);
        satz += QByteArray::number(10 + i % 500 + (i % 100) / 100.0, 'f', 2).rightJustified(10, ' ');
        f.write(satz);
    }
    f.write("\x1a");
    return pfad;
}

ImportAuftrag auftrag(const QString& nr, const QString& text, const QString& vk) {
    ImportAuftrag a;
    a.Zieltabelle = QStringLiteral("Artikel");
    a.ZuweisungenNeu = {QStringLiteral("Nummer = ") + nr, QStringLiteral("Suchname = ") + text,
                        QStringLiteral("Preis = ") + vk};
    a.ZuweisungenVorhanden = {QStringLiteral("Suchname = ") + text, QStringLiteral("Preis = ") + vk};
    a.Zielindex = QStringLiteral("PrimaryKey");
    a.Suchfeld = nr;
    return a;
}

void messen(benchmark::State& state, const std::function<ImportErgebnis()>& lauf) {
    ImportErgebnis e;
    const double wand = bench::Messen(state, [&] { e = lauf(); });
    state.counters["lines_per_s"] = kZeilen / wand;
    state.counters["lines_per_cpu_s"] = kZeilen / (state.counters["cpu_ms"] / 1000);
    state.counters["neu"] = double(e.Neu);
    state.counters["geändert"] = double(e.Geändert);
    if (!e.Erledigt || e.Neu + e.Geändert != kZeilen) state.SkipWithError(dialoge->letzte.toUtf8().constData());
}

int läufe = 0;

void Textdatei(benchmark::State& state) {
    for (auto _ : state) {
        TextImportAuftrag a;
        static_cast<ImportAuftrag&>(a) = auftrag(QStringLiteral("Nr"), QStringLiteral("Text"), QStringLiteral("VK"));
        a.Datei = textdatei(++läufe);
        a.Quellfelder = {QStringLiteral("Nr"), QStringLiteral("Text"), QStringLiteral("VK")};
        messen(state, [&] { return TextdateiImportieren(a); });
    }
}

void Dbase(benchmark::State& state) {
    for (auto _ : state) {
        TabellenImportAuftrag a;
        static_cast<ImportAuftrag&>(a) = auftrag(QStringLiteral("NR"), QStringLiteral("TEXT"), QStringLiteral("PREIS"));
        const QString pfad = dbaseDatei(++läufe);
        a.Quelltabelle = QuelltabellenName(pfad);
        const std::unique_ptr<Importquelle> quelle = DbaseQuelle(pfad);
        messen(state, [&] { return TabelleImportieren(a, quelle.get()); });
    }
}

} // namespace

BENCHMARK(Textdatei)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();
BENCHMARK(Dbase)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseManualTime();

int main(int argc, char** argv) {
    return bench::FensterBenchmarks(argc, argv, [] {
        auto d = std::make_unique<bench::Benchdialoge>();
        dialoge = d.get();
        dialogs::install(std::move(d));
        firma();
        DatenbankÖffnen(false);
        return HauptDatenbank.isOpen();
    });
}
