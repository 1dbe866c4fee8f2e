/*
 * Filters what is typed into a calculator's input and shows the result after each key. The event
 * filter turns a key press into one character and lets Text1_KeyPress refuse, replace or admit it;
 * the key release then evaluates the whole text. The rules for characters, line ends and results
 * come from the functions in shell/Rechner.h, while this class handles focus, buttons and the
 * hand-over of the result to the calling input.
 */
#include "shell/windows/Rechner.h"

#include "core/DateiHilfen.h"
#include "core/Ordner.h"
#include "core/windows/Eingabefelder.h"
#include "core/windows/FensterPosition.h"
#include "core/windows/TastenSenden.h"
#include "platform/bars/Band.h"
#include "platform/input/windows/TDBDate.h"
#include "shell/Rechner.h"

#include <QApplication>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace zarfin {

namespace {

// The character a key press types, as the text input receives it; Ctrl with a
// letter gives its control character. Null for keys that type nothing.
QChar getippt(const QKeyEvent& taste) {
    if (taste.key() == Qt::Key_Return || taste.key() == Qt::Key_Enter) return QChar(13);
    if (taste.key() == Qt::Key_Backspace) return QChar(8);
    // Esc belongs to the cancel button; Tab, Delete and the like type nothing.
    if (taste.key() == Qt::Key_Escape || taste.key() == Qt::Key_Tab || taste.key() == Qt::Key_Backtab ||
        taste.key() == Qt::Key_Delete)
        return {};
    // The letter's place in the alphabet is its control code: Ctrl+C gives 3, since C lies two
    // after A and 1 is added.
    if ((taste.modifiers() & Qt::ControlModifier) && taste.key() >= Qt::Key_A && taste.key() <= Qt::Key_Z)
        return QChar(char16_t(taste.key() - Qt::Key_A + 1));
    return taste.text().isEmpty() ? QChar() : taste.text()[0];
}

} // namespace

// The focused input must be noted here, before the dialog is shown and takes the focus itself.
Rechner::Rechner(QWidget* parent, QWidget* ziel) : QDialog(parent), ziel_(ziel ? ziel : QApplication::focusWidget()) {
    setObjectName("Rechner");
    setWindowTitle(QStringLiteral("Rechner"));
    setWindowIcon(QIcon(bars::iconFile(GrafikOrdner, "Rechner", "32.ico")));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName("Text1");
    // Tab moves on to the next control instead of entering a tab character.
    Text1->setTabChangesFocus(true);
    Text1->installEventFilter(this);
    C1Label1 = new QLabel(this);
    C1Label1->setObjectName("C1Label1");
    C1Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    C1Label1->setFrameShape(QFrame::StyledPanel);
    const char* texte[] = {"Abbruch", "Übernehmen", "&Neu"};
    // The position in the array is also the Index that commask_Click expects, so texts and cases
    // must keep the same order.
    for (int i = 0; i < 3; ++i) {
        commask[i] = new QPushButton(QString::fromUtf8(texte[i]), this);
        commask[i]->setObjectName(QStringLiteral("commask_%1").arg(i));
        commask[i]->setAutoDefault(false);
        connect(commask[i], &QPushButton::clicked, this, [this, i] { commask_Click(i); });
    }

    auto* raster = new QGridLayout(this);
    raster->addWidget(Text1, 0, 0, 1, 3);
    raster->addWidget(C1Label1, 1, 0, 1, 3);
    raster->addWidget(commask[1], 2, 0);
    raster->addWidget(commask[2], 2, 1);
    raster->addWidget(commask[0], 2, 2);
    raster->setRowStretch(0, 1);

    SchriftAnwenden(this);
    FensterPosition(this, false);
}

void Rechner::Übernahme(bool an) {
    // An amount is no date: a date input would only refuse the result.
    commask[1]->setEnabled(an && !qobject_cast<input::TDBDate*>(ziel_.widget()));
}

void Rechner::commask_Click(int Index) {
    switch (Index) {
    case 0: done(Rejected); break;
    case 1: {
        // Typed once the window is gone, into the input that had the focus when it opened; a
        // grid whose cell editor closed meanwhile takes the keys in its current cell.
        QTimer::singleShot(0, qApp, [ergebnis = C1Label1->text(), ziel = ziel_] {
            // Works on copies of the result and the target, because the dialog may already be
            // destroyed when the timer fires.
            ziel.zurückgeben();
            // The target can have vanished in the meantime; the result is then dropped.
            if (QWidget* feld = ziel.ziel()) TextTippen(feld, ergebnis);
        });
        done(Accepted);
        break;
    }
    case 2:
        C1Label1->clear();
        Text1->clear();
        Text1->setFocus();
        break;
    default: break;
    }
}

// Returning true keeps the key from the input, false lets the input handle it. Keys that type
// nothing, such as the arrows, go on to the base class.
bool Rechner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const QChar zeichen = getippt(*static_cast<QKeyEvent*>(event));
        if (!zeichen.isNull()) return Text1_KeyPress(zeichen);
    } else if (watched == Text1 && event->type() == QEvent::KeyRelease) {
        Text1_KeyUp();
    }
    return QDialog::eventFilter(watched, event);
}

bool Rechner::Text1_KeyPress(QChar zeichen) {
    const QChar zugelassen = RechnerZeichen(zeichen);
    // Null means the character is not allowed, so the key is swallowed.
    if (zugelassen.isNull()) return true;
    if (zugelassen == QChar(13)) {
        // No value means that Enter adds no line: the focus moves to "Übernehmen", or to "Abbruch"
        // if that is disabled.
        const std::optional<QString> text = RechnerZeilenende(Text1->toPlainText());
        if (!text) {
            (commask[1]->isEnabled() ? commask[1] : commask[0])->setFocus();
            return true;
        }
        // The text is replaced only if it changed, since setPlainText puts the cursor at the
        // start. The cursor goes back to the end because the input adds its own line break
        // afterwards.
        if (*text != Text1->toPlainText()) {
            Text1->setPlainText(*text);
            Text1->moveCursor(QTextCursor::End);
        }
        return false;
    }
    // The permitted substitute is inserted by hand, and true keeps the typed character from
    // appearing as well.
    if (zugelassen != zeichen) {
        Text1->insertPlainText(zugelassen);
        return true;
    }
    return false;
}

void Rechner::Text1_KeyUp() {
    // Evaluated on release because on the press the character is not yet in the text. An
    // expression without a result leaves the last one on show.
    if (const std::optional<QString> ergebnis = RechnerErgebnis(Text1->toPlainText())) {
        C1Label1->setText(*ergebnis);
        C1Label1->repaint();
    }
}

// Both buttons that close the dialog and Esc end up here, so the call matching the one in the
// constructor is made however the dialog ends.
void Rechner::done(int result) {
    FensterPosition(this, true);
    QDialog::done(result);
}

} // namespace zarfin
