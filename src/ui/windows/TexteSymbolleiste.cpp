#include "ui/windows/TexteSymbolleiste.h"

#include "core/ArbeitsplatzOptionen.h"
#include "platform/bars/Bar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace zarfin {

namespace {
// Design sizes are in twips; 15 twips make a pixel at 96 dpi.
QRect twips(int left, int top, int width, int height) {
    return {left / 15, top / 15, width / 15, height / 15};
}
} // namespace

TexteSymbolleiste::TexteSymbolleiste(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("TexteSymbolleiste");
    setWindowTitle("Texte für Symbolleiste ändern");
    setFixedSize(6530 / 15, 4230 / 15 - 25);
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setGeometry(twips(72, 300, 4668, 2090));
    Command1 = new QPushButton("Schließen", this);
    Command1->setObjectName("Command1");
    Command1->setGeometry(twips(4920, 300, 1464, 435));
    for (int i = 0; i < 2; ++i) {
        MskInp[i] = new QLineEdit(this);
        MskInp[i]->setObjectName(QString("MskInp%1").arg(i));
    }
    MskInp[0]->setGeometry(twips(60, 2850, 4720, 430));
    MskInp[1]->setGeometry(twips(60, 3670, 6340, 430));
    auto label = [this](const QString& text, int top) {
        auto* l = new QLabel(text, this);
        l->move(4, top / 15 - 18);
    };
    label("Schaltfläche", 300);
    label("Text", 2850);
    label("Quickinfo", 3670);

    QFont schrift = font();
    if (!SymbolleistenSchrift.name.isEmpty()) schrift.setFamily(SymbolleistenSchrift.name);
    if (SymbolleistenSchrift.punkte > 0) schrift.setPointSizeF(SymbolleistenSchrift.punkte);
    for (QWidget* w : findChildren<QWidget*>())
        w->setFont(schrift);

    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(List1, &QListWidget::currentRowChanged, this, &TexteSymbolleiste::List1_Click);
    connect(MskInp[0], &QLineEdit::textChanged, this, [this] { MskInp_Change(0); });
    connect(MskInp[1], &QLineEdit::textChanged, this, [this] { MskInp_Change(1); });
}

void TexteSymbolleiste::Datenband(bars::Bar& bar, const QString& band) {
    mBereit = false;
    mBar = &bar;
    mBand = band;
    List1->clear();
    if (bars::Band* b = bar.band(band))
        for (const bars::Tool& t : b->tools)
            if (t.kind != bars::ToolKind::Separator) List1->addItem(t.name);
    if (List1->count() > 0) List1->setCurrentRow(0);
    mBereit = true;
}

void TexteSymbolleiste::List1_Click() {
    mBereit = false;
    bars::Band* b = mBar ? mBar->band(mBand) : nullptr;
    QListWidgetItem* eintrag = List1->currentItem();
    const bars::Tool* tool = b && eintrag ? b->tool(eintrag->text()) : nullptr;
    MskInp[0]->setText(tool ? tool->caption : QString());
    MskInp[1]->setText(tool ? tool->toolTip : QString());
    mBereit = true;
}

void TexteSymbolleiste::MskInp_Change(int Index) {
    if (!mBereit) return;
    bars::Band* b = mBar ? mBar->band(mBand) : nullptr;
    QListWidgetItem* eintrag = List1->currentItem();
    bars::Tool* tool = b && eintrag ? b->tool(eintrag->text()) : nullptr;
    if (!tool) return;
    if (Index == 0)
        tool->caption = MskInp[0]->text();
    else
        tool->toolTip = MskInp[1]->text();
    mBar->recalcLayout();
}

void TexteSymbolleiste::keyPressEvent(QKeyEvent* event) {
    // Enter moves on like Tab except on a button, where it presses it.
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    if (enter) {
        Command1->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void TexteSymbolleiste::Zeigen(bars::Bar& bar, const QString& band) {
    TexteSymbolleiste dialog;
    dialog.Datenband(bar, band);
    dialog.exec();
    bar.recalcLayout();
}

} // namespace zarfin
