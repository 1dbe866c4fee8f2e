// The reader of Datanorm 4 and 5 catalogues: one call per line of the file, as
// the line scanner hands it over, turns article (A, B), text (T, D and the
// Datanorm 4 E), price (P) and customer-number (K) records into changes of
// `Artikel` and `Textbausteine`, reads the two header kinds with the currency
// decision, and counts what it did per file. Records work on the shared table
// recordsets by indexed look-ups; a step the database refuses is logged and
// skipped, the line goes on. The state lives as long as the import dialog.
#pragma once

#include "core/Importbilanz.h"
#include "platform/jet/Currency.h"

#include <QString>
#include <functional>

namespace zarfin {

class Fortschritt;
class LineScanner;

struct DatanormZähler {
    qint64 NeueArtikel = 0;
    qint64 GeänderteArtikel = 0;
    qint64 GelöschteArtikel = 0;
    qint64 GeänderteArtikelpreise = 0;
    qint64 NeueTextbausteine = 0;
    qint64 GeänderteTextbausteine = 0;
    qint64 GelöschteTextbausteine = 0;
    bool operator==(const DatanormZähler&) const = default;
};

// Columns von to bis of a fixed-column record, counted from 1.
QString DatanormSpalten(const QString& zeile, int von, int bis);

// "###########0" with a point and one zero per decimal when there are any.
QString DatanormPreisFormat(int dezimalstellen);

class DatanormParser {
public:
    // The dialog's caption titles the header and refusal boxes.
    explicit DatanormParser(QString titel = QStringLiteral("Import Datanorm 4.0/5.0"));

    // Options as they stood when the run started.
    bool Kurztext1AlsSuchname = false;
    bool DimTextSpeichern = false;
    // Prices are rounded to these decimals (the company's sales-price decimals).
    int PreisDezimalstellen = 2;

    // Where the header summary and the progress go; both may stay empty.
    std::function<void(const QString& text)> Vorlaufinfo;
    std::function<void(int prozent)> Prozent;

    // Before the first file of a run.
    void RunBeginnen();
    // The scanner's Begin, Scan and End for one file. Scan reads the scanner's
    // current line and stops the scanner (action 2) where the file is refused.
    void Begin();
    void Scan(LineScanner& scanner, Fortschritt& fortschritt);
    // The statistics box of the file, with the records taken and refused and,
    // when the file was stopped, the line after which.
    void End(const QString& dateiname) const;

    // After every line: `letzterFehler` is the engine error of the line's last
    // failed step (0 for none). The lock-limit error stops the scanner and asks
    // for a raised limit at the next opening of the database.
    void Zeilenende(int letzterFehler, LineScanner& scanner, Fortschritt& fortschritt);

    // The price rule: hundredths of the file to a rounded, converted amount.
    jet::Currency Preisumrechnung(const QString& feld) const;

    const DatanormZähler& Zähler() const { return zähler_; }
    // The file's data records taken, and those a refused step spoiled, by line.
    const Importbilanz& Bilanz() const { return bilanz_; }
    bool Datanorm4Datei() const { return datanorm4_; }
    bool WährungUmrechnen() const { return umrechnen_; }
    double UmrechnungDivisor() const { return divisor_; }
    double UmrechnungFaktor() const { return faktor_; }
    int LetztesTextkennzeichen() const { return letztesTextkennzeichen_; }

private:
    struct Zeile;

    void datanorm4Kopf(Zeile& z);
    void datanorm5Kopf(Zeile& z);
    void kopfBestätigen(Zeile& z, const QString& zusammenfassung, const QString& währung);
    void WährungsumrechnungFestlegen(Zeile& z, const QString& währung);
    void kundenNummer(Zeile& z);
    void endSatz(Zeile& z);
    void artikelSatz(Zeile& z);
    void umbenennungsSatz(Zeile& z);
    void TextbausteinÜbernehmen(Zeile& z, bool ausTextSatz);
    void textGruppe(Zeile& z, int gruppe);
    void preisSatz(Zeile& z);

    QString titel_;
    DatanormZähler zähler_;
    Importbilanz bilanz_;
    bool datanorm4_ = false;
    bool umrechnen_ = false;
    double divisor_ = 1;
    double faktor_ = 1;
    int letztesTextkennzeichen_ = -1;
    QString letzteEinsetzArtikelNr_;
    // The line after which the file was stopped (a refused header, a wrong
    // customer number, the lock limit); 0 while it is read to its end.
    qint64 angehaltenNachZeile_ = 0;
};

} // namespace zarfin
