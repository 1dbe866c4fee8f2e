// The dialog "Globales Ändern": fields of every row of one table that matches
// the condition, changed with one UPDATE; its assignment list is built from a
// field and a value or written directly, and can be saved under a name.
#pragma once

#include "admin/windows/GlobaleAktion.h"

class QLineEdit;

namespace zarfin {

class GlobalesÄndern : public GlobaleAktion {
public:
    explicit GlobalesÄndern(QWidget* parent = nullptr);

    QComboBox* Combo2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPlainTextEdit* Text3 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text4 = nullptr;
    // Entry n belongs to entry n of Combo3; entry 0 ("keine") has none.
    QList<QString> GespeicherteAnweisungen;

    // The statement field's text with its lines joined by CR LF.
    QString Aktionsanweisung() const;

protected:
    void TabelleGewählt() override;
    void Ausführen() override;

private:
    void ZuweisungHinzufügen();
    void AnweisungGewählt(int eintrag);
    // The table's fields with their types, as listed.
    QList<Feld> Felder() const;
};

} // namespace zarfin
