// What an import took and what it refused, for the message that ends every
// import run (text, dBASE, Access, Datanorm, article receipts, line import):
// the counts, then the first few reasons with their record numbers. Every
// refusal and note goes to the error log as well, so the log holds all of
// them when the message shows only the first.
#pragma once

#include <QList>
#include <QString>

namespace zarfin {

class Importbilanz {
public:
    Importbilanz() = default;
    // `bereich` names the import in the log.
    explicit Importbilanz(QString bereich) : bereich_(std::move(bereich)) {}

    // How many reasons the message lists; the log has the rest.
    static constexpr qsizetype GezeigteGründe = 5;

    void übernommen(qint64 anzahl = 1) { übernommen_ += anzahl; }
    // Record `satz` (1-based, as the file or source counts) was not taken because of `grund`.
    void abgewiesen(qint64 satz, const QString& grund);
    // Record `satz` was taken, but not as it stood (`hinweis` says how).
    void vermerkt(qint64 satz, const QString& hinweis);

    qint64 Übernommen() const { return übernommen_; }
    qint64 Abgewiesen() const { return abgewiesen_; }
    qint64 Vermerke() const { return vermerke_; }
    // The record numbers and reasons kept for the message, the first few only.
    const QList<std::pair<qint64, QString>>& Gründe() const { return gründe_; }

    // "<n> Datensätze übernommen, <m> abgewiesen." and, after an empty line, Begründungen.
    QString Meldung(const QString& satzwort = QStringLiteral("Satz")) const;
    // The first reasons, one a line ("Satz 3: ..." with `satzwort` naming a
    // record), and how many more the error log holds; "" when there are none.
    QString Begründungen(const QString& satzwort = QStringLiteral("Satz")) const;

private:
    void merken(qint64 satz, const QString& text);
    QString bereich_;
    qint64 übernommen_ = 0, abgewiesen_ = 0, vermerke_ = 0;
    QList<std::pair<qint64, QString>> gründe_;
};

} // namespace zarfin
