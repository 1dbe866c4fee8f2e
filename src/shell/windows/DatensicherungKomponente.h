// The backup component: a backup writes every file of the call's masks into one zip
// archive the user names; a restore lists such an archive and puts its files back
// into the folders of the call's masks. Reports its own failures.
#pragma once

#include "shell/Datensicherung.h"
#include "shell/SicherungsArchiv.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace zarfin {

class DatensicherungKomponente : public QDialog {
public:
    explicit DatensicherungKomponente(const DatensicherungAufruf& aufruf, QWidget* parent = nullptr);

    // The one call: shows the window modally; a restore asks for its archive first.
    static void Aufrufen(const DatensicherungAufruf& aufruf, QWidget* parent);

    // Restore: asks for an archive and lists its files; false when cancelled or unusable.
    bool ArchivAuswählen();

    QLabel* Hinweis;
    QTreeWidget* Dateien;
    QPushButton* ArchivWählen; // restore only
    QPushButton* Ausführen;
    QPushButton* Schließen;

private:
    void sichern();
    void zurücksichern();
    void listeZeigen();
    QString letztesArchiv() const;
    void melden(const QString& text, bool fehler);

    DatensicherungAufruf aufruf_;
    QList<DateiMaske> masken_;
    QList<SicherungsDatei> dateien_;
    QString archiv_;
};

} // namespace zarfin
