#include "ui/windows/Fensterfortschritt.h"

#include "database/DatenbankDienste.h"
#include "platform/system/windows/EventPump.h"

#include <QAbstractButton>
#include <algorithm>

namespace zarfin {

namespace {
// Often enough to look alive, seldom enough to cost nothing per record.
constexpr qint64 PauseAbstandMs = 40;
} // namespace

Fensterfortschritt::Fensterfortschritt(Abbruch abbruch, Anzeige anzeige)
    : erlaubt_(abbruch), anzeige_(anzeige ? std::move(anzeige) : Anzeige(&HilfeZeigen)) {}

Fensterfortschritt::~Fensterfortschritt() {
    QObject::disconnect(knopfVerbindung_);
    pausieren(true);
}

void Fensterfortschritt::melden(const QString& text) {
    if (!text.isEmpty()) offenerText_ = text;
    pausieren(false);
}

bool Fensterfortschritt::abbruchGewünscht() {
    if (erlaubt_ != Abbruch::Keiner || knopf_) pausieren(false);
    return abbruch_;
}

void Fensterfortschritt::anteil(qint64 erledigt, qint64 gesamt) {
    if (!balken_ || gesamt <= 0) return;
    const int prozent = int(std::clamp<qint64>(erledigt * 100 / gesamt, 0, 100));
    if (prozent == balken_->value()) return;
    balken_->setValue(prozent);
    // A short run would end before the next pause paints it.
    balken_->repaint();
}

void Fensterfortschritt::abbruchKnopf(QAbstractButton* knopf) {
    QObject::disconnect(knopfVerbindung_);
    knopf_ = knopf;
    if (knopf) knopfVerbindung_ = QObject::connect(knopf, &QAbstractButton::clicked, knopf, [this] { abbrechen(); });
}

void Fensterfortschritt::pausieren(bool sofort) {
    // A report from a step the pause itself ran (a timer's work) waits for the next one.
    if (pausiert_) return;
    if (!sofort && seitPause_.isValid() && seitPause_.elapsed() < PauseAbstandMs) return;
    pausiert_ = true;
    if (!offenerText_.isEmpty()) {
        anzeige_(offenerText_);
        offenerText_.clear();
    }
    if (system::pumpEvents(erlaubt_ == Abbruch::Escape, knopf_.data())) abbruch_ = true;
    seitPause_.start();
    pausiert_ = false;
}

} // namespace zarfin
