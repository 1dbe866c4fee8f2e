/*
 * Shows a text in an editor and writes it to a file on request. The caller hands in text, file
 * name and title through the setters before running the dialog. The text is held twice, in the
 * editor for display and in text_ for the file, so typing in the editor does not reach the file.
 * "Weiter" closes the dialog, while "Speichern" leaves it open.
 */
#include "shell/windows/TextAnzeige.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/FensterPosition.h"
#include "platform/bars/Band.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/Programmstart.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zarfin {

TextAnzeige::TextAnzeige(QWidget* parent) : QDialog(parent) {
    setObjectName("TextAnzeige");
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Datenauslagern", "32.ico")));
    auto* layout = new QVBoxLayout(this);
    TDBText1 = new QPlainTextEdit(this);
    TDBText1->setObjectName("TDBText1");
    // Tab moves on to the buttons instead of inserting a tab character into the text.
    TDBText1->setTabChangesFocus(true);
    // Only the font family is taken over; with no name set the editor keeps its default font.
    if (!BildschirmSchrift.name.isEmpty()) TDBText1->setFont(QFont(BildschirmSchrift.name));
    layout->addWidget(TDBText1);
    auto* knöpfe = new QHBoxLayout;
    auto* weiter = new QPushButton("Weiter", this);
    weiter->setObjectName("Weiter");
    auto* speichern = new QPushButton("Speichern", this);
    speichern->setObjectName("Speichern");
    knöpfe->addStretch();
    knöpfe->addWidget(weiter);
    knöpfe->addWidget(speichern);
    layout->addLayout(knöpfe);
    connect(weiter, &QPushButton::clicked, this, &QDialog::accept);
    connect(speichern, &QPushButton::clicked, this, &TextAnzeige::Speichern);
    FensterPosition(this, false, false, 80);
}

// Sets both copies together, so that what is shown at first is what Speichern writes.
void TextAnzeige::AnzeigetextÜbergeben(const QString& text) {
    text_ = text;
    TDBText1->setPlainText(text);
}

void TextAnzeige::Speichern() {
    // Without a file name the button does nothing and shows no message.
    if (dateiname_.isEmpty()) return;
    // Only a write that worked is confirmed; a failed one keeps the older file and says why.
    QString grund;
    if (!DateiSchreiben(dateiname_, text_, &grund)) {
        dialogs::message("Die Datei konnte nicht gespeichert werden.\r\n\r\nDateiname: " + dateiname_ +
                             "\r\nBeschreibung: " + grund,
                         dialogs::Icon::Warning, ProgrammTitel);
        return;
    }
    dialogs::message("Die Datei wurde gespeichert und steht zur Bearbeitung bereit.\r\n\r\nDateiname: " + dateiname_,
                     dialogs::Icon::None, ProgrammTitel);
}

} // namespace zarfin
