// How long work tells how far it has come without knowing who shows it. Logic
// reports between steps; a window turns the report into painting (status band,
// its own controls) and answers whether the user asked to stop. Logic never runs
// the event loop itself, so no click can re-enter it halfway.
#pragma once

#include <QString>

namespace zarfin {

class Fortschritt {
public:
    virtual ~Fortschritt() = default;
    // Between two steps; `text` says what is being done (empty: the shown text stays).
    virtual void melden(const QString& text = {}) = 0;
    // True once the user asked to stop; a loop that can stop ends at its next check.
    virtual bool abbruchGewünscht() { return false; }
    // How far the work has come: `erledigt` of `gesamt` (records, bytes read);
    // a window shows it as a share in its progress bar.
    virtual void anteil(qint64 erledigt, qint64 gesamt) {
        (void)erledigt;
        (void)gesamt;
    }
};

// Shows nothing and never stops: for work that no window watches.
Fortschritt& OhneFortschritt();

} // namespace zarfin
