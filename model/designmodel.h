#pragma once

#include "model/facecatalogue.h"
#include "model/presets.h"
#include "model/sealdesign.h"
#include "model/sealkind.h"
#include "model/sealtemplate.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <optional>

namespace veve {

/// Who wrote a choice: only a selection made by the user runs the choice's change reaction.
enum class WriteOrigin { Program, User };

/// The designer's design: the parameters, the seal kind, the figure picture and the kind
/// menu's check marks, with the change reactions that tie them together. Every change asks
/// for one render pass; inside a batch the requests are swallowed and the batch ends with
/// exactly one.
class DesignModel : public QObject {
    Q_OBJECT
public:
    explicit DesignModel(FaceCatalogue faces, QObject* parent = nullptr);

    const SealDesign& design() const { return design_; }
    const FaceCatalogue& faces() const { return faces_; }

    /// Millimetres per screen pixel; presets are converted with it.
    double mmPerPixel() const { return mmPerPixel_; }
    void setMmPerPixel(double mm) { mmPerPixel_ = mm; }

    // Writes. Each returns whether the held value changed; a change notifies once and runs
    // the parameter's change reaction.
    bool writeNumber(Param p, double v);
    bool writeNumberText(Param p, const QString& text); ///< unreadable text: the lower bound
    bool writeChoice(Param p, int item, WriteOrigin origin = WriteOrigin::Program);
    bool writeFace(Param p, const QString& name); ///< a name the catalogue lacks: empty
    bool writeText(Param p, const QString& text);

    int drawStyle() const { return drawStyle_; }
    /// Sets the kind without a preset (a stored design, the command line).
    void setDrawStyle(int style);

    const QImage& figure() const { return figure_; }
    void setFigure(const QImage& picture);

    /// Runs a kind entry of the options menu: kind, figure choice, preset, one pass.
    void chooseKind(KindItem item);
    /// Writes a preset's values in canonical order, lengths converted with mmPerPixel (see
    /// PresetValue); a text the values leave out is cleared, any other parameter is kept.
    void applyPreset(const std::vector<PresetValue>& values);

    /// Runs a template's kind entry and writes its values over the preset (lengths in
    /// millimetres; a text it leaves out is cleared), all in one pass. Until another kind or a
    /// stored design replaces it, the template keeps its ring text inside its span: a change of
    /// that text, its height or its ring sets the span and the width again.
    void applyTemplate(const SealTemplate& t);
    /// The template the design was made from; none once a kind or a stored design replaced it.
    const SealTemplate* activeTemplate() const { return template_; }
    /// Whether the template still sets the ring text's span and width (a write of either by
    /// hand takes them over).
    bool ringFitted() const { return template_ && template_->ring && ringFitted_; }

    std::optional<KindItem> checkedKindItem() const { return checkedKindItem_; }
    /// The menu's check marks: the top-level group (C0, C1, C2, C3, C4, C5 by their tag 0..5)
    /// (-1: none) and the square submenu's own group.
    int checkedTopLevel() const { return checkedTop_; }
    std::optional<KindItem> checkedSquareItem() const { return checkedSquare_; }
    /// Sets the check marks for a kind loaded from a stored design.
    void checkKindOfLoadedDesign(int style);

    /// The kind menu's check marks as a whole, to put back (undo).
    struct KindChecks {
        std::optional<KindItem> item;
        int top = 0;
        std::optional<KindItem> square;
        const SealTemplate* followed = nullptr; ///< the template, and whether it fits the ring
        bool ringFitted = false;
        bool operator==(const KindChecks&) const = default;
    };
    KindChecks kindChecks() const
    {
        return {checkedKindItem_, checkedTop_, checkedSquare_, template_, ringFitted_};
    }
    void restoreKindChecks(const KindChecks& checks);

    void beginBatch();
    void endBatch(); ///< the outermost end runs exactly one pass
    bool inBatch() const { return batchDepth_ > 0; }

signals:
    void parameterChanged(veve::Param p);
    void kindChanged();
    /// The user chose a figure other than the star: the shell imports a picture now.
    void figureImportRequested();
    /// Run one render pass.
    void redrawRequested();

private:
    void changed(Param p);
    void requestRedraw();
    void checkEntry(const KindEntry& entry);
    void writeValue(const ParamSpec& s, const std::variant<double, int, QString>& value,
                    double mmPerUnit);
    void fitRing();

    SealDesign design_;
    FaceCatalogue faces_;
    double mmPerPixel_ = 25.4 / 96;
    int drawStyle_ = 0;
    QImage figure_;
    std::optional<KindItem> checkedKindItem_;
    int checkedTop_ = 0;
    std::optional<KindItem> checkedSquare_;
    int batchDepth_ = 0;
    const SealTemplate* template_ = nullptr;
    bool ringFitted_ = false;
    bool fitting_ = false;
};

/// Holds a batch open for its lifetime.
class DesignBatch {
public:
    explicit DesignBatch(DesignModel& m) : model_(m) { model_.beginBatch(); }
    ~DesignBatch() { model_.endBatch(); }
    DesignBatch(const DesignBatch&) = delete;
    DesignBatch& operator=(const DesignBatch&) = delete;

private:
    DesignModel& model_;
};

} // namespace veve
