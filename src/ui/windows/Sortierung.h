// "Erweiterte Sortierung": the list window's sort over several columns, each
// ascending or descending. Takes the list's recordset and its sort list and
// gives back the new sort list; it queries nothing itself.
#pragma once

#include "platform/jet/Recordset.h"
#include "ui/Sortierauswahl.h"

#include <QDialog>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace zarfin {

class Sortierung : public QDialog {
    Q_OBJECT
public:
    explicit Sortierung(QWidget* parent = nullptr);

    void Einstellung(const jet::Recordset& RecSet, const QFont& AktFnt, const QString& AktSortierung);
    // The new sort list after "&OK", the old one after a cancel; trimmed.
    QString ErweiterteSortierung() const;
    bool SortAbbruch() const { return sortAbbruch_; }

    QListWidget* List1[2] = {};
    QRadioButton* Option1[2] = {};
    QPushButton* Command1[4] = {};
    QLabel* msb = nullptr;

    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void ListenZeigen(int verfügbarZeile, int sortierZeile);
    void FeldHinzufügen();
    void Command1_Click(int index);

    std::optional<Sortierauswahl> auswahl_;
    QString alteSortierung_, neueSortierung_;
    bool sortAbbruch_ = true;
};

} // namespace zarfin
