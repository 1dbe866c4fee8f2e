#include "core/Importbilanz.h"

#include "platform/log/ErrorLog.h"

#include <QStringList>

namespace zarfin {

void Importbilanz::merken(qint64 satz, const QString& text) {
    errorlog::note(bereich_.isEmpty() ? QStringLiteral("Import") : bereich_, 0,
                   QStringLiteral("Satz %1: %2").arg(satz).arg(text));
    if (gründe_.size() < GezeigteGründe) gründe_.append({satz, text});
}

void Importbilanz::abgewiesen(qint64 satz, const QString& grund) {
    ++abgewiesen_;
    merken(satz, grund);
}

void Importbilanz::vermerkt(qint64 satz, const QString& hinweis) {
    ++vermerke_;
    merken(satz, hinweis);
}

QString Importbilanz::Meldung(const QString& satzwort) const {
    const QString text = QStringLiteral("%1 %2 übernommen, %3 abgewiesen.")
                             .arg(übernommen_)
                             .arg(übernommen_ == 1 ? QStringLiteral("Datensatz") : QStringLiteral("Datensätze"))
                             .arg(abgewiesen_);
    const QString gründe = Begründungen(satzwort);
    return gründe.isEmpty() ? text : text + QStringLiteral("\r\r") + gründe;
}

QString Importbilanz::Begründungen(const QString& satzwort) const {
    QStringList zeilen;
    for (const auto& [satz, grund] : gründe_) zeilen << QStringLiteral("%1 %2: %3").arg(satzwort).arg(satz).arg(grund);
    if (const qint64 weitere = abgewiesen_ + vermerke_ - gründe_.size(); weitere > 0)
        zeilen << QStringLiteral("… und %1 weitere (im Fehlerprotokoll).").arg(weitere);
    return zeilen.join(u'\r');
}

} // namespace zarfin
