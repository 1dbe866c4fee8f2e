// What an import took and what it refused, for the message that ends every
// import run (text, dBASE, Access, Datanorm, article receipts, line import):
// the counts, then the first few reasons with their record numbers. The error
// log gets the first reasons one by one and the rest as one line per kind of
// reason with its count and first and last record, so that a large import
// does not push the log's other errors out.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

class Importbilanz {
public:
    Importbilanz() = default;
    // `bereich` names the import in the log.
    explicit Importbilanz(QString bereich) : bereich_(std::move(bereich)) {}

    // How many reasons the message lists, and how many the log holds one by one.
    static constexpr qsizetype GezeigteGründe = 5;
    static constexpr qsizetype ProtokollierteGründe = 50;

    void übernommen(qint64 anzahl = 1) { übernommen_ += anzahl; }
    // Record `satz` (1-based, as the file or source counts) was not taken because
    // of `grund`. `art` is the kind of reason, without the record's own values,
    // by which the log counts; the reason itself when empty.
    void abgewiesen(qint64 satz, const QString& grund, const QString& art = {});
    // Record `satz` was taken, but not as it stood (`hinweis` says how).
    void vermerkt(qint64 satz, const QString& hinweis, const QString& art = {});

    // A value a field could not take: "Feld Preis, Wert „zwölf“: " and the
    // engine's text; its kind names the field alone.
    static QString Feldgrund(const QString& feld, const QString& wert, const QString& fehlertext);
    static QString Feldart(const QString& feld, const QString& fehlertext);

    qint64 Übernommen() const { return übernommen_; }
    qint64 Abgewiesen() const { return abgewiesen_; }
    qint64 Vermerke() const { return vermerke_; }
    // The record numbers and reasons kept for the message, the first few only.
    const QList<std::pair<qint64, QString>>& Gründe() const { return gründe_; }

    // "<n> Datensätze übernommen, <m> abgewiesen." and, after an empty line, Begründungen.
    QString Meldung(const QString& satzwort = QStringLiteral("Satz")) const;
    // The first reasons, one a line ("Satz 3: ..." with `satzwort` naming a
    // record), and how many more the error log holds; "" when there are none.
    // The first call writes the log's lines for the reasons not logged one by one.
    QString Begründungen(const QString& satzwort = QStringLiteral("Satz")) const;

private:
    struct Art {
        QString text;
        qint64 anzahl = 0, erster = 0, letzter = 0;
    };
    void merken(qint64 satz, const QString& text, const QString& art);
    void zusammenfassen() const;
    QString bereich_;
    qint64 übernommen_ = 0, abgewiesen_ = 0, vermerke_ = 0;
    QList<std::pair<qint64, QString>> gründe_;
    // The reasons beyond those logged one by one, by kind in the order met.
    QList<Art> arten_;
    mutable bool zusammengefasst_ = false;
};

} // namespace zarfin
