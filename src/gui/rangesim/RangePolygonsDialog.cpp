/*
 * Asks for a file of species ranges and turns the answer into a SpeciesFileSource. AskSpeciesFile
 * leads: it tries the chosen file as a raster first, and only when that fails reads its vector
 * layers and opens the dialog. There the layer choice refills the field list, and Source() reads
 * the controls once the user has accepted. Cancelling returns nothing, and so does a failure,
 * after its message is shown.
 */
#include "gui/rangesim/RangePolygonsDialog.h"

#include "gis/GisLayer.h"
#include "gui/toolkit/BusyCursor.h"
#include "gui/toolkit/FileDialogs.h"
#include "gui/toolkit/LocalText.h"
#include "gui/toolkit/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tessaly::gui {

TRangePolygonsDialog::TRangePolygonsDialog(const std::filesystem::path& file,
                                           std::vector<tessaly::gis::VectorLayerInfo> layers,
                                           QWidget* parent)
    : QDialog(parent), file_(file), layers_(std::move(layers)) {
  setWindowTitle(QStringLiteral("Range polygons"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(FromLocal(file.filename().string()), this));
  auto* form = new QFormLayout;
  LayerBox = new QComboBox(this);
  // Items are added in the order of layers_, so a combo index is also an index into layers_.
  for (const auto& layer : layers_)
    LayerBox->addItem(QStringLiteral("%1 (%2 features)")
                          .arg(FromLocal(layer.name))
                          .arg(static_cast<qlonglong>(layer.features)));
  FieldBox = new QComboBox(this);
  form->addRow(QStringLiteral("&Layer:"), LayerBox);
  form->addRow(QStringLiteral("Species &field:"), FieldBox);
  layout->addLayout(form);
  AllTouchedBox = new QCheckBox(
      QStringLiteral("a cell is in a range when a polygon &touches it (not only its centre)"),
      this);
  layout->addWidget(AllTouchedBox);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Connected only after the boxes are filled: adding the first item to an empty combo changes its
  // index and would call ShowFields too early. The direct call below then fills the fields of the
  // first layer.
  connect(LayerBox, &QComboBox::currentIndexChanged, this, &TRangePolygonsDialog::ShowFields);
  ShowFields();
}

void TRangePolygonsDialog::ShowFields() {
  FieldBox->clear();
  // Item 0 stands for no field, so the layer's first field is item 1. Source() relies on this
  // offset.
  FieldBox->addItem(QStringLiteral("(each feature is one species)"));
  const int layer = LayerBox->currentIndex();
  // With no layers the current index is -1, and only the item above is offered.
  if (layer < 0 || layer >= static_cast<int>(layers_.size()))
    return;
  int named = 0;
  for (const std::string& field : layers_[static_cast<std::size_t>(layer)].fields) {
    FieldBox->addItem(FromLocal(field));
    // A field called "species" (any case) is the likely one.
    QString lower = FromLocal(field).toLower();
    // The first match wins, and 0 doubles as "none found yet". For the fields id, BINOMIAL,
    // species the items are 1, 2, 3 and item 2 is chosen; without a match, item 0 stays selected.
    if (named == 0 && (lower == "species" || lower == "binomial" || lower == "sci_name"))
      named = FieldBox->count() - 1;
  }
  FieldBox->setCurrentIndex(named);
}

tessaly::SpeciesFileSource TRangePolygonsDialog::Source() const {
  tessaly::SpeciesFileSource source;
  source.path = file_;
  const int layer = LayerBox->currentIndex();
  // The layer is named only when there was a choice to make; for a single layer the member keeps
  // its default.
  if (layers_.size() > 1 && layer >= 0)
    source.layer = layers_[static_cast<std::size_t>(layer)].name;
  // Item 0 is a caption rather than a field name, so it must not reach the source.
  if (FieldBox->currentIndex() > 0)
    source.field = ToLocal(FieldBox->currentText());
  source.allTouched = AllTouchedBox->isChecked();
  return source;
}

std::optional<tessaly::SpeciesFileSource> AskSpeciesFile(QWidget* parent) {
  const QString path = FollowChosenFile(
      Dialogs().OpenFile(parent, {QStringLiteral("Select a file of species ranges."),
                                  QString::fromLatin1(kSpeciesFileFilter), QString(), QString()}));
  if (path.isEmpty())
    return std::nullopt;
  // Receives the reason when the GIS layer cannot be had, for the message below.
  std::string why;
  const tessaly::gis::GisLayer* layer = tessaly::gis::Gis(&why);
  if (!layer) {
    Dialogs().Message(parent, FromLocal(why));
    return std::nullopt;
  }
  tessaly::SpeciesFileSource source;
  source.path = ToPath(path);
  std::vector<tessaly::gis::VectorLayerInfo> layers;
  tessaly::gis::RasterInfo raster;
  tessaly::gis::Result described;
  {
    // The block ends the busy cursor before a message box or the dialog opens.
    BusyCursor busy;
    // A raster has no layer, field or touch rule to ask for, so the source goes back with just its
    // path and those members at their defaults.
    if (layer->Probe(source.path.string(), raster).Ok())
      return source; // a multi-band raster: a band a species
    described = layer->DescribeVector(source.path.string(), layers);
  }
  if (!described.Ok()) {
    Dialogs().Message(parent, FromLocal(described.message));
    return std::nullopt;
  }
  TRangePolygonsDialog dialog(source.path, std::move(layers), parent);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  // The accepted dialog is hidden but still exists here, so its controls can be read.
  return dialog.Source();
}

} // namespace tessaly::gui
