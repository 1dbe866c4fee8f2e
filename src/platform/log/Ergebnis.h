// How output, export, mail, PDF finishing, posting and imports end: done,
// cancelled by the user, or failed. A failure carries a German sentence for the
// user (`grund`) and the library's or engine's own text (`detail`: libcurl,
// qpdf, libzip, SQLite ...), which the message adds below it. A cancellation is
// no failure and a failure is never shown as one: callers test the kind.
//   return Ergebnis::fehlgeschlagen("Die E-Mail konnte nicht versendet werden.", curlText);
//   if (!ergebnis.istErledigt()) return ergebnis;   // passes failure and cancel on
#pragma once

#include <QString>

namespace zarfin {

class [[nodiscard]] Ergebnis {
public:
    enum class Art { Erledigt, Abgebrochen, Fehlgeschlagen };

    static Ergebnis erledigt() { return Ergebnis(Art::Erledigt, {}, {}); }
    static Ergebnis abgebrochen() { return Ergebnis(Art::Abgebrochen, {}, {}); }
    static Ergebnis fehlgeschlagen(const QString& grund, const QString& detail = {}) {
        return Ergebnis(Art::Fehlgeschlagen, grund, detail);
    }

    Art art() const { return art_; }
    bool istErledigt() const { return art_ == Art::Erledigt; }
    bool istAbgebrochen() const { return art_ == Art::Abgebrochen; }
    bool istFehlgeschlagen() const { return art_ == Art::Fehlgeschlagen; }

    const QString& grund() const { return grund_; }
    const QString& detail() const { return detail_; }
    // The text a message box shows: the reason, and after an empty line the
    // detail when there is one; empty unless failed.
    QString meldung() const;

    bool operator==(const Ergebnis&) const = default;

private:
    Ergebnis(Art art, const QString& grund, const QString& detail) : art_(art), grund_(grund), detail_(detail) {}
    Art art_;
    QString grund_;
    QString detail_;
};

} // namespace zarfin
