// "Texte für Symbolleiste ändern": edits caption and tool tip of each tool of one
// band; every keystroke goes straight into the tool, nothing is kept or cancelled.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace zarfin {

namespace bars {
class Bar;
}

class TexteSymbolleiste : public QDialog {
    Q_OBJECT
public:
    explicit TexteSymbolleiste(QWidget* parent = nullptr);

    // The band whose tools are edited; set before the dialog is shown.
    void Datenband(bars::Bar& bar, const QString& band);

    // Shows the dialog modally for the band, then lays the bar out again.
    static void Zeigen(bars::Bar& bar, const QString& band);

    QListWidget* List1;
    QLineEdit* MskInp[2];
    QPushButton* Command1;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void List1_Click();
    void MskInp_Change(int Index);

    bars::Bar* mBar = nullptr;
    QString mBand;
    bool mBereit = false;
};

} // namespace zarfin
