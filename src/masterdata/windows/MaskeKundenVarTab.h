// The layout dialog of a person's variable table: the grid's title, the six
// field captions and their hide boxes. "Speichern" stores the layout under the
// settings key it was given; the caller applies the stored layout afterwards.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;

namespace zarfin {

class MaskeKundenVarTab : public QDialog {
    Q_OBJECT
public:
    explicit MaskeKundenVarTab(QWidget* parent = nullptr);

    // The settings key and the current layout text.
    void daten(const QString& Speichertext, const QString& AktTexte);

    std::array<QLineEdit*, 7> MskText{}; // 0 the title, 1 to 6 the captions
    std::array<QCheckBox*, 6> Check1{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void speichern();

    QString speichertext_;
};

} // namespace zarfin
