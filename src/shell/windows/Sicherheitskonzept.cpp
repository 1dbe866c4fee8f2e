/*
 * Lets the user set how backups are kept and put an existing backup in place of the current
 * database. The constructor fills the controls from the program-wide settings and lists the
 * backups found for the open database. Both buttons lead to commask_Click: closing writes the
 * settings back, while restoring uses the selected row and leaves the settings alone. The link
 * between the two parts is the row number, which is the same in the list box and in
 * Sicherheitskopienliste_.
 */
#include "shell/windows/Sicherheitskonzept.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "database/DatenbankZustand.h"
#include "database/Feldbereiche.h"
#include "platform/bars/Band.h"
#include "platform/input/windows/TDBNumber.h"
#include "platform/jet/Constants.h"
#include "shell/Programmstart.h"
#include "shell/Sicherheitskopien.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zarfin {

namespace {
// Each entry is one line of the explanation, and the empty ones become blank lines. Where no comma
// follows a literal, it continues in the next one, so a comma added there would break the sentence
// in two.
const char* const kErklärung[] = {
    "Beachten Sie bitte, dass durch das Umkopieren die folgenden Aktionen passieren:",
    "",
    "1. Zuerst wird die aktuelle Datenbank umbenannt.",
    "2. Dann wird die ausgewählte Sicherheitskopie in den Namen der aktuellen Datenbank umkopiert bzw. "
    "entpackt.",
    "3. Als letzte Aktion wird die alte bzw. jetzt neue Datenbank geöffnet.",
    "",
    "Sie sollten diese Aktion nur dann durchführen, wenn akute Probleme bestehen oder Sie bewusst auf einen "
    "älteren Datenstand zurückkehren möchten.",
    "",
    "Beachten Sie auch die Ausführungen im Handbuch bzw. der F1-Hilfe zu diesem Thema.",
};
} // namespace

Sicherheitskonzept::Sicherheitskonzept(QWidget* parent) : QDialog(parent) {
    setObjectName("Sicherheitskonzept");
    setWindowTitle(QStringLiteral("Erweitertes Sicherheitskonzept"));
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Sicherheit", "32.ico")));

    C1Elastic1_1 = new QGroupBox(QStringLiteral("Einstellungen"), this);
    C1Elastic1_1->setObjectName("C1Elastic1_1");
    Option1_1 = new QRadioButton(QStringLiteral("Erweitertes Sicherheitskonzept verwenden, und zwar für"),
                                 C1Elastic1_1);
    Option1_1->setObjectName("Option1_1");
    Option1_0 =
        new QRadioButton(QStringLiteral("Erweitertes Sicherheitskonzept nicht verwenden"), C1Elastic1_1);
    Option1_0->setObjectName("Option1_0");
    Tage = new input::TDBNumber(C1Elastic1_1);
    Tage->setObjectName("Tage");
    Tage->setEditFormat("##0");
    // 0 keeps every backup: it says so rather than showing nothing.
    Tage->setDisplayFormat("##0 Tage;;\"unbegrenzt\"");
    Tage->setToolTip(QStringLiteral("Sicherheitskopien für maximal Tage anwenden"));
    Tage->setAccessibleName(QStringLiteral("Kopien"));
    // The limits come from the database field's range, so the input cannot take a number that the
    // field has no room for.
    const Feldbereich tage = FeldbereichVon(QStringLiteral("SicherheitskopieTage"), jet::dbInteger);
    Tage->setRange(tage.min, tage.max);
    auto* kopien = new QLabel(QStringLiteral("&Kopien"), C1Elastic1_1);
    // With the label as buddy, Alt+K leads to the number input, which cannot carry a shortcut of
    // its own.
    kopien->setBuddy(Tage);
    auto* einstellungen = new QGridLayout(C1Elastic1_1);
    einstellungen->addWidget(Option1_1, 0, 0);
    einstellungen->addWidget(kopien, 0, 1);
    einstellungen->addWidget(Tage, 0, 2);
    einstellungen->addWidget(Option1_0, 1, 0, 1, 3);

    C1Elastic1_2 = new QGroupBox(QStringLiteral("Auf eine vorhandene Sicherheitskopie zurücksetzen"), this);
    C1Elastic1_2->setObjectName("C1Elastic1_2");
    List1 = new QListWidget(C1Elastic1_2);
    List1->setObjectName("List1");
    QStringList erklärung;
    for (const char* zeile : kErklärung)
        erklärung << QString::fromUtf8(zeile);
    Label1 = new QLabel(erklärung.join('\n'), C1Elastic1_2);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    commask_1 = new QPushButton(QStringLiteral("Umkopieren und Öffnen"), C1Elastic1_2);
    commask_1->setObjectName("commask_1");
    auto* zurücksetzen = new QVBoxLayout(C1Elastic1_2);
    zurücksetzen->addWidget(List1);
    zurücksetzen->addWidget(Label1);
    zurücksetzen->addWidget(commask_1);

    commask_0 = new QPushButton(QStringLiteral("Schließen"), this);
    commask_0->setObjectName("commask_0");
    auto* fenster = new QVBoxLayout(this);
    fenster->addWidget(C1Elastic1_1);
    fenster->addWidget(C1Elastic1_2, 1);
    fenster->addWidget(commask_0, 0, Qt::AlignRight);

    (ErweiterteSicherungAktiv ? Option1_1 : Option1_0)->setChecked(true);
    Tage->setValue(double(SicherungsTage));
    // An emptied input keeps all, as 0 does, and shows it.
    connect(Tage, &input::TDBNumber::valueChanged, this, [this] {
        // Setting 0 may raise the signal again, but the input then has a value, so this ends after
        // one round.
        if (!Tage->value()) Tage->setValue(0.0);
    });
    // The option was checked before the connection below exists, and toggled reports only changes;
    // the starting state therefore has to be set by hand.
    Tage->setEnabled(Option1_1->isChecked());
    connect(Option1_1, &QRadioButton::toggled, Tage, &QWidget::setEnabled);

    // This placeholder takes row 0, so that row i of the list box is row i of
    // Sicherheitskopienliste_, which counts from 1.
    List1->addItem(QStringLiteral("keine Sicherheitskopie gewählt"));
    QStringList fremde;
    Sicherheitskopienliste_ = SicherheitskopienListe(DatenbankPfad, &fremde);
    // Columns 1 to 3 supply the text of the row; 1 and 2 are needed again for the restore. An
    // empty list skips the loop and leaves only the placeholder.
    for (qint64 i = 1; i <= Sicherheitskopienliste_.UpperBound(1); ++i)
        List1->addItem(SicherheitskopieText(Sicherheitskopienliste_.Value(i, 1).toString(),
                                            Sicherheitskopienliste_.Value(i, 2).toDate(),
                                            Sicherheitskopienliste_.Value(i, 3).toString()));
    // Files under a backup's name that a colleague who may not change the database put
    // there: named below the backups, never offered.
    for (const QString& fremd : std::as_const(fremde)) {
        auto* zeile = new QListWidgetItem("Keine Sicherheitskopie, nicht angeboten: " + fremd, List1);
        // Without flags the row can be neither selected nor activated.
        zeile->setFlags(Qt::NoItemFlags);
    }
    // With three backups, rows 1 to 3 enable the button; row 0 is the placeholder, and rows from 4
    // on name foreign files.
    connect(List1, &QListWidget::currentRowChanged, this, [this](int zeile) {
        commask_1->setEnabled(zeile > 0 && zeile <= Sicherheitskopienliste_.UpperBound(1));
    });
    List1->setCurrentRow(0);
    // Set explicitly, because the signal stays silent if row 0 was already the current one.
    commask_1->setEnabled(false);

    connect(commask_0, &QPushButton::clicked, this, [this] { commask_Click(0); });
    connect(commask_1, &QPushButton::clicked, this, [this] { commask_Click(1); });

    if (!VariableSchriftgröße) SchriftAnwenden(this);
    FensterPosition(this, false, false, 90);
}

// Index 0 saves the settings and closes; any other value restores the selected backup.
void Sicherheitskonzept::commask_Click(int Index) {
    if (Index == 0) {
        // A number of days the input refuses keeps the dialog open and the setting as it was.
        if (!EingabeÜbernehmen(this)) return;
        // Both settings are written only after the input was accepted, so they change together or
        // not at all. An empty number counts as 0.
        SicherungsTage = std::int16_t(Tage->value().value_or(0));
        ErweiterteSicherungAktiv = Option1_1->isChecked();
        accept();
        return;
    }
    const int zeile = List1->currentRow();
    // The same limits as for enabling the button, checked again so that the table is never read
    // outside its rows, even if the method is called without a click.
    if (zeile <= 0 || zeile > Sicherheitskopienliste_.UpperBound(1)) return;
    // The date noted at program start takes precedence; today's date serves only if none was set.
    const QDate heute = StartDatum.isValid() ? StartDatum : QDate::currentDate();
    // Only a completed restore closes the dialog, and it does so with reject because the settings
    // above were not taken over. After any other outcome the dialog stays open for another choice.
    if (SicherheitskopieZurücksetzen(Sicherheitskopienliste_.Value(zeile, 1).toString(),
                                     Sicherheitskopienliste_.Value(zeile, 2).toDate(),
                                     heute) == Rücksicherung::Erledigt)
        reject();
}

// Esc acts like "Schließen" and saves the settings. The base class would reject the dialog and
// lose the changes.
void Sicherheitskonzept::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        commask_Click(0);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace zarfin
