#pragma once
// The choices of range polygons taken as species: the layer of the file, the field that
// names each polygon's species (or one species per feature) and the rule that puts a cell in
// a range (its centre inside a polygon, or any touch).
#include "core/rangesim/SpeciesFiles.h"
#include "gis/GisTypes.h"

#include <QDialog>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace tessaly::gui {

class TRangePolygonsDialog : public QDialog {
  Q_OBJECT
public:
  TRangePolygonsDialog(const std::filesystem::path& file,
                       std::vector<tessaly::gis::VectorLayerInfo> layers,
                       QWidget* parent = nullptr);

  QComboBox* LayerBox;
  // Item 0 "(each feature is one species)", then the layer's fields.
  QComboBox* FieldBox;
  QCheckBox* AllTouchedBox;

  // The source as the controls hold it.
  tessaly::SpeciesFileSource Source() const;

private:
  void ShowFields();

  std::filesystem::path file_;
  std::vector<tessaly::gis::VectorLayerInfo> layers_;
};

// Asks for a file of species ranges (range polygons or a multi-band raster) and, for range
// polygons, their layer, species field and rule; nothing when the user cancels or the file
// is neither (its message shown).
std::optional<tessaly::SpeciesFileSource> AskSpeciesFile(QWidget* parent);

} // namespace tessaly::gui
