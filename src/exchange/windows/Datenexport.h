// The export dialog "Datenexport": what a list, history, statistics or
// comparison window shows written into a file. The caller sets the data
// (a recordset with its SQL, or a grid) and its context, may then make the
// page "Jet-Formate" available or not, shows the dialog modally and discards
// it; the dialog remembers the file name per context. The page "Text" writes
// a delimited file itself; "Jet-Formate" has the engine write a text, Excel
// or HTML file from the SQL.
#pragma once

#include "exchange/JetExport.h"
#include "platform/jet/Recordset.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zarfin {
namespace grid {
class TDBGrid;
}

class Datenexport : public QDialog {
    Q_OBJECT
public:
    explicit Datenexport(QWidget* parent = nullptr);
    ~Datenexport() override;

    // The SQL text behind the caller's list and a recordset of it, which the
    // dialog closes. The text serves only the engine's own writers.
    void rsdaten(const QString& RecSource, const jet::Recordset& RecSet);
    // Grid mode: the grid's rows and columns as shown; only the page "Text".
    void GridDaten(grid::TDBGrid* Grid);
    // Set after the data, so the caller's choice wins over the dialog's own rule
    // (no crosstab, no grid, a statement with FROM).
    void JetFormateVerfügbar(bool verfügbar);
    // The context that selects the remembered file name.
    void SpeicherKontext(const QString& mSpeichertext);

    QLineEdit* Text1 = nullptr;
    QTabWidget* VideoSoftIndexTab1 = nullptr;
    std::array<QCheckBox*, 2> Check1{};
    QComboBox* Combo1 = nullptr;
    std::array<QRadioButton*, 3> Option1{};
    std::array<QPushButton*, 3> Commask{};

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void laden();
    void auswählen();
    void formatNachDatei();
    std::optional<JetExportFormat> jetFormat(const QString& ziel);
    void ok();

    jet::Recordset exportRecordset_;
    QString exportSQL_;
    grid::TDBGrid* exportGrid_ = nullptr;
    QString speicherText_;
    bool geladen_ = false;
};

} // namespace zarfin
