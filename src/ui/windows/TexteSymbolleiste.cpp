/*
 * Edits the captions and tool tips of one band's tools directly in the bar's own data: a list row
 * picks a tool, two text fields show its values, and typing writes them back at once. Rows carry
 * the tool's name, and the tool is looked up again by that name for each selection and each edit,
 * so no tool pointer is kept. mBereit tells typing from filling: while it is false, a text change
 * leaves the tool alone. Datenband has to run before the dialog is shown.
 */
#include "ui/windows/TexteSymbolleiste.h"

#include "core/ArbeitsplatzOptionen.h"
#include "core/windows/EnterAlsTab.h"
#include "platform/bars/Bar.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zarfin {

TexteSymbolleiste::TexteSymbolleiste(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("TexteSymbolleiste");
    setWindowTitle("Texte für Symbolleiste ändern");
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    Command1 = new QPushButton("Schließen", this);
    Command1->setObjectName("Command1");
    for (int i = 0; i < 2; ++i) {
        MskInp[i] = new QLineEdit(this);
        MskInp[i]->setObjectName(QString("MskInp%1").arg(i));
    }
    auto* raster = new QGridLayout(this);
    raster->addWidget(new QLabel("Schaltfläche", this), 0, 0);
    raster->addWidget(List1, 1, 0);
    raster->addWidget(Command1, 1, 1, Qt::AlignTop);
    raster->addWidget(new QLabel("Text", this), 2, 0);
    raster->addWidget(MskInp[0], 3, 0);
    raster->addWidget(new QLabel("Quickinfo", this), 4, 0);
    raster->addWidget(MskInp[1], 5, 0, 1, 2);
    resize(440, 300);

    QFont schrift = font();
    if (!SymbolleistenSchrift.name.isEmpty()) schrift.setFamily(SymbolleistenSchrift.name);
    if (SymbolleistenSchrift.punkte > 0) schrift.setPointSizeF(SymbolleistenSchrift.punkte);
    // Runs after all widgets exist, so the labels, which no member holds, are reached too; a
    // widget created below this loop would miss the font.
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(schrift);

    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(List1, &QListWidget::currentRowChanged, this, &TexteSymbolleiste::List1_Click);
    connect(MskInp[0], &QLineEdit::textChanged, this, [this] { MskInp_Change(0); });
    connect(MskInp[1], &QLineEdit::textChanged, this, [this] { MskInp_Change(1); });
}

namespace {
// The list shows captions, or the name of a tool whose caption is empty.
void eintragBeschriften(QListWidgetItem* eintrag, const bars::Tool& t) {
    // The ampersands are removed from a copy: "&Drucken" is listed as "Drucken" while the tool
    // keeps its mnemonic.
    eintrag->setText(t.caption.isEmpty() ? t.name : QString(t.caption).remove('&'));
}
} // namespace

void TexteSymbolleiste::Datenband(bars::Bar& bar, const QString& band) {
    mBereit = false;
    // Only the address is kept, so the bar must live as long as the dialog uses it.
    mBar = &bar;
    mBand = band;
    List1->clear();
    if (bars::Band* b = bar.band(band))
        for (const bars::Tool& t : b->tools)
            if (t.kind != bars::ToolKind::Separator) {
                // The list shows captions; the tool is found by its name.
                auto* eintrag = new QListWidgetItem(List1);
                eintrag->setData(Qt::UserRole, t.name);
                eintragBeschriften(eintrag, t);
            }
    // Selecting the row emits currentRowChanged, and List1_Click then fills both fields.
    if (List1->count() > 0) List1->setCurrentRow(0);
    mBereit = true;
}

void TexteSymbolleiste::List1_Click() {
    // setText emits textChanged; without the flag, merely selecting a tool would write its texts
    // back and lay the bar out again.
    mBereit = false;
    bars::Band* b = mBar ? mBar->band(mBand) : nullptr;
    QListWidgetItem* eintrag = List1->currentItem();
    const bars::Tool* tool = b && eintrag ? b->tool(eintrag->data(Qt::UserRole).toString()) : nullptr;
    MskInp[0]->setText(tool ? tool->caption : QString());
    MskInp[1]->setText(tool ? tool->toolTip : QString());
    mBereit = true;
}

void TexteSymbolleiste::MskInp_Change(int Index) {
    if (!mBereit) return;
    bars::Band* b = mBar ? mBar->band(mBand) : nullptr;
    QListWidgetItem* eintrag = List1->currentItem();
    bars::Tool* tool = b && eintrag ? b->tool(eintrag->data(Qt::UserRole).toString()) : nullptr;
    if (!tool) return;
    if (Index == 0) {
        tool->caption = MskInp[0]->text();
        // The row follows the typing; once the caption is emptied it shows the tool's name.
        eintragBeschriften(eintrag, *tool);
    } else
        tool->toolTip = MskInp[1]->text();
    mBar->recalcLayout();
}

void TexteSymbolleiste::keyPressEvent(QKeyEvent* event) {
    // Enter moves on like Tab except on a button, where it closes the window.
    if (IstEnter(event)) {
        if (qobject_cast<QPushButton*>(focusWidget())) Command1->click();
        else focusNextChild();
        return;
    }
    // QDialog would close on Escape; the key is dropped here.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void TexteSymbolleiste::Zeigen(bars::Bar& bar, const QString& band) {
    TexteSymbolleiste dialog(QApplication::activeWindow()); // centred on the window it serves
    dialog.Datenband(bar, band);
    dialog.exec();
    bar.recalcLayout();
}

} // namespace zarfin
