// The window side of Fortschritt, for every long run a window starts: imports,
// statistics, batch invoicing, printing lists, opening a database. Create one
// for the run and hand it to the logic:
//   Fensterfortschritt fortschritt(Fensterfortschritt::Abbruch::Escape);
//   const Ergebnis e = ArtikelImportieren(datei, einstellungen, fortschritt);
// Each report shows its text in the status band (the main window's status help
// unless the window passes its own) and repaints; meanwhile all user input is
// dropped, except Escape where the run offers cancelling and clicks on the
// window's own stop button. Reports may come per record: the pause to repaint
// happens at most every few hundredths of a second. A share reported with
// anteil shows in the window's progress bar. When the object goes, the
// input that came since the last pause is dropped too.
#pragma once

#include "database/Fortschritt.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <functional>

class QAbstractButton;

namespace zarfin {

class Fensterfortschritt : public Fortschritt {
public:
    enum class Abbruch { Keiner, Escape };
    using Anzeige = std::function<void(const QString& text)>;

    explicit Fensterfortschritt(Abbruch abbruch = Abbruch::Keiner, Anzeige anzeige = {});
    ~Fensterfortschritt() override;
    Fensterfortschritt(const Fensterfortschritt&) = delete;
    Fensterfortschritt& operator=(const Fensterfortschritt&) = delete;

    void melden(const QString& text = {}) override;
    bool abbruchGewünscht() override;
    // Shown in the bar given with `balken`, repainted at each whole per cent.
    void anteil(qint64 erledigt, qint64 gesamt) override;

    // The window's progress bar (range 0 to 100) that shows the share.
    void balken(QProgressBar* balken) { balken_ = balken; }

    // A button of the window that stops the run: its clicks get through, and a
    // click asks to stop.
    void abbruchKnopf(QAbstractButton* knopf);
    // Asks to stop, as Escape does.
    void abbrechen() { abbruch_ = true; }

private:
    void pausieren(bool sofort);

    Abbruch erlaubt_;
    Anzeige anzeige_;
    QPointer<QAbstractButton> knopf_;
    QPointer<QProgressBar> balken_;
    QMetaObject::Connection knopfVerbindung_;
    QElapsedTimer seitPause_;
    QString offenerText_;
    bool abbruch_ = false;
    bool pausiert_ = false;
};

} // namespace zarfin
