// The folder tree of the import dialogs (in place of a drive and a folder
// list): the file system's folders from its root; a click or Enter on a folder
// chooses it at once.
#pragma once

#include <QTreeView>

class QFileSystemModel;

namespace zarfin {

class Ordnerbaum : public QTreeView {
    Q_OBJECT
public:
    explicit Ordnerbaum(QWidget* parent = nullptr);

    QString Ordner() const { return ordner_; }
    // Shows the folder without announcing it.
    void setOrdner(const QString& ordner);

signals:
    void ordnerAngeklickt(const QString& ordner);

private:
    QFileSystemModel* modell_;
    QString ordner_;
};

} // namespace zarfin
