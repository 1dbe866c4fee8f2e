// The engine's designer: the page with its objects, objects added, moved and
// resized with the mouse, expressions edited beside the list of the defined
// variables and fields, fonts, a live preview with the sample data, and saving.
#pragma once

#include "platform/report/Engine.h"
#include "platform/report/Project.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace zarfin::report {

class DesignCanvas;

class Designer : public QDialog {
    Q_OBJECT
public:
    // A missing project file starts as a new project of the kind.
    Designer(int kind, QString file, const QList<Definition>& definitions, QWidget* parent = nullptr);
    ~Designer() override;

    Project& project() { return project_; }
    int selected() const { return selected_; }
    void select(int index);
    void addObject(LayoutObject::Type type);
    void removeSelected();
    bool save();
    bool modified() const { return modified_; }
    DesignCanvas* canvas() const { return canvas_; }
    // The page rendered with the sample data, as the canvas shows it.
    RenderedPages samplePages() const;

    void changed();   // the canvas moved or resized an object

protected:
    void reject() override;

private:
    void loadSelected();
    void storeSelected();
    void chooseFont();

    Project project_;
    QString file_;
    QList<Definition> definitions_;
    int selected_ = -1;
    bool modified_ = false;
    bool loading_ = false;
    DesignCanvas* canvas_;
    QListWidget* objekte_;
    QListWidget* namen_;
    QPlainTextEdit* zeilen_;
    QLineEdit* bedingung_;
    QDoubleSpinBox* folgeOben_;
    QLineEdit* beschreibung_;
    QLabel* fehler_;
};

// The page at a fixed scale; objects are picked, dragged and resized by their
// lower right corner.
class DesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignCanvas(Designer& designer);
    static constexpr double pixelsPerMm = 3;
    QPoint toPixels(QPointF mm) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    QSize sizeHint() const override;

private:
    Designer& designer_;
    enum class Drag { None, Move, Resize } drag_ = Drag::None;
    QPointF start_;
    QRectF startRect_;
};

} // namespace zarfin::report
