// The control's customise dialog: show and hide bands, move, show, hide, add and
// remove tools, rename them, and set caption position and icon size of a toolbar.
// Every change goes straight into the Bar; its texts come from the Bar's numbered texts.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace zarfin::bars {

class Bar;

class BarCustomizeDialog : public QDialog {
    Q_OBJECT
public:
    BarCustomizeDialog(Bar& bar, QWidget* parent = nullptr);
    bool modified() const { return modified_; }

private:
    void fillBands();
    void fillTools();
    void fillLibrary();
    void showTool();
    void moveTool(int step);
    void addTool();
    void removeTool();
    void changed();
    QString currentBand() const;

    Bar& bar_;
    bool modified_ = false;
    bool filling_ = false;
    QListWidget* bands_;
    QListWidget* tools_;
    QComboBox* categories_;
    QListWidget* library_;
    QLineEdit* caption_;
    QComboBox* captionPosition_;
    QCheckBox* largeIcons_;
};

} // namespace zarfin::bars
