// The page "Menü/Layout" of the general settings dialog: toolbar options of the
// work windows, the record-navigator colours and the saved toolbar and table
// layouts, which its buttons delete at once.
#pragma once

#include "admin/MenüLayout.h"
#include "admin/windows/OptAllg.h"

#include <QObject>
#include <map>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;

namespace zarfin {

class OptAllgMenüLayout : public QObject, public OptAllgSeite {
public:
    void aufbauen(OptAllg& fenster) override;
    void laden(OptAllg& fenster, Ladeschritt schritt) override;
    void speichern(OptAllg& fenster, Speicherschritt schritt) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void farbenZeigen();
    void farbeWählen();
    void einenLöschen(int liste);
    void alleLöschen(int liste);

    OptAllg* fenster_ = nullptr;
    std::map<int, QCheckBox*> Check1;
    QRadioButton* Option2[5] = {};
    QLabel* VideoleisteFarbe = nullptr;
    QListWidget* List1[2] = {};
    MenüLayoutWerte werte_;
};

} // namespace zarfin
