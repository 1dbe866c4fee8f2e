// The wizard "Allgemeiner Datenimport": page 0 chooses the target table, the
// source file and its table or a saved definition, pages 1 and 2 build the
// assignments for new and for existing rows, page 3 the index and search
// field for existing rows, page 4 saves or deletes the definition and runs the
// import. A page opens once what it needs is there; the caller reopens the
// company database after the window has closed.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <memory>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zarfin {

class Importquelle;

class AllgImp : public QDialog {
    Q_OBJECT
public:
    // importformat: 1 dBASE III, 2 dBASE IV, 3 Access, 4 text file.
    explicit AllgImp(int importformat, QWidget* parent = nullptr);
    ~AllgImp() override;

    const int importformat;
    QString ImportDatei; // the source last opened with success
    QStringList GespeicherteDefinitionen;
    int Hilfethema = 181;
    bool Erledigt = false; // an import ran to its end

    QTabWidget* VideoSoftIndexTab1 = nullptr;
    std::array<QListWidget*, 2> List1{};
    std::array<QListWidget*, 6> List2{};
    std::array<QListWidget*, 2> List3{};
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    // Abbruch, Quelldatenbank wählen, hinzufügen (page 1), Weiter, Zurück,
    // hinzufügen (page 2), Speichern, Import durchführen, Löschen.
    std::array<QPushButton*, 9> commask{};

    // `gespeichert`: the path comes from a stored definition (zarfin::ImportquelleÖffnen()).
    void ImportquelleÖffnen(const QString& pfad, bool gespeichert = false);
    void ImportdefinitionSpeichernLaden(const QString& name, bool speichern);
    void commask_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* objekt, QEvent* event) override;
    void done(int result) override;

private:
    void zieltabelleGewählt();
    void quelltabelleGewählt();
    void zuweisungHinzufügen(int seite);
    void seiteGewechselt(int seite);
    void importieren();
    void definitionLöschen();
    void quelleWählen();

    std::unique_ptr<Importquelle> ziel_;
    std::unique_ptr<Importquelle> QuellDatenbank;
};

} // namespace zarfin
