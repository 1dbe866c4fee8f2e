/*
 * Shows the folders of the file system as a tree and reports the user's choice by signal, while a
 * folder set from code is shown silently.
 */
#include "exchange/windows/Ordnerbaum.h"

#include "core/DateiHilfen.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

namespace zarfin {

Ordnerbaum::Ordnerbaum(QWidget* parent) : QTreeView(parent), modell_(new QFileSystemModel(this)) {
    setAccessibleName("Verzeichnis");
    modell_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modell_->setRootPath(QDir::rootPath());
    setModel(modell_);
    for (int s = 1; s < modell_->columnCount(); ++s) hideColumn(s);
    header()->hide();
    setMinimumWidth(260);
    const auto wählen = [this](const QModelIndex& index) {
        ordner_ = modell_->filePath(index);
        emit ordnerAngeklickt(ordner_);
    };
    // The model reads folders in the background: the chosen one comes into view once its parents are read.
    connect(modell_, &QFileSystemModel::directoryLoaded, this, [this] {
        if (currentIndex().isValid()) scrollTo(currentIndex());
    });
    connect(this, &QTreeView::clicked, this, wählen);
    // A double click can raise both signals, so receivers must cope with the same folder being
    // announced twice.
    connect(this, &QTreeView::activated, this, wählen);
}

void Ordnerbaum::setOrdner(const QString& ordner) {
    ordner_ = ordner;
    const QModelIndex index = modell_->index(DateisystemPfad(ordner));
    // A path the model cannot find leaves the tree's selection unchanged, yet ordner_ already
    // holds the new value.
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace zarfin
