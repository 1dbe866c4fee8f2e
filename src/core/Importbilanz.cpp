/*
 * Counts the records of an import and collects the reasons for refusals and notes. Both kinds of
 * reason run through one routine, which fills the short list for the message and then either logs
 * the reason at once or adds it to a count for its kind. Those counts reach the error log only
 * when the message or its reasons are asked for, so an import has to end with one of these calls.
 */
#include "core/Importbilanz.h"

#include "platform/log/ErrorLog.h"

#include <QStringList>
#include <algorithm>

namespace zarfin {

namespace {
QString bereichImLog(const QString& bereich) { return bereich.isEmpty() ? QStringLiteral("Import") : bereich; }
} // namespace

void Importbilanz::merken(qint64 satz, const QString& text, const QString& art) {
    // The caller has already raised its counter, so one is taken off to get the reasons before
    // this one. The 50th sees 49 and is logged singly; the 51st sees 50 and is counted by kind.
    const qint64 bisher = abgewiesen_ + vermerke_ - 1;
    if (gründe_.size() < GezeigteGründe) gründe_.append({satz, text});
    if (bisher < ProtokollierteGründe) {
        errorlog::note(bereichImLog(bereich_), 0, QStringLiteral("Satz %1: %2").arg(satz).arg(text));
        return;
    }
    const QString artText = art.isEmpty() ? text : art;
    // A linear search keeps the kinds in the order they were met. Without an `art` the full text
    // is the kind, so reasons that quote record values each get an entry of their own.
    auto gleich = std::find_if(arten_.begin(), arten_.end(), [&](const Art& a) { return a.text == artText; });
    if (gleich == arten_.end()) gleich = arten_.insert(arten_.end(), Art{artText, 0, satz, satz});
    ++gleich->anzahl;
    gleich->letzter = satz;
    // A reason arriving after a summary makes the next request write the lines again, with the
    // totals since the start.
    zusammengefasst_ = false;
}

void Importbilanz::zusammenfassen() const {
    // Keeps a second request for the message from doubling the log lines; the flag is mutable
    // because those requests are const.
    if (zusammengefasst_) return;
    zusammengefasst_ = true;
    for (const Art& a : arten_)
        errorlog::note(bereichImLog(bereich_), 0,
                       QStringLiteral("%1 weitere Sätze (erster Satz %2, letzter Satz %3): %4")
                           .arg(a.anzahl)
                           .arg(a.erster)
                           .arg(a.letzter)
                           .arg(a.text));
}

void Importbilanz::abgewiesen(qint64 satz, const QString& grund, const QString& art) {
    ++abgewiesen_;
    merken(satz, grund, art);
}

void Importbilanz::vermerkt(qint64 satz, const QString& hinweis, const QString& art) {
    ++vermerke_;
    merken(satz, hinweis, art);
}

QString Importbilanz::Feldgrund(const QString& feld, const QString& wert, const QString& fehlertext) {
    // All three texts go in with one arg call, so a "%1" inside a field's value is not taken for a
    // placeholder.
    return QStringLiteral("Feld %1, Wert „%2“: %3").arg(feld, wert, fehlertext);
}

QString Importbilanz::Feldart(const QString& feld, const QString& fehlertext) {
    return QStringLiteral("Feld %1: %2").arg(feld, fehlertext);
}

QString Importbilanz::Meldung(const QString& satzwort) const {
    const QString text = QStringLiteral("%1 %2 übernommen, %3 abgewiesen.")
                             .arg(übernommen_)
                             .arg(übernommen_ == 1 ? QStringLiteral("Datensatz") : QStringLiteral("Datensätze"))
                             .arg(abgewiesen_);
    // Asking for the reasons also writes the pending log summary, even where the text comes back
    // empty.
    const QString gründe = Begründungen(satzwort);
    return gründe.isEmpty() ? text : text + QStringLiteral("\r\r") + gründe;
}

QString Importbilanz::Begründungen(const QString& satzwort) const {
    zusammenfassen();
    QStringList zeilen;
    for (const auto& [satz, grund] : gründe_) zeilen << QStringLiteral("%1 %2: %3").arg(satzwort).arg(satz).arg(grund);
    const qint64 alle = abgewiesen_ + vermerke_;
    // With 7 reasons, 5 are listed and 2 reported as further ones, all of them logged singly. With
    // 60, the line names 55 and says that only the first 50 stand singly in the log.
    if (const qint64 weitere = alle - gründe_.size(); weitere > 0) {
        if (alle <= ProtokollierteGründe)
            zeilen << QStringLiteral("… und %1 weitere (im Fehlerprotokoll).").arg(weitere);
        else
            zeilen << QStringLiteral("… und %1 weitere (im Fehlerprotokoll: die ersten %2 einzeln, "
                                     "die übrigen nach Grund gezählt).")
                          .arg(weitere)
                          .arg(ProtokollierteGründe);
    }
    return zeilen.join(u'\r');
}

} // namespace zarfin
