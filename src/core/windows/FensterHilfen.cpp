/*
 * Fills a choice list only when it is first used. KontakteAuswahlFüllen empties the list and
 * attaches a filter object, which waits for focus or a mouse press, loads the values and then
 * removes itself.
 */
#include "core/windows/FensterHilfen.h"

#include "core/Nachschlagen.h"

#include <QComboBox>
#include <QEvent>
#include <QSignalBlocker>

namespace zarfin {

namespace {

class AuswahlBeiBedarf final : public QObject {
public:
    AuswahlBeiBedarf(QComboBox& auswahl, const QString& feld) : QObject(&auswahl), feld_(feld) {
        auswahl.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() != QEvent::FocusIn && ereignis->type() != QEvent::MouseButtonPress) return false;
        auto& auswahl = static_cast<QComboBox&>(*objekt);
        // Removed before the filling, so that a click and the focus it brings cannot load the
        // values twice.
        auswahl.removeEventFilter(this);
        const QString text = auswahl.currentText();
        {
            // The first value added would become the shown text; the window must not take it for an edit.
            const QSignalBlocker still(&auswahl);
            auswahl.addItems(KontakteAuswahlWerte(feld_));
            // findText gives -1 for a text not among the values, which selects no row; setEditText
            // then puts that text back into an editable choice.
            auswahl.setCurrentIndex(auswahl.findText(text, Qt::MatchExactly));
            auswahl.setEditText(text);
        }
        // Deleted later, as the object is still running its own eventFilter. The false below lets
        // the click or focus reach the choice as usual.
        deleteLater();
        return false;
    }

private:
    QString feld_;
};

} // namespace

void KontakteAuswahlFüllen(QComboBox& auswahl, const QString& feld) {
    auswahl.clear();
    for (QObject* kind : auswahl.children())
        if (auto* früher = dynamic_cast<AuswahlBeiBedarf*>(kind)) delete früher;
    // The choice owns the filter as its child, so an unused one goes with it.
    new AuswahlBeiBedarf(auswahl, feld);
}

} // namespace zarfin
