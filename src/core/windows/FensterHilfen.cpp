#include "core/windows/FensterHilfen.h"

#include "core/DatensatzHilfen.h"
#include "core/Nachschlagen.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

namespace zarfin {

void KontakteAuswahlFüllen(QComboBox& auswahl, const QString& feld) {
    auswahl.clear();
    auswahl.addItems(KontakteAuswahlWerte(feld));
}

void DatensatzInZwischenablage(const QString& vorlage, const jet::Recordset& satz) {
    QClipboard* ablage = QGuiApplication::clipboard();
    ablage->clear();
    ablage->setText(DatensatzText(vorlage, satz));
}

} // namespace zarfin
