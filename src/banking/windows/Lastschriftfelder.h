// Builds the rows of the direct-debit dialogs' inputs: a label with its access
// key, the input with its status help ("Eingabefeld: " and the label), the
// check boxes under them; and reads amount and date as the user typed them.
#pragma once

#include "platform/jet/Currency.h"

#include <QDate>
#include <QString>
#include <optional>

class QCheckBox;
class QGridLayout;
class QWidget;

namespace zarfin {
namespace input {
class TDBDate;
class TDBNumber;
class TDBText;
} // namespace input

struct Lastschriftfelder {
    QWidget* dialog;
    QGridLayout* raster;
    int reihe = 0;

    // "MskText_<index>"; `länge` 0 takes any length; `format` limits the characters.
    input::TDBText* text(int index, const QString& beschriftung, int länge, const QString& format = {});
    void zeile(QWidget* feld, const QString& beschriftung, const QString& status);
    // "MskZahl" in the amount format, "Einzugs&betrag".
    input::TDBNumber* betrag();
    QCheckBox* schalter(const QString& name, const QString& text, const QString& tipp);

    // The amount or date the input holds, or what is typed while it has the focus.
    static std::optional<jet::Currency> betragVon(const input::TDBNumber* feld);
    static std::optional<QDate> datumVon(const input::TDBDate* feld);
};

} // namespace zarfin
