// The export dialog "Datenexport": the rows a list or history shows written
// into a file. The caller sets the data and its context, shows the dialog
// modally and discards it; the dialog remembers the file name per context.
// Only the page "Text" writes files; the page "Jet-Formate" (the engine's own
// text, Excel and HTML writers) is not offered by our database engine.
#pragma once

#include "platform/jet/Recordset.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zarfin {

class Datenexport : public QDialog {
    Q_OBJECT
public:
    explicit Datenexport(QWidget* parent = nullptr);
    ~Datenexport() override;

    // The SQL text behind the caller's list and a recordset of it, which the
    // dialog closes. The text serves only the engine's own writers.
    void rsdaten(const QString& RecSource, const jet::Recordset& RecSet);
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
    void ok();

    jet::Recordset exportRecordset_;
    QString speicherText_;
    bool geladen_ = false;
};

} // namespace zarfin
