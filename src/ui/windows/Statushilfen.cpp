/*
 * Shows a help text whenever a registered control gets the focus. One event filter per call of
 * StatushilfenAnmelden holds the texts by control and watches them all.
 */
#include "ui/windows/Statushilfen.h"

#include "database/DatenbankDienste.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QWidget>

namespace zarfin {

namespace {

class StatushilfeFilter : public QObject {
public:
    StatushilfeFilter(QObject* besitzer, StatushilfeAusgabe ziel) : QObject(besitzer), ziel_(std::move(ziel)) {}
    void hinzufügen(QWidget* widget, const QString& text) {
        texte_.insert(widget, text);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override {
        if (ereignis->type() == QEvent::FocusIn) {
            const auto text = texte_.constFind(objekt);
            if (text != texte_.cend()) ziel_ ? ziel_(*text) : HilfeZeigen(*text);
        }
        // The event is never consumed, so the control and other filters still see it.
        return false;
    }

private:
    StatushilfeAusgabe ziel_;
    QHash<QObject*, QString> texte_;
};

} // namespace

void StatushilfenAnmelden(QObject* besitzer, const QList<QPair<QWidget*, QString>>& texte, StatushilfeAusgabe ziel) {
    // Passing besitzer as QObject parent hands over ownership; nothing else keeps or deletes the
    // filter.
    auto* filter = new StatushilfeFilter(besitzer, std::move(ziel));
    for (const auto& [widget, text] : texte) filter->hinzufügen(widget, text);
}

} // namespace zarfin
